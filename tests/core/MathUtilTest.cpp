// MathUtilTest.cpp -- sine table, noise, matrices, random ranges, faders and clamps against
// values worked by hand from their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/CutSceneRoot.h"
#include "core/FadeValue.h"
#include "core/FloatToInt.h"
#include "core/MathUtil.h"
#include "core/MatrixMath.h"
#include "core/ModulePerlin.h"
#include "core/ModuleSinCos.h"
#include "core/PerlinNoise.h"
#include "core/RandomLcg.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"

// Compares the sine table, number conversions, noise, matrices, random ranges, faders and clamps
// with results computed in the test or worked by hand. ReferenceNoise is a second,
// double-precision form of the noise that the first noise test sets against the float one. The
// sine table, the noise state, the runtime's rand and the world ground hook are global, so a test
// sets what it depends on before it draws or builds. Checks are exact where the float rounding can
// be repeated and allow a small tolerance elsewhere.
TEST(SinCosTableTest, QuarterTurnsAndEveryEntry) {
  SinCosTableInit();
  EXPECT_EQ(g_fSinTable[0], 0.0f);
  EXPECT_EQ(g_fSinTable[1024], 1.0f);
  EXPECT_NEAR(g_fSinTable[2048], 0.0f, 1e-6f);
  EXPECT_EQ(g_fSinTable[3072], -1.0f);
  for (int i = 0; i < kSinTableSize; ++i) {
    // The angle is rounded to float before the sine is taken, as the exact comparison below needs.
    // Entry 2048 is therefore the sine of pi rounded to float, which is not quite zero, hence the
    // tolerance above.
    float angle = static_cast<float>(i * 16) * 3.14159265f * (1.0f / 32768.0f);
    ASSERT_EQ(g_fSinTable[i], static_cast<float>(std::sin(static_cast<double>(angle)))) << i;
    ASSERT_NEAR(g_fSinTable[i], std::sin(i * M_PI / 2048.0), 1e-6) << i;
  }
}

