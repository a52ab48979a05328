// ModuleRenderTest.cpp -- the render module: its dependencies, its start and stop, the failed
// start that stops its dependants, "-safemode" and the per-frame update.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXWorld/ModuleRender.h"
#include "core/CommandLineSwitches.h"
#include "core/FileSystem.h"
#include "core/Module.h"
#include "core/ModuleFile.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

using test::RenderNullTest;

// The tests drive the one shared render module through Init, Update and Shutdown, and read the
// outcome from globals: the device pointer, the screen surfaces, the engine settings and the error
// text. Settings, switches and armed failures are put in place before the start, because the start
// is what acts on them. The module and the switches outlive a test body, so TearDown puts them
// back before the base fixture takes its own environment down.
class ModuleRenderTest : public RenderNullTest {
 protected:
  void TearDown() override {
    // The guard covers the tests that end with the module down: one shuts it down itself, another
    // makes its start fail.
    if (GetModuleRender()->IsStarted()) GetModuleRender()->Shutdown();
    // The switches are global; left set, the flag would carry safe mode into the next test's
    // start.
    g_CommandLineSwitches.m_bSafeMode = false;
    RenderNullTest::TearDown();
  }
};

// A module that needs the render module and counts its own start.
class DrawingModule_c : public Module_c {
 public:
  DrawingModule_c() : Module_c("DrawingModule_c") {}
  bool Init() override {
    // Counted before the base Init, so a count of 0 means Init was never entered, not that it was
    // entered and failed.
    ++m_iInits;
    return Module_c::Init();
  }
  Module_c** GetDependencies() override {
    // The list ends with a null entry, and it is static because the caller keeps reading it after
    // the call returns.
    static Module_c* s_dependencies[] = {GetModuleRender(), nullptr};
    return s_dependencies;
  }
  int m_iInits = 0;
};

// Counts the frame times the animated-material walk hands it.
class CountingMaterial_c : public FXMaterial_c {
 public:
  CountingMaterial_c() : FXMaterial_c(FXGetKindInfo(0)) {}
  void Update(float dt) override { m_vSteps.push_back(dt); }
  bool BindShaders(int, uint32_t) override { return false; }
  void SetPassConstants(int) override {}
  void SetObjectConstants(int, const FXApplyParams_t&) override {}
  void BindTextures(int) override {}
  FXMaterial_c* Clone() const override { return nullptr; }
  std::vector<float> m_vSteps;
};

TEST_F(ModuleRenderTest, DependenciesAreTheCoreServicesBuiltOnce) {
  Module_c** first = GetModuleRender()->GetDependencies();
  std::vector<std::string> names;
  for (Module_c** m = first; *m; ++m) names.push_back((*m)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"ModuleFile_c", "ModuleSerialize_c", "ModuleProfiler_c",
                                             "ModuleConsole_c", "ModuleSinCos_c", "ModuleQrnConfig_c"}));
  // This compares the array's address, so a second call that built an equal list elsewhere would
  // fail.
  EXPECT_EQ(GetModuleRender()->GetDependencies(), first);
}

TEST_F(ModuleRenderTest, StartMakesTheDeviceAndTheShadowMapsOfTheSettings) {
  g_EngineSettings.m_bRShadowmap = 1;
  ASSERT_TRUE(GetModuleRender()->Init());
  EXPECT_TRUE(GetModuleRender()->IsStarted());
  EXPECT_NE(g_pD3DDevice, nullptr);
  EXPECT_NE(g_pTransitionTexture, nullptr);  // the screen layer started
  EXPECT_TRUE(ScreenGetBufferFlags() & SCREEN_FLAG_SHADOW_MAPS);
  EXPECT_NE(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);

  GetModuleRender()->Shutdown();
  EXPECT_FALSE(GetModuleRender()->IsStarted());
  EXPECT_EQ(g_pD3DDevice, nullptr);
  EXPECT_EQ(g_pTransitionTexture, nullptr);
}

TEST_F(ModuleRenderTest, SafeModeOverridesTheSavedSettingsBeforeTheDeviceIsMade) {
  // Each value set here differs from the one expected after the start, so every check proves an
  // override: 1280x1024 becomes 1024x768, gamma 1.8 becomes 1.0, picmip 0 becomes 2 and "ps20"
  // becomes "ps11".
  RenderSetPresetMode({1280, 1024, 0});
  g_EngineSettings.m_bRShadowmap = 1;
  g_EngineSettings.m_fRGamma = 1.8f;
  g_EngineSettings.m_iRPicmip = 0;
  std::strcpy(g_EngineSettings.m_szRPath, "ps20");
  g_CommandLineSwitches.m_bSafeMode = true;
  ASSERT_TRUE(GetModuleRender()->Init());
  const D3DPRESENT_PARAMETERS& pp = RenderGetPresentParameters();
  EXPECT_EQ(pp.BackBufferWidth, 1024u);
  EXPECT_EQ(pp.BackBufferHeight, 768u);
  EXPECT_EQ(g_EngineSettings.m_fRGamma, 1.0f);
  EXPECT_EQ(g_EngineSettings.m_iRPicmip, 2);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "ps11");
  EXPECT_FALSE(ScreenGetBufferFlags() & SCREEN_FLAG_SHADOW_MAPS);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);
}

TEST_F(ModuleRenderTest, AFailedDeviceLeavesTheModuleAndItsDependantsUnstarted) {
  std::string media = test::ScratchDir() + "/media";
  ASSERT_TRUE(test::WriteFile(media + "/readme.txt", "media\n"));
  SetMediaRootOverride(media.c_str());
  // Armed before the start, so that the render module's own Init meets the failure.
  D3D9FailNext(D3D9CALL_Direct3DCreate9, E_FAIL);
  DrawingModule_c drawing;
  AddModule(&drawing);
  EXPECT_FALSE(StartAllModules());
  EXPECT_FALSE(GetModuleRender()->IsStarted());
  EXPECT_FALSE(drawing.IsStarted());
  EXPECT_EQ(drawing.m_iInits, 0);
  EXPECT_STREQ(RenderGetErrorText(), "Can't create D3D9. Install DirectX 9.0c.");
  EXPECT_TRUE(GetModuleFile()->IsStarted());  // the modules it needs did start
  // TearDown stops only the render module, so the modules that did start are stopped here, while
  // the media root they started with is still set.
  StopAllModules();
  SetMediaRootOverride(nullptr);
}

TEST_F(ModuleRenderTest, UpdateStepsTheAnimatedMaterialsAndTheClock) {
  ASSERT_TRUE(GetModuleRender()->Init());
  // The clock is measured from this reading, so the test does not depend on where it stands after
  // Init.
  const double start = RenderGetTime();
  CountingMaterial_c material;
  FXAnimatedListAdd(&material);
  GetModuleRender()->Update(0.25);
  GetModuleRender()->Update(0.5);
  // The list was given the address of a local, which must come out before the material goes out of
  // scope.
  FXAnimatedListRemove(&material);
  // 0.25 and 0.5 are exact in binary, so the narrowing to float loses nothing and the steps can be
  // compared for equality.
  EXPECT_EQ(material.m_vSteps, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_DOUBLE_EQ(RenderGetTime() - start, 0.75);
}

}  // namespace
