// Application.cpp -- the application object.
#include "game/Application.h"

#include <cstdio>

#include "HXParticles/ParticleRender.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rscreen.h"
#include "HXRender/rvideo.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/KeptCharacters.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/UserInput.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/ModuleUI.h"
#include "core/Path.h"
#include "core/PointerArray.h"
#include "core/StrNoCase.h"
#include "game/AppFrameServices.h"
#include "game/AppPhase.h"
#include "game/AppSession.h"
#include "game/DemoWorld.h"
#include "game/Game.h"
#include "game/GameMapObjects.h"
#include "game/LandPlacement.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/ModuleGameMisc.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/MenuMovies.h"
#include "game/ModuleRpg.h"
#include "game/PlayScreenPanels.h"
#include "game/SaveSlots.h"
#include "gameui/InputBlock.h"
#include "gameui/ItemLabels.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIFrame.h"
#include "gameui/UITables.h"
#include "gameui/UIUserInput.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/ProfileLinks.h"
#include "objects/ContainerEffects.h"
#include "rpg/ItemMeshPreload.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "scene/LandLighting.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "scene/Pers.h"
#include "scene/SceneFrame.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTexts.h"

namespace {
VantorApplication_c* g_pApplication = nullptr;
bool g_bInGame = false;
int32_t g_iLoadedFiles = 0;
// The world's time never steps by more than a frame of 1/30 s.
constexpr double kLongestWorldStep = 1.0 / 30.0;
// The red dusk of a game over.
constexpr float kGameOverScale[4] = {0.5f, 0.3f, 0.3f, 1.0f};
constexpr double kGameOverDusk = 3.0;
// The capture's codec, frame rate, quality, key-frame interval and bit rate.
constexpr uint32_t kAviFramesPerSecond = 30, kAviQuality = 100, kAviKeyFrames = 60, kAviBitRate = 1336000;

// A file read while a map loads in play; movies do not count.
void CountLoadedFile(const char* fileName) {
  if (!g_bInGame || !fileName) return;
  String256_c extension;
  PathGetExtension(String256_c(fileName), extension);
  if (StrEqualNoCase(extension, ".bik") || StrEqualNoCase(extension, ".ogm")) return;
  ++g_iLoadedFiles;
}

// The world's colour scale (the tint of its lighting; the alpha has no part there).
void WorldSetColourScale(float r, float g, float b, float /*alpha*/, double seconds) {
  LandLightingSetTint(r, g, b, seconds);
}

// The screen's tint back to transparent black and its second colour effect to 0, at once.
void ScreenTintReset() {
  ScreenSetTint(0x00000000u, 0.0);
  ScreenSetColourEffect(0.0f, 0.0);
}

// The menu's and the loading screen's frame: the display buffer cleared to opaque dark blue, then
// no shadow map and the default fog for the materials and the particles.
void ClearForMenus() {
  if (!g_pD3DDevice) return;
  ScreenBeginFrame();
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kWorldGameClearColour, 1.0f, 0);
  ScreenEndFrame();
  ScreenBeginFrame();
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  FXSetShadowMap(nullptr, nullptr);
  FXEnableShadowMap(0);
  FXSetFog(nullptr);
  ParticleSetFog(nullptr);
  ScreenEndFrame();
}

// The untagged effect templates: those every map uses.
constexpr int32_t kUntaggedEffects = 0;

// The input block that the game over raised, lowered while above 0.
void LowerInputBlock() {
  if (InputBlockCount() > 0) SetInputBlock(false);
}

// Every party member leaves the party and the world; each is destroyed with its last reference.
void DismissParty() {
  GrowArray_T<NPC_c*, 8> members;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    // A member taken out of play comes back before it goes.
    member->m_bDugIn = 0;
    member->AddRef();
    members.Push(member);
  }
  PartyRemoveAll();
  for (NPC_c* member : members) {
    WorldDeleteObject(member);
    member->Release();
  }
}

// The newest save of the current profile, or empty.
String256_c NewestSave() {
  String256_c folder;
  return CurrentProfileFolder(&folder) ? FindNewestSave(folder) : String256_c();
}

// The time left of the client's start record.
void ZeroClientGameTime() {
  if (g_pGameClient) g_pGameClient->m_Start.m_dRemaining = 0.0;
}

