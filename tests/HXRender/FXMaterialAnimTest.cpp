// FXMaterialAnimTest.cpp -- texture-coordinate generators and opacity noise over time.
#include <gtest/gtest.h>

#include <cmath>

#include "HXRender/FXMaterialAnim.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"

namespace {

// Steps texture-coordinate generators and opacity noise by fixed times and compares the matrix
// rows, the running time and the returned values with numbers worked out by hand. The fixture
// fills the sine table, which the rotation checks read directly, and seeds the random generator
// before a test starts. Tests write speeds, scales or times straight into the generator and then
// call its update, which turns them into rows.
class FXAnimTest : public testing::Test {
 protected:
  void SetUp() override {
    SinCosTableInit();
    crt::srand(7);
    FXTexGenInit(&m_TexGen);
  }
  FXTexGen_t m_TexGen;
};

TEST_F(FXAnimTest, AStillScrollKeepsItsRows) {
  for (int i = 0; i < 5; ++i) {
    FXTexGenUpdate(&m_TexGen, 0.3f);
    EXPECT_EQ(m_TexGen.m_vRowU[0], 1.0f / 2048.0f);
    EXPECT_EQ(m_TexGen.m_vRowU[2], 0.0f);
    EXPECT_EQ(m_TexGen.m_vRowV[1], 1.0f / 2048.0f);
  }
}

TEST_F(FXAnimTest, ScrollingUsesTheTimeBeforeTheStep) {
  m_TexGen.m_fSpeedU = 0.5f;
  m_TexGen.m_fSpeedV = -1.0f;
  m_TexGen.m_fScaleV = 2.0f;
  // The three updates see times 0, 1 and 2. So the U offset is 0.5 * 1 = 0.5 after the second and
  // 0.5 * 2 = 1 after the third, when the V offset is -1 * 2 = -2.
  FXTexGenUpdate(&m_TexGen, 1.0f);
  FXTexGenUpdate(&m_TexGen, 1.0f);
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowU[2], 0.5f);
  FXTexGenUpdate(&m_TexGen, 1.0f);
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowU[2], 1.0f);
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowU[3], -2.0f);
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowV[1], 2.0f / 2048.0f);
  EXPECT_FLOAT_EQ(m_TexGen.m_fTime, 3.0f);
  // An offset set by hand replaces the scrolled one in the rows but leaves the running time as it
  // was.
  FXTexGenSetOffset(&m_TexGen, 0.25f, 0.5f);
  EXPECT_EQ(m_TexGen.m_vRowU[2], 0.25f);
  EXPECT_EQ(m_TexGen.m_vRowU[3], 0.5f);
  EXPECT_FLOAT_EQ(m_TexGen.m_fTime, 3.0f);
}

TEST_F(FXAnimTest, RotationTurnsThroughTheSineTable) {
  m_TexGen.m_iType = 1;
  m_TexGen.m_fRotSpeed = 3.1415927f;
  m_TexGen.m_fRotCenterU = 0.5f;
  m_TexGen.m_fRotCenterV = 0.25f;
  m_TexGen.m_fTime = 0.5f;  // a quarter turn: n = 16384
  FXTexGenUpdate(&m_TexGen, 0.1f);
  // The table holds 4096 steps a turn, so 16384 >> 4 = 1024 is the sine; the cosine lies a quarter
  // turn further, at 2048.
  float s = g_fSinTable[1024];
  float c = g_fSinTable[2048];
  EXPECT_EQ(m_TexGen.m_vRowU[0], c / 2048.0f);
  EXPECT_EQ(m_TexGen.m_vRowU[1], -s / 2048.0f);
  // These offsets keep the rotation centre (0.5, 0.25) in place: with s = 1 and c = 0 they are
  // 0.75 and -0.25.
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowU[2], 0.5f * (1.0f - c) + 0.25f * s);
  EXPECT_FLOAT_EQ(m_TexGen.m_vRowU[3], 0.25f * (1.0f - c) - 0.5f * s);
  EXPECT_EQ(m_TexGen.m_vRowV[0], s / 2048.0f);
  EXPECT_EQ(m_TexGen.m_vRowV[1], c / 2048.0f);

  // After long play the angle is far past the integer range; it wraps by whole turns and the
  // rows stay those of the angle within its turn.
  m_TexGen.m_fTime = 1.0e9f;
  m_TexGen.m_fRotSpeed = 1000.0f;
  FXTexGenUpdate(&m_TexGen, 0.1f);
  double angle = static_cast<double>(1000.0f * 1.0e9f * 32768.0f / 3.1415927f);
  int n = static_cast<int>(std::fmod(angle, 65536.0));
  EXPECT_EQ(m_TexGen.m_vRowV[0], g_fSinTable[(n >> 4) & 4095] / 2048.0f);
  for (float v : m_TexGen.m_vRowU) EXPECT_TRUE(std::isfinite(v));

  // A negative angle keeps the integer part's sign.
  m_TexGen.m_fTime = 0.5f;
  m_TexGen.m_fRotSpeed = -3.1415927f;
  FXTexGenUpdate(&m_TexGen, 0.0f);
  // -16384 >> 4 is -1024, and the mask wraps it to entry 3072, three quarters of a turn.
  EXPECT_EQ(m_TexGen.m_vRowV[0], g_fSinTable[((-16384) >> 4) & 4095] / 2048.0f);

  // Any other type leaves the rows alone.
  m_TexGen.m_iType = 2;
  float u0 = m_TexGen.m_vRowU[0];
  FXTexGenUpdate(&m_TexGen, 1.0f);
  EXPECT_EQ(m_TexGen.m_vRowU[0], u0);
}

