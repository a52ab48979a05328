// LobbyLocalNetTest.cpp -- the local-network lobby: the challenge a login gets, the answers that
// log in, change the digest, create an account or are refused, silence until the deadline; the
// games clients create, with their settings clamped, and their removal a minute after.
#include <cstring>
#include <memory>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/GameClient.h"
#include "net/LobbyAccounts.h"
#include "net/ModuleCrypt.h"
#include "net/ModuleServer.h"
#include "tests/TestSupport.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/net/GameServerTestSupport.h"
#include "tools/ServerKeys.h"

namespace {
constexpr char kName[] = "hero";

class LobbyLocalNetTest : public GameServerTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(GetModuleCrypt()->Init());
    ASSERT_TRUE(ServerKeysMakePair(kServerKeyGroupBytes, &s_Pair));
  }
  static void TearDownTestSuite() { GetModuleCrypt()->Shutdown(); }
  void SetUp() override {
    GameServerTest::SetUp();
    DeleteAllServers();
    g_pLobbyServer = m_pLocal = new LobbyServerLocalNet_c;
    m_Media = test::ScratchDir() + "/media" + std::to_string(++s_iRun);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    SetMediaRootOverride(m_Media.c_str());
    const std::string keys = ServerKeysEntry(3, s_Pair.m_sPublic);
    m_pKeys = std::make_unique<FuzzInputFile_c>("server.keys", reinterpret_cast<const uint8_t*>(keys.data()),
                                                keys.size());
    ASSERT_EQ(FileTableInsert(m_pKeys.get()), HASH_INSERTED);
    LobbySetPrivateKey(s_Pair.m_sPrivate.c_str());
  }
  void TearDown() override {
    m_pKeys.reset();
    LobbySetPrivateKey(nullptr);
    SetMediaRootOverride(nullptr);
    GameServerTest::TearDown();
  }
  // The client's login on a fresh link, and the challenge text the lobby answers with.
  std::string Challenge() {
    NetworkStop();
    EXPECT_TRUE(NetworkStartLocal());
    EXPECT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    FromClient(Login(kName));
    Step();
    const std::vector<Bytes> packets = ToClient();
    EXPECT_EQ(packets.size(), 1u);
    if (packets.empty() || packets[0].size() < 3) return "";
    return std::string(packets[0].begin() + 3, packets[0].end());
  }
  // The client's answer of the mode to the challenge, with the account password it knows.
  static void Answer(const std::string& challenge, int mode, const char* password, const char* text = "",
                     const char* newPassword = nullptr) {
    GameClient_c client;
    client.m_szName = kName;
    client.m_iConnectionState = GAME_CLIENT_ANSWERING;
    client.m_iChallengeMode = mode;
    client.m_iServerPort = 13;
    client.m_ChallengeDigest.SetFromText(challenge.c_str());
    client.m_PasswordDigest.SetFromText(password);
    if (newPassword) client.m_NewPasswordDigest.SetFromText(newPassword);
    std::strncpy(client.m_szPassword, text, sizeof(client.m_szPassword) - 1);
    ASSERT_TRUE(client.BeginAuth());
  }
  static Sha1Digest_c Digest(const char* text) {
    Sha1Digest_c digest;
    digest.SetFromText(text);
    return digest;
  }
  static bool HasDigest(const char* name, const char* password) {
    Sha1Digest_c stored;
    return LobbyFindAccount(name, &stored) &&
           std::memcmp(stored.GetBytes(), Digest(password).GetBytes(), 20) == 0;
  }
  int32_t State() { return m_pLocal->GetClientRecord().m_iState; }

  static ServerKeyPair_t s_Pair;
  static int s_iRun;
  LobbyServerLocalNet_c* m_pLocal = nullptr;
  std::string m_Media;
  std::unique_ptr<FuzzInputFile_c> m_pKeys;
};
ServerKeyPair_t LobbyLocalNetTest::s_Pair;
int LobbyLocalNetTest::s_iRun = 0;

