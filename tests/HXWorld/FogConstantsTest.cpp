// FogConstantsTest.cpp -- the fog record's shader constants by mode, their curves, and the
// ranges that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "HXRender/FogParams.h"

namespace {

FogParams_t Fog(uint32_t mode, float start, float end, float endFactor) {
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = mode;
  fog.m_fStart = start;
  fog.m_fEnd = end;
  fog.m_fEndFactor = endFactor;
  return fog;
}

TEST(FogConstants, ModesGiveTheirFourValues) {
  struct Case_t {
    FogParams_t fog;
    float x, y, z, w;
  };
  const float root = -(2.0f * 0.5f + 1.0f) / (10.0f - 5.0f);
  const Case_t kCases[] = {
      {Fog(0, 999.0f, 1000.0f, 0.0f), 0.0f, 1.0f, 1.0f, 0.0f},
      {Fog(4, 20.0f, 100.0f, 0.25f), -0.75f / 10000.0f, 1.0f, 0.25f, 20.0f},
      {Fog(5, 25.0f, 100.0f, 0.5f), root, -root * 10.0f, 0.0f, 0.0f},
      {Fog(1, 10.0f, 20.0f, 0.5f), -0.5f / 300.0f, (400.0f - 50.0f) / 300.0f, 0.5f, 0.0f},
      // The ranges that would divide by zero give no fog with the mode's z and w.
      {Fog(2, 30.0f, 30.0f, 0.5f), 0.0f, 1.0f, 0.5f, 0.0f},
      {Fog(4, 20.0f, 0.0f, 0.25f), 0.0f, 1.0f, 0.25f, 20.0f},
      {Fog(5, 16.0f, 16.0f, 0.5f), 0.0f, 1.0f, 0.0f, 0.0f},
  };
  for (const Case_t& c : kCases) {
    const D3DXVECTOR4 k = FogParamsGetShaderConstants(&c.fog);
    SCOPED_TRACE(testing::Message() << "mode " << c.fog.m_uMode << " " << c.fog.m_fStart << "-"
                                    << c.fog.m_fEnd);
    EXPECT_FLOAT_EQ(k.x, c.x);
    EXPECT_FLOAT_EQ(k.y, c.y);
    EXPECT_FLOAT_EQ(k.z, c.z);
    EXPECT_FLOAT_EQ(k.w, c.w);
    float to[4];
    FogParamsGetShaderConstantsTo(&c.fog, to);
    EXPECT_EQ(to[0], k.x);
    EXPECT_EQ(to[3], k.w);
  }
}

TEST(FogConstants, TheStartEndCurveIsOneAtTheStartAndTheEndFactorAtTheEnd) {
  const FogParams_t fog = Fog(3, 40.0f, 250.0f, 0.2f);
  const D3DXVECTOR4 k = FogParamsGetShaderConstants(&fog);
  EXPECT_NEAR(k.x * 40.0f * 40.0f + k.y, 1.0f, 1e-5f);
  EXPECT_NEAR(k.x * 250.0f * 250.0f + k.y, 0.2f, 1e-5f);
}

TEST(FogConstants, EveryRecordGivesFiniteConstants) {
  const float inf = INFINITY, nan = NAN;
  struct Case_t {
    FogParams_t fog;
    bool fogged;  // false: the constants of mode 0; true: finite constants of the mode
  };
  const Case_t kCases[] = {
      // An end that squares to next to nothing: (f - 1) / e^2 is -inf.
      {Fog(4, 20.0f, 1e-20f, 0.25f), false},
      // An end of 1e39 read from a lighting script is infinite: inf / inf.
      {Fog(1, 10.0f, inf, 0.5f), false},
      {Fog(1, 1e20f, 1e20f * 1.5f, 0.5f), false},
      {Fog(4, nan, 100.0f, 0.25f), false},
      {Fog(4, 20.0f, 100.0f, inf), false},
      // Mode 5 already gives no fog with its own z for a span that is not finite.
      {Fog(5, 25.0f, inf, 0.5f), true},
      {Fog(5, -inf, 100.0f, 0.5f), true},
      {Fog(3, nan, nan, nan), false},
      {Fog(3, -inf, inf, 0.2f), false},
      // Large but finite ranges still fog.
      {Fog(1, 10.0f, 1e18f, 0.5f), true},
      {Fog(4, 20.0f, 1e-10f, 1.0f), true},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.fog.m_uMode << " " << c.fog.m_fStart << "-"
                                    << c.fog.m_fEnd << " f " << c.fog.m_fEndFactor);
    float to[4];
    FogParamsGetShaderConstantsTo(&c.fog, to);
    for (float value : to) EXPECT_TRUE(std::isfinite(value)) << value;
    if (!c.fogged) {
      EXPECT_EQ(to[0], 0.0f);
      EXPECT_EQ(to[1], 1.0f);
      EXPECT_EQ(to[2], 1.0f);
      EXPECT_EQ(to[3], 0.0f);
    }
  }
}

}  // namespace
