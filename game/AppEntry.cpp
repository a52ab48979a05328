// AppEntry.cpp -- the application start, the frame driver, the idle hook and the shutdown.
#include "game/AppEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rscreen.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/Clock.h"
#include "core/Module.h"
#include "core/ModuleArchive.h"
#include "core/ModuleConsole.h"
#include "core/ModuleExtCon.h"
#include "core/ModuleFile.h"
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
#include "game/Application.h"
#include "game/ClientLinks.h"
#include "game/DemoGame.h"
#include "game/DemoWorld.h"
#include "game/FrameGrab.h"
#include "game/Game.h"
#include "game/GameLinks.h"
#include "game/MenuFrameSet.h"
#include "game/ModuleGameMisc.h"
#include "game/ModuleRpg.h"
#include "game/PortalTable.h"
#include "game/ViewFadeTracker.h"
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
#include "platform/win32/Win32Window.h"
#include "scene/PackedAnimation.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFrames.h"

namespace {
int g_iFrames = 0;
int g_iFrameLimit = 0;
double g_dStartTime = 0.0;
bool g_bShutdownDone = false;
bool g_bFirstFrame = true;
double g_dLastFrameTime = 0.0;
double g_dFrameTime = 0.0;
// The mesh instance pools: instances per page, then (item size, items per page) groups.
constexpr int32_t kMeshInstanceGroups[] = {64,   24576, 128,  2048, 256,  6144, 512,  256, 768, 8192,
                                           1024, 32,    1536, 64,   2048, 512,  3072, 16,  0};
// What a frame shows until the world and the screen layer draw it.
constexpr D3DCOLOR kFrameClearColor = 0xFF203050;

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

// Every module of the game, in the order in which the game starts them. The first stage is what
// the player profiles need; the second everything else. Each module stands here, whether or not
// another lists it as a dependency, so none is left out while the modules that would pull it in
// are still to come; adding them in this order makes it the start order too.
void AddFirstStageModules() {
  Module_c* const modules[] = {
      GetModuleLog(),     GetModuleExtCon(),       GetModuleFile(),
      GetModuleConsole(), GetModuleQrnNetConfig(), GetModuleQrnConfig(),
  };
  for (Module_c* module : modules) AddModule(module);
}

void AddSecondStageModules() {
  Module_c* const modules[] = {
      GetModuleTimer(),    GetModuleArchive(),     GetModuleInput(),       GetModuleSerialize(),
      GetModuleSinCos(),   GetModulePerlin(),      GetModuleRandom(),      GetModuleGamePipes(),
      GetModuleCrypt(),    GetModuleCryptRandom(), GetModuleTcpIpSocket(), GetModuleNetwork(),
      GetModuleGameNet(),  GetModuleClientData(),  GetModuleGameChat(),    GetModuleRpg(),
      GetModuleProfiler(), GetModuleRender(),      GetModuleDebugDraw(),   GetModuleParticles(),
      GetModuleFMSound(),  GetModuleScene(),       GetModuleGeom(),        GetModuleTessel(),
      GetModulePers(),     GetModuleClient(),      GetModuleServer(),      GetModuleFrames(),
      GetModuleUI(),       GetModuleGameMisc(),
  };
  // The particle module starts after the render module, which sits above its layer.
  ParticleSetRenderModule(GetModuleRender());
  PersSetWorldModule(GetModuleTessel());
  CutSceneSetSoundTemplate("cutscene_2d_template");
  for (Module_c* module : modules) AddModule(module);
}
}  // namespace

bool AppStart(const char* commandLine) {
  g_dStartTime = TimeGetSeconds();
  g_iFrameLimit = ReadFrameLimit(commandLine ? commandLine : "");
  FrameGrabReadSwitches(commandLine);
  InputSetRefocus(false);
  AddFirstStageModules();
  if (!StartAllModules()) return false;
  AnimInstancePoolsInit(kAnimInstancePoolCount, kAnimInstancePoolGroups);
  InputSetMessageMode(true);
  SetFixedWindowSize();
  ShowWindow(g_hWnd, SW_SHOW);
  SetWarningMessageBoxes(false);
  // The scene layer starts after the render module, which lives above it.
  g_SceneModuleLinks.m_pfnRenderModule = [] { return static_cast<Module_c*>(GetModuleRender()); };
  RenderSetMeshInstancePoolConfig({16384, kMeshInstanceGroups});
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
  g_WorldViewHooks.m_pfnPlaceWeatherParticles = [](TesselWorld_c* world, const D3DXVECTOR4& camera) {
    world->PlaceWeatherParticles(camera);
  };
  AddSecondStageModules();
  if (!StartAllModules()) {
    const char* renderError = RenderGetErrorText();
    if (std::strcmp(renderError, "0") != 0) FatalError("RenderInit(): %s", renderError);
    return false;
  }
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
  GameCreate();
  MenuFrameSetCreate();
  PortalTableLoad();
  FxExecFile("fx.eff");
  DemoWorldStart();
  DemoGameSetOn(DemoGameWanted(commandLine));
  g_FrameCallbacks.Add(AppFrameDriver);
  g_IdleCallbacks.Add(AppIdle);
  return true;
}

void AppFrameDriver() {
  RenderBeginFrame();
  // The demo pipe first: it samples (or records, or plays back) this frame's input and time.
  if (!GamePipeStep()) GamePipeStop();
  double now = GamePipeGetTime();
  double frameTime = g_bFirstFrame ? 1.0 / 30.0 : now - g_dLastFrameTime;
  if (!(frameTime > 0.0)) frameTime = std::numeric_limits<double>::denorm_min();
  if (frameTime > 1.0) frameTime = 1.0;
  frameTime = FrameGrabFrameTime(frameTime);
  g_bFirstFrame = false;
  g_dLastFrameTime = now;
  g_dFrameTime = frameTime;
  // The engine's frame step: the world view draws the demo landscape.
  if (g_pD3DDevice && !DemoWorldFrame(frameTime)) {
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFrameClearColor, 1.0f, 0);
    RenderEndScene();
    AppRunAfterDrawing();
  }
  // The interface over everything else; its drawing opens its own sections.
  FramesUpdate(frameTime);
  // The demo's game: its front-end choice, the loading screen's click and its play steps.
  DemoGameFrame(frameTime);
  FrameGrabAfterDrawing(g_iFrames + 1);
  RenderPresent(nullptr);
  UpdateAllModules(frameTime);
  DemoGameLogRoad();
  // The timed screen fades wait while the game is paused.
  ViewFadeUpdate(frameTime, GetGame() && GetGame()->m_iPauseCount > 0);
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
  if (g_bShutdownDone) return;
  g_bShutdownDone = true;
  DemoWorldStop();
  if (GetApplication()) GetApplication()->LeaveGame();
  DemoGameLogLeft();
  MenuFrameSetDestroy();
  GameDestroy();
  StopAllModules();
  ApplicationDestroy();
  PortalTableFree();
  AnimInstancePoolsShutdown();
  std::printf("Morquist ran %d frames in %.2f s.\n", g_iFrames, TimeGetSeconds() - g_dStartTime);
  std::fflush(stdout);
}