// The answer "no" of the game-over box: back to the main menu with its music.
void GameOverToMainMenu() {
  CloseOpenPanel();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(true);
}
// The pictures of every frame that hold a texture: released before the file set switches and
// loaded again by their names, from the new set, afterwards.
void CollectHeldPictures(GrowArray_T<FramePicture_c*, 256>* pictures) {
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext) {
    if (!node->m_pFrame) continue;
    for (FrameObject_c* object = node->m_pFrame->GetFirstObject(); object; object = object->Next()) {
      auto* picture = dynamic_cast<FramePicture_c*>(object);
      if (picture && picture->m_pTexture) pictures->Push(picture);
    }
  }
}

// Every game pause released, while the pause counter is above 0; a pass that lowers nothing
// (a release refused during a map change) ends it.
void ReleaseEveryGamePause(const char* reason) {
  while (GetGame() && GamePauseCount() > 0) {
    const int32_t before = GamePauseCount();
    GamePause(false, reason);
    if (!GetGame() || GamePauseCount() >= before) break;
  }
}
}  // namespace

VantorApplication_c::~VantorApplication_c() {
  StopAviCapture();
  g_ResourceLoadCallbacks.Unregister(CountLoadedFile);
}

void VantorApplication_c::UpdateMenu(double /*dt*/) {
  ClearForMenus();
  AppKeyChecks();
}

void VantorApplication_c::UpdateLoading(double /*dt*/) { ClearForMenus(); }

void VantorApplication_c::UpdateGame(double dt) {
  if (AIUserInput_c* input = GetUserInput()) input->Update();
  AppKeyChecks();
  // The demo landscape's own motion: its cameras and its figure, while no map makes a world.
  DemoWorldStep(dt);
  FadeFrameUpdate(dt);
  CameraView_t* view = CameraComputeView();
  if (!view) return;
  if (g_pD3DDevice) {
    RenderBeginFrame();
    WorldViewReset();
    WorldViewSetProjection(view->m_Projection);
    WorldViewSetView(view->m_View);
    ScreenBeginFrame();
    ScreenSetTarget(SCREEN_SCENE_BUFFER);
    ScreenEndFrame();
    // The names over the items on the ground are those this drawing of the scene reports.
    ItemLabelsSceneBegin();
    WorldRender(WorldGameFlags(), kWorldGameClearColour, nullptr, nullptr);
    ItemLabelsSceneEnd();
  }
  CamerasUpdate(dt);
  MinimapFogUpdate();
  const double worldStep = dt < kLongestWorldStep ? dt : kLongestWorldStep;
  SceneSetFrameTime(worldStep, true);
  ScreenFadeUpdate(worldStep);
  ScreenTintUpdate(worldStep);
  TesselWorldStepScene(GetGame() && GamePauseCount() > 0);
  WorldFrameEnd();
  UpdateSoundListener(view);
  CaptureIndicator();
}

void VantorApplication_c::OnGameStarted() {
  WorldSetColourScale(1.0f, 1.0f, 1.0f, 1.0f, 0.0);
  ScreenTintReset();
  g_iLoadedFiles = 0;
  FxTemplatesPrefetch(kUntaggedEffects);
  AppSetInGame(true);
  UIOnGameStarted();
}