// Fractions are cut before the range is judged: 2147483647.9 still fits, while 2147483648.0 gives
// INT32_MIN. 4278190080.0 is 0xFF000000 and must not wrap to -16777216.
TEST(FloatToIntTest, TruncatesAndGivesTheIndefiniteValueForWhatDoesNotFit) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.0, 2147483647},
      {2147483647.9, 2147483647},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN},
      {4278190080.0, INT32_MIN},
      {-1e30, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToInt(c.in), c.out) << c.in;
  EXPECT_EQ(FloatToInt(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(FloatToInt(-1.0f), -1);
  EXPECT_EQ(DoubleToInt64(-1.0), -1);
  EXPECT_EQ(DoubleToInt64(1e19), INT64_MIN);
  EXPECT_EQ(DoubleToInt64(std::numeric_limits<double>::quiet_NaN()), INT64_MIN);
}

namespace {
// The noise written out from its description, in double precision, with tables drawn from the
// runtime's 15-bit rand mod 512 (the same draws as the noise's own generator).
struct ReferenceNoise {
  // The 256 entries are repeated, with two more after them, because lookups use sums such as p[i]
  // + by1, which reach 255 + 255 = 510 without being masked again.
  int p[514];
  double g2[514][2];
  double g3[514][3];

  // Fills the tables from one stream of draws, so the order and number of rand calls must stay as
  // they are: six for each of the 256 entries, then 255 for the shuffle.
  void Build() {
    crt::srand(1);
    int i;
    for (i = 0; i < 256; ++i) {
      p[i] = i;
      // Nothing reads this value, but the draw has to be consumed so that the later ones land in
      // the right tables.
      crt::rand();  // g1
      for (int j = 0; j < 2; ++j) g2[i][j] = static_cast<float>(crt::rand() % 512 - 256) / 256;
      double s2 = std::sqrt(g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1]);
      // If both components come out as 0, the length is 0 and the vector stays zero instead of
      // being divided by it.
      for (int j = 0; j < 2; ++j) g2[i][j] = s2 ? g2[i][j] / s2 : 0.0;
      for (int j = 0; j < 3; ++j) g3[i][j] = static_cast<float>(crt::rand() % 512 - 256) / 256;
      double s3 = std::sqrt(g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2]);
      for (int j = 0; j < 3; ++j) g3[i][j] = s3 ? g3[i][j] / s3 : 0.0;
    }
    for (i = 255; i >= 1; --i) {
      int j = crt::rand() % 256;
      std::swap(p[i], p[j]);
    }
    for (i = 0; i < 258; ++i) {
      p[256 + i] = p[i];
      for (int j = 0; j < 2; ++j) g2[256 + i][j] = g2[i][j];
      for (int j = 0; j < 3; ++j) g3[256 + i][j] = g3[i][j];
    }
  }

  // The offset point is a float, as the noise's coordinates are.
  static void Axis(float v, int& b0, int& b1, double& r0, double& r1) {
    // Adding 4096, a multiple of 256, leaves the wrapped cell alone and makes coordinates above
    // -4096 positive, so the int cast rounds down. For v = -7.2, t is about 4088.8, b0 = 4088 &
    // 255 = 248, b1 = 249, r0 is about 0.8 and r1 about -0.2.
    float t = v + 4096.0f;
    b0 = static_cast<int>(t) & 255;
    b1 = (b0 + 1) & 255;
    r0 = t - static_cast<float>(static_cast<int>(t));
    r1 = r0 - 1;
  }
  static double S(double t) { return t * t * (3 - 2 * t); }
  static double L(double t, double a, double b) { return a + t * (b - a); }

  // Hashes the four corners of the cell through p, takes the dot product of each corner's gradient
  // with the offset from that corner, and blends along x and then y.
  double Noise2(float x, float y) const {
    int bx0, bx1, by0, by1;
    double rx0, rx1, ry0, ry1;
    Axis(x, bx0, bx1, rx0, rx1);
    Axis(y, by0, by1, ry0, ry1);
    int i = p[bx0], j = p[bx1];
    int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
    double sx = S(rx0), sy = S(ry0);
    double a = L(sx, rx0 * g2[b00][0] + ry0 * g2[b00][1], rx1 * g2[b10][0] + ry0 * g2[b10][1]);
    double b = L(sx, rx0 * g2[b01][0] + ry1 * g2[b01][1], rx1 * g2[b11][0] + ry1 * g2[b11][1]);
    return std::clamp(L(sy, a, b), -0.5, 0.5);
  }

  // Blends the four corners of the bz0 face into c and those of the bz1 face into d, then blends
  // the two along z. The z cell is added straight to the hashed index, with no third lookup in p.
  double Noise3(float x, float y, float z) const {
    int bx0, bx1, by0, by1, bz0, bz1;
    double rx0, rx1, ry0, ry1, rz0, rz1;
    Axis(x, bx0, bx1, rx0, rx1);
    Axis(y, by0, by1, ry0, ry1);
    Axis(z, bz0, bz1, rz0, rz1);
    int i = p[bx0], j = p[bx1];
    int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
    double sx = S(rx0), sy = S(ry0), sz = S(rz0);
    auto at = [&](int k, double rx, double ry, double rz) {
      return rx * g3[k][0] + ry * g3[k][1] + rz * g3[k][2];
    };
    double a = L(sx, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
    double b = L(sx, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
    double c = L(sy, a, b);
    a = L(sx, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
    b = L(sx, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
    double d = L(sy, a, b);
    return std::clamp(L(sz, c, d), -0.5, 0.5);
  }
};
}  // namespace

TEST(PerlinNoiseTest, FirstBuildMatchesTheDescribedAlgorithm) {
  PerlinNoiseSetState(1);
  PerlinNoiseInitTables();
  ReferenceNoise ref;
  ref.Build();
  const float points[][3] = {{0.5f, 0.5f, 0.5f},    {0.25f, 0.75f, 0.1f},   {3.3f, -7.2f, 12.9f},
                             {-0.6f, 100.1f, 2.2f}, {250.5f, 3.0f, -0.01f}, {-4095.5f, 17.25f, 8.75f}};
  for (const auto& pt : points) {
    EXPECT_NEAR(PerlinNoise2(pt[0], pt[1]), ref.Noise2(pt[0], pt[1]), 2e-6) << pt[0] << "," << pt[1];
    EXPECT_NEAR(PerlinNoise3(pt[0], pt[1], pt[2]), ref.Noise3(pt[0], pt[1], pt[2]), 2e-6) << pt[0];
  }
}

TEST(PerlinNoiseTest, ZeroAtIntegersBoundedAndRebuildsDiffer) {
  PerlinNoiseSetState(1);
  PerlinNoiseInitTables();
  float first = PerlinNoise2(0.37f, 0.61f);
  // At a whole coordinate the offset r0 is 0, so the blend takes the near corner alone, and its
  // dot product with a zero offset is 0.
  for (int x = -3; x <= 3; ++x)
    for (int y = -3; y <= 3; ++y) {
      EXPECT_EQ(PerlinNoise2(static_cast<float>(x), static_cast<float>(y)), 0.0f);
      EXPECT_EQ(PerlinNoise3(static_cast<float>(x), static_cast<float>(y), 5.0f), 0.0f);
    }
  for (int k = 0; k < 2000; ++k) {
    float x = k * 0.173f - 150.0f, y = k * 0.091f + 3.0f;
    float n2 = PerlinNoise2(x, y), n3 = PerlinNoise3(x, y, x - y);
    ASSERT_GE(n2, -0.5f);
    ASSERT_LE(n2, 0.5f);
    ASSERT_GE(n3, -0.5f);
    ASSERT_LE(n3, 0.5f);
  }
  // Coordinates beyond the integer range read the tables at a defined place (no undefined
  // conversion); the offsets are then too large for a meaningful value.
  float far = PerlinNoise2(3e9f, -3e9f);
  EXPECT_TRUE(std::isnan(far) || (far >= -0.5f && far <= 0.5f));

  // This build continues from the state the first one left, so its tables differ. With the state
  // back at 1, PerlinNoiseReseed(99) has to give the first value again: its tables come from the
  // state, not from the argument.
  PerlinNoiseInitTables();
  EXPECT_NE(PerlinNoise2(0.37f, 0.61f), first);
  PerlinNoiseSetState(1);
  PerlinNoiseReseed(99);
  EXPECT_EQ(PerlinNoise2(0.37f, 0.61f), first);
}

TEST(MatrixMathTest, ProductSumsInPairsAndInverseUndoes) {
  D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXMATRIX b(1e8f, 1, 0, 0, 1, 1, 0, 0, -1e8f, 0, 1, 0, 0, 0, 0, 1);
  D3DXMATRIX out;
  MatrixMultiply(&out, &a, &b);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float want =
          (a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c]) + (a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c]);
      EXPECT_EQ(out.m[r][c], want);
    }
  // Row 0, column 0: (1e8 + 2) + (-3e8 + 0) in float is -2e8 exactly; a left-to-right sum gives
  // another value.
  EXPECT_EQ(out._11, -2e8f);

  D3DXMATRIX m, inv, id;
  D3DXMatrixRotationYawPitchRoll(&m, 0.2f, 0.9f, -0.4f);
  m._41 = 3, m._42 = 4, m._43 = 5;
  // Doubling one element leaves more than a rotation, so a transpose would not pass for the
  // inverse. The determinant becomes 1 + r * r, with r the old _11, so an inverse still exists.
  m._11 *= 2;
  MatrixInverse(&inv, &m);
  MatrixMultiplyInPlace(&inv, &m);
  D3DXMatrixIdentity(&id);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(inv.m[r][c], id.m[r][c], 1e-5f);
}

