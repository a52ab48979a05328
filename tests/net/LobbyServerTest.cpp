// LobbyServerTest.cpp -- the single-play lobby's login (versions, silence, other packets), its
// refusals to start a game, the answers single play gives to the list requests, and the game
// search of the multi-game lobby.
#include "tests/net/GameServerTestSupport.h"

namespace {
using LobbyServerTest = GameServerTest;

class MultiLobby_c : public LobbyServerMulti_c {
 public:
  bool AcceptLogin(int32_t) override { return true; }
};

TEST_F(LobbyServerTest, ALoginOfAnotherVersionIsLoggedAndLoggedOut) {
  FromClient(Login("hero", 2));
  Step();
  EXPECT_TRUE(Logged("singleplayerserver: Unknown login packet version 2 received from client ID=0 'hero'"));
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
}

TEST_F(LobbyServerTest, AClientSilentUntilItsDeadlineIsLoggedOutAndOtherPacketsCountAndWait) {
  Step();
  ServerClient_t& record = m_pLobby->GetClientRecord();
  ASSERT_EQ(record.m_iState, SERVER_CLIENT_LOGGING_IN);
  EXPECT_GT(record.m_dLoginDeadline, TimeGetSeconds() + 2.5);
  FromClient({NET_PACKET_CHAT, 0, 0});
  Step();
  EXPECT_TRUE(Logged("singleplayerserver: Received invalid login packet from client ID=0"));
  EXPECT_EQ(record.m_iState, SERVER_CLIENT_LOGGING_IN);
  EXPECT_EQ(record.m_iBadPackets, 1);
  record.m_dLoginDeadline = TimeGetSeconds() - 0.01;
  Step();
  EXPECT_EQ(record.m_iState, SERVER_CLIENT_FREE);
}

TEST_F(LobbyServerTest, AGameIsNotStartedOnABadMapNameOrWhileOneRuns) {
  FromClient(Login("hero"));
  Step();
  ToClient();
  for (const char* map : {"", "..", "../loc01", "maps/loc01", "c:loc01"}) {
    SCOPED_TRACE(map);
    NetMsgText_t start = {NET_MSG_GAME_START};
    std::strcpy(start.m_szText, map);
    Send(start);
    Step();
    NetMsgNotify_t note;
    ASSERT_TRUE(Unpack(ToClient(), 0, &note));
    EXPECT_EQ(note.m_uNote, 3u);
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
  }
  // A second game while one exists: the lobby still holds a client (a test places it there).
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  Send(start);
  Step();
  ASSERT_NE(Game(), nullptr);
  ServerClient_t& record = m_pLobby->GetClientRecord();
  record.m_iState = SERVER_CLIENT_LOGGED_IN;
  record.m_iConnection = 0;
  EXPECT_FALSE(m_pLobby->StartGame(0, "loc02"));
}

TEST_F(LobbyServerTest, SinglePlayAnswersNoListAndAnEmptySearch) {
  FromClient(Login("hero"));
  Step();
  ToClient();
  NetMsgText_t games = {NET_MSG_GAMES_REQUEST}, players = {NET_MSG_PLIST_REQUEST, "x"};
  Send(games);
  Send(players);
  NetMsgGameSearch_t search = {NET_MSG_GAME_SEARCH, "loc01", 2};
  Send(search);
  Step();
  Step();
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_GAME_FOUND});
  NetMsgText_t found;
  ASSERT_TRUE(Unpack(packets, NET_MSG_GAME_FOUND, &found));
  EXPECT_STREQ(found.m_szText, "");
}

TEST_F(LobbyServerTest, TheSearchTakesTheHardestGameNotAboveTheDifficultyElseTheEasiestAbove) {
  MultiLobby_c multi;
  const struct {
    std::vector<int32_t> m_Difficulties;
    const char* m_pExpected;
  } cases[] = {
      {{0, 3, 2}, "game2"}, {{3, 4}, "game0"}, {{4, 3}, "game1"}, {{2, 2}, "game0"}, {{}, ""}, {{1}, "game0"},
  };
  for (const auto& each : cases) {
    DeleteAllServers();
    for (size_t i = 0; i < each.m_Difficulties.size(); ++i) {
      auto* server = new GameServerLocalNet_c(("game" + std::to_string(i)).c_str(), static_cast<int32_t>(i));
      server->m_Game.m_szMapName = "loc01";
      server->m_Game.m_iDifficulty = each.m_Difficulties[i];
      AddGameServer(server);
    }
    GameInfo_t search = {};
    search.m_iDifficulty = 2;
    EXPECT_STREQ(multi.FindGame(search).Get(), each.m_pExpected);
    std::strcpy(search.m_szMapName, "loc02");
    EXPECT_STREQ(multi.FindGame(search).Get(), "");
  }
}
}  // namespace
