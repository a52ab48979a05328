// DemoGame.cpp -- the demo's single game: the front end's choice, the loading screen's click and
// the play steps.
#include "game/DemoGame.h"

#include <cstdarg>
#include <cstdio>

#include "characters/Party.h"
#include "game/AppPhase.h"
#include "game/Game.h"
#include "game/MenuChoices.h"
#include "net/GameClient.h"
#include "net/GameServer.h"
#include "net/ServerList.h"

namespace {
// The time the demo spends in the menu before it chooses a new game, and the time the loading
// screen takes to show that the game is ready to play.
constexpr double kMenuSeconds = 0.5;
constexpr double kReadySeconds = 0.2;

enum DemoStage_t {
  DEMO_MENU,      // the menu time runs
  DEMO_STARTING,  // a new game is chosen; the map loads
  DEMO_READY,     // the game waits on the loading screen
  DEMO_PLAYING,   // the play steps run
  DEMO_LEFT,      // the game was left
};

// The play steps.

// Play begins: the map and the party the player leads.
bool DemoBeginPlay(DemoStep_t&) {
  const Game_c* game = GetGame();
  DemoGameLog("playing the map %s with a party of %d", game ? game->m_szMapName.Get() : "", PartyCount());
  return true;
}

// The game plays on by itself.
bool DemoPlayOn(DemoStep_t&) { return false; }

struct PlayStep_t {
  const char* m_pName;
  bool (*m_pfnRun)(DemoStep_t& step);
};

// The play steps in their order (DemoGame.h says where a step goes).
constexpr PlayStep_t kPlaySteps[] = {
    {"begin play", DemoBeginPlay},
    {"play on", DemoPlayOn},
};
constexpr int32_t kPlayStepCount = static_cast<int32_t>(sizeof(kPlaySteps) / sizeof(kPlaySteps[0]));

struct DemoGame_t {
  DemoStage_t m_Stage = DEMO_MENU;
  double m_dTime = 0.0;  // in the stage
  int32_t m_iStep = 0;
  DemoStep_t m_Step;
  // What the road last showed: the client's game state and the server's flags and game state.
  int32_t m_iClientState = -1;
  int32_t m_iServerFlags = -1;
  int32_t m_iServerGame = -1;
};
DemoGame_t g_Demo;

void EnterStage(DemoStage_t stage) {
  g_Demo.m_Stage = stage;
  g_Demo.m_dTime = 0.0;
}

// The first game server, or null.
GameServer_c* FirstGameServer() {
  for (int32_t id = 0; id < GetGameServerCount(); ++id)
    if (CommonServer_c* server = GetGameServer(id)) return static_cast<GameServer_c*>(server);
  return nullptr;
}

}  // namespace

void DemoGameLogRoad() {
  if (g_pGameClient && g_pGameClient->m_iGameState != g_Demo.m_iClientState) {
    g_Demo.m_iClientState = g_pGameClient->m_iGameState;
    DemoGameLog("client game state %d", g_Demo.m_iClientState);
  }
  GameServer_c* server = FirstGameServer();
  if (!server) return;
  const int32_t flags = server->GetGameClient().m_iFlags;
  if (flags != g_Demo.m_iServerFlags) {
    g_Demo.m_iServerFlags = flags;
    DemoGameLog("game server flags %d", flags);
  }
  if (server->m_iGameState != g_Demo.m_iServerGame) {
    g_Demo.m_iServerGame = server->m_iGameState;
    if (server->m_iGameState == GAME_RUNNING) DemoGameLog("game server: game_start");
  }
}

namespace {

void RunPlayStep(double dt) {
  DemoStep_t& step = g_Demo.m_Step;
  const PlayStep_t& current = kPlaySteps[g_Demo.m_iStep];
  if (step.m_iFrame == 0) DemoGameLog("step: %s", current.m_pName);
  step.m_dFrameTime = dt;
  step.m_dStepTime += dt;
  const bool done = current.m_pfnRun(step);
  ++step.m_iFrame;
  if (!done || g_Demo.m_iStep + 1 >= kPlayStepCount) return;
  ++g_Demo.m_iStep;
  step = DemoStep_t();
}
}  // namespace

void DemoGameLog(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  std::printf("demo: %s\n", line);
  std::fflush(stdout);
}

void DemoGameFrame(double dt) {
  g_Demo.m_dTime += dt;
  DemoGameLogRoad();
  switch (g_Demo.m_Stage) {
    case DEMO_MENU:
      if (AppGetPhase() != APP_PHASE_MENU || g_Demo.m_dTime < kMenuSeconds) return;
      DemoGameLog("new game on %s", kFirstMapScript);
      EnterStage(DEMO_STARTING);
      StartNewGame();
      return;
    case DEMO_STARTING:
      if (AppGetPhase() == APP_PHASE_MENU) break;
      if (g_pGameClient && g_pGameClient->m_iGameState == GAME_STATE_STARTED) EnterStage(DEMO_READY);
      return;
    case DEMO_READY:
      if (AppGetPhase() == APP_PHASE_MENU) break;
      if (g_Demo.m_dTime < kReadySeconds) return;
      DemoGameLog("the click on the loading screen");
      EnterStage(DEMO_PLAYING);
      SetClientGameState(GAME_STATE_PLAYING);
      DemoGameLogRoad();
      return;
    case DEMO_PLAYING:
      if (AppGetPhase() != APP_PHASE_GAME) break;
      RunPlayStep(dt);
      return;
    case DEMO_LEFT:
      return;
  }
  DemoGameLog("back in the menu");
  EnterStage(DEMO_LEFT);
}

void DemoGameLogLeft() {
  DemoGameLog("left the game: %d game servers, %s, %s", GetGameServerCount(),
              g_pLobbyServer ? "a lobby" : "no lobby", g_pGameClient ? "a client" : "no client");
}

void DemoGameReset() { g_Demo = DemoGame_t(); }

const char* DemoGameCurrentStep() {
  return g_Demo.m_Stage == DEMO_PLAYING ? kPlaySteps[g_Demo.m_iStep].m_pName : nullptr;
}