namespace {
CutSceneWorldGround_t g_ground;
bool g_bHasWorld = false;
bool GroundFunc(CutSceneWorldGround_t* out) {
  *out = g_ground;
  return g_bHasWorld;
}
}  // namespace

TEST(CutSceneRootTest, CentreOfTheWorldGroundOrIdentity) {
  SetCutSceneWorldGroundFunc(GroundFunc);
  D3DXMATRIX m, want;
  g_bHasWorld = false;
  EXPECT_EQ(*CutSceneRootTransform(&m), *D3DXMatrixIdentity(&want));
  g_bHasWorld = true;
  // Each pair is multiplied and halved: 64 * 16 / 2 = 512 on x and 48 * 16 / 2 = 384 on z.
  g_ground = {64, 16, 48, 16};
  EXPECT_EQ(*CutSceneRootTransform(&m), *D3DXMatrixTranslation(&want, 512, 0, 384));
  g_ground = {5, 3, -7, 1};  // 15 / 2 and -7 / 2 round toward zero
  EXPECT_EQ(*CutSceneRootTransform(&m), *D3DXMatrixTranslation(&want, 7, 0, -3));
  SetCutSceneWorldGroundFunc(nullptr);
  EXPECT_EQ(*CutSceneRootTransform(&m), *D3DXMatrixIdentity(&want));
}