void VantorApplication_c::LeaveGame() {
  if (!g_bInGame) return;
  SetGameStarted(false);
  // The timed screen effects end first, each waiting action run: a watch about to begin makes its
  // camera now, so the camera system's reset below takes it too, and the screen's resets below
  // undo the fades and the bars they start; the characters they held are let go.
  ClearTimeTrackers();
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    screen->m_Journal.SwitchTab(JOURNAL_TAB_OPEN);
    while (screen->m_Notifyer.m_Messages.Count() > 0) screen->m_Notifyer.Remove(0);
  }
  // The bars and the fade go at once, and the tint with its second effect.
  ScreenFadeReset();
  ScreenTintReset();
  // Every widget drops what it kept of this game.
  FramesBroadcastMessage(kFrameMessageGameLeft, nullptr);
  if (g_pGameClient && g_GameClientHooks.m_pfnClearDialogs) g_GameClientHooks.m_pfnClearDialogs();
  MinimapRelease();
  // The characters the game's messages made go with it, the party with its dismissal: a game
  // loaded next names its own, and an id it leaves out names nobody.
  ClientCharactersReleaseOthers();
  DismissParty();
  DeferredReleaseFlush();
  // The map's land content goes (a world the game made itself keeps its land).
  LandReset();
  // The camera system's reset: every camera goes with its controller, the slots, the frame record
  // and the current camera with them. The demo world holds none of them across it.
  DemoWorldLeaveGame();
  CameraClearAll();
  if (Game_c* game = GetGame()) {
    BrainSetsClear();
    ClientVariablesClear();
    GameUnloadMapObjects();
    PartyRemoveAll();
    game->m_szMapName = "";
    game->ClearPortals();
  }
  // The game's effects and the character setups its map locked go with it.
  SceneFxRemoveAll();
  FxTemplatesUnfetch(kUntaggedEffects);
  PersUnprefetchAll();
  ReleasePreloadedItemMeshes();
  g_bInGame = false;
  EndSession(true);
}

void VantorApplication_c::SetPause(bool pause) {
  if (g_bInGame && g_pGameClient) {
    NetMsgFlag_t message = {NET_MSG_GAME_PAUSE, static_cast<uint8_t>(pause ? 1 : 0)};
    g_pGameClient->SendMessage(&message);
    g_pGameClient->m_iPauseCount += pause ? 1 : -1;
  }
  if (pause)
    SetInputBlock(true);
  else
    LowerInputBlock();
}

void VantorApplication_c::GameOverStart() {
  m_bGameOverRunning = true;
  WorldSetColourScale(kGameOverScale[0], kGameOverScale[1], kGameOverScale[2], kGameOverScale[3],
                      kGameOverDusk);
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!m_bGameWon && screen) {
    // The game-over frame shows over the game, and over the book, the inventory, trading, the
    // journal and the rest window, which close; the exit box and the map stay.
    const int32_t state = screen->m_iWindowState;
    const int32_t window = PanelWindow(state);
    const bool closes =
        window != PLAYSCREEN_WINDOW_NONE && state != PLAYSCREEN_EXIT_GAME && state != PLAYSCREEN_MAP;
    if (state == PLAYSCREEN_GAME || closes) {
      screen->HideWindow(window);
      GameOverWindowShow(true);
      PlayScreenHome(screen, PLAYSCREEN_GAME_OVER);
    }
  }
  ReleaseEveryGamePause("VantorApplication_c::GameOverStart");
  SetInputBlock(true);
}

void VantorApplication_c::GameOverEnd() {
  GamePause(true, "VantorApplication_c::GameOverEnd");
  if (!m_bGameWon) {
    const bool saved = NewestSave().Get()[0] != '\0';
    UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
    box->Show(LocalizeUIText(saved ? "gameover_load_title" : "gameover_new_title").Get(),
              LocalizeUIText(saved ? "gameover_load_text" : "gameover_new_text").Get(),
              saved ? GameOverLoadExit : GameOverNewGame);
    box->m_bModal = true;
  } else {
    CloseOpenPanel();
    LeaveGame();
    EnterMenuMode(false);
    AppClearPhase();
    if (MenuFrameSet_c* menus = GetMenuFrameSet())
      if (menus->m_pVideoClip) menus->m_pVideoClip->Play(MENU_CLIP_OUTRO);
  }
  m_bGameOverRunning = false;
  LowerInputBlock();
}

