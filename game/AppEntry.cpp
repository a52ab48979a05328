// AppEntry.cpp -- the application start, the frame driver, the idle hook and the shutdown.
#include "game/AppEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "characters/KeptCharacters.h"
#include "characters/KeyBindings.h"
#include "game/ControlsLinksInstall.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_dxdiag.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rscreen.h"
#include "characters/AIScheduler.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "ai/ModuleAI.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/FileCache.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/StrNoCase.h"
#include "core/Module.h"
#include "core/ModuleArchive.h"
#include "core/ModuleConsole.h"
#include "core/ModuleExtCon.h"
#include "core/ModuleFile.h"
#include "core/ModuleGameLua.h"
#include "core/ModuleLog.h"
#include "core/ModulePerlin.h"
#include "core/ModuleQrnConfig.h"
#include "core/ModuleRandom.h"
#include "core/ModuleSerialize.h"
#include "core/ModuleSinCos.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXWorld/WorldRender.h"
#include "game/AfterDrawing.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/ClientLinks.h"
#include "game/DemoGame.h"
#include "game/DemoWorld.h"
#include "game/FrameGrab.h"
#include "game/Game.h"
#include "game/GameLinks.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/ModuleGame.h"
#include "game/ModuleGameMisc.h"
#include "game/ModuleLand.h"
#include "game/ModuleRpg.h"
#include "game/PlayerProfiles.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/ModuleUI.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"
#include "net/GameServerChat.h"
#include "net/ModuleClient.h"
#include "net/ModuleClientData.h"
#include "net/ModuleCrypt.h"
#include "net/ModuleGameNet.h"
#include "net/ModuleNetwork.h"
#include "net/ModuleServer.h"
#include "scene/CameraInputLinks.h"
#include "spells/ModuleRpgServer.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/Decals.h"
#include "scene/LandLighting.h"
#include "scene/ModuleGeom.h"
#include "scene/CutScene.h"
#include "scene/ModulePers.h"
#include "scene/ModuleScene.h"
#include "scene/SceneModuleLinks.h"
#include "sound/ModuleFMSound.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Resource.h"
#include "platform/win32/Win32Window.h"
#include "game/AppSplash.h"
#include "scene/ModuleCamera.h"
#include "ui/ModuleFont.h"
#include "scene/PackedAnimation.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFrames.h"