TEST_F(LobbyLocalNetTest, ALoginIsChallengedWithThirtyRandomBytesAndWaitsForTheAnswer) {
  const std::string first = Challenge();
  ASSERT_EQ(first.size(), 47u);
  EXPECT_EQ(first.substr(0, 7), "Login: ");
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
  // No answer by the deadline: logged out.
  m_pLocal->GetClientRecord().m_dLoginDeadline = TimeGetSeconds() - 0.01;
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_FREE);
  // Each login gets a challenge of its own.
  EXPECT_NE(Challenge(), first);
}

TEST_F(LobbyLocalNetTest, TheDigestAnswerLogsInOnlyWithTheAccountsDigest) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  Answer(Challenge(), GAME_CHALLENGE_DIGEST, "secret");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGED_IN);

  m_pLocal->Logout(0);
  const std::string challenge = Challenge();
  ASSERT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
  Answer(challenge, GAME_CHALLENGE_DIGEST, "guess");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_FREE);
}

TEST_F(LobbyLocalNetTest, TheNewDigestAnswerReplacesTheAccountsDigest) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  Answer(Challenge(), GAME_CHALLENGE_NEW_DIGEST, "secret", "", "better");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGED_IN);
  EXPECT_TRUE(HasDigest(kName, "better"));
  // The file holds the digest, never a password, and no temporary file is left.
  const std::string file = test::ReadFile(m_Media + "/lobby_accounts.txt");
  EXPECT_EQ(file.find("better"), std::string::npos);
  EXPECT_TRUE(test::ReadFile(m_Media + "/lobby_accounts.txt.tmp").empty());
}

TEST_F(LobbyLocalNetTest, TheCreatingAnswerMakesAnAccountOnlyUnderAFreeName) {
  Answer(Challenge(), GAME_CHALLENGE_PASSWORD, "fresh", "fresh");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGED_IN);
  EXPECT_TRUE(HasDigest(kName, "fresh"));
  m_pLocal->Logout(0);
  const std::string challenge = Challenge();
  ASSERT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
  Answer(challenge, GAME_CHALLENGE_PASSWORD, "other", "other");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_FREE);
  EXPECT_TRUE(HasDigest(kName, "fresh"));
}

// A challenge is answered once, on the connection it was sent on: a connection that takes the
// record after its deadline cannot answer it.
TEST_F(LobbyLocalNetTest, AChallengeIsAnsweredOnlyOnTheConnectionItWasSentOn) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  const std::string challenge = Challenge();
  m_pLocal->GetClientRecord().m_dLoginDeadline = TimeGetSeconds() - 0.01;
  Step();
  ASSERT_EQ(State(), SERVER_CLIENT_FREE);
  NetworkStop();
  ASSERT_TRUE(NetworkStartLocal());
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  Step();
  ASSERT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
  Answer(challenge, GAME_CHALLENGE_DIGEST, "secret");
  Step();
  // Not an answer here: a packet that is no login packet, counted, the client waiting.
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
  EXPECT_EQ(m_pLocal->GetClientRecord().m_iBadPackets, 1);
  m_pLocal->Logout(0);
  // A second answer to an answered challenge is no answer either.
  Answer(Challenge(), GAME_CHALLENGE_DIGEST, "secret");
  Step();
  ASSERT_EQ(State(), SERVER_CLIENT_LOGGED_IN);
  m_pLocal->GetClientRecord().m_iState = SERVER_CLIENT_LOGGING_IN;
  Answer(challenge, GAME_CHALLENGE_DIGEST, "secret");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_LOGGING_IN);
}

// The password proof of a game a client creates is combined with the digest of the challenge the
// client answered, which the client keeps for its later proofs.
TEST_F(LobbyLocalNetTest, AGamesPasswordProofIsCombinedWithTheAnsweredChallengesDigest) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  const std::string challenge = Challenge();
  Answer(challenge, GAME_CHALLENGE_DIGEST, "secret");
  Step();
  ASSERT_EQ(State(), SERVER_CLIENT_LOGGED_IN);
  const Sha1Digest_c login = Digest(challenge.c_str()), password = Digest("door");
  NetMsgGameRun_t run = {};
  run.m_uId = NET_MSG_GAME_RUN;
  std::strcpy(run.m_szGameName, "game");
  std::strcpy(run.m_szMapName, "loc01");
  run.m_Password = password;
  run.m_Password.XorWith(login);
  run.m_iPlayerSetting = 1;
  run.m_dTimeLimit = -1.0;
  Send(run);
  Step();
  ASSERT_NE(Game(), nullptr);
  ASSERT_TRUE(Game()->m_Password.IsValid());
  EXPECT_EQ(std::memcmp(Game()->m_Password.GetBytes(), password.GetBytes(), 20), 0);
}

