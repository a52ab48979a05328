// LandLightingSetTest.cpp -- a lighting set's defaults and the 30 arguments of a lighting key.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConsoleCommand.h"
#include "scene/LandLightingSet.h"

namespace {
void ExpectColour(const D3DXCOLOR& c, float r, float g, float b, float a) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, a);
}

float ByteOf(int byte) { return static_cast<float>(byte * 0.003921568859368563); }
}  // namespace

TEST(LandLightingSetTest, Defaults) {
  LandLightingSet_t set;
  ExpectColour(set.m_FirstColour, 0.5f, 0.5f, 0.5f, 1.0f);
  ExpectColour(set.m_SecondColour, 1, 1, 1, 1);
  ExpectColour(set.m_ThirdColour, 1, 1, 1, 0.3f);
  EXPECT_EQ(set.m_fFirstFactor, 4.0f);
  EXPECT_EQ(set.m_fFifthFactor, 0.05f);
  EXPECT_EQ(set.m_fSixthFactor, 0.2f);
  for (const FogParams_t& fog : set.m_aFog) {
    EXPECT_EQ(fog.m_uColour, 0x00FFFFFFu);
    EXPECT_EQ(fog.m_fStart, 999.0f);
    EXPECT_EQ(fog.m_fExtra, 50.0f);
  }
  EXPECT_EQ(set.m_SixthFog.m_fEnd, 1000.0f);
}

TEST(LandLightingSetTest, ArgumentsFillTheirFields) {
  ConArgs_c args;
  // Each argument i is i + 0.5 unless it is the key index, a packed colour or a fog colour.
  const float packed[] = {-1.0f, 16777215.0f, 4278190080.0f, static_cast<float>(0x00336699)};
  for (int i = 0; i < 30; ++i) {
    float value = i + 0.5f;
    if (i == 0) value = 3;
    if (i == 1) value = packed[0];
    if (i == 2) value = packed[1];
    if (i == 28) value = packed[3];
    if (i >= 8 && i <= 24 && (i - 8) % 4 == 0) value = static_cast<float>(1000 + i);
    args.AddFloat(value);
  }
  LandLightingSet_t set;
  set.m_aFog[2].m_uMode = 5;
  set.m_aFog[2].m_fExtra = 7;
  set.m_SixthFog.m_fStart = 1;
  set.m_auFurther[0] = 0xABCDu;
  EXPECT_EQ(LandLightingSetFromArgs(&set, args), 3);

  ExpectColour(set.m_FirstColour, 1, 1, 1, 1);   // -1: every byte 255
  ExpectColour(set.m_SecondColour, 1, 1, 1, 0);  // 16777215: alpha 0
  ExpectColour(set.m_ThirdColour, ByteOf(0x33), ByteOf(0x66), ByteOf(0x99), 0);
  EXPECT_EQ(set.m_fSecondFactor, 3.5f);
  EXPECT_EQ(set.m_fSixthFactor, 4.5f);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(set.m_aFog[k].m_fStart, 5.5f + 4 * k) << k;
    EXPECT_EQ(set.m_aFog[k].m_fEnd, 6.5f + 4 * k) << k;
    EXPECT_EQ(set.m_aFog[k].m_fEndFactor, 7.5f + 4 * k) << k;
    EXPECT_EQ(set.m_aFog[k].m_uColour, static_cast<uint32_t>(1008 + 4 * k)) << k;
  }
  EXPECT_EQ(set.m_fFourthFactor, 25.5f);
  EXPECT_EQ(set.m_fThirdFactor, 26.5f);
  EXPECT_EQ(set.m_fFifthFactor, 27.5f);
  EXPECT_EQ(set.m_fFirstFactor, 29.5f);
  // What the arguments do not name keeps its value.
  EXPECT_EQ(set.m_aFog[2].m_uMode, 5u);
  EXPECT_EQ(set.m_aFog[2].m_fExtra, 7.0f);
  EXPECT_EQ(set.m_SixthFog.m_fStart, 1.0f);
  EXPECT_EQ(set.m_auFurther[0], 0xABCDu);

  // A value past the signed 32-bit range reads as the most negative integer: black, alpha 128.
  ConArgs_c beyond;
  for (int i = 0; i < 30; ++i) beyond.AddFloat(i == 1 ? packed[2] : 0.0f);
  LandLightingSetFromArgs(&set, beyond);
  ExpectColour(set.m_FirstColour, 0, 0, 0, ByteOf(128));
  EXPECT_EQ(ByteOf(255), 1.0f);
}