TEST_F(FXAnimTest, NoiseRampsUpAndDownOverItsPeriod) {
  FXNoiseGen_t noise;
  FXNoiseGenInit(&noise);
  // No noise and equal period limits take chance out of the ramp.
  noise.m_fNoise = 0.0f;
  noise.m_fPeriodMin = noise.m_fPeriodMax = 2.0f;
  // The first period (0.1 s) runs out; from then on a 2 s triangle.
  FXNoiseGenUpdate(&noise, 0.1f);
  float up = 0.0f;
  for (int i = 0; i < 10; ++i) up = FXNoiseGenUpdate(&noise, 0.1f);
  EXPECT_NEAR(up, 1.0f, 1e-5f);  // one second in
  EXPECT_GE(FXOpacityByte(up), 254u);
  float down = 0.0f;
  for (int i = 0; i < 9; ++i) down = FXNoiseGenUpdate(&noise, 0.1f);
  // 1.9 s into the 2 s period the falling side gives 2 * (2 - 1.9) / 2 = 0.1.
  EXPECT_NEAR(down, 0.1f, 1e-4f);

  struct Byte_t {
    float value;
    uint32_t byte;
  };
  // Values outside 0..1 are clamped, NaN gives 0, and the product is cut, not rounded: 0.5 * 255 =
  // 127.5 becomes 127.
  for (Byte_t b : {Byte_t{1.2f, 255}, Byte_t{-0.1f, 0}, Byte_t{0.5f, 127}, Byte_t{NAN, 0}, Byte_t{1.0f, 255}})
    EXPECT_EQ(FXOpacityByte(b.value), b.byte) << b.value;
}

TEST_F(FXAnimTest, NoiseDrawsFromTheRuntimeGenerator) {
  FXNoiseGen_t noise;
  FXNoiseGenInit(&noise);
  noise.m_fTime = 0.05f;
  noise.m_fPeriod = 10.0f;  // no new period: one draw for the noise
  crt::srand(3);
  int r = crt::rand();
  // Seeding again makes the update draw the same number as r.
  crt::srand(3);
  float value = FXNoiseGenUpdate(&noise, 0.0f);
  EXPECT_FLOAT_EQ(value, 2.0f * 0.05f / 10.0f - 0.2f * static_cast<float>(r) / 32767.0f);
}

TEST_F(FXAnimTest, AZeroPeriodDoesNotDivideByZero) {
  FXNoiseGen_t noise;
  FXNoiseGenInit(&noise);
  noise.m_fPeriodMin = noise.m_fPeriodMax = 0.0f;
  for (int i = 0; i < 5; ++i) {
    float value = FXNoiseGenUpdate(&noise, 0.3f);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_LE(FXOpacityByte(value), 255u);
    EXPECT_TRUE(std::isfinite(noise.m_fTime));
  }
}

}  // namespace