TEST_F(LobbyLocalNetTest, ThePlainAndTheAlternateAnswersAreRefused) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  for (int mode : {GAME_CHALLENGE_PLAIN, GAME_CHALLENGE_PASSWORD_ALT}) {
    Answer(Challenge(), mode, "secret", "secret");
    Step();
    EXPECT_EQ(State(), SERVER_CLIENT_FREE) << mode;
  }
}

TEST_F(LobbyLocalNetTest, AnAnswerWithoutTheLobbysKeyDoesNotVerify) {
  ASSERT_TRUE(LobbyStoreAccount(kName, Digest("secret")));
  LobbySetPrivateKey(nullptr);
  Answer(Challenge(), GAME_CHALLENGE_DIGEST, "secret");
  Step();
  EXPECT_EQ(State(), SERVER_CLIENT_FREE);
}

TEST_F(LobbyLocalNetTest, ACreatedGameClampsItsSettingsAndKeepsItsCreatorInTheLobby) {
  ServerClient_t& record = m_pLocal->GetClientRecord();
  record.m_iState = SERVER_CLIENT_LOGGED_IN;
  record.m_iConnection = 0;
  const struct {
    int32_t m_aiGiven[3];
    int32_t m_aiStored[3];
  } cases[] = {{{-1, 7, 150}, {0, 2, 99}}, {{9, 0, -3}, {4, 1, 0}}, {{2, 1, 50}, {2, 1, 50}}};
  g_pLobbyServer = nullptr;  // the test keeps the lobby while the games come and go
  for (const auto& each : cases) {
    DeleteAllServers();
    GameInfo_t entry = {"game", "loc01", each.m_aiGiven[0], each.m_aiGiven[1], each.m_aiGiven[2], 600.0};
    ASSERT_TRUE(m_pLocal->CreateGame(0, entry, Sha1Digest_c()));
    GameServer_c* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->m_Game.m_iDifficulty, each.m_aiStored[0]);
    EXPECT_EQ(game->m_Game.m_iPlayerSetting, each.m_aiStored[1]);
    EXPECT_EQ(game->m_Game.m_iLevelSetting, each.m_aiStored[2]);
    EXPECT_EQ(game->m_Game.m_dTimeLeft, 600.0);
    EXPECT_FALSE(game->m_Password.IsValid());
    EXPECT_EQ(record.m_iState, SERVER_CLIENT_LOGGED_IN);
    // A second game while one exists, and a game without a name, are refused.
    EXPECT_FALSE(m_pLocal->CreateGame(0, entry, Sha1Digest_c()));
  }
  DeleteAllServers();
  GameInfo_t unnamed = {"", "loc01", 0, 1, 0, -1.0};
  EXPECT_FALSE(m_pLocal->CreateGame(0, unnamed, Sha1Digest_c()));
  EXPECT_EQ(Game(), nullptr);
  g_pLobbyServer = m_pLocal;
}

TEST_F(LobbyLocalNetTest, OutsideSinglePlayAGameWithoutClientsGoesAMinuteAfterItsActivity) {
  ServerClient_t& record = m_pLocal->GetClientRecord();
  record.m_iState = SERVER_CLIENT_LOGGED_IN;
  record.m_iConnection = 0;
  GameInfo_t entry = {"game", "loc01", 0, 1, 0, -1.0};
  ASSERT_TRUE(m_pLocal->CreateGame(0, entry, Sha1Digest_c()));
  NetworkStop();  // no link: not single play
  GetModuleServer()->Idle();
  ASSERT_NE(Game(), nullptr);
  Game()->m_dActivityTime = TimeGetSeconds() - 60.5;
  GetModuleServer()->Idle();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_EQ(GetGameServerCount(), 0);
  ASSERT_TRUE(NetworkStartLocal());
}
}  // namespace