namespace {
int g_iFrames = 0;
int g_iFrameLimit = 0;
double g_dStartTime = 0.0;
bool g_bFirstFrame = true;
double g_dLastFrameTime = 0.0;
double g_dFrameTime = 0.0;
bool (*g_pfnCpuHasSse)() = [] { return __builtin_cpu_supports("sse") != 0; };

// How far the start came, so that the shutdown undoes only what was made.
enum AppStage_e {
  APP_STAGE_NONE,         // nothing started, or shut down
  APP_STAGE_POOLS,        // the instance pools exist; the first stage failed
  APP_STAGE_FIRST,        // the first stage's modules run
  APP_STAGE_APPLICATION,  // both stages run and the application object exists
};
AppStage_e g_Stage = APP_STAGE_NONE;

// The mesh instance pools: instances per page, then (item size, items per page) groups.
constexpr int32_t kMeshInstanceGroups[] = {64,   24576, 128,  2048, 256,  6144, 512,  256, 768, 8192,
                                           1024, 32,    1536, 64,   2048, 512,  3072, 16,  0};
// A driver dated before this (1 January 2006, 07:20 UTC) is old whatever the clock says; an
// unreadable date (-1) is too.
constexpr time_t kOldestDriverDate = 1136100000;
constexpr time_t kDriverAgeLimit = 31536000;  // 365 days
constexpr UINT kDriverBoxFlags = MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST;
// The language the program was built for. A build that leaves the placeholder takes the driver
// warning from the string table instead.
constexpr char kForcedLanguage[14] = "loc";
constexpr UINT kDriverCaptionString = 202;
constexpr UINT kDriverTextString = 203;

void OnFileReadError(const char* fileName) { FatalError("Error reading file: %s!", fileName); }

// "--frames N": end after N frames. The last one given counts.
int ReadFrameLimit(const char* line) {
  int limit = 0;
  for (const char* at = std::strstr(line, "--frames "); at; at = std::strstr(at + 1, "--frames ")) {
    if (at != line && at[-1] != ' ' && at[-1] != '\t') continue;
    char* end = nullptr;
    long value = std::strtol(at + 9, &end, 10);
    if (end != at + 9 && value > 0 && value <= 1000000000) limit = static_cast<int>(value);
  }
  return limit;
}

void CheckProcessor() {
  if (!g_pfnCpuHasSse()) FatalError("SSE support required.");
}

// A display driver more than a year old, or one whose date cannot be read, is worth a word to the
// player; the start goes on once the box is closed.
void WarnOldDriver() {
  const time_t driverDate = RenderGetDeviceDriverDate();
  const time_t now = std::time(nullptr);
  if (driverDate >= now - kDriverAgeLimit && driverDate >= kOldestDriverDate) return;
  char caption[256] = "Warning";
  char text[256] =
      "Your video card driver is more than 1 year old.\nYou might need to update it to play this game.";
  if (std::strcmp(kForcedLanguage, "HX_FORCE_LANG") == 0) {
    LoadStringA(g_hInstance, kDriverCaptionString, caption, sizeof(caption));
    LoadStringA(g_hInstance, kDriverTextString, text, sizeof(text));
  }
  MessageBoxA(nullptr, text, caption, kDriverBoxFlags);
}

// The file-system cache: a command line that is a ".bin" path names it; otherwise it lies in the
// media root.
void SetCachePath(const char* commandLine) {
  String256_c line(commandLine);
  String256_c extension;
  if (StrEqualNoCase(PathGetExtension(line, extension), ".bin")) {
    SetFileSystemCacheName(line);
    return;
  }
  String256_c root;
  GetMediaRoot(root, false);
  char path[300];
  std::snprintf(path, sizeof(path), "%s\\FilesystemCache.bin", root.Get());
  SetFileSystemCacheName(path);
}

// The links that the lower layers declare and the game fills in, before the modules that call
// them start.
void InstallLowerLayerLinks() {
  // The particle module starts after the render module, which sits above its layer.
  ParticleSetRenderModule(GetModuleRender());
  PersSetWorldModule(GetModuleTessel());
  // The scene layer starts after the render module, which lives above it.
  g_SceneModuleLinks.m_pfnRenderModule = [] { return static_cast<Module_c*>(GetModuleRender()); };
  g_SceneModuleLinks.m_pfnGeometryModule = [] { return static_cast<Module_c*>(GetModuleGeom()); };
  g_SceneModuleLinks.m_pfnParticleModule = [] { return static_cast<Module_c*>(GetModuleParticles()); };
  g_SceneModuleLinks.m_pfnParticleObjectsCreate = ParticleObjectsCreate;
  g_SceneModuleLinks.m_pfnParticleObjectsFree = ParticleObjectsFree;
  g_SceneModuleLinks.m_pfnSurfaceSettingsLoad = ColSettingsSceneStart;
  g_SceneModuleLinks.m_pfnSurfaceSettingsFree = ColSettingsSceneStop;
  g_SceneModuleLinks.m_pfnSceneFxRegister = SceneFxInit;
  g_SceneModuleLinks.m_pfnSceneFxClassCreate = SceneFxClassCreate;
  g_SceneModuleLinks.m_pfnSceneFxShutdown = SceneFxShutdown;
  g_pFxMeshDrawnCallbacks = &g_WorldOpaqueDoneCallbacks;
  g_SceneModuleLinks.m_pfnDecalsInit = SceneDecalParse;
  g_SceneModuleLinks.m_pfnDecalsShutdown = SceneDecalShutdown;
  g_WorldViewHooks.m_pfnLightingUpdate = LandLightingUpdate;
  LandLightingRegisterCommands();
  GameClientLinksInstall();
  GameLinksInstall();
  g_CameraInputLinks.m_pfnMouseOverUI = FramesMouseOverUI;
  KeyBindingsInstallLinks();
  ControlsLinksInstall();
  g_WorldViewHooks.m_pfnPlaceWeatherParticles = [](TesselWorld_c* world, const D3DXVECTOR4& camera) {
    world->PlaceWeatherParticles(camera);
  };
}

// The first stage: the player-profiles module, which pulls in what it needs (log, definition
// language, files, console, both configurations), so every later module starts with the current
// profile's settings applied.
void AddFirstStageModules() { AddModule(mq::GetModulePlayerProfiles()); }

// The second stage, in the module table's order: each module comes after every module it depends
// on, so adding them in this order makes it the start order. Several modules that would pull the
// others in as dependencies are still to be built, so each existing one stands here in its place
// (the table's gaps are the modules not built yet). ModuleSocks_c and ModuleNetMsg_c exist but no
// one adds them: they never start.
void AddSecondStageModules() {
  Module_c* const modules[] = {
      GetModuleTimer(),     GetModuleArchive(),     GetModuleInput(),
      GetModuleSerialize(), GetModuleSinCos(),      GetModuleGeom(),
      GetModulePerlin(),    GetModuleRandom(),      GetModuleGameLua(),
      GetModuleGamePipes(), GetModuleRpg(),         GetModuleCamera(),
      GetModuleCrypt(),     GetModuleCryptRandom(), GetModuleTcpIpSocket(),
      GetModuleGameNet(),   GetModuleClientData(),  GetModuleGameTimeTrackers(),
      GetModuleGameChat(),  GetModuleRpgServer(),   GetModuleProfiler(),
      GetModuleRender(),    GetModuleFont(),        GetModuleNetwork(),
      GetModuleServer(),    GetModuleDebugDraw(),   GetModuleFMSound(),
      GetModuleClient(),    GetModuleParticles(),   GetModuleScene(),
      GetModuleFrames(),    GetModuleTessel(),      GetModulePers(),
      GetModuleAI(),        GetModuleUI(),          GetModuleGameMisc(),
      GetModuleGame(),      GetModuleLand(),
  };
  for (Module_c* module : modules) AddModule(module);
}
}  // namespace

