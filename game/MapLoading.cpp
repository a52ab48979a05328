// MapLoading.cpp -- loading, unloading and changing the client's map.
#include "game/MapLoading.h"

#include <cstring>

#include "HXWorld/Minimap.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/ScriptSystem.h"
#include "game/AppPhase.h"
#include "game/DemoWorld.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/GameMapObjects.h"
#include "game/LandPlacement.h"
#include "game/LoadingScreen.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/AmbienceController.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/FloatingText.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIFrame.h"
#include "HXWorld/TesselWorld.h"
#include "level/LandGenerate.h"
#include "level/LandMaterial.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "scene/Pers.h"
#include "scene/SceneCamera.h"
#include "ui/UIMousePointer.h"

namespace {
// The time between the server's word of a travel and its start.
constexpr double kTravelDelay = 0.5;
// The loading phase's fade at the start of a map change.
constexpr double kMapChangeFade = 0.4;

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
  // The last map's materials name textures of its landscape: the new level registers its own.
  LandMaterialListClear();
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
  const bool generated = LandGenerate();
  // The demo's house, wall, figure and lake stand on the generated land before it is settled.
  DemoWorldPlaceOnLand();
  // Whatever the generation gave, what it placed is settled, so nothing stays half built.
  PlaceLandObjects();
  return generated;
}

MapLoadSteps_t g_MapLoadSteps = {RunLevelScript, BuildLevel};

bool Game_c::LoadMap(const char* name) {
  String256_c marker(name);
  if (!FileExists(PathSetExtension(marker, ".bin").Get())) return false;
  m_szMapName = name;
  String256_c script(name);
  script += ".ls";
  PlayScreenEnterLoading();
  const bool built = FileExists(script.Get()) && g_MapLoadSteps.m_pfnRunLevelScript(script.Get()) &&
                     g_MapLoadSteps.m_pfnBuildLevel();
  // The minimap and the tracked party stand whatever the build gave, so the cleanup after a failed
  // one finds them as after a good one.
  MinimapBuild();
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (NPC_c* member = PartyMember(i); member->IsInWorld()) TrackedObjectListAdd(member);
  if (!built) return false;
  if (VantorApplication_c* application = GetApplication()) application->BeginLoadProgress(m_szMapName.Get());
  if (AmbienceController_c* ambience = GetAmbienceController()) ambience->StartMap(name);
  return true;
}

void Game_c::UnloadMap() {
  // A pending end of a block or of the HUD's hiding still runs.
  ClearTimeTrackers();
  // Silent until the next map's play begins.
  if (AmbienceController_c* ambience = GetAmbienceController()) {
    ambience->Stop();
    ambience->m_bStarted = 0;
  }
  FloatingTextReset();
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_bVisible = false;
  SceneCameraStopAll(true);
  // Every pause goes; a pass that lowers nothing ends it (the pause refuses during a map change).
  while (GamePauseCount() > 0)
    if (!GamePause(false, "Game_c::UnloadMap")) break;
  GameUnloadMapObjects();
  LandReset();
  if (VantorApplication_c* application = GetApplication()) application->EndLoadProgress(m_szMapName.Get());
  if (g_pGameClient && g_pGameClient->m_pScripts) g_pGameClient->m_pScripts->ClearScripts();
  MinimapRelease();
  PersUnprefetchAll();
}

bool Game_c::DetachForMapChange(NPC_c* character) {
  if (!character) return false;
  GameDeleteMapChangeObjects();
  character->MapChangeBegin();
  if (character->IsInWorld()) {
    character->m_uFlags |= SCENE_OBJECT_HIDDEN;
    // The world's reference becomes this one: the character outlives the unload.
    character->AddRef();
    WorldRemoveObject(character);
    character->m_bDetachedForMapChange = 1;
  }
  character->m_uMapChangeId = character->m_uNetworkId;
  IdTableRemoveCharacter(character->m_uNetworkId);
  return true;
}

namespace {
// A detached party member that will not come back gives up the reference its detachment took.
void ReleaseDetached(NPC_c* member) {
  if (!member->m_bDetachedForMapChange) return;
  member->m_bDetachedForMapChange = 0;
  member->Release();
}

// The party and the map go after a failed map change or first load; the main menu follows.
void AbandonAfterFailure() {
  if (VantorApplication_c* application = GetApplication()) application->LeaveGame();
  for (int32_t i = 0; i < PartyCount(); ++i) ReleaseDetached(PartyMember(i));
  AbandonMap();
  LowerInputBlock();
  LowerInputBlock();
  EnterMenuMode(true);
}
}  // namespace

