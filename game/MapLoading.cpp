// MapLoading.cpp -- loading the client's map.
#include "game/MapLoading.h"

#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/Party.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/ScriptSystem.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/LandPlacement.h"
#include "game/MenuChoices.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "HXWorld/TesselWorld.h"
#include "level/LandGenerate.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "ui/UIMousePointer.h"

namespace {
// The time between the server's word of a travel and its start.
constexpr double kTravelDelay = 0.5;

// The user input block lowered once, when it is raised.
void LowerInputBlock() {
  if (InputBlockCount() > 0) SetInputBlock(false);
}
}  // namespace

void PlayScreenEnterLoading() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const int32_t state = screen->m_iWindowState;
  if (state == PLAYSCREEN_GAME) screen->SetHudVisible(false);
  if (state >= 1 && state <= 12) return;
  screen->m_iWindowState = PLAYSCREEN_LOADING;
  screen->AnchorHudPanels(true);
  screen->m_bMapChange = true;
  MinimapWidgetShow(false);
  ClockWidgetShow(false);
}

bool RunLevelScript(const char* script) {
  LandReset();
  g_LevelBuild.m_szLevelScript = script;
  String256_c file, map;
  // The grid's build names the map in its messages.
  g_NavGridSettings.m_szMapName = PathGetBaseName(script, map).Get();
  return ConsoleCommandCall("exec", PathGetFileName(script, file).Get());
}

bool BuildLevel() {
  if (!g_pTesselWorld) return false;
  // The map's own client script first; a failure is the script's to report and builds on.
  if (!g_LevelBuild.m_szClientScript.IsEmpty() && g_pGameClient && g_pGameClient->m_pScripts)
    g_pGameClient->m_pScripts->RunFile(g_LevelBuild.m_szClientScript.Get());
  const bool generated = LandscapeGenerate();
  // Whatever the generation gave, what it placed is settled, so nothing stays half built.
  PlaceLandObjects();
  return generated;
}

bool Game_c::LoadMap(const char* name) {
  String256_c marker(name);
  if (!FileExists(PathSetExtension(marker, ".bin").Get())) return false;
  m_szMapName = name;
  String256_c script(name);
  script += ".ls";
  PlayScreenEnterLoading();
  if (!FileExists(script.Get())) return false;
  return RunLevelScript(script.Get()) && BuildLevel();
}

bool StartMapLoading() {
  VantorApplication_c* application = GetApplication();
  if (application) application->LeaveGame();
  String256_c map;
  PathGetBaseName(AppPendingGamePath().Get(), map);
  Game_c* game = GetGame();
  if (game && game->LoadMap(map.Get())) return true;
  if (application) application->LeaveGame();
  AbandonMap();
  LowerInputBlock();
  LowerInputBlock();
  EnterMenuMode(true);
  return false;
}

void BeginNavigation(const char* mapName, const char* portalName) {
  PlayScreenEnterLoading();
  if (Game_c* game = GetGame()) {
    game->m_szTargetMap = mapName;
    game->m_szTargetPortal = portalName;
    game->m_dTravelCountdown = kTravelDelay;
  }
  PlayMenuMusic(kLoadingMusic, 0.0);
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(false);
  SetClientGameState(GAME_STATE_TRAVEL);
}

void AbandonMap() {
  BrainSetsClear();
  ClientVariablesClear();
  while (PartyCount() > 0) PartyRemove(PartyMember(0));
  if (Game_c* game = GetGame()) game->ClearPortals();
}