void AppSetSseCheck(bool (*check)()) {
  g_pfnCpuHasSse = check ? check : [] { return __builtin_cpu_supports("sse") != 0; };
}

bool AppStart(const char* commandLine) {
  g_dStartTime = TimeGetSeconds();
  if (!commandLine) commandLine = "";
  g_iFrameLimit = ReadFrameLimit(commandLine);
  FrameGrabReadSwitches(commandLine);
  g_bFirstFrame = true;
  // 1-4: the cut scenes' sound template, no focus taken back, the processor and the driver.
  CutSceneSetSoundTemplate("cutscene_2d_template");
  InputSetRefocus(false);
  CheckProcessor();
  WarnOldDriver();
  // 5: the splash window while the engine starts.
  AppSplashOpen();
  // 6: the instance pools, before any module makes an instance.
  RenderSetMeshInstancePoolConfig({16384, kMeshInstanceGroups});
  AnimInstancePoolsInit(kAnimInstancePoolCount, kAnimInstancePoolGroups);
  g_Stage = APP_STAGE_POOLS;
  // 7-8: the base file set, the interface and building files kept loaded, the cache path.
  FileSetAddonFlag(false);
  FileSetPinnedExtensions(".bld", ".uit", nullptr);
  SetCachePath(String256_c(commandLine));
  // 9: the first stage.
  AddFirstStageModules();
  if (!StartAllModules()) {
    StopStartedModules();
    AppSplashClose();
    return false;
  }
  g_Stage = APP_STAGE_FIRST;
  // 10-12: input from the window's messages, the main window, no more warning boxes.
  InputSetMessageMode(true);
  SetFixedWindowSize();
  ShowWindow(g_hWnd, SW_SHOW);
  SetWarningMessageBoxes(false);
  // 13-14: the second stage; a failure ends the process.
  InstallLowerLayerLinks();
  AddSecondStageModules();
  if (!StartAllModules()) FatalError("RenderInit(): %s", RenderGetErrorText());
  // 15: the game's own start.
  g_FolderScanCallbacks.Clear();
  // The screen buffers the game draws through: glow and the front copy (the water samples it),
  // and the shadow maps while they are on.
  ScreenSetBuffers(SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY |
                   (g_EngineSettings.m_bRShadowmap ? SCREEN_FLAG_SHADOW_MAPS : 0u));
  if (g_pKeyboard) {
    g_pKeyboard->SetRepeatInterval(g_EngineSettings.m_fClInputDelay);
    g_pKeyboard->SetRepeatEnabled(true);
  }
  g_FileReadErrorCallbacks.Add(OnFileReadError);
  ApplicationCreate();
  g_Stage = APP_STAGE_APPLICATION;
  FxExecFile("fx.eff");
  DemoWorldStart();
  // The intro movies play first; their end (ShowMenuAfterIntro) begins the menu phase.
  AppClearPhase();
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    if (menus->m_pVideoClip) menus->m_pVideoClip->Play(MENU_CLIP_INTRO);
  DemoGameSetOn(DemoGameWanted(commandLine));
  g_FrameCallbacks.Add(AppFrameDriver);
  g_IdleCallbacks.Add(AppIdle);
  AppSplashClose();
  return true;
}