TEST(RandomLcgTest, IndexDropsTheLowBitsOfTheStep) {
  struct Case_t {
    uint32_t m_uState, m_uCount;
  };
  // Two counts are edges: 1 can only give 0, and 0x01000000 is 2^24, as wide as the 24 bits left
  // by the shift, so the modulo changes nothing.
  for (const Case_t& each : {Case_t{0, 7}, Case_t{1, 1}, Case_t{77, 3}, Case_t{0xFFFFFFFFu, 1000},
                             Case_t{123456789, 0x01000000u}}) {
    uint32_t state = each.m_uState;
    const uint32_t next = each.m_uState * 1664525u + 1013904223u;
    EXPECT_EQ(RandomLcgIndex(&state, each.m_uCount), (next >> 8) % each.m_uCount) << each.m_uState;
    EXPECT_EQ(state, next);
  }
  // 1013904223 >> 8 = 3960563, which leaves 5 modulo 7, while the unshifted range gives 1013904223
  // mod 7 = 3: the two draws differ on the same state.
  uint32_t shifted = 0, plain = 0;
  EXPECT_EQ(RandomLcgIndex(&shifted, 7), 5u);
  EXPECT_EQ(RandomLcgRange(&plain, 0, 7), 3u);
  // A count of 0 gives 0 without a step, so there is no division by zero and no change of state.
  uint32_t untouched = 5;
  EXPECT_EQ(RandomLcgIndex(&untouched, 0), 0u);
  EXPECT_EQ(untouched, 5u);
}

