// ModuleSceneTest.cpp -- the scene and debug-draw modules: their dependencies, the order of the
// scene module's start and shutdown among the steps of later layers, the class masks, the
// mesh-class mask and the "meshes.sub" list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleFile.h"
#include "core/Profiler.h"
#include "input/ModuleInput.h"
#include "scene/ModuleCamera.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/ModuleScene.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneCategory.h"
#include "scene/SceneMeshList.h"
#include "scene/SceneModuleLinks.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "sound/ModuleFMSound.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {

std::vector<std::string> g_Steps;
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

// Has nothing but a name: the tests only compare its address in dependency lists and do not start
// it.
class StandInModule_c : public Module_c {
 public:
  explicit StandInModule_c(const char* name) : Module_c(name) {}
};
StandInModule_c g_Render("render"), g_Particles("particles"), g_Geometry("geometry"), g_Font("font");

// A world to be current while the module starts: it holds nothing.
class EmptyWorld_c : public SceneWorld_c {
 public:
  EmptyWorld_c() : SceneWorld_c(16, 16, 16, 0) {}
  SceneTile_c* NewTile(int32_t, int32_t, int32_t) override { return nullptr; }
  void DeleteTile(SceneTile_c*) override {}
  bool DeleteObject(SceneObject_c*) override { return false; }
};

// The list ends at a null entry and may itself be null, which gives an empty result. The order is
// kept, since the tests compare it.
std::vector<Module_c*> Dependencies(Module_c* module) {
  std::vector<Module_c*> out;
  for (Module_c** d = module->GetDependencies(); d && *d; ++d) out.push_back(*d);
  return out;
}

class ModuleSceneTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    g_Steps.clear();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    FileSystemClear();
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    SceneModuleLinksReset();
    FileSystemClear();
    g_SceneObjectClasses.Clear();
  }
  // Has to run before the module starts, which reads these files. The folder carries the test's
  // name, so tests do not see each other's files. It returns void because the ASSERT macros need
  // that.
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    const std::string root =
        test::ScratchDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFile(root + "/" + name, bytes));
    ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  }
};

}  // namespace

TEST_F(ModuleSceneTest, DependenciesComeInTheirOrderFromTheLinksThereAre) {
  EXPECT_EQ(std::string(GetModuleScene()->GetName()), "ModuleScene_c");
  EXPECT_EQ(std::string(GetModuleDebugDraw()->GetName()), "ModuleDebugDraw_c");
  // Links that are not set are left out of the list; a null in their place would end it early.
  EXPECT_EQ(Dependencies(GetModuleScene()),
            (std::vector<Module_c*>{GetModuleFMSound(), GetModuleFile(), GetModuleCamera()}));
  EXPECT_EQ(Dependencies(GetModuleDebugDraw()),
            (std::vector<Module_c*>{GetModuleProfiler(), GetModuleInput()}));

  // The cast fixes the lambda's return type to Module_c*. Without it the lambda would return a
  // StandInModule_c* and not convert to the link's function pointer type.
  g_SceneModuleLinks.m_pfnRenderModule = [] { return static_cast<Module_c*>(&g_Render); };
  g_SceneModuleLinks.m_pfnParticleModule = [] { return static_cast<Module_c*>(&g_Particles); };
  g_SceneModuleLinks.m_pfnGeometryModule = [] { return static_cast<Module_c*>(&g_Geometry); };
  g_SceneModuleLinks.m_pfnFontModule = [] { return static_cast<Module_c*>(&g_Font); };
  // Render and particles take their places between file and camera and are not added at the end.
  EXPECT_EQ(Dependencies(GetModuleScene()),
            (std::vector<Module_c*>{GetModuleFMSound(), GetModuleFile(), &g_Render, &g_Particles,
                                    GetModuleCamera()}));
  EXPECT_EQ(Dependencies(GetModuleDebugDraw()),
            (std::vector<Module_c*>{&g_Render, &g_Geometry, GetModuleProfiler(), GetModuleInput(), &g_Font}));

  // The sound module starts after the debug-draw module.
  const std::vector<Module_c*> sound = Dependencies(GetModuleFMSound());
  EXPECT_NE(std::find(sound.begin(), sound.end(), GetModuleDebugDraw()), sound.end());
}

