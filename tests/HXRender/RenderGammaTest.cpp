// RenderGammaTest.cpp -- the gamma ramp from the gamma settings, on the device or the desktop.
#include <gtest/gtest.h>

#include <cmath>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_gamma.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Gdi.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Checks the gamma ramp by reading it back, from the device in full-screen and from the desktop's
// device context in a window. Expected recomputes an entry independently as a power curve over 0
// to 255, scaled to 16 bits. Start-up already sets a ramp, so tests that count calls take their
// baseline after RenderInit.
class RenderGammaTest : public test::RenderNullTest {
 protected:
  static D3DGAMMARAMP DeviceRamp() {
    D3DGAMMARAMP ramp = {};
    g_pD3DDevice->GetGammaRamp(0, &ramp);
    return ramp;
  }
  static WORD Expected(int i, double exponent) {
    double value = std::pow(i / 255.0, exponent) * 65535.0;
    // Converting a double beyond the range of WORD is undefined, so the limit comes before the
    // cast. The cast cuts the fraction off rather than rounding.
    if (value > 65535.0) value = 65535.0;
    return static_cast<WORD>(value);
  }
};

TEST_F(RenderGammaTest, RestoreForcesTheRampFromTheSettings) {
  g_EngineSettings.m_fRGamma = 1.4f;
  // The offset is added to the common gamma: 1.4 - 0.4 = 1.0, so green is linear while red and
  // blue keep the exponent 1 / 1.4.
  g_EngineSettings.m_fRGammag = -0.4f;
  ASSERT_TRUE(RenderInit());  // full-screen: the device's ramp
  D3DGAMMARAMP ramp = DeviceRamp();
  for (int i : {0, 1, 64, 128, 200, 255}) {
    EXPECT_EQ(ramp.red[i], Expected(i, 1.0 / 1.4)) << i;
    EXPECT_EQ(ramp.green[i], Expected(i, 1.0)) << i;
    EXPECT_EQ(ramp.blue[i], Expected(i, 1.0 / 1.4)) << i;
  }
  EXPECT_EQ(ramp.green[255], 65535);
  EXPECT_EQ(ramp.green[0], 0);
}

TEST_F(RenderGammaTest, SmallChangesAreIgnoredUnlessForced) {
  ASSERT_TRUE(RenderInit());
  const int before = Count(D3D9CALL_SetGammaRamp);
  RenderSetGammaRamp(false, 1.0f, 0.0f, 0.0f, 0.0f);  // the values of the restore
  // Differences of 0.009 and 0.005 from the ramp in force are too small to reach the device; 0.02
  // further down is enough.
  RenderSetGammaRamp(false, 1.009f, 0.0f, 0.0f, 0.005f);
  EXPECT_EQ(Count(D3D9CALL_SetGammaRamp), before);
  RenderSetGammaRamp(true, 1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Count(D3D9CALL_SetGammaRamp), before + 1);
  D3DGAMMARAMP ramp = DeviceRamp();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ramp.red[i], static_cast<WORD>(i / 255.0 * 65535.0)) << i;
  RenderSetGammaRamp(false, 1.02f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Count(D3D9CALL_SetGammaRamp), before + 2);
}

TEST_F(RenderGammaTest, ExponentFloorAndClamp) {
  ASSERT_TRUE(RenderInit());
  // Gamma 0.2: every sum is at most 0.5, so the exponent is 2.
  RenderSetGammaRamp(false, 0.2f, 0.0f, 0.3f, -5.0f);
  D3DGAMMARAMP ramp = DeviceRamp();
  for (int i : {0, 17, 128, 254, 255}) {
    EXPECT_EQ(ramp.red[i], Expected(i, 2.0)) << i;
    EXPECT_EQ(ramp.green[i], Expected(i, 2.0)) << i;
    EXPECT_EQ(ramp.blue[i], Expected(i, 2.0)) << i;
  }
  // A large gamma stays within 16 bits.
  RenderSetGammaRamp(false, 40.0f, 0.0f, 0.0f, 0.0f);
  ramp = DeviceRamp();
  EXPECT_EQ(ramp.red[255], 65535);
  // Even entry 1 is lifted to about 0.87 of full scale, while entry 255 stays at the top.
  EXPECT_EQ(ramp.red[1], Expected(1, 1.0 / 40.0));
}

TEST_F(RenderGammaTest, WindowedGameSetsTheDesktopRampAndGivesTheLinearOneBack) {
  g_EngineSettings.m_bRFullscreen = 0;
  g_EngineSettings.m_fRGamma = 2.0f;
  ASSERT_TRUE(RenderInit());
  // In a window the device's ramp is left alone and the desktop's is set instead.
  EXPECT_EQ(Count(D3D9CALL_SetGammaRamp), 0);
  D3DGAMMARAMP ramp = {};
  HDC dc = GetDC(nullptr);
  ASSERT_TRUE(GetDeviceGammaRamp(dc, &ramp));
  EXPECT_EQ(ramp.red[128], Expected(128, 0.5));
  // Shutdown puts a linear ramp on the desktop, where entry 128 is 128 * 257 = 32896.
  RenderShutdown();
  ASSERT_TRUE(GetDeviceGammaRamp(dc, &ramp));
  EXPECT_EQ(ramp.red[128], Expected(128, 1.0));
  ReleaseDC(nullptr, dc);
}

}  // namespace