TEST(RandomLcgTest, RangesAndStateSteps) {
  uint32_t state = 77;
  EXPECT_EQ(RandomLcgRange(&state, 5, 5), 5u);
  EXPECT_EQ(state, 77u);
  state = 0;
  EXPECT_EQ(RandomLcgRange(&state, 0, 10), 3u);
  EXPECT_EQ(state, 1013904223u);
  EXPECT_EQ(RandomLcgRange(&state, 100, 200), 100u + (1013904223u * 1664525u + 1013904223u) % 100u);

  state = 0;
  // 1013904223 = 0x3C6EF35F: the low 23 bits 0x6EF35F give f - 1 = 7271263 / 2^23.
  EXPECT_EQ(RandomLcgFloatRange(&state, 0.0f, 1.0f), 7271263.0f / 8388608.0f);
  state = 0;
  EXPECT_EQ(RandomLcgFloatRange(&state, 2.0f, 4.0f), 2.0f + (7271263.0f / 8388608.0f) * 2.0f);
  state = 9;
  // The bounds are neighbouring floats with nothing between them; the upper one is returned and
  // the state does not step.
  const float justAbove = std::nextafter(0.5f, 1.0f);
  EXPECT_EQ(RandomLcgFloatRange(&state, 0.5f, justAbove), justAbove);
  EXPECT_EQ(state, 9u);

  crt::srand(1);
  // Equal bounds use no draw, which the next line shows by still getting 41, the first number
  // after seed 1: 10 + 41 % 10 = 11.
  EXPECT_EQ(RandomCrtRange(4, 4), 4);
  EXPECT_EQ(RandomCrtRange(10, 20), 10 + 41 % 10);
  EXPECT_EQ(RandomCrtRange(0, 1000), 18467 % 1000);

  // The unit and the float range draw the same runtime numbers (41, 18467, 6334 after seed 1).
  crt::srand(1);
  EXPECT_EQ(RandomUnit(), 41.0f / 32767.0f);
  EXPECT_EQ(RandomRange(2.0f, 4.0f), 2.0f + (18467.0f / 32767.0f) * 2.0f);
  EXPECT_EQ(RandomRange(4.0f, 2.0f), 4.0f - (6334.0f / 32767.0f) * 2.0f);
  EXPECT_EQ(RandomRange(3.0f, 3.0f), 3.0f);
}

TEST(FadeValueTest, StartStepRetarget) {
  FadeValue f{};
  f.m_fValue = 2.0f;
  // The rate is (6 - 2) / 2 = 2, so a step of 0.5 reaches 3 with 1.5 left. The shorter retarget
  // below starts from that 3 and needs (6 - 3) / 1 = 3.
  FadeValueStart(&f, 6.0f, 2.0);
  EXPECT_FLOAT_EQ(f.m_fRate, 2.0f);
  EXPECT_TRUE(FadeValueStep(&f, 0.5));
  EXPECT_FLOAT_EQ(f.m_fValue, 3.0f);
  EXPECT_DOUBLE_EQ(f.m_dTimeLeft, 1.5);
  // Retargeting to the same target with a longer time changes nothing.
  FadeValueRetarget(&f, 6.0f, 5.0);
  EXPECT_DOUBLE_EQ(f.m_dTimeLeft, 1.5);
  EXPECT_FLOAT_EQ(f.m_fRate, 2.0f);
  // A shorter time restarts.
  FadeValueRetarget(&f, 6.0f, 1.0);
  EXPECT_FLOAT_EQ(f.m_fRate, 3.0f);
  EXPECT_FALSE(FadeValueStep(&f, 10.0));
  EXPECT_EQ(f.m_fValue, 6.0f);
  EXPECT_EQ(f.m_dTimeLeft, 0.0);
  EXPECT_FALSE(FadeValueStep(&f, 0.1));

  FadeValueStart(&f, -1.0f, 0.0);
  EXPECT_EQ(f.m_fValue, -1.0f);
  EXPECT_EQ(f.m_fTarget, -1.0f);
  EXPECT_FALSE(FadeValueStep(&f, 0.1));
}

