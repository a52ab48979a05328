// RenderOptionsTest.cpp -- the render options on the null device: the gamma ramp follows the
// settings, the shadow-map buffers follow "r_shadowmap" and the other buffers stay.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXWorld/RenderOptions.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// The settings are one global shared by every test, so the fixture copies them after start-up and
// puts them back first in TearDown. The screen's buffers are dropped before the screen shuts down,
// and the device goes last.
class RenderOptions : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    ScreenInit();
    m_Saved = g_EngineSettings;
  }
  void TearDown() override {
    g_EngineSettings = m_Saved;
    ScreenSetBuffers(0);
    ScreenShutdown();
    test::RenderNullTest::TearDown();
  }
  // Reads the ramp back from the device's swap chain 0, red channel only; i must be 0 to 255.
  static WORD Ramp(int i) {
    D3DGAMMARAMP ramp = {};
    g_pD3DDevice->GetGammaRamp(0, &ramp);
    return ramp.red[i];
  }
  EngineSettings_t m_Saved;
};

}  // namespace

TEST_F(RenderOptions, GammaAndShadowMapBuffersFollowTheSettings) {
  ScreenSetBuffers(SCREEN_FLAG_GLOW);
  g_EngineSettings.m_bRShadowmap = 1;
  g_EngineSettings.m_fRGamma = 2.0f;
  g_EngineSettings.m_fRGammar = 0.0f;
  RenderApplyOptions();
  EXPECT_EQ(ScreenGetBufferFlags(), SCREEN_FLAG_GLOW | SCREEN_FLAG_SHADOW_MAPS);
  EXPECT_NE(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);
  const WORD brighter = Ramp(64);
  // An identity ramp maps entry i to i * 257, since 255 * 257 = 65535; entry 64 is then 16448, and
  // a gamma of 2 must lift it above that.
  EXPECT_GT(brighter, 64 * 257);

  g_EngineSettings.m_bRShadowmap = 0;
  g_EngineSettings.m_fRGamma = 1.0f;
  RenderApplyOptions();
  EXPECT_EQ(ScreenGetBufferFlags(), SCREEN_FLAG_GLOW);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);
  EXPECT_EQ(Ramp(64), 64 * 257);
}