bool Game_c::MoveToMap(const char* mapName, const char* portalName) {
  if (!mapName || !mapName[0]) return false;
  ++m_iMapMoves;
  for (int32_t i = 0; i < PartyCount(); ++i) DetachForMapChange(PartyMember(i));
  UnloadMap();
  ClearPortals();
  LoadingProgressReset(true);
  const bool loaded = LoadMap(mapName);
  m_szMapName = mapName;
  if (!loaded) {
    AbandonAfterFailure();
    return false;
  }
  const D3DXVECTOR4 noPosition(0.0f, 0.0f, 0.0f, 1.0f);
  for (int32_t i = 0; i < PartyCount(); ++i)
    AddPlayerToTheMapPortal(m_szMapName.Get(), portalName ? portalName : "", noPosition, PartyMember(i));
  return true;
}

void Game_c::RequestMapChange(const char* mapName, const char* portalName) {
  PlayScreenEnterLoading();
  m_szTargetMap = mapName ? mapName : "";
  m_szTargetPortal = portalName ? portalName : "";
  m_dTravelCountdown = kTravelDelay;
  // The map's sounds fade out under the loading music.
  if (AmbienceController_c* ambience = GetAmbienceController()) {
    ambience->FadeOutAll();
    ambience->Stop();
  }
  PlayMenuMusic(kLoadingMusic, 0.0);
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(false);
  SetClientGameState(GAME_STATE_TRAVEL);
}

bool Game_c::TravelStep(double dt) {
  m_dTravelCountdown -= dt;
  if (m_dTravelCountdown >= 0.0) return false;
  StartMapChange();
  return true;
}

void Game_c::StartMapChange() {
  m_dTravelCountdown = 0.0;
  if (AmbienceController_c* ambience = GetAmbienceController()) ambience->Stop();
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    while (screen->m_Notifyer.m_Messages.Count() > 0) screen->m_Notifyer.Remove(0);
    screen->m_bVisible = false;
  }
  FloatingTextReset();
  // The level script's name, whole, kept to 31 characters as the map name is.
  String_T<32> path(m_szTargetMap.Get());
  String256_c script(path.Get());
  script += ".ls";
  String_T<32> kept(script.Get());
  AppPendingGamePath() = kept.Get();
  FadeToLoadingPhase(kMapChangeFade);
  // The names are copied: the navigation may change the game's fields.
  const String_T<32> map(m_szTargetMap.Get());
  const String_T<64> portal(m_szTargetPortal.Get());
  NavigateToPortal(map.Get(), portal.Get());
}

void SendBeforeNavigate(const char* mapName, const char* portalName) {
  if (!g_pGameClient || !GetGame()) return;
  NetMsgBeforeNavigate_t message = {};
  message.m_uId = NET_MSG_BEFORE_NAVIGATE;
  String256_c map(mapName ? mapName : ""), portal(portalName ? portalName : "");
  std::memcpy(message.m_szMapName, map.Get(), sizeof(message.m_szMapName));
  std::memcpy(message.m_szTargetName, portal.Get(), sizeof(message.m_szTargetName));
  g_pGameClient->SendMessage(&message);
}

bool StartMapLoading() {
  // The menus' pictures go and the play's come: the windows of play draw from the map's first frame.
  UIFramesReleaseResources(UI_FRAME_MENU);
  UIFramesLoadResources(UI_FRAME_GAME);
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->m_bInGame = true;
  VantorApplication_c* application = GetApplication();
  if (application) application->LeaveGame();
  LoadingProgressReset(false);
  String256_c map;
  PathGetBaseName(AppPendingGamePath().Get(), map);
  Game_c* game = GetGame();
  if (game && game->LoadMap(map.Get())) return true;
  AbandonAfterFailure();
  return false;
}

void AbandonMap() {
  BrainSetsClear();
  ClientVariablesClear();
  Game_c* game = GetGame();
  if (game) game->UnloadMap();
  // A pass that removes nobody ends it.
  while (PartyCount() > 0) {
    const int32_t before = PartyCount();
    PartyRemove(PartyMember(0));
    if (PartyCount() == before) break;
  }
  if (game) game->ClearPortals();
}
