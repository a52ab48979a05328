// SceneLightTest.cpp -- the day-time table, the night factor, the keyed curve of a light's radius
// and its flicker.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/SceneDayTime.h"
#include "scene/SceneLight.h"

namespace {

// A light's radius is driven by the hour, which SceneLight_c::Update takes from the provider set
// with SceneSetHourProvider; here that is CurrentHour, reading g_hour. The tests also check the
// day-time table behind the night factor, the keyed curve by itself, and the flicker offset that
// Update writes to m_vParams.x. The table and the provider are shared by the whole program, so the
// fixture puts them back after each test.
float g_hour = 0.0f;
float CurrentHour() { return g_hour; }

class SceneLightTest : public testing::Test {
 protected:
  void SetUp() override { SceneDayTimeReset(); }
  void TearDown() override {
    SceneDayTimeReset();
    SceneSetHourProvider(nullptr);
  }
  // As a member, the class exists before a test body makes its lights and outlives those local
  // lights.
  SceneObjectClass_Light_c m_LightClass{4, &g_SceneObjectClasses};
};

}  // namespace

TEST_F(SceneLightTest, DayTimeTableAndItsReset) {
  const float hours[] = {5, 6, 11, 12, 17, 18.5f, 23, 24};
  const int sets[] = {3, 0, 0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(SceneDayTimeGet(i)->m_fHour, hours[i]) << i;
    EXPECT_EQ(SceneDayTimeGet(i)->m_iSet, sets[i]) << i;
  }
  EXPECT_EQ(SceneDayTimeGet(8), nullptr);
  EXPECT_EQ(SceneDayTimeGet(-1), nullptr);
  SceneDayTimeSet(5, 19.0f);
  // Indices outside 0 to 7 are ignored on writing, just as they give null on reading.
  SceneDayTimeSet(8, 1.0f);
  SceneDayTimeSet(-1, 1.0f);
  EXPECT_EQ(SceneDayTimeGet(5)->m_fHour, 19.0f);
  EXPECT_EQ(SceneDayTimeGet(7)->m_fHour, 24.0f);
  SceneDayTimeGet(5)->m_iSet = 1;
  SceneDayTimeReset();
  EXPECT_EQ(SceneDayTimeGet(5)->m_fHour, 18.5f);
  EXPECT_EQ(SceneDayTimeGet(5)->m_iSet, 1);  // the reset writes hours only
  // Put back by hand, because the changed set would otherwise stay in the shared table for later
  // tests.
  SceneDayTimeGet(5)->m_iSet = 2;
}

TEST_F(SceneLightTest, NightFactor) {
  // The factor falls from 1 to 0 between 5 and 6 and climbs back between 23 and 24, so 23.25 gives
  // 0.25. Hours outside 0 to 24 count as full night.
  struct {
    float hour;
    float factor;
  } cases[] = {{-1, 1}, {0, 1},  {5, 1},          {5.5f, 0.5f}, {6, 0},
               {12, 0}, {23, 0}, {23.25f, 0.25f}, {24, 1},      {30, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SceneDayTimeNightFactor(c.hour), c.factor) << c.hour;
  // Where script-set hours make the stretches overlap, the morning's comes first.
  SceneDayTimeSet(6, 5.5f);
  // The evening stretch now runs from 5.5 to 24, so 5.75 lies in both. The morning gives 1 - 0.75
  // = 0.25; the evening would give 0.25 / 18.5, about 0.014.
  EXPECT_FLOAT_EQ(SceneDayTimeNightFactor(5.75f), 0.25f);
}

TEST_F(SceneLightTest, RadiusFollowsTheHourAlongItsCurve) {
  SceneLight_c light(D3DXVECTOR4(0, 0, 0, 1), 6.0f);
  // No provider: hour 0, the first key's radius.
  light.m_Sphere.radius = 1.0f;
  light.Update(0.1);
  EXPECT_EQ(light.m_Sphere.radius, 6.0f);

  SceneSetHourProvider(CurrentHour);
  // The radius holds 6 up to hour 5, falls to 0 at 11, stays there until 12 and is back at 6 by
  // 18.5. Hour 8 is halfway down, hence 3.
  struct {
    float hour;
    float radius;
  } cases[] = {{-2, 6}, {0, 6}, {5, 6}, {8, 3}, {11, 0}, {11.5f, 0}, {12, 0}, {18.5f, 6}, {22, 6}};
  for (const auto& c : cases) {
    g_hour = c.hour;
    light.Update(0.1);
    EXPECT_FLOAT_EQ(light.m_Sphere.radius, c.radius) << c.hour;
  }
  // A light that does not follow the day keeps its radius.
  light.m_bFollowsDayTime = 0;
  light.m_Sphere.radius = 2.5f;
  g_hour = 11.5f;
  light.Update(0.1);
  EXPECT_EQ(light.m_Sphere.radius, 2.5f);
}

TEST_F(SceneLightTest, CurvesOutOfOrderGiveTheLastValue) {
  SceneKeyedCurve_t curve;
  EXPECT_EQ(curve.Evaluate(1.0), 0.0f);
  curve.AddKey(5.0, 1.0f);
  EXPECT_EQ(curve.Evaluate(-1.0), 1.0f);
  curve.AddKey(6.0, 2.0f);
  // Keys that start after the time asked leave it in no segment.
  EXPECT_EQ(curve.Evaluate(1.0), 2.0f);
  // Comparisons with NaN are false, so it too falls in no segment and gets the last key's value.
  EXPECT_EQ(curve.Evaluate(std::nan("")), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(5.5), 1.5f);
  // Two keys are in and four more are offered; the curve holds five, so the key at time 10 is
  // dropped and the last time stays 9.
  for (int i = 0; i < 4; ++i) curve.AddKey(7.0 + i, 9.0f);
  EXPECT_EQ(curve.m_uCount, 5u);
  EXPECT_EQ(curve.m_dLastTime, 9.0);
}

TEST_F(SceneLightTest, FlickerStaysInItsBandAndNeedsAnAmplitude) {
  SceneLight_c light(D3DXVECTOR4(0, 0, 0, 1), 4.0f);
  SceneLight_c other(D3DXVECTOR4(0, 0, 0, 1), 4.0f);
  // Lights built alike get different phases, so they do not flicker in step.
  EXPECT_NE(light.m_uFlickerPhase, other.m_uFlickerPhase);
  light.m_bFollowsDayTime = 0;
  light.m_vParams.x = 7.0f;
  light.Update(0.1);
  EXPECT_EQ(light.m_vParams.x, 7.0f) << "no amplitude, no offset written";

  light.m_fFlickerAmplitude = 0.5f;
  light.m_fFlickerSpeed = 3.0f;
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 2000; ++i) {
    light.Update(0.1);
    lowest = std::fmin(lowest, light.m_vParams.x);
    highest = std::fmax(highest, light.m_vParams.x);
  }
  // Amplitude times radius gives 2, so the offset must stay between -0.3 and 2.5. The radius is
  // constant here because the light does not follow the day.
  const float scale = 0.5f * 4.0f;
  EXPECT_GE(lowest, -0.15f * scale);
  EXPECT_LE(highest, 1.25f * scale);
  EXPECT_LT(lowest, highest);
}

TEST_F(SceneLightTest, LightClassFlags) {
  EXPECT_EQ(m_LightClass.m_uFlags, 0x186u);
  EXPECT_STREQ(m_LightClass.GetName(), "light");
}