TEST(MathUtilTest, ClampsMinMaxRoundingAndLerp) {
  // The last case has its bounds reversed, and there the lower one wins.
  struct ClampCase {
    float v, lo, hi, want;
  } clamps[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 10}};
  for (const ClampCase& c : clamps) EXPECT_EQ(FloatClamp(c.v, c.lo, c.hi), c.want);
  EXPECT_EQ(IntClampToFloat(7.5f, 0, 5), 5.0f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FloatMin(1, 2), 1);
  EXPECT_EQ(FloatMax(1, 2), 2);
  EXPECT_EQ(FloatMin(nan, 2), 2);
  EXPECT_EQ(FloatMax(nan, 2), 2);
  EXPECT_EQ(Min4(4, 3, 2, 5), 2);
  EXPECT_EQ(Max4(4, 3, 2, 5), 5);

  // Halves go away from zero, so 4.5 gives 5 where rounding to even would give 4. Adding 0.5 and
  // cutting would fail in float: 0.49999997 + 0.5 rounds to 1, and 8388609 + 0.5 rounds to
  // 8388610.
  struct RoundCase {
    float in;
    int32_t out;
  } rounds[] = {{2.5f, 3},
                {-2.5f, -3},
                {2.4f, 2},
                {-2.4f, -2},
                {0.0f, 0},
                {3e9f, INT32_MIN},
                {nan, INT32_MIN},
                {4.5f, 5},
                {4.4f, 4},
                {-4.5f, -5},
                // The largest float below one half, and its negative, round to 0.
                {0.49999997f, 0},
                {-0.49999997f, 0},
                // Odd whole values from 2^23 on stay where they are.
                {8388609.0f, 8388609},
                {-8388609.0f, -8388609},
                {16777215.0f, 16777215},
                {8388607.5f, 8388608}};
  for (const RoundCase& c : rounds) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;

  // When x0 equals x1 there is no slope: x at that point gives y1 and x below it gives y0. In the
  // last case 20 + 0.25 * (10 - 20) = 17.5.
  struct LerpCase {
    float x, x0, x1, y0, y1, want;
  } lerps[] = {{2, 2, 2, 10, 20, 20}, {1, 2, 2, 10, 20, 10},  {1.5f, 1, 2, 10, 20, 15},
               {5, 1, 2, 10, 20, 20}, {-5, 1, 2, 20, 10, 20}, {1.25f, 1, 2, 20, 10, 17.5f}};
  for (const LerpCase& c : lerps) EXPECT_EQ(LerpClamped(c.x, c.x0, c.x1, c.y0, c.y1), c.want);
  // The double form keeps the same rule, and holds precision where float times would not.
  struct LerpDoubleCase {
    double x, x0, x1, y0, y1;
    float want;
  } doubleLerps[] = {{10, 10, 10, 0, 1, 1},         {9.999, 10, 10, 0, 1, 0},
                     {5.5, 1, 10, 0, 1, 0.5f},      {20, 1, 10, 0, 1, 1},
                     {-3, 1, 10, 0, 1, 0},          {1e9 + 0.5, 1e9, 1e9 + 1, 0, 1, 0.5f},
                     {std::nan(""), 1, 10, 0, 1, 0}};
  // Floats near 1e9 lie 64 apart, so 1e9, 1e9 + 0.5 and 1e9 + 1 would all become one value. NaN
  // gives y0.
  for (const LerpDoubleCase& c : doubleLerps)
    EXPECT_EQ(LerpClampedDouble(c.x, c.x0, c.x1, c.y0, c.y1), c.want) << c.x;
  EXPECT_EQ(Vec2GetY(D3DXVECTOR2(1, 7)), 7.0f);
}

TEST(MathModulesTest, TheModulesBuildTheTablesWhenTheyStart) {
  // No sine is 7, so a table left over from an earlier test cannot pass for one built by Init.
  for (float& entry : g_fSinTable) entry = 7.0f;
  PerlinNoiseSetState(1);
  ASSERT_TRUE(GetModuleSinCos()->Init());
  ASSERT_TRUE(GetModulePerlin()->Init());
  EXPECT_STREQ(GetModuleSinCos()->GetName(), "ModuleSinCos_c");
  EXPECT_STREQ(GetModulePerlin()->GetName(), "ModulePerlin_c");
  EXPECT_EQ(GetModuleSinCos()->GetDependencies(), nullptr);
  EXPECT_EQ(g_fSinTable[1024], 1.0f);
  EXPECT_NE(PerlinNoiseGetState(), 1u);
  GetModuleSinCos()->Shutdown();
  GetModulePerlin()->Shutdown();
}
