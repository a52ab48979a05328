// AppStartTest.cpp -- the application start: every module of the game started, in the module
// table's order, and stopped again by the shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rscreen.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Module.h"
#include "core/WinEntry.h"
#include "game/ContainerEffects.h"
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
#include "scene/SceneObjectClass.h"
#include "tests/TestSupport.h"
#include "ui/UIMousePointer.h"

namespace {
// The registered names of the modules the game has, in the order of the module table (which is
// their start order). A new module goes into its place here and in AppStart.
const std::vector<std::string> kStartOrder = {
    // What the player profiles need.
    "ModuleLog_c",
    "ModuleExtCon_c",
    "ModuleFile_c",
    "ModuleConsole_c",
    "ModuleQrnNetConfig_c",
    "ModuleQrnConfig_c",
    // Everything else.
    "ModuleTimer_c",
    "ModuleArchive_c",
    "ModuleInput_c",
    "ModuleSerialize_c",
    "ModuleSinCos_c",
    "ModulePerlin_c",
    "ModuleRandom_c",
    "ModuleGamePipes_c",
    "ModuleCrypt_c",
    "ModuleCryptRandom_c",
    "ModuleTcpIpSocket_c",
    "ModuleNetwork_c",
    "ModuleGameNet_c",
    "ModuleClientData_c",
    "ModuleGameChat_c",
    "ModuleRpg_c",
    "ModuleProfiler_c",
    "ModuleRender_c",
    "ModuleGeom_c",  // before the debug drawing, which depends on it
    "ModuleFont_c",  // the debug drawing writes with it
    "ModuleCamera_c",
    "ModuleClient_c",  // in the same pass: its dependencies have all started
    "ModuleServer_c",
    "ModuleDebugDraw_c",
    "ModuleParticles_c",
    "FMSound",
    "ModuleScene_c",
    "ModuleTessel_c",
    "ModulePers_c",
    "ModuleFrames_c",
    "ModuleUI_c",
    "ModuleGameMisc_c",
};

// The listed modules by start index, first started first.
std::vector<Module_c*> ModulesInStartOrder() {
  std::vector<Module_c*> modules;
  const PtrArray64_T<Module_c>& list = GetModuleList();
  for (int i = list.Count() - 1; i >= 0; --i) modules.push_back(list[i]);
  return modules;
}
}  // namespace

TEST(AppStartTest, StartsEveryModuleInTheTablesOrderAndTheShutdownStopsThem) {
  Win32HeadlessReset();
  CallbackListsClearAll();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  AppLockInit();
  std::string media = test::ScratchDir() + "/media";
  ASSERT_TRUE(test::WriteFile(media + "/readme.txt", "demo media\n"));
  ASSERT_TRUE(test::WriteFile(media + "/container_effects.csv",
                              "@head;GameEffectName;SoundTechName\nbarrel;BARREL_DUST;barrel_break\n"));
  SetMediaRootOverride(media.c_str());
  RegisterMainWindowClass();
  ASSERT_TRUE(CreateMainWindow("Morquist"));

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

  DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
  SetMediaRootOverride(nullptr);
  CallbackListsClearAll();
  Win32HeadlessReset();
  AppLockDelete();
}