void VantorApplication_c::ReloadTables(bool addon) {
  if (FileGetAddonFlag() == addon) return;
  // The pictures' textures and the tables read from the set that goes are freed (the tables'
  // reload handlers leave the list), the file set switches, and the same tables and textures are
  // read from the new set, each handler listed again once.
  GrowArray_T<FramePicture_c*, 256> pictures;
  CollectHeldPictures(&pictures);
  for (FramePicture_c* picture : pictures) picture->ReleaseResources();
  GameSoundTablesFree();
  GetModuleRpg()->Shutdown();
  // The interface's tables: the objects' tooltips are noted by name and bound again afterwards,
  // and the tooltip under the mouse is forgotten, so nothing points into the freed rows.
  FrameTooltipBindings_t tooltips;
  FrameTextsSuspend(&tooltips);
  UILocalizationTableClear();
  UITooltipTableClear();
  UIFontTableClear();
  ContainerEffectsFree();
  FramesTableClear();
  FileSwitchAddon(addon);
  FramesTableInit();
  UILocalizationTableInit();
  UITooltipTableInit();
  UIFontTableInit();
  FrameTextsResume(tooltips);
  // A new user-input object, which keeps the blocks raised before the switch.
  CreateUserInput();
  GetModuleRpg()->Init();
  // The item sounds read the item subclasses of the new set.
  GameSoundTablesLoad();
  ContainerEffectsRegisterReload();
  for (FramePicture_c* picture : pictures) picture->LoadResources();
}

void VantorApplication_c::BeginLoadProgress(const char* /*mapName*/) {
  // Once on the list, however often a load begins.
  g_ResourceLoadCallbacks.Unregister(CountLoadedFile);
  g_ResourceLoadCallbacks.Add(CountLoadedFile);
}

void VantorApplication_c::EndLoadProgress(const char* /*mapName*/) {
  g_ResourceLoadCallbacks.Unregister(CountLoadedFile);
}

void VantorApplication_c::StartAviCapture(const char* name) {
  StopAviCapture();
  char fileName[600];
  std::snprintf(fileName, sizeof(fileName), "%s%s.avi", g_EngineSettings.m_szClAviPath, name ? name : "");
  m_pCaptureWriter =
      new RenderAviWriter_c(fileName, 0, kAviFramesPerSecond, kAviQuality, kAviKeyFrames, kAviBitRate);
  // Recording waits for the player's toggle: every key comes up and untoggled, Tab's too.
  const BYTE released[256] = {};
  SetKeyboardState(released);
  m_bCapturing = false;
}

void VantorApplication_c::StopAviCapture() {
  delete m_pCaptureWriter;
  m_pCaptureWriter = nullptr;
  m_bCapturing = false;
}

void VantorApplication_c::CaptureAviFrame() {
  if (m_pCaptureWriter && m_bCapturing) m_pCaptureWriter->CaptureFrame();
}

bool VantorApplication_c::StartLocalGame() { return AppStartLocalGame(); }

void VantorApplication_c::EndSession(bool releaseModules) { AppEndSession(releaseModules); }
bool VantorApplication_c::TransferSession(Serializeable_c& stream) { return AppTransferSession(stream); }

VantorApplication_c* GetApplication() { return g_pApplication; }

VantorApplication_c* ApplicationCreate() {
  ApplicationDestroy();
  g_pApplication = new VantorApplication_c;
  return g_pApplication;
}

void ApplicationDestroy() {
  // No one reaches the object while it is deleted.
  VantorApplication_c* application = g_pApplication;
  g_pApplication = nullptr;
  delete application;
}

bool AppIsInGame() { return g_bInGame; }
int32_t AppLoadedFileCount() { return g_iLoadedFiles; }

void MenuPhaseUpdate(double dt) {
  if (g_pApplication) g_pApplication->UpdateMenu(dt);
}
void LoadingPhaseUpdate(double dt) {
  if (g_pApplication) g_pApplication->UpdateLoading(dt);
}
void GamePhaseUpdate(double dt) {
  if (g_pApplication) g_pApplication->UpdateGame(dt);
}
void AppSetInGame(bool inGame) { g_bInGame = inGame; }

void GameOverNewGame(int32_t answer) {
  GamePause(false, "GameOverNewGame");
  LowerInputBlock();
  if (!answer) return GameOverToMainMenu();
  ZeroClientGameTime();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  // A new game after a lost one starts without the tutorial (on the current profile, or the
  // default one when none is current).
  ProfileClearTutorial();
  StartNewGame();
}

void GameOverLoadExit(int32_t answer) {
  GamePause(false, "GameOverLoadExit");
  LowerInputBlock();
  const String256_c save = answer ? NewestSave() : String256_c();
  // A save that vanished meanwhile leads to the main menu.
  if (!save.Get()[0]) return GameOverToMainMenu();
  ZeroClientGameTime();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  AppLoadingMapName() = "";
  LoadSavedGame(save);
}
