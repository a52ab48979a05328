// AppStartTest.cpp -- the application start and shutdown: the processor and driver checks, the
// splash, the cache path, both start stages with every module of the game started in the module
// table's order (and stopped again), and the shutdown after a start that failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "HXRender/rmode_dxdiag.h"
#include "HXRender/rscreen.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileCache.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "characters/CharacterEvents.h"
#include "characters/ObjectClassMasks.h"
#include "characters/WeaponTrailPool.h"
#include "core/MemoryPool.h"
#include "game/AppEntry.h"
#include "game/AppPhase.h"
#include "game/AppSplash.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "net/ModuleNetMsg.h"
#include "net/ModuleSocks.h"
#include "platform/dxdiag/DxDiagControl.h"
#include "platform/sound/FSoundControl.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Metrics.h"
#include "ui/ModuleFrames.h"
#include "core/WinEntry.h"
#include "objects/ContainerEffects.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "objects/hxContainer.h"
#include "objects/hxMover.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "scene/ColMeshClass.h"
#include "scene/ModuleScene.h"
#include "scene/ObjectOutline.h"
#include "scene/SceneObjectClass.h"
#include "gameui/NotifyerWindow.h"
#include "gameui/Tooltip.h"
#include "gameui/UIFrame.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "tests/TestSupport.h"
#include "ui/UIMousePointer.h"

