// MapLoading.cpp -- loading the client's map.
#include "game/MapLoading.h"

#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/Party.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/MenuChoices.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"

namespace {
// The user input block lowered once, when it is raised.
void LowerInputBlock() {
  if (InputBlockCount() > 0) SetInputBlock(false);
}

// The play screen while a map loads: the head-up display hidden in its game state and, from any
// state that shows no panel, the loading state with the panels anchored, the map change marked and
// the minimap and clock hidden.
void PlayScreenToLoading() {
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
}  // namespace

bool RunLevelScript(const char* script) { return FileExists(script) && ConsoleCommandCall("exec", script); }

bool BuildLevel() { return true; }

bool Game_c::LoadMap(const char* name) {
  String256_c marker(name);
  if (!FileExists(PathSetExtension(marker, ".bin").Get())) return false;
  m_szMapName = name;
  String256_c script(name);
  script += ".ls";
  PlayScreenToLoading();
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

void AbandonMap() {
  BrainSetsClear();
  ClientVariablesClear();
  while (PartyCount() > 0) PartyRemove(PartyMember(0));
  if (Game_c* game = GetGame()) game->ClearPortals();
}
