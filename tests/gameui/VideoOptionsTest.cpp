// VideoOptionsTest.cpp -- the video settings handed to the engine: the screen resolution's index
// clamped to the mode list and written back, an index below it keeping the size the game runs at,
// and the shadow-map sizes with the fatal one.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/VideoOptions.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class VideoOptionsTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    m_iResolution = g_EngineSettings.m_iRScreenResolution;
    m_bFullscreen = g_EngineSettings.m_bRFullscreen;
    m_bVsync = g_EngineSettings.m_bRVsync;
    // With the sync on, a switch draws its restore progress only now and then.
    g_EngineSettings.m_bRVsync = 1;
  }
  void TearDown() override {
    g_EngineSettings.m_iRScreenResolution = m_iResolution;
    g_EngineSettings.m_bRFullscreen = m_bFullscreen;
    g_EngineSettings.m_bRVsync = m_bVsync;
    RenderNullTest::TearDown();
  }
  int m_iResolution = 0;
  decltype(g_EngineSettings.m_bRFullscreen) m_bFullscreen = 0;
  decltype(g_EngineSettings.m_bRVsync) m_bVsync = 0;
};

TEST_F(VideoOptionsTest, TheResolutionIsClampedToTheLastModeAndOneBelowTheListKeepsTheSize) {
  // Two small sizes, to keep the switches short.
  D3D9NullConfig().modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1152, 864, 60, D3DFMT_X8R8G8B8}};
  ASSERT_TRUE(RenderInit());
  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  ASSERT_EQ(modes.Count(), 2);
  const int last = modes.Count() - 1;
  g_EngineSettings.m_bRFullscreen = 1;
  const struct {
    int index;
    int written;  // the index as it stands afterwards
    int width, height;
  } cases[] = {
      {0, 0, modes[0].m_iWidth, modes[0].m_iHeight},
      {last + 5, last, modes[last].m_iWidth, modes[last].m_iHeight},
      // Below the list: no mode is read, the size stays that of the last case.
      {-5, -5, modes[last].m_iWidth, modes[last].m_iHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    g_EngineSettings.m_iRScreenResolution = c.index;
    EXPECT_TRUE(ApplyVideoMode());
    EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, c.written);
    EXPECT_EQ(RenderGetVideoMode()->m_iWidth, c.width);
    EXPECT_EQ(RenderGetVideoMode()->m_iHeight, c.height);
    EXPECT_EQ(RenderGetVideoMode()->m_bWindowed, 0);
  }
  // Windowed while "r_fullscreen" is off.
  g_EngineSettings.m_bRFullscreen = 0;
  g_EngineSettings.m_iRScreenResolution = 0;
  EXPECT_TRUE(ApplyVideoMode());
  EXPECT_EQ(RenderGetVideoMode()->m_bWindowed, 1);
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, modes[0].m_iWidth);
}

TEST(VideoOptions, TheShadowMapSettingGives512To2048TexelsAndAnyOtherIsFatal) {
  EXPECT_EQ(ShadowMapTexels(0), 512);
  EXPECT_EQ(ShadowMapTexels(1), 1024);
  EXPECT_EQ(ShadowMapTexels(2), 2048);
  EXPECT_DEATH(ShadowMapTexels(3), "Invalid shadow map");
  EXPECT_DEATH(ShadowMapTexels(-1), "Invalid shadow map");
}

}  // namespace