namespace {
// The module table: the engine's start order of the program's 46 modules over both start stages
// (index, registered name and dependencies; the module manager's rules in core/Module.h turn the
// two stages' AddModule calls into it). The modules not built yet are left out and the others
// keep their places. ModuleSocks_c and ModuleNetMsg_c exist without a place: nothing adds them,
// so they never start. A new module goes into its place here and in AppStart.
const std::vector<std::string> kStartOrder = {
    // The first stage: the player profiles and what they need.
    "ModuleLog_c",             // 0
    "ModuleExtCon_c",          // 1
    "ModuleFile_c",            // 2
    "ModuleConsole_c",         // 3
    "ModuleQrnNetConfig_c",    // 4
    "ModuleQrnConfig_c",       // 5
    "ModulePlayerProfiles_c",  // 6
    // The second stage.
    "ModuleTimer_c",             // 7
    "ModuleArchive_c",           // 8
    "ModuleInput_c",             // 9
    "ModuleSerialize_c",         // 10
    "ModuleSinCos_c",            // 11
    "ModuleGeom_c",              // 12
    "ModulePerlin_c",            // 13
    "ModuleRandom_c",            // 14
    "ModuleGameLua",             // 15
    "ModuleGamePipes_c",         // 16
    "ModuleRpg_c",               // 17
    "ModuleCamera_c",            // 18
    "ModuleCrypt_c",             // 19
    "ModuleCryptRandom_c",       // 20
    "ModuleTcpIpSocket_c",       // 21
    "ModuleGameNet_c",           // 22
    "ModuleClientData_c",        // 23
    "ModuleGameTimeTrackers_c",  // 24
    "ModuleGameChat_c",          // 26
    "ModuleRpgServer_c",         // 27
    "ModuleProfiler_c",          // 28
    "ModuleRender_c",            // 29
    "ModuleFont_c",              // 30
    "ModuleNetwork_c",           // 31
    "ModuleServer_c",            // 32
    "ModuleDebugDraw_c",         // 33
    "FMSound",                   // 34
    "ModuleClient_c",            // 35
    "ModuleParticles_c",         // 36
    "ModuleScene_c",             // 37
    "ModuleFrames_c",            // 38
    "ModuleTessel_c",            // 39
    "ModulePers_c",              // 40
    "ModuleAI_c",                // 41
    "ModuleUI_c",                // 42
    "ModuleGameMisc_c",          // 43
    "ModuleGame_c",              // 44
    "ModuleLand_c",              // 45
};

// The listed modules by start index, first started first.
std::vector<Module_c*> ModulesInStartOrder() {
  std::vector<Module_c*> modules;
  const PtrArray64_T<Module_c>& list = GetModuleList();
  for (int i = list.Count() - 1; i >= 0; --i) modules.push_back(list[i]);
  return modules;
}

// A module whose start fails, or one that only looks at the start around it. Added before the
// start, it starts first, before the file module.
class ProbeModule_c : public Module_c {
 public:
  explicit ProbeModule_c(const char* name, bool fails) : Module_c(name), m_bFails(fails) {}
  bool Init() override {
    m_CacheAtStart = GetFileSystemCacheName();
    m_bSplashAtStart = FindWindowA("splashscreenwnd", "MorquistSplash") != nullptr;
    if (m_bSplashAtStart) GetWindowRect(FindWindowA("splashscreenwnd", "MorquistSplash"), &m_SplashRect);
    return m_bFails ? false : Module_c::Init();
  }
  bool m_bFails;
  bool m_bSplashAtStart = false;
  // The cache file that the file module is given (it forgets the name when there is no cache).
  std::string m_CacheAtStart;
  RECT m_SplashRect = {};
};

template <typename List_t, typename Function_t>
bool Listed(const List_t& list, Function_t function) {
  for (auto* node = list.GetHead(); node; node = node->m_pNext)
    if (node->m_pFunction == function) return true;
  return false;
}

// The main window and a media root of the scratch folder, as the entry leaves them for AppStart.
class AppStartTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedSettings = g_EngineSettings;
    Win32HeadlessReset();
    Win32ClearMessageBoxes();
    CallbackListsClearAll();
    // The headless reset dropped the window classes; what an earlier start read of the adapter
    // is not this start's.
    g_bClassRegistered = false;
    RenderDxDiagForget();
    D3D9SetBackend(D3D9_BACKEND_NULL);
    AppLockInit();
    // Only this start's files: another test may have left a whole copy of the demo media here.
    m_Media = test::ScratchDir() + "/media";
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "demo media\n"));
    ASSERT_TRUE(test::WriteFile(m_Media + "/container_effects.csv",
                                "@head;GameEffectName;SoundTechName\nbarrel;BARREL_DUST;barrel_break\n"));
    SetMediaRootOverride(m_Media.c_str());
    RegisterMainWindowClass();
    ASSERT_TRUE(CreateMainWindow("Morquist"));
  }
  void TearDown() override {
    AppShutdown();
    AppSetSseCheck(nullptr);
    Win32SetBinaryResources(nullptr, 0);
    DxDiagResetDisplayProperties();
    if (g_hWnd) DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    SetMediaRootOverride(nullptr);
    CallbackListsClearAll();
    Win32HeadlessReset();
    AppLockDelete();
    // The start set every setting to the configuration's default.
    g_EngineSettings = m_SavedSettings;
  }
  EngineSettings_t m_SavedSettings = {};
  // The driver warning boxes shown so far.
  static int DriverBoxes() {
    int count = 0;
    for (const Win32MessageBoxRecord_t& box : Win32GetMessageBoxes())
      if (box.caption == "Warning") {
        EXPECT_EQ(box.text,
                  "Your video card driver is more than 1 year old.\nYou might need to update it to play this "
                  "game.");
        EXPECT_EQ(box.type, 0x51040u);
        ++count;
      }
    return count;
  }
  // A driver dated so many days before today.
  static void SetDriverAge(int days) {
    const time_t then = std::time(nullptr) - static_cast<time_t>(days) * 86400;
    std::tm local = {};
    localtime_r(&then, &local);
    char date[32];
    std::snprintf(date, sizeof(date), "%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    DxDiagSetDisplayProperty("szDriverDateEnglish", date);
  }
  std::string m_Media;
};
}  // namespace

