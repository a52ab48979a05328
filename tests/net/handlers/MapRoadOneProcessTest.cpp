// MapRoadOneProcessTest.cpp -- the map road in one process: the game client logs in to the
// single-play lobby, starts a game, builds the map the game server sends and plays it; the
// client's states 2, 64 and 4 and the game server's flags 1, 2, 4, 8 and 4 follow each other; a
// travel to another map is answered generated and the brains of the client's actors follow.
#include <algorithm>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "game/Game.h"
#include "game/MapLoading.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "characters/PortalTable.h"
#include "gameui/InputBlock.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/TestSupport.h"
#include "tests/net/ClientPlaySupport.h"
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
    // No world is made here, so the level is not built: the road is what is tested.
    g_ClientMapHooks.m_pfnBuildLevel = [] { return true; };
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
                                        int32_t value, int32_t, GameServerCharacter_i*) {
    Events().push_back(value == kNoEventValue ? std::string(event)
                                              : std::string(event) + ":" + std::to_string(value));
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
  EXPECT_NE(std::find(Events().begin(), Events().end(), "game_start"), Events().end());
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

// The messages the game server received from the client, in order, from its log.
std::vector<std::string> ReceivedFromHero(const std::vector<std::string>& lines) {
  std::vector<std::string> received;
  const std::string tail = "' from 'hero' received. Executing...";
  for (const std::string& line : lines) {
    const size_t at = line.find(": Message '");
    if (at == std::string::npos || line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    const size_t from = at + 11;
    received.push_back(line.substr(from, line.size() - tail.size() - from));
  }
  return received;
}

TEST_F(MapRoadOneProcessTest, ATravelToAnotherMapIsAnsweredGeneratedAndSendsTheBrainsBack) {
  // The client's portal table: portal 1 leads to "loc02", where the map has no gate for it.
  const std::string root = test::ScratchDir() + "/road_portals";
  ASSERT_TRUE(test::WriteFile(root + "/portals.csv",
                              "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                              "home,Home,loc01,0,1,1\n"
                              "cave,Cave,loc02,0,1,0\n"));
  // The other map is known by its marker and its level script; the game runs the script.
  for (const char* extension : {".bin", ".ls"})
    ASSERT_TRUE(test::WriteFile(root + "/loc02" + extension, "\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  const MapLoadSteps_t steps = g_MapLoadSteps;
  // The move unloads the first map's actors; the other map's level brings its own.
  static clientplay::ActorScene_c* s_pScene = nullptr;
  g_MapLoadSteps = {[](const char* script) {
                      Scripts().push_back(script);
                      if (s_pScene) s_pScene->Add(8, 24, 1, true);
                      return true;
                    },
                    g_ClientMapHooks.m_pfnBuildLevel};
  PortalTableLoad();
  ASSERT_EQ(PortalInfoFindById(1), PortalInfoFind("cave"));
  g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
    if (index == 1) *map = "loc02";
    return index == 1;
  };
  // With the menu frames the map loads through the game, which takes the map.
  MenuFrameSetCreate();
  GameCreate();
  g_ClientMapHooks.m_pfnStartMapLoading = [](const char* script) {
    Scripts().push_back(script);
    GetGame()->m_szMapName = "loc01";
    return true;
  };
  clientplay::ActorScene_c scene;
  scene.Add(7, 24, 1, true);
  s_pScene = &scene;
  const bool autoSave = g_EngineSettings.m_bClAutoSave;
  g_EngineSettings.m_bClAutoSave = true;

  Scripts().clear();
  Turn();
  Turn();
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  g_pGameClient->SendMessage(&start);
  for (int i = 0; i < 8; ++i) Turn();
  ASSERT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
  SetClientGameState(GAME_STATE_PLAYING);
  for (int i = 0; i < 3; ++i) Turn();
  ASSERT_EQ(ServerFlags(), GAME_CLIENT_PLAYING);
  TakeLines();

  NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, 1};
  g_pGameClient->SendMessage(&travel);
  std::vector<int32_t> states;
  for (int i = 0; i < 8; ++i) {
    Turn();
    if (states.empty() || states.back() != g_pGameClient->m_iGameState)
      states.push_back(g_pGameClient->m_iGameState);
  }
  EXPECT_EQ(Scripts(), (std::vector<std::string>{"loc01.ls", "loc02.ls"}));
  // The server's travel takes the other map with its level script, then play starts on it.
  EXPECT_STREQ(GetGame()->m_szMapName.Get(), "loc02");
  EXPECT_STREQ(AppPendingGamePath().Get(), "loc02.ls");
  EXPECT_EQ(states, (std::vector<int32_t>{GAME_STATE_LOADING, GAME_STATE_STARTED}));
  EXPECT_EQ(Game()->GetWorldCount(), 2);
  // The generated map after the travel goes back with the brains of the client's actors; the
  // client answers the server's pause as on the first map.
  const std::vector<std::string> received = ReceivedFromHero(TakeLines());
  EXPECT_EQ(received, (std::vector<std::string>{"NET_MSG_NAVIGATE_MAP_REQUEST", "NET_MSG_MAP_GENERATED",
                                                "NET_MSG_GAME_PAUSE", "NET_MSG_BRAINS"}));
  EXPECT_EQ(g_pGameClient->m_Autosave.m_dTimer, g_EngineSettings.m_fClAutoSaveTime);
  // The loading screen's click starts play on the new map.
  EXPECT_EQ(ServerFlags(), GAME_CLIENT_PAUSED);
  SetClientGameState(GAME_STATE_PLAYING);
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(ServerFlags(), GAME_CLIENT_PLAYING);

  g_EngineSettings.m_bClAutoSave = autoSave;
  AppPendingGamePath() = "";
  g_MapLoadSteps = steps;
  s_pScene = nullptr;
  GameDestroy();
  MenuFrameSetDestroy();
  PortalTableFree();
}
}  // namespace
