// LandHeightShapesTest.cpp -- the height effects: each shape's value over a region that fades 1
// everywhere, the guards against shapes that would divide by zero, the resampling shapes and the
// height map file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandHeightShapes.h"
#include "level/LandSettings.h"
#include "tests/TestSupport.h"
#include "tests/level/LandFixture.h"
#include "tools/LandHeightMaps.h"

namespace {

float Height(int32_t x, int32_t z) { return LandGridCell(x, z)->m_iHeight / 16.0f; }
void SetHeight(int32_t x, int32_t z, float h) {
  LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(h * 16.0f);
}

void Args(ConArgs_c* args, std::initializer_list<float> values) {
  args->Reset();
  for (float v : values) args->AddFloat(v);
}

template <typename Effect_t>
void RunEffect(std::initializer_list<float> values) {
  ConArgs_c args;
  Args(&args, values);
  Effect_t effect;
  effect.Setup(args);
  effect.Exec();
}

class LandHeightShapes : public test::LandTest {
 protected:
  void SetUp() override {
    test::LandTest::SetUp();
    SinCosTableInit();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    // The whole map at fade 1: a rectangle round (16, 16) of half size 16 and a clean band of 1.
    LandRegionState_t& r = g_LandRegion;
    r.m_iType = 0;
    r.m_iCentreX = r.m_iCentreZ = 16;
    r.m_iHalfX = r.m_iHalfZ = 16;
    r.m_fAngle = 0.0f;
    r.m_Height.m_iBand = r.m_Height.m_iInner = 1;
    r.m_Height.m_iInnerHalfX = r.m_Height.m_iInnerHalfZ = 15;
    LandFadeChannelBuildCurves(&r.m_Height);
    for (float& v : r.m_Height.m_afFade) v = 1.0f;
    for (LandPreset_t& preset : g_aLandPresets)
      for (float& v : preset.m_afValues) v = 1.0f;
    for (int32_t z = 0; z < 32; ++z)
      for (int32_t x = 0; x < 32; ++x) SetHeight(x, z, 1024.0f + static_cast<float>((x * 7 + z * 3) % 11));
  }
  static bool AllCellsAre(float h) {
    for (int32_t z = 0; z < 32; ++z)
      for (int32_t x = 0; x < 32; ++x)
        if (Height(x, z) != h) return false;
    return true;
  }
  static std::vector<float> Snapshot() {
    std::vector<float> heights;
    for (int32_t z = 0; z < 32; ++z)
      for (int32_t x = 0; x < 32; ++x) heights.push_back(Height(x, z));
    return heights;
  }
};

TEST_F(LandHeightShapes, ConstantShapesGiveBasePlusSpan) {
  // Mode 1 (fade) at fade 1 sets each cell; the modes but add give heights above the offset. The
  // snake, wave and hill over presets of 1.0 are base + span (the hill's a = b = 1).
  RunEffect<LandHeightFlatness_c>({1, 5, 0, 3, 0});
  EXPECT_TRUE(AllCellsAre(1032.0f));
  RunEffect<LandHeightSnake_c>({1, 30, 0, 6, 0, 2, 0, 16, 0, 3, 0, 8, 0});
  EXPECT_TRUE(AllCellsAre(1032.0f));
  RunEffect<LandHeightWave_c>({1, 0, 0, 2, 0, 4, 0, 5, 7, 0});
  EXPECT_TRUE(AllCellsAre(1030.0f));
  RunEffect<LandHeightHill_c>({1, 0, 0, -4, 0, 1, 0, 8, 0, 8, 0});
  EXPECT_TRUE(AllCellsAre(1021.0f));
  // Perlin over scales of 0 is the noise at (0, 0) everywhere.
  RunEffect<LandHeightPerlin_c>({1, 0, 0, 2, 0, 8, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(AllCellsAre(std::trunc((1026.0f + 4.0f + 8.0f * PerlinNoise2(0.0f, 0.0f)) * 16.0f) / 16.0f));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(LandHeightShapes, RandomDrawsOncePerCellAndSpreadsOfZeroDrawNothing) {
  ConArgs_c args;
  Args(&args, {1, 7, 0, 0, 0});
  LandHeightRandom_c effect;
  g_LandRandom.SetSeed(11);
  effect.Setup(args);
  EXPECT_EQ(g_LandRandom.GetSeed(), 11u);
  EXPECT_EQ(effect.m_fBase, 1031.0f);
  effect.Exec();
  EXPECT_TRUE(AllCellsAre(1031.0f));
  uint32_t state = 11;
  for (int i = 0; i < 32 * 32; ++i) state = state * 1664525u + 1013904223u;
  EXPECT_EQ(g_LandRandom.GetSeed(), state);
  // Mode 0 adds no offset to the base; a spread draws once.
  Args(&args, {0, 7, 2, 0, 0});
  effect.Setup(args);
  EXPECT_EQ(g_LandRandom.GetSeed(), state * 1664525u + 1013904223u);
  EXPECT_GE(effect.m_fBase, 5.0f);
  EXPECT_LE(effect.m_fBase, 9.0f);
}

TEST_F(LandHeightShapes, CurveIndicesWrapAndGuardTheirInput) {
  struct Case_t {
    float value;
    int32_t index;
  } cases[] = {
      {-16.0f, 240},  // period 16, one cell before the centre
      {-1.0f, 255},
      {255.9f, 255},
      {256.0f, 0},
      {515.0f, 3},
      {1e20f, 0},
      {-1e20f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case_t& c : cases) EXPECT_EQ(LandCurveIndex(c.value), c.index) << c.value;
}

TEST_F(LandHeightShapes, ShapesThatWouldDivideByZeroWarnAndDoNothing) {
  const std::vector<float> before = Snapshot();
  struct Case_t {
    void (*run)();
    const char* message;
  } cases[] = {
      {[] {
         RunEffect<LandHeightWave_c>({1, 0, 0, 2, 0, 4, 0, 0, 7, 0});
       },
       "[LandHeightWave_c::Exec]"},
      {[] {
         RunEffect<LandHeightHill_c>({1, 0, 0, 2, 0, 4, 0, 8, 0, 0, 0});
       },
       "[LandHeightHill_c::Exec]"},
      {[] {
         RunEffect<LandHeightSnake_c>({1, 0, 0, 2, 0, 4, 0, 0, 0, 1, 0, 8, 0});
       },
       "[LandHeightSnake_c::Exec]"},
      {[] {
         RunEffect<LandHeightSpline_c>({0, 4});
       },
       "[LandHeightSpline_c::Exec]"},
      {[] {
         RunEffect<LandHeightSpline_c>({4, -2});
       },
       "[LandHeightSpline_c::Exec]"},
      {[] {
         RunEffect<LandHeightPerlin_c>({1, 0, 0, 2, 0, 4, 0, 1, 0, 1, 0, 2});
       },
       "unknown type of height perlin: 2 [LandHeightPerlin_c::Exec]"},
      {[] { RunEffect<LandHeightBlur_c>({3}); }, "unknown type of height blur: 3 [LandHeightBlur_c::Exec]"},
  };
  for (const Case_t& c : cases) {
    Warnings().clear();
    c.run();
    ASSERT_EQ(Warnings().size(), 1u) << c.message;
    EXPECT_NE(Warnings()[0].find(c.message), std::string::npos) << Warnings()[0];
    EXPECT_EQ(Snapshot(), before) << c.message;
  }
  // Setup still draws the spreads of an effect that will do nothing.
  ConArgs_c args;
  Args(&args, {1, 0, 0, 2, 0, 4, 0, 0, 0, 3});
  g_LandRandom.SetSeed(3);
  LandHeightWave_c wave;
  wave.Setup(args);
  EXPECT_NE(g_LandRandom.GetSeed(), 3u);
}

TEST_F(LandHeightShapes, TheSplineKeepsItsKnotsAndStepOneChangesNothing) {
  const std::vector<float> before = Snapshot();
  RunEffect<LandHeightSpline_c>({1, 1});
  EXPECT_EQ(Snapshot(), before);
  // Step 4 along x only (step 1 along z changes nothing): the knots at multiples of 4 keep their
  // heights, the cells between follow the curve through the four knots around them.
  const float h4 = Height(4, 5), h8 = Height(8, 5), h12 = Height(12, 5), h16 = Height(16, 5);
  RunEffect<LandHeightSpline_c>({4, 1});
  EXPECT_EQ(Height(8, 5), h8);
  EXPECT_EQ(Height(12, 5), h12);
  const float t = 0.25f, t2 = t * t, t3 = t2 * t;
  const float expected = 0.5f * ((2 * t2 - t3 - t) * h4 + (3 * t3 - 5 * t2 + 2) * h8 +
                                 (4 * t2 - 3 * t3 + t) * h12 + (t3 - t2) * h16);
  EXPECT_NEAR(Height(9, 5), expected, 1.0f / 16.0f);
}

TEST_F(LandHeightShapes, TheBlursAverageTheirNeighbours) {
  for (int kind : {0, 1}) {
    for (int32_t z = 0; z < 32; ++z)
      for (int32_t x = 0; x < 32; ++x) SetHeight(x, z, 1024.0f);
    SetHeight(10, 10, 1040.0f);
    RunEffect<LandHeightBlur_c>({static_cast<float>(kind)});
    EXPECT_EQ(Height(10, 10), 1032.0f) << kind;
    EXPECT_EQ(Height(11, 10), kind == 0 ? 1026.0f : 1025.0f);
    EXPECT_EQ(Height(11, 11), kind == 0 ? 1024.0f : 1025.0f);
    EXPECT_EQ(Height(20, 20), 1024.0f);
  }
}

TEST_F(LandHeightShapes, TheHeightMapSetsEveryCellFromItsFile) {
  const std::string folder = test::ScratchDir() + "/land_height_map";
  std::vector<float> field(32 * 32, 10.5f);
  field[0] = -1024.0f;                                 // the bottom: 0
  field[1] = 1023.0f;                                  // at the top: 2046.9, stored 2046.875
  field[2] = std::numeric_limits<float>::quiet_NaN();  // not a number: the offset
  field[3] = std::numeric_limits<float>::infinity();   // nor infinite
  field[3 * 32 + 20] = -2000.0f;                       // cell (20, 3): below 0, raised to 0
  field[31 * 32 + 31] = 5000.0f;
  ASSERT_TRUE(LandHeightMapWrite(folder + "/hm_field.bin", field));
  ASSERT_TRUE(FileRegister((folder + "/hm_field.bin").c_str()));
  LandGridCell(5, 5)->m_uCellByte = 255;  // the lock is not consulted
  // The folder of the name is dropped: the file is found by its name alone.
  ConArgs_c args;
  args.AddString("levels/somewhere/hm_field.bin");
  LandHeightMap_c effect;
  effect.Setup(args);
  effect.Exec();
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(Height(0, 0), 0.0f);
  EXPECT_EQ(Height(1, 0), 2046.875f);
  EXPECT_EQ(Height(2, 0), 1024.0f);
  EXPECT_EQ(Height(3, 0), 1024.0f);
  EXPECT_EQ(Height(20, 3), 0.0f);
  EXPECT_EQ(Height(31, 31), 2046.875f);
  EXPECT_EQ(Height(5, 5), 1034.5f);
  EXPECT_EQ(Height(4, 0), 1034.5f);

  // A file too short for the world, and one that is missing: a warning, nothing changed.
  field.resize(32 * 32 - 1);
  ASSERT_TRUE(LandHeightMapWrite(folder + "/hm_short.bin", field));
  ASSERT_TRUE(FileRegister((folder + "/hm_short.bin").c_str()));
  for (const char* name : {"hm_short.bin", "hm_missing.bin"}) {
    for (int32_t z = 0; z < 32; ++z)
      for (int32_t x = 0; x < 32; ++x) SetHeight(x, z, 1000.0f);
    Warnings().clear();
    args.Reset();
    args.AddString(name);
    LandHeightMap_c other;
    other.Setup(args);
    other.Exec();
    EXPECT_TRUE(AllCellsAre(1000.0f)) << name;
    ASSERT_EQ(Warnings().size(), 1u) << name;
    EXPECT_NE(Warnings()[0].find("[LandHeightMap_c::Exec]"), std::string::npos);
  }
}

}  // namespace