TEST_F(AppStartTest, StartsEveryModuleInTheTablesOrderAndTheShutdownStopsThem) {
  ASSERT_TRUE(AppStart(""));
  std::vector<Module_c*> modules = ModulesInStartOrder();
  std::vector<std::string> names;
  for (Module_c* module : modules) {
    names.push_back(module->GetName());
    EXPECT_TRUE(module->IsStarted()) << module->GetName();
  }
  EXPECT_EQ(names, kStartOrder);
  for (size_t i = 1; i < modules.size(); ++i)
    EXPECT_LT(modules[i - 1]->GetStartIndex(), modules[i]->GetStartIndex()) << names[i];
  // Each after every module it depends on.
  for (Module_c* module : modules) {
    for (Module_c** dependency = module->GetDependencies(); dependency && *dependency; ++dependency) {
      EXPECT_TRUE((*dependency)->IsStarted()) << module->GetName() << " needs " << (*dependency)->GetName();
      EXPECT_LT((*dependency)->GetStartIndex(), module->GetStartIndex())
          << module->GetName() << " needs " << (*dependency)->GetName();
    }
  }
  // The two modules no one adds.
  EXPECT_FALSE(GetModuleSocks()->IsStarted());
  EXPECT_FALSE(GetModuleNetMsg()->IsStarted());
  // The started modules did their work: the demo pipes' commands exist, for one.
  EXPECT_NE(ConsoleFindCommand("game_pipes_play_demo"), nullptr);
  EXPECT_NE(ConsoleFindCommand("game_pipes_start_record"), nullptr);
  // The client module's start entered the client's message handlers.
  EXPECT_NE(GameNetGetClientMessage(NET_MSG_NOTIFY), nullptr);
  // The game draws through the glow buffer and the front copy, with the shadow maps ("r_shadowmap"
  // is on by default).
  EXPECT_EQ(ScreenGetBufferFlags(), SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY | SCREEN_FLAG_SHADOW_MAPS);
  // The world view places the weather.
  EXPECT_NE(g_WorldViewHooks.m_pfnPlaceWeatherParticles, nullptr);
  // Input comes from the window's messages, held keys repeat at "cl_input_delay" (0.05 s), a lost
  // focus stays lost, and the demos go through the message devices.
  EXPECT_TRUE(InputIsMessageMode());
  EXPECT_NE(g_pKeyboard, nullptr);
  EXPECT_EQ(g_pKeyboard, GetMessageKeyboard());
  EXPECT_EQ(g_pMouse, GetMessageMouse());
  EXPECT_EQ(g_pPipeKeyboard, GetMessageKeyboard());
  EXPECT_EQ(g_pPipeMouse, GetMessageMouse());
  if (g_pKeyboard) {
    EXPECT_DOUBLE_EQ(g_pKeyboard->GetRepeatInterval(), 0.05f);
    EXPECT_TRUE(g_pKeyboard->IsRepeatEnabled());
  }
  EXPECT_FALSE(InputGetRefocus());
  // The interface module made the pointer, with the program's cursors, and answers the window's
  // cursor requests.
  ASSERT_NE(g_pUIMousePointer, nullptr);
  EXPECT_NE(GetCursor(), nullptr);
  EXPECT_EQ(g_pfnCursorHandler, UIMousePointerCursorHook);
  // The game's object classes come after the world's, in their order and with their flags; the
  // mesh classes carry meshes, and four of them collide as static meshes.
  struct GameClass_t {
    const char* name;
    uint32_t flags;
    bool meshes;
    bool solid;
  };
  const GameClass_t gameClasses[] = {
      {"hx_projectile", 9, false, false},        {"hx_stuntman", 41, false, false},
      {"hx_attachedcast", 0x2108, false, false}, {"hx_item", 0x263, true, false},
      {"hx_container", 0x269, true, true},       {"hx_dirsign", 0x263, true, true},
      {"hx_mover", 0x26B, true, true},           {"hx_lever", 0x263, true, true},
  };
  int32_t previous = g_SceneObjectClasses.GetClass("camera")->m_iIndex;
  for (const GameClass_t& c : gameClasses) {
    SCOPED_TRACE(c.name);
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(c.name);
    ASSERT_NE(objectClass, nullptr);
    EXPECT_GT(objectClass->m_iIndex, previous);
    previous = objectClass->m_iIndex;
    EXPECT_EQ(objectClass->m_uFlags, c.flags);
    EXPECT_EQ((SceneMeshClassMaskGet() & objectClass->m_uMask) != 0, c.meshes);
    const SceneObjectClass_c* collision = g_ColObjectClasses.GetClassByIndex(objectClass->m_iIndex);
    EXPECT_EQ(collision && dynamic_cast<const ColObjectClass_Mesh_c*>(collision), c.solid);
  }
  // The container effects are read at the start.
  EXPECT_NE(ContainerEffectFind("barrel"), nullptr);
  // So the map's containers and movers can be built in the running game.
  auto* container = new hxContainer_c(nullptr);
  EXPECT_EQ(container->GetClass(), g_SceneObjectClasses.GetClass("hx_container"));
  container->Release();
  auto* mover = new hxMover_c(nullptr);
  EXPECT_EQ(mover->GetClass(), g_SceneObjectClasses.GetClass("hx_mover"));
  mover->Release();

  AppShutdown();
  EXPECT_EQ(g_pUIMousePointer, nullptr);
  EXPECT_EQ(g_pfnCursorHandler, nullptr);
  EXPECT_EQ(Win32LiveCursorCount(), 0);
  EXPECT_EQ(ContainerEffectFind("barrel"), nullptr);
  for (Module_c* module : modules) EXPECT_FALSE(module->IsStarted()) << module->GetName();
  EXPECT_EQ(GetModuleList().Count(), 0);
}

