// AppSessionTest.cpp -- the application's network session: a local game's lobby and client on a
// fresh link, the client logged in; its end keeping the servers, or with the modules reset.
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/AppSession.h"
#include "net/GameClient.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/ServerList.h"
#include "tests/TestSupport.h"

namespace {
class SessionScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  float GetRandom(float low, float) override { return low; }
};

std::string SessionPath() { return test::ScratchDir() + "/session.sav"; }

bool WriteSession() {
  Writeable_c out(SessionPath().c_str(), kSavedGameVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  const bool transferred = AppTransferSession(out);
  return out.Close() && transferred;
}

bool ReadSession() {
  Readable_c in(FileOpenPath(SessionPath().c_str()), kSavedGameVersion);
  in.SetRefusesDamage();
  if (!in.Open()) return false;
  SerializerTransferRegistry(in, false);
  return AppTransferSession(in);
}

GameServer_c* FirstGameServer() { return static_cast<GameServer_c*>(GetGameServer(0)); }

class AppSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    std::memcpy(m_szSavedName, g_EngineSettings.m_szNetPlayerName, sizeof(m_szSavedName));
    std::strcpy(g_EngineSettings.m_szNetPlayerName, "hero");
    m_SavedHooks = g_GameClientHooks;
    g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new SessionScripts_c; };
  }
  void TearDown() override {
    AppEndSession(true);
    SerializerReset();
    g_GameClientHooks = m_SavedHooks;
    std::memcpy(g_EngineSettings.m_szNetPlayerName, m_szSavedName, sizeof(m_szSavedName));
    GetModuleGameNet()->Shutdown();
  }
  // The lobby's step and the client's pump, a few times.
  static void Turns() {
    for (int i = 0; i < 3; ++i) {
      if (g_pLobbyServer) static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
      if (g_pGameClient) g_pGameClient->Pump();
    }
  }

  char m_szSavedName[sizeof(g_EngineSettings.m_szNetPlayerName)] = {};
  GameClientHooks_t m_SavedHooks = {};
};
}  // namespace

TEST_F(AppSessionTest, ALocalGameLogsTheClientIntoTheLobby) {
  ASSERT_TRUE(AppStartLocalGame());
  ASSERT_NE(g_pGameClient, nullptr);
  EXPECT_STREQ(g_pGameClient->m_szName, "hero");
  Turns();
  EXPECT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);

  // Starting again makes a fresh session, whose client logs in again.
  ASSERT_TRUE(AppStartLocalGame());
  EXPECT_NE(g_pLobbyServer, nullptr);
  EXPECT_NE(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  Turns();
  EXPECT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
}

TEST_F(AppSessionTest, EndingWithoutReleaseKeepsTheServersAndDropsTheClient) {
  ASSERT_TRUE(AppStartLocalGame());
  Turns();
  AppEndSession(false);
  EXPECT_EQ(g_pGameClient, nullptr);
  ASSERT_NE(g_pLobbyServer, nullptr);
  // The logout packet reached the lobby, which let the client go.
  static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
  EXPECT_EQ(static_cast<LobbyServer_c*>(g_pLobbyServer)->GetClientRecord().m_iState, SERVER_CLIENT_FREE);

  ASSERT_TRUE(AppStartLocalGame());
  Turns();
  AppEndSession(true);
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(g_pLobbyServer, nullptr);
  EXPECT_EQ(g_pNetClient, nullptr);
}

TEST_F(AppSessionTest, ASessionThroughAStreamComesBackIntoAFreshLocalSession) {
  ASSERT_TRUE(AppStartLocalGame());
  Turns();
  g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
  auto* server = new GameServerSingle_c("lobby", 0);
  server->m_uSeed = 1234;
  server->m_iEventNamespace = 3;
  AddGameServer(server);
  ASSERT_TRUE(WriteSession());

  ASSERT_TRUE(ReadSession());
  // A fresh session: a new lobby and a client that logs in again, holding the written record.
  ASSERT_NE(g_pGameClient, nullptr);
  EXPECT_NE(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_PLAYING);
  EXPECT_STREQ(g_pGameClient->m_szName, "hero");
  ASSERT_NE(FirstGameServer(), nullptr);
  EXPECT_NE(FirstGameServer(), server);
  EXPECT_EQ(FirstGameServer()->m_uSeed, 1234u);
  EXPECT_EQ(FirstGameServer()->m_iEventNamespace, 3);
  Turns();
  EXPECT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
}

TEST_F(AppSessionTest, AStreamWithoutObjectsOrWithADamagedServerLeavesNoneOfThem) {
  // Written with neither a client nor a game server.
  ASSERT_TRUE(WriteSession());
  ASSERT_TRUE(ReadSession());
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(FirstGameServer(), nullptr);
  EXPECT_NE(g_pLobbyServer, nullptr);

  // A game server whose record holds a difficulty out of range.
  ASSERT_TRUE(AppStartLocalGame());
  auto* server = new GameServerSingle_c("lobby", 0);
  server->m_Game.m_iDifficulty = 9;
  AddGameServer(server);
  ASSERT_TRUE(WriteSession());
  EXPECT_FALSE(ReadSession());
  EXPECT_EQ(FirstGameServer(), nullptr);
}
