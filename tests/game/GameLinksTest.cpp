// GameLinksTest.cpp -- the game's start fills every link that a lower layer declares for a higher
// one (or the link's entry says why the game leaves it empty), and the links it installs work in
// the started game: copies on the ground stand on the land, a building tells the lighting the
// focus is indoors, the debug drawing and the client start after the modules they use, and
// leaving a game takes the map's objects out of the world.
#include <gtest/gtest.h>

#include <string>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "ai/AILinks.h"
#include "ai/BrainRegistry.h"
#include "characters/CharacterBrain.h"
#include "characters/NavGrid.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/LinkList.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "game/AppEntry.h"
#include "game/Application.h"
#include "game/ModuleRpg.h"
#include "level/LandRoute.h"
#include "net/ModuleClient.h"
#include "net/ModuleServer.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "scene/LandLighting.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneObjectClass.h"
#include "scripting/ClientScriptSystem.h"
#include "scene/SceneWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "spells/CharacterPasses.h"
#include "spells/ModuleRpgServer.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/ModuleFont.h"

namespace {

class GameLinksTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedSettings = g_EngineSettings;
    Win32HeadlessReset();
    CallbackListsClearAll();
    D3D9SetBackend(D3D9_BACKEND_NULL);
    AppLockInit();
    const std::string media = test::ScratchDir() + "/media";
    ASSERT_TRUE(test::WriteFile(media + "/readme.txt", "demo media\n"));
    // The dialogues' window is made from its layout.
    ASSERT_TRUE(test::WriteFile(media + "/ui/mqdialog.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqdialog.ui")));
    SetMediaRootOverride(media.c_str());
    g_bClassRegistered = false;  // the headless reset dropped the window classes
    RegisterMainWindowClass();
    ASSERT_TRUE(CreateMainWindow("Morquist"));
    ASSERT_TRUE(AppStart(""));
  }
  void TearDown() override {
    AppShutdown();
    DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    SetMediaRootOverride(nullptr);
    CallbackListsClearAll();
    Win32HeadlessReset();
    AppLockDelete();
    // The start set every setting to the configuration's default.
    g_EngineSettings = m_SavedSettings;
  }
  EngineSettings_t m_SavedSettings = {};
  static bool DependsOn(Module_c* module, Module_c* dependency) {
    for (Module_c** at = module->GetDependencies(); *at; ++at)
      if (*at == dependency) return true;
    return false;
  }
};

TEST_F(GameLinksTest, TheStartFillsEveryLinkOrItsEntrySaysWhyItStaysEmpty) {
  ASSERT_GT(LinkListCount(), 0);
  for (int i = 0; i < LinkListCount(); ++i) {
    const Link_c* link = LinkListAt(i);
    if (link->GetEmptyBecause())
      EXPECT_FALSE(link->IsFilled()) << link->GetName()
                                     << " is filled: its entry must no longer say why it stays empty";
    else
      EXPECT_TRUE(link->IsFilled()) << link->GetName() << " is empty after the game's start";
  }
  // The links that were once left empty in the running game are in the list.
  for (const char* name :
       {"g_SceneMeshLinks.m_pfnGroundHeight", "g_BuildingFrameLinks.m_pfnSetIndoor",
        "g_SceneModuleLinks.m_pfnFontModule", "g_pfnClientRulesModule", "g_pfnServerRulesModule",
        "g_ObjectLinks.m_pfnScriptCurrentWorld", "g_SceneMeshLinks.m_pfnNavGridAddMesh",
        "g_SceneMeshLinks.m_pfnNavGridRebuildRegion", "g_CharacterLinks.m_pfnCreatePlayerCerebellum",
        "g_RpgSpellLinks.m_pfnCharacterPass", "g_RpgSpellLinks.m_pfnAttackDamageRange",
        "g_RpgSpellLinks.m_pfnCanLearnSpell", "g_ObjectLinks.m_pfnShowItemLabel", "g_pfnItemSettled",
        "g_ClientStateHooks.m_pfnTrackQuest", "g_CharacterLinks.m_pfnQuickSlotsForgetItem",
        "g_CharacterLinks.m_pfnCastReceived", "g_CharacterLinks.m_pfnSpellCastEffects"})
    EXPECT_NE(LinkListFind(name), nullptr) << name;
}

