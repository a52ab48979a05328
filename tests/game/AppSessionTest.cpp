// AppSessionTest.cpp -- the application's network session: a local game's lobby and client on a
// fresh link, the client logged in; its end keeping the servers, or with the modules reset.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ModuleQrnConfig.h"
#include "game/AppSession.h"
#include "net/GameClient.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/ServerList.h"

namespace {
class AppSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    std::memcpy(m_szSavedName, g_EngineSettings.m_szNetPlayerName, sizeof(m_szSavedName));
    std::strcpy(g_EngineSettings.m_szNetPlayerName, "hero");
  }
  void TearDown() override {
    AppEndSession(true);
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
