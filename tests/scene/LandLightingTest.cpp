// LandLightingTest.cpp -- the lighting update: the sets blended by the day-time table, the clocks,
// the indoor fade, the fog by mode, the sun and the lighting commands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ConsoleCommand.h"
#include "core/ModuleQrnConfig.h"
#include "scene/LandLighting.h"
#include "scene/SceneDayTime.h"

namespace {

// Four sets told apart by their first colour's red and their first fog record's start.
LandLighting_c Configuration() {
  LandLighting_c l;
  l.m_fTimeSpeed = 0.0f;
  for (int i = 0; i < 4; ++i) {
    l.m_aSets[i].m_FirstColour.r = 0.1f * static_cast<float>(i + 1);
    l.m_aSets[i].m_aFog[0].m_fStart = 100.0f * static_cast<float>(i + 1);
    l.m_aSets[i].m_aFog[0].m_uColour = 0xFF000000u | static_cast<uint32_t>(40 * i);
  }
  return l;
}

class LandLightingTest : public testing::Test {
 protected:
  void SetUp() override {
    SceneDayTimeReset();
    LandLightingReset();
    m_Saved = g_EngineSettings;
    LandLighting_c l = Configuration();
    LandLightingSetParams(&l, true);
  }
  void TearDown() override {
    g_EngineSettings = m_Saved;
    LandLighting_c defaults;
    LandLightingSetParams(&defaults, true);
    LandLightingReset();
    SceneDayTimeReset();
  }
  static void At(float hour) {
    LandLighting_c l = *LandLightingGetParams();
    l.m_fHour = hour;
    LandLightingSetParams(&l, true);
    LandLightingUpdate(0.0);
  }
  EngineSettings_t m_Saved;
};

TEST_F(LandLightingTest, HoursPickAndBlendTheSets) {
  struct Case {
    float hour;
    float red;        // the first colour's red of the blended set
    float hourAfter;  // the clock after the update
  } const cases[] = {
      {8.0f, 0.1f, 8.0f},     // set 0 alone
      {11.5f, 0.15f, 11.5f},  // the midpoint of sets 0 and 1
      {2.0f, 0.4f, 2.0f},     // set 3, through the wrap from 23 (24) to 5
      {25.5f, 0.4f, 1.5f},    // wrapped to 1.5
      {-1.0f, 0.4f, 0.0f},    // a negative hour becomes 0
      {std::numeric_limits<float>::quiet_NaN(), 0.4f, 0.0f},
      {std::numeric_limits<float>::infinity(), 0.4f, 0.0f},
  };
  for (const Case& c : cases) {
    At(c.hour);
    EXPECT_NEAR(LandLightingGetCurrent()->m_vDiffuse.x, c.red, 1e-6f) << c.hour;
    EXPECT_FLOAT_EQ(LandLightingGetParams()->m_fHour, c.hourAfter) << c.hour;
  }
}

TEST_F(LandLightingTest, EqualBreakpointsGiveTheFirstSet) {
  SceneDayTimeSet(2, 6.0f);  // 6 .. 6, then 6 .. 12
  At(6.0f);
  EXPECT_NEAR(LandLightingGetCurrent()->m_vDiffuse.x, 0.1f, 1e-6f);
  EXPECT_FALSE(std::isnan(LandLightingGetCurrent()->m_vDiffuse.x));
}

TEST_F(LandLightingTest, FogRecordsBlendAndFollowTheMode) {
  g_EngineSettings.m_fRFog = 2.0f;  // clamped to 1.25
  struct Case {
    int mode;
    uint32_t fogMode;
    float start;
  } const cases[] = {{0, 0, 999.0f}, {1, 1, 150.0f * 1.25f}, {4, 4, 150.0f + 1024.0f}};
  for (const Case& c : cases) {
    LandLighting_c l = *LandLightingGetParams();
    l.m_iMode = c.mode;
    l.m_aSets[0].m_aFog[0].m_fEndFactor = 0.5f;
    l.m_aSets[1].m_aFog[0].m_fEndFactor = 0.5f;
    LandLightingSetParams(&l, false);
    At(11.5f);
    const FogParams_t& fog = LandLightingGetCurrent()->m_Fog;
    EXPECT_EQ(fog.m_uMode, c.fogMode) << c.mode;
    EXPECT_FLOAT_EQ(fog.m_fStart, c.start) << c.mode;
    if (c.mode == 4) {
      EXPECT_FLOAT_EQ(fog.m_fEndFactor, 0.5f * 1.25f);
    }
    if (c.mode != 0) {
      EXPECT_EQ(fog.m_uColour, 0xFF000014u) << "colour bytes halfway, rounded";
    }
  }
}

TEST_F(LandLightingTest, IndoorFadeReachesOneInHalfASecond) {
  LightingSetIndoor(true);
  LandLightingUpdate(0.25);
  EXPECT_FLOAT_EQ(LightingGetIndoorFactor(), 0.5f);
  LandLightingUpdate(0.2);
  EXPECT_LT(LightingGetIndoorFactor(), 1.0f);
  LandLightingUpdate(0.05);
  EXPECT_EQ(LightingGetIndoorFactor(), 1.0f);
  // The shadow-mapped view adds the fourth factor times the indoor factor to the third.
  g_EngineSettings.m_bRShadowmap = 1;
  At(8.0f);
  const LandLightingSet_t& set = LandLightingGetCurrent()->m_Set;
  EXPECT_FLOAT_EQ(set.m_fThirdFactor, 0.0f + 0.1f);
  LightingSetIndoor(false);
  LandLightingUpdate(1.0);
  EXPECT_EQ(LightingGetIndoorFactor(), 0.0f);
}

TEST_F(LandLightingTest, TheSunAndTheNight) {
  LandLighting_c l = *LandLightingGetParams();
  l.m_bFixedSky = 1;
  l.m_fFixedSkyHour = 8.0f;  // a = 0: the sun in the x-y plane
  LandLightingSetParams(&l, false);
  At(2.0f);
  const D3DXVECTOR4& sun = LandLightingGetCurrent()->m_vLightDirection;
  EXPECT_NEAR(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z, 1.0f, 1e-5f);
  EXPECT_LT(sun.y, 0.0f);
  EXPECT_NEAR(sun.z, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(LandLightingGetCurrent()->m_fNightBrightness, 1.0f / 255.0f)
      << "no night under a fixed sky";
  // A path of no width gives a sun straight down, never NaN.
  l.m_fSunPathWidth = 0.0f;
  l.m_fFixedSkyHour = 14.0f;
  LandLightingSetParams(&l, false);
  At(2.0f);
  EXPECT_EQ(LandLightingGetCurrent()->m_vLightDirection, D3DXVECTOR4(0, -1, 0, 0));
  l.m_bFixedSky = 0;
  l.m_fSunPathWidth = 1.3f;
  LandLightingSetParams(&l, false);
  At(2.0f);
  EXPECT_FLOAT_EQ(LandLightingGetCurrent()->m_fNightBrightness,
                  (g_EngineSettings.m_fRNpcBrighten + 1.0f) / 255.0f);
}

TEST_F(LandLightingTest, TheClockRunsAndTheTintMoves) {
  LandLighting_c l = *LandLightingGetParams();
  l.m_fTimeSpeed = 2.0f;
  l.m_fHour = 23.0f;
  LandLightingSetParams(&l, true);
  LandLightingUpdate(1.0);
  EXPECT_FLOAT_EQ(LandLightingGetParams()->m_fHour, 1.0f);
  LandLightingSetTint(0.5f, 1.0f, 1.0f, 1.0);
  LandLightingUpdate(0.5);
  At(8.0f);
  EXPECT_NEAR(LandLightingGetCurrent()->m_vDiffuse.x, 0.1f * 0.75f, 1e-6f);
  LandLightingSetTint(0.5f, 1.0f, 1.0f, 0.0);
  At(8.0f);
  EXPECT_NEAR(LandLightingGetCurrent()->m_vDiffuse.x, 0.05f, 1e-6f);
}

TEST_F(LandLightingTest, Commands) {
  LandLightingRegisterCommands();
  ASSERT_TRUE(ConsoleExecuteLine("landscape_lighting 0.5 2 0.7 1.1 1 0 9"));
  const LandLighting_c* l = LandLightingGetParams();
  EXPECT_FLOAT_EQ(l->m_fTimeSpeed, 0.5f);
  EXPECT_EQ(l->m_iMode, 2);
  EXPECT_FLOAT_EQ(l->m_fSunPathDepth, 0.7f);
  EXPECT_FLOAT_EQ(l->m_fSunPathWidth, 1.1f);
  EXPECT_EQ(l->m_bSwitch, 1);
  EXPECT_EQ(l->m_bFixedSky, 0);
  EXPECT_FLOAT_EQ(l->m_fFixedSkyHour, 9.0f);
  // Key 1 fills set 1; key 3 also stops the clock at noon.
  std::string key = "landscape_lighting_key 1 -1 -16777216";  // white, then opaque black
  for (int i = 3; i < 30; ++i) key += " 7";
  ASSERT_TRUE(ConsoleExecuteLine(key.c_str()));
  EXPECT_FLOAT_EQ(l->m_aSets[1].m_FirstColour.r, 1.0f);
  EXPECT_FLOAT_EQ(l->m_aSets[1].m_SecondColour.r, 0.0f);
  EXPECT_FLOAT_EQ(l->m_fTimeSpeed, 0.5f);
  key.replace(key.find(" 1 "), 3, " 3 ");
  ASSERT_TRUE(ConsoleExecuteLine(key.c_str()));
  EXPECT_FLOAT_EQ(l->m_fHour, 12.0f);
  EXPECT_FLOAT_EQ(l->m_fSkyClock, 12.0f);
  EXPECT_FLOAT_EQ(l->m_fTimeSpeed, 0.0f);
  EXPECT_FLOAT_EQ(l->m_aSets[3].m_FirstColour.g, 1.0f);
}

}  // namespace