// The misc module's start: its debug commands, the character events classes under their keys,
// the object class masks over the registered classes, the outline's grey, the trail pool; its stop
// takes the classes and the pool away. The menu phase runs once the start is done.
TEST_F(AppStartTest, TheMiscModulePreparesTheGameWorldAndTheMenuPhaseBegins) {
  ASSERT_TRUE(AppStart(""));
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  EXPECT_EQ(FramesGetUpdateCallback(), MenuPhaseUpdate);
  for (const char* name : {"debug_teleport", "debug_spawn"}) {
    const ConsoleCommand_c* command = ConsoleFindCommand(name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_STREQ(command->GetHelp(), name[6] == 't' ? "debug teleport" : "debug spawn");
  }
  EXPECT_EQ(ConsoleFindCommand("debug_teleport")->GetArgCount(), 1);
  // Without an active party member the teleport fails.
  EXPECT_FALSE(ConsoleCommandCall("debug_teleport", "nowhere"));

  const char* const keys[] = {"golem", "dark_elemental", "summon_raise_undead", "zombie02", "champion"};
  const char* const classes[] = {"hxEventsGolem_c", "hxEventsDarkElemental_c", "hxEventsRaisedUndead_c",
                                 "hxEventsZombie_c", "hxEventsChamion_c"};
  ASSERT_EQ(CharacterEventsFactory().Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(CharacterEventsFactory().GetKey(i), keys[i]);
    hxEventsCharacter_c* events = CharacterEventsFactory().Create(keys[i]);
    ASSERT_NE(events, nullptr);
    EXPECT_STREQ(events->GetClassName(), classes[i]);
    delete events;
  }
  EXPECT_EQ(CharacterEventsFactory().Create("mullog"), nullptr);

  auto bit = [](const char* name) { return 1u << g_SceneObjectClasses.GetClass(name)->m_iIndex; };
  const ObjectClassMasks_t& masks = ObjectClassMasks();
  EXPECT_EQ(masks.m_uActor, bit("actor"));
  EXPECT_EQ(masks.m_uContainer, bit("hx_container"));
  EXPECT_EQ(masks.m_uItem, bit("hx_item"));
  EXPECT_EQ(masks.m_uMeshes, bit("mesh") | bit("staticmesh"));
  EXPECT_EQ(masks.m_uStaticGeometry, masks.m_uMeshes | bit("landobject"));
  EXPECT_EQ(masks.m_uBlocking, masks.m_uMeshes | bit("hx_mover") | bit("hx_lever") | bit("hx_container"));
  EXPECT_EQ(masks.m_uSolid, masks.m_uStaticGeometry | bit("hx_dirsign") | bit("hx_mover") | bit("hx_lever") |
                                bit("hx_container") | bit("actor"));
  EXPECT_EQ(masks.m_uSolid & masks.m_uItem, 0u);

  EXPECT_EQ(GetObjectOutlineParams().m_uColour & 0xFFFFFFu, 0xB0B0B0u);
  EXPECT_FLOAT_EQ(GetObjectOutlineParams().m_afValues[2], 2.5f);
  ASSERT_NE(WeaponTrailPool(), nullptr);
  void* node = WeaponTrailPool()->Alloc(kWeaponTrailNodeSize);
  EXPECT_NE(node, nullptr);
  EXPECT_TRUE(WeaponTrailPool()->Free(node));

  AppShutdown();
  EXPECT_EQ(CharacterEventsFactory().Count(), 0);
  EXPECT_EQ(WeaponTrailPool(), nullptr);
}

// The interface builds its windows with their pictures left for the resource pass of their type:
// the common windows' pictures load at its start, those of play only when a map loads.
TEST_F(AppStartTest, TheInterfacesWindowsLoadTheirPicturesByTheirType) {
  for (const char* layout : {"mqtooltip.ui", "mqnotify.ui"})
    ASSERT_TRUE(test::WriteFile(m_Media + "/ui/" + layout,
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + layout)));
  ASSERT_TRUE(test::WriteFile(m_Media + "/white.tga",
                              test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/textures/white.tga")));
  ASSERT_TRUE(test::WriteFile(m_Media + "/frames.csv", "@head,type\nmqtooltip,COMMON\nmqnotify,GAME\n"));
  ASSERT_TRUE(AppStart(""));
  ASSERT_NE(GetCommonToolTip(), nullptr);
  ASSERT_NE(GetNotifyerWindow(), nullptr);
  EXPECT_NE(GetCommonToolTip()->m_pBack->GetTexture(), nullptr);
  EXPECT_EQ(GetNotifyerWindow()->m_pBack->GetTexture(), nullptr) << "a window of play waits for the map";
  EXPECT_TRUE(FramesLoadingEnabled()) << "pictures built after the start load at once";
  UIFramesLoadResources(UI_FRAME_GAME);
  EXPECT_NE(GetNotifyerWindow()->m_pBack->GetTexture(), nullptr);
}

TEST_F(AppStartTest, AfterTheStartAWarningOpensNoBoxAndTheGameIsHungOnTheLoop) {
  ASSERT_TRUE(AppStart(""));
  ASSERT_NE(GetApplication(), nullptr);
  // The interface and building files stay loaded; the base file set is the active one.
  EXPECT_FALSE(FileGetAddonFlag());
  Win32ClearMessageBoxes();
  Warning("a warning after the start");
  EXPECT_TRUE(Win32GetMessageBoxes().empty());
  EXPECT_TRUE(Listed(g_FrameCallbacks, AppFrameDriver));
  EXPECT_TRUE(Listed(g_IdleCallbacks, AppIdle));
  EXPECT_EQ(g_FolderScanCallbacks.Count(), 0);
  // The intro plays first: without its movies it ends at once, into the menus.
  ASSERT_NE(GetMenuFrameSet(), nullptr);
  ASSERT_NE(GetMenuFrameSet()->m_pVideoClip, nullptr);
  EXPECT_EQ(GetMenuFrameSet()->m_pVideoClip->m_iKind, MENU_CLIP_INTRO);
  EXPECT_FALSE(GetMenuFrameSet()->m_pVideoClip->IsVisible());
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  // A running game is left before the modules stop.
  AppSetInGame(true);
  AppShutdown();
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(GetApplication(), nullptr);
  EXPECT_EQ(GetModuleList().Count(), 0);
}

// The cache file: a command line that is a ".bin" path names it, anything else puts it in the
// media root.
TEST_F(AppStartTest, TheCachePathIsABinCommandLineOrTheMediaRoots) {
  const std::string root = m_Media + "\\FilesystemCache.bin";
  const struct {
    std::string line, cache;
  } cases[] = {
      {"", root},
      {"--frames 3", root},
      {m_Media + "/elsewhere/cache.BIN", m_Media + "/elsewhere/cache.BIN"},
      {"cache.bin --frames 3", root},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ProbeModule_c probe("ProbeModule_c", false);
    AddModule(&probe);
    ASSERT_TRUE(AppStart(c.line.c_str()));
    EXPECT_EQ(probe.m_CacheAtStart, c.cache);
    AppShutdown();
  }
}

TEST_F(AppStartTest, ASplashShowsWhileTheModulesStartWhenTheProgramCarriesItsBitmap) {
  // A 320 x 200 bitmap's header: the window is its size, centred on the 1024 x 768 screen.
  BITMAPINFOHEADER header = {40, 320, 200, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  BYTE bytes[sizeof(header)];
  std::memcpy(bytes, &header, sizeof(header));
  const Win32BinaryResource_t splash[] = {{"BITMAP", "splashscreen", bytes, sizeof(bytes)}};
  for (bool carried : {true, false}) {
    SCOPED_TRACE(carried);
    Win32SetBinaryResources(carried ? splash : nullptr, carried ? 1 : 0);
    ProbeModule_c probe("ProbeModule_c", false);
    AddModule(&probe);
    ASSERT_TRUE(AppStart(""));
    EXPECT_EQ(probe.m_bSplashAtStart, carried);
    if (carried) {
      EXPECT_EQ(probe.m_SplashRect.left, (GetSystemMetrics(SM_CXSCREEN) - 320) / 2);
      EXPECT_EQ(probe.m_SplashRect.top, (GetSystemMetrics(SM_CYSCREEN) - 200) / 2);
      EXPECT_EQ(probe.m_SplashRect.right - probe.m_SplashRect.left, 320);
      EXPECT_EQ(probe.m_SplashRect.bottom - probe.m_SplashRect.top, 200);
    }
    // Gone once the start is done, with its repaint.
    EXPECT_EQ(FindWindowA("splashscreenwnd", "MorquistSplash"), nullptr);
    EXPECT_EQ(AppSplashWindow(), nullptr);
    AppShutdown();
  }
}

TEST_F(AppStartTest, AFailedFirstStageReturnsFalseAndTheShutdownSkipsWhatWasNeverMade) {
  ProbeModule_c broken("BrokenModule_c", true);
  AddModule(&broken);
  EXPECT_FALSE(AppStart(""));
  EXPECT_EQ(GetApplication(), nullptr);
  EXPECT_FALSE(Listed(g_FrameCallbacks, AppFrameDriver));
  // The failed start lists no module any more: a later start never reaches the broken one.
  EXPECT_EQ(GetModuleList().Count(), 0);
  AppShutdown();
  // The modules that did start are stopped; the second stage never ran.
  for (Module_c* module : ModulesInStartOrder()) EXPECT_FALSE(module->IsStarted()) << module->GetName();
  EXPECT_FALSE(GetModuleFrames()->IsStarted());
}

TEST_F(AppStartTest, ASecondStageThatFailsEndsTheProcessWithTheRenderError) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // No render error recorded: the text is "0".
  EXPECT_EXIT(
      {
        FSoundControlSetVersion(3.0f);
        AppStart("");
      },
      testing::ExitedWithCode(1), "RenderInit\\(\\): 0");
  EXPECT_EXIT(
      {
        D3D9FailNext(D3D9CALL_Direct3DCreate9, D3DERR_NOTAVAILABLE, 100);
        AppStart("");
      },
      testing::ExitedWithCode(1), "RenderInit\\(\\): Can't create D3D9");
}

TEST_F(AppStartTest, AProcessorWithoutSseEndsTheStartBeforeAnyWindow) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        AppSetSseCheck([] { return false; });
        Win32SetBinaryResources(nullptr, 0);
        AppStart("");
      },
      testing::ExitedWithCode(1), "SSE support required\\.");
}

// The driver's date is read once per process, so each age has a test (a process) of its own.
TEST_F(AppStartTest, ADriverOf364DaysPassesSilently) {
  SetDriverAge(364);
  ASSERT_TRUE(AppStart(""));
  EXPECT_EQ(DriverBoxes(), 0);
}

TEST_F(AppStartTest, ADriverOf366DaysIsWarnedAbout) {
  SetDriverAge(366);
  ASSERT_TRUE(AppStart(""));
  EXPECT_EQ(DriverBoxes(), 1);
}

TEST_F(AppStartTest, AnUnreadableDriverDateIsWarnedAbout) {
  DxDiagSetDisplayProperty("szDriverDateEnglish", nullptr);
  ASSERT_TRUE(AppStart(""));
  EXPECT_EQ(DriverBoxes(), 1);
}
