// MapRoadOneProcessTest.cpp -- the map road in one process: the game client logs in to the
// single-play lobby, starts a game, builds the map the game server sends and plays it; the
// client's states 2, 64 and 4 and the game server's flags 1, 2, 4, 8 and 4 follow each other.
#include <algorithm>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/NamedRandomGenerators.h"
#include "gameui/InputBlock.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
class MapRoadOneProcessTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ClientRegisterMessageHandlers();
    m_SavedMapHooks = g_ClientMapHooks;
    g_ClientMapHooks.m_pfnRunLevelScript = [](const char* script) {
      Scripts().push_back(script);
      return true;
    };
    InputBlockReset();
    // The game client makes its own connection on the fresh link.
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    NetLogOpenChannel(NET_LOG_SERVER, true);  // the link's stop closed it
    CreateGameClient();
    ASSERT_TRUE(g_pGameClient->ConnectToServer("hero"));
  }
  void TearDown() override {
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    g_ClientMapHooks = m_SavedMapHooks;
    InputBlockReset();
    GameServerTest::TearDown();
  }
  // One turn of both ends: the servers' step, then the client's pump.
  void Turn() {
    Step();
    g_pGameClient->Pump();
  }
  int32_t ServerFlags() { return Game() ? Game()->GetGameClient().m_iFlags : 0; }
  static std::vector<std::string>& Scripts() {
    static std::vector<std::string> scripts;
    return scripts;
  }

  ClientMapHooks_t m_SavedMapHooks = {};
};

TEST_F(MapRoadOneProcessTest, TheClientLogsInStartsTheGameBuildsTheMapAndPlays) {
  Scripts().clear();
  // The registration's flags (1) last only within the game's start: the party's join events
  // see them, before the map's start makes the client generate.
  static std::vector<int32_t> s_JoinFlags;
  s_JoinFlags.clear();
  g_GameServerHooks.m_pfnFireEvent = [](GameServer_c* server, const char* event, GameServerCharacter_i*,
                                        int32_t value, int32_t) {
    Events().push_back(std::string(event) + ":" + std::to_string(value));
    if (std::string(event) == "player_character_join")
      s_JoinFlags.push_back(server->GetGameClient().m_iFlags);
  };
  Turn();
  Turn();
  ASSERT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  g_pGameClient->SendMessage(&start);
  std::vector<int32_t> flags, states;
  auto note = [&] {
    if (!Game()) return;
    if (flags.empty() || flags.back() != ServerFlags()) flags.push_back(ServerFlags());
    if (states.empty() || states.back() != g_pGameClient->m_iGameState)
      states.push_back(g_pGameClient->m_iGameState);
  };
  for (int i = 0; i < 8; ++i) {
    Step();
    note();
    g_pGameClient->Pump();
    note();
  }
  // Without menu frames the client builds the default first map.
  EXPECT_EQ(Scripts(), std::vector<std::string>{"loc01heightmap.ls"});
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
  EXPECT_EQ(g_LandRandom.GetSeed(), Game()->GetWorld(0)->m_uSeed);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "game_start:0"), Events().end());
  // The click on the loading screen starts play.
  SetClientGameState(GAME_STATE_PLAYING);
  for (int i = 0; i < 3; ++i) {
    Step();
    note();
    g_pGameClient->Pump();
    note();
  }
  EXPECT_EQ(s_JoinFlags, std::vector<int32_t>{GAME_CLIENT_REGISTERED});
  // The client's pause pair: paused on the loading screen, unpaused when play starts.
  std::vector<std::string> pauses;
  for (const std::string& line : TakeLines())
    if (line.rfind("\tClient hero ", 0) == 0) pauses.push_back(line);
  EXPECT_EQ(pauses, (std::vector<std::string>{"\tClient hero paused", "\tClient hero unpaused"}));
  EXPECT_EQ(flags, (std::vector<int32_t>{GAME_CLIENT_GENERATING, GAME_CLIENT_PLAYING, GAME_CLIENT_PAUSED,
                                         GAME_CLIENT_PLAYING}));
  EXPECT_EQ(states, (std::vector<int32_t>{GAME_STATE_START, GAME_STATE_LOADING, GAME_STATE_STARTED,
                                          GAME_STATE_PLAYING}));
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
}
}  // namespace