TEST_F(ModuleSceneTest, StartAndShutdownRunTheLaterLayersStepsInTheirPlaces) {
  // The category file and the mesh list are read at different points of the start, and the steps
  // below use their counts to tell how far it has come. Barrel stands twice, so the list ends up
  // with two names.
  Files({{"rocks.ctg", "scene_category_mesh boulder\n"},
         {"meshes.sub", "@head name\nbarrel\ncrate\nbarrel\n"}});
  SceneModuleLinks_t& links = g_SceneModuleLinks;
  links.m_pfnSurfaceSettingsLoad = [] {
    // The expected step is the bare word: the category command must not exist yet when the surface
    // settings load.
    g_Steps.push_back(std::string("surface") +
                      (ConsoleFindCommand("scene_category_mesh") ? " after categories" : ""));
  };
  links.m_pfnParticleObjectsCreate = [] {
    // A full count of free nodes and an existing emitter pool mean that the pools are set up and
    // unused.
    const bool pools = SceneAttachPoolFreeCount() == kSceneAttachNodeCount && SceneGetSoundEmitterPool();
    // The start has to drop both current worlds before it reaches this step.
    const bool cleared = !g_pSceneWorld && !g_pCurrentColWorld;
    g_Steps.push_back(std::string("particles") +
                      (pools && cleared && SceneCategoryCount() == 1 ? " after pools" : ""));
  };
  links.m_pfnSceneFxRegister = [] { g_Steps.push_back("fx commands"); };
  links.m_pfnDecalsInit = [] { g_Steps.push_back("decals"); };
  links.m_pfnGravityObjectsCreate = [] { g_Steps.push_back("gravity"); };
  links.m_pfnRigidBodiesCreate = [] { g_Steps.push_back("rigid"); };
  links.m_pfnSceneFxClassCreate = [] {
    g_Steps.push_back(std::string("fx class") + (SceneMeshListCount() == 0 ? " before meshes.sub" : ""));
  };
  links.m_pfnSurfaceSettingsFree = [] {
    // Here a free count of 0 means that the nodes themselves are gone, not that they are all in
    // use.
    const bool freed =
        !SceneGetSoundEmitterPool() && SceneAttachPoolFreeCount() == 0 && SceneCategoryCount() == 0;
    g_Steps.push_back(std::string("~surface") + (freed ? " after pools and categories" : ""));
  };
  links.m_pfnRigidBodiesFree = [] { g_Steps.push_back("~rigid"); };
  links.m_pfnDecalsShutdown = [] { g_Steps.push_back("~decals"); };
  links.m_pfnSceneFxShutdown = [] { g_Steps.push_back("~fx"); };
  links.m_pfnGravityObjectsFree = [] { g_Steps.push_back("~gravity"); };
  links.m_pfnParticleObjectsFree = [] {
    g_Steps.push_back(std::string("~particles") + (SceneMeshListCount() == 2 ? " before meshes.sub" : ""));
  };

  EmptyWorld_c world;
  // Without a world set beforehand, the check that the start clears the pointer would prove
  // nothing.
  g_pSceneWorld = &world;
  ModuleScene_c* module = GetModuleScene();
  ASSERT_TRUE(module->Init());
  EXPECT_TRUE(module->IsStarted());
  EXPECT_EQ(g_Steps, (std::vector<std::string>{"surface", "particles after pools", "fx commands", "decals",
                                               "gravity", "rigid", "fx class before meshes.sub"}));
  EXPECT_TRUE(SceneMeshListHas("crate"));
  // Boulder belongs to a category only; names from category files do not enter the mesh list.
  EXPECT_FALSE(SceneMeshListHas("boulder"));
  EXPECT_EQ(SceneMeshListCount(), 2);
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"[meshes.sub] Duplicated records (barrel)"});

  g_Steps.clear();
  module->Shutdown();
  EXPECT_FALSE(module->IsStarted());
  // Shutdown is not the start in reverse: the surface settings go first both times, and decals and
  // effects go before gravity. Code that relies on a mirrored order would break.
  EXPECT_EQ(g_Steps, (std::vector<std::string>{"~surface after pools and categories", "~rigid", "~decals",
                                               "~fx", "~gravity", "~particles before meshes.sub"}));
  EXPECT_EQ(SceneMeshListCount(), 0);

  // With the decals switched off their steps are left out.
  g_Steps.clear();
  module->m_bDecals = false;
  ASSERT_TRUE(module->Init());
  module->Shutdown();
  // The module outlives the test, so the switch is put back for whatever uses it next.
  module->m_bDecals = true;
  // The search also finds the shutdown step, because its name contains the same word.
  for (const std::string& step : g_Steps) EXPECT_EQ(step.find("decals"), std::string::npos) << step;
}

TEST_F(ModuleSceneTest, StandInsMakeTheSceneFxClassAndTheMasksFollowTheRegistry) {
  SceneSpotlitClass_c* lit =
      new SceneSpotlitClass_c("mesh", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  lit->m_uFlags |= SCENE_CLASS_LIT;
  SceneSpotlitClass_c* light =
      new SceneSpotlitClass_c("light", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  // The light class carries both flags, so it has to appear in both masks, while the mesh class
  // appears only among the lit ones.
  light->m_uFlags |= SCENE_CLASS_LIGHT | SCENE_CLASS_LIT;
  ModuleScene_c* module = GetModuleScene();
  // No link is set here, so the start itself has to supply the hx_scenefx class.
  ASSERT_TRUE(module->Init());
  SceneObjectClass_c* sceneFx = g_SceneObjectClasses.GetClass("hx_scenefx");
  EXPECT_EQ(sceneFx->m_uFlags, 0x10Eu);
  // The masks are gathered from the classes registered by now, so this call comes after all of
  // them are in the registry.
  module->AfterAllStarted();
  EXPECT_EQ(module->m_uLitClassMask, lit->m_uMask | light->m_uMask);
  EXPECT_EQ(module->m_uLightClassMask, light->m_uMask);
  module->Shutdown();

  SceneMeshClassMaskClear();
  // Indices 3 and 31 set bits 0x8 and 0x80000000. Indices 32 and -1 have no bit in a 32-bit mask
  // and are ignored; shifting by them would be undefined.
  SceneMeshClassMaskAdd(3);
  SceneMeshClassMaskAdd(31);
  SceneMeshClassMaskAdd(32);
  SceneMeshClassMaskAdd(-1);
  EXPECT_EQ(SceneMeshClassMaskGet(), 0x80000008u);
  SceneMeshClassMaskClear();
  EXPECT_EQ(SceneMeshClassMaskGet(), 0u);
}