void AppFrameClockRestart() { g_bFirstFrame = true; }

void AppFrameDriver() {
  RenderBeginFrame();
  // The demo pipe first: it samples (or records, or plays back) this frame's input and time.
  if (!GamePipeStep()) {
    GamePipeStop();
    if (GetApplication()) GetApplication()->StopAviCapture();
  }
  double now = GamePipeGetTime();
  double frameTime = g_bFirstFrame ? 1.0 / 30.0 : now - g_dLastFrameTime;
  // A frame of no time still moves: the smallest positive normal double, never a denormal.
  if (!(frameTime > 0.0)) frameTime = std::numeric_limits<double>::min();
  if (frameTime > 1.0) frameTime = 1.0;
  frameTime = FrameGrabFrameTime(frameTime);
  g_bFirstFrame = false;
  g_dLastFrameTime = now;
  g_dFrameTime = frameTime;
  // The frame engine runs the phase's update (the menu's or the loading screen's clear, or the
  // game's world), then draws the interface over it.
  FramesUpdate(frameTime);
  if (g_pD3DDevice) AppRunAfterDrawing();
  // The demo's game: its front-end choice, the loading screen's click and its play steps.
  DemoGameFrame(frameTime);
  FrameGrabAfterDrawing(g_iFrames + 1);
  RenderPresent(nullptr);
  if (GetApplication()) GetApplication()->CaptureAviFrame();
  UpdateAllModules(frameTime);
  DemoGameLogRoad();
  // A demo runs the idle work once per frame, so it happens the same number of times again.
  if (GamePipeIsPlaying() || GamePipeIsRecording()) {
    IdleAllModules();
    DemoGameLogRoad();
  }
  ++g_iFrames;
  if (g_iFrameLimit && g_iFrames == g_iFrameLimit) AppRequestQuit();
}

void AppIdle() {
  if (GamePipeIsPlaying() || GamePipeIsRecording()) return;
  IdleAllModules();
  DemoGameLogRoad();
}

double AppGetFrameTime() { return g_dFrameTime; }

void AppShutdown() {
  if (g_Stage == APP_STAGE_NONE) return;
  const AppStage_e stage = g_Stage;
  g_Stage = APP_STAGE_NONE;
  // A frame after the game's end has no frame before it to be measured from.
  g_bFirstFrame = true;
  if (stage >= APP_STAGE_APPLICATION) {
    FileReleasePinned();
    DemoWorldStop();
    FileCloseByExtension(".vmsp");
    FileCloseByExtension(".vmpd");
    // A running game is left before the modules stop, so its objects are gone before the render
    // and sound modules go.
    if (GetApplication()) GetApplication()->LeaveGame();
    // The characters the client's messages made hold the mesh instances of their bodies.
    ClientCharactersReleaseAll();
    AISchedulerClear();
    DemoGameLogLeft();
    MenuFrameSetDestroy();
  }
  if (stage >= APP_STAGE_FIRST) StopAllModules();
  if (stage >= APP_STAGE_APPLICATION) {
    ApplicationDestroy();
  }
  AnimInstancePoolsShutdown();
  std::printf("Morquist ran %d frames in %.2f s.\n", g_iFrames, TimeGetSeconds() - g_dStartTime);
  std::fflush(stdout);
}
