// EarthQuakeTest.cpp -- the ground wave over time, its offsets, the boxes it touches and its
// shader constants.
#include <gtest/gtest.h>

#include <cmath>

#include "HXRender/FXMaterial.h"
#include "HXWorld/EarthQuake.h"
#include "input/GamePipes.h"
#include "platform/win32/Win32Time.h"

namespace {

// The test clock in seconds, handed to the clock hook in nanoseconds.
double g_dNow = 0.0;

class EarthQuakeTest : public testing::Test {
 protected:
  void SetUp() override {
    g_dNow = 100.0;
    Win32SetClockHook([] { return static_cast<ULONGLONG>(g_dNow * 1e9); });
    g_EarthQuake = {};
  }
  // A quake left running would shake every later drawing of the world.
  void TearDown() override {
    g_EarthQuake = {};
    Win32SetClockHook(nullptr);
  }
  static BoundingBox_t Box(float x0, float z0, float x1, float z1) {
    return BoundingBox_t(D3DXVECTOR4(x0, 0, z0, 1), D3DXVECTOR4(x1, 10, z1, 1));
  }
};

TEST_F(EarthQuakeTest, AmplitudeAndPhaseFollowTheClockUntilTheAmplitudeIsSpent) {
  const double start = GamePipeGetTime();
  EarthQuakeStart(D3DXVECTOR4(0, 0, 0, 1), 2.0f, 1.0f, 3.0f, -0.5f);
  g_dNow += 1.0;
  const double t = GamePipeGetTime() - start;
  EarthQuakeUpdate();
  EXPECT_TRUE(g_EarthQuake.m_bActive);
  EXPECT_NEAR(g_EarthQuake.m_fPhase, 3.0 * t, 1e-4);
  EXPECT_NEAR(g_EarthQuake.m_fAmplitude, 2.0 - 0.5 * t, 1e-4);
  g_dNow += 4.0;  // the amplitude falls below 0
  EarthQuakeUpdate();
  EXPECT_FALSE(g_EarthQuake.m_bActive);

  // With rate 0 it never ends by itself.
  EarthQuakeStart(D3DXVECTOR4(0, 0, 0, 1), 1.0f, 1.0f, 1.0f, 0.0f);
  g_dNow += 1000.0;
  EarthQuakeUpdate();
  EXPECT_TRUE(g_EarthQuake.m_bActive);
  EXPECT_EQ(g_EarthQuake.m_fAmplitude, 1.0f);
}

TEST_F(EarthQuakeTest, OffsetFollowsTheBumpAcrossTheRing) {
  EarthQuakeStart(D3DXVECTOR4(10, 0, 20, 1), 2.0f, 0.5f, 0.0f, 0.0f);
  // At the centre at phase 0: the crest.
  EXPECT_FLOAT_EQ(EarthQuakeOffsetAt(D3DXVECTOR4(10, 5, 20, 1)), 1.976f * 2.0f);
  // r = sqrt(2 * 3^2) along x alone; beyond |x| = pi the profile stays near 0.
  const float r = std::sqrt(18.0f);
  EXPECT_NEAR(EarthQuakeOffsetAt(D3DXVECTOR4(13, 0, 20, 1)), EarthQuakeBump(0.5f * r) * 2.0f, 1e-5f);
  EXPECT_NEAR(EarthQuakeBump(0.5f * r), (std::cos(0.5f * r) + 0.976f), 2e-3f);
  EXPECT_NEAR(EarthQuakeBump(3.5f), EarthQuakeBump(100.0f), 0.0f);
  EXPECT_NEAR(EarthQuakeBump(100.0f), 0.0f, 0.03f);
}

TEST_F(EarthQuakeTest, BoxesTouchedByTheRing) {
  // Phase 2 pi, k 1: the ring covers squared ground distances from pi^2 / 2 to 9 pi^2 / 2.
  EarthQuakeStart(D3DXVECTOR4(0, 0, 0, 1), 1.0f, 1.0f, 2.0f * 3.14159265f, 0.0f);
  g_dNow += 1.0;
  EarthQuakeUpdate();
  struct Case_t {
    BoundingBox_t box;
    bool touched;
  };
  const Case_t kCases[] = {
      {Box(-1, -1, 1, 1), false},     // wholly inside the inner radius: the ring has passed
      {Box(2, -1, 4, 1), true},       // in the ring
      {Box(-1, -1, 3, 1), true},      // from the centre out into the ring
      {Box(20, 20, 30, 30), false},   // beyond the outer radius
      {Box(-30, -30, 30, 30), true},  // around everything
  };
  for (const Case_t& c : kCases)
    EXPECT_EQ(EarthQuakeTouchesBox(c.box), c.touched) << c.box.min.x << " " << c.box.max.x;

  // A wave number of 0 or below counts every box as touched (with 0 the offset is the same
  // everywhere), never a comparison with a NaN.
  for (float k : {0.0f, -1.0f}) {
    EarthQuakeStart(D3DXVECTOR4(0, 0, 0, 1), 1.0f, k, 1.0f, 0.0f);
    EXPECT_TRUE(EarthQuakeTouchesBox(Box(500, 500, 501, 501))) << k;
  }
  EarthQuakeStart(D3DXVECTOR4(0, 0, 0, 1), 1.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(EarthQuakeOffsetAt(D3DXVECTOR4(500, 0, 0, 1)), EarthQuakeOffsetAt(D3DXVECTOR4(0, 0, 0, 1)));
}

}  // namespace