TEST_F(GameLinksTest, TheStartedGameUsesTheLandTheLightingTheFontAndTheRules) {
  EXPECT_EQ(g_SceneMeshLinks.m_pfnGroundHeight, &LandGetHeight);
  EXPECT_EQ(g_SceneMeshLinks.m_pfnNavGridRebuildRegion, &NavGridRegrowAround);
  EXPECT_EQ(g_BuildingFrameLinks.m_pfnSetIndoor, &LightingSetIndoor);
  EXPECT_EQ(g_AILinks.m_pfnRouteFind, &LandRouteFind);
  EXPECT_EQ(g_AILinks.m_pfnRouteNearestNode, &LandRouteNearestCell);
  EXPECT_EQ(g_AILinks.m_pfnRouteNodeCount, &LandRoutePointCount);
  EXPECT_EQ(g_AILinks.m_pfnRouteNode, &LandRoutePointAt);
  EXPECT_EQ(g_AILinks.m_pfnRouteRingNode, &RouteRingNode);
  EXPECT_EQ(g_AILinks.m_pfnDefinitionState, &ClientScriptDefinitionState);
  EXPECT_EQ(g_CharacterBrainLinks.m_pfnFindPrototype, &BrainPrototypeFind) << "the AI's prototypes by id";
  EXPECT_EQ(g_RpgSpellLinks.m_pfnCharacterPass, &CharacterRecalcPass) << "the recompute's passes";
  EXPECT_EQ(g_RpgSpellLinks.m_pfnAttackDamageRange, &CharacterAttackDamageRange);
  ASSERT_NE(g_AILinks.m_pfnClientScripts, nullptr);
  EXPECT_EQ(g_AILinks.m_pfnClientScripts(), nullptr) << "no game client, no script system";
  ASSERT_NE(g_AILinks.m_pfnGenerateEvent, nullptr);
  EXPECT_FALSE(g_AILinks.m_pfnGenerateEvent("ev", nullptr)) << "no game client, nothing sent";
  struct Dependency_t {
    Module_c* module;
    Module_c* dependency;
  };
  const Dependency_t dependencies[] = {
      {GetModuleDebugDraw(), GetModuleFont()},
      {GetModuleClient(), GetModuleRpg()},
      {GetModuleServer(), GetModuleRpgServer()},
  };
  for (const Dependency_t& d : dependencies) {
    SCOPED_TRACE(std::string(d.module->GetName()) + " on " + d.dependency->GetName());
    EXPECT_TRUE(DependsOn(d.module, d.dependency));
    ASSERT_TRUE(d.dependency->IsStarted());
    EXPECT_LT(d.dependency->GetStartIndex(), d.module->GetStartIndex());
  }
  // The rules come first among the client's dependencies.
  EXPECT_EQ(GetModuleClient()->GetDependencies()[0], GetModuleRpg());
}

TEST_F(GameLinksTest, LeavingAGameTakesTheMapsObjectsOutOfTheWorld) {
  // The demo landscape is the world the game's start made current.
  SceneWorld_c* world = g_pSceneWorld;
  ASSERT_NE(world, nullptr);
  int destroyed = 0;
  SceneObjectClass_c* actorClass = g_SceneObjectClasses.GetClass("actor");
  ASSERT_NE(actorClass, nullptr);
  auto* actor = new worldtest::BoxObject_c(actorClass, &destroyed);
  world->AddObject(actor);
  AppSetInGame(true);

  GetApplication()->LeaveGame();
  EXPECT_EQ(world->m_apClassLists[actorClass->m_iIndex], nullptr);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
