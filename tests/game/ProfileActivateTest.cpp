// ProfileActivateTest.cpp -- a profile change while the game runs, on the recording device: the
// video mode is applied again only when the resolution or the full-screen switch changed (or
// "r_picmip" did), and the particle renderer is built again only when "r_picmip" changed; at the
// start none of it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "core/FileSystem.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "game/PlayerProfiles.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Environment.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class ProfileActivateTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    m_Media = test::ScratchDir() + "/activate_media";
    m_Root = test::ScratchDir() + "/activate_data";
    fs::remove_all(m_Media);
    fs::remove_all(m_Root);
    ASSERT_TRUE(test::WriteFile(m_Media + "/default.ini", "setf ~r_gamma 1.25\n"));
    ASSERT_TRUE(test::WriteFile(m_Media + "/default.pad", "// the default key bindings\n"));
    SetMediaRootOverride(m_Media.c_str());
    SetEnvironmentVariableA("XDG_DATA_HOME", m_Root.c_str());
    AddModule(mq::GetModulePlayerProfiles());
    ASSERT_TRUE(StartAllModules());
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  void TearDown() override {
    StopAllModules();
    SetMediaRootOverride(nullptr);
    SetEnvironmentVariableA("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str());
    // The particle buffers a profile change made go before the render objects they live among.
    ParticleFreeAll();
    RenderNullTest::TearDown();
  }
  std::string m_Media, m_Root;
};

}  // namespace

TEST_F(ProfileActivateTest, AProfileChangeAppliesOnlyWhatChanged) {
  // A render object hears the device go and come back when the video mode is applied.
  test::LoggingRenderObject_c watcher("watcher");
  struct Case {
    const char* name;
    const char* settings;  // the new profile's, run over the running values
    bool modeApplied;
    bool particlesRebuilt;
  } cases[] = {
      {"same", "", false, false},
      {"resolution", "setf ~r_screen_resolution 0\n", true, false},
      {"windowed", "setf ~r_fullscreen 0\n", true, false},
      {"picmip", "setf ~r_picmip 2\n", true, true},
      {"resolution and picmip", "setf ~r_screen_resolution 1\nsetf ~r_picmip 1\n", true, true},
      {"same again", "", false, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::WriteFile(m_Media + "/default.ini", std::string("setf ~r_gamma 1.5\n") + c.settings));
    test::RenderLog().clear();
    const int buffers = Count(D3D9CALL_CreateVertexBuffer);
    ASSERT_TRUE(mq::CreateProfile(("p" + std::to_string(index++)).c_str()));
    const std::vector<std::string> expected = c.modeApplied
                                                  ? std::vector<std::string>{"lost:watcher", "found:watcher"}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(test::RenderLog(), expected);
    // The particle renderer's two buffers are made again, on the device as it now is.
    const int made = Count(D3D9CALL_CreateVertexBuffer) - (c.modeApplied ? 0 : buffers);
    EXPECT_EQ(made > 0, c.particlesRebuilt) << made;
  }
  // At the start nothing of it runs: the device is made with the settings afterwards.
  test::RenderLog().clear();
  mq::GetCurrentProfile()->Deactivate();
  EXPECT_TRUE(mq::GetCurrentProfile()->Activate(true));
  EXPECT_TRUE(test::RenderLog().empty());
}
