// LandRegionTest.cpp -- origins share out their group's slots, regions set the current region from
// their own seed, the fade curves and the fades of the three region shapes, and the cell rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/NamedRandomGenerators.h"
#include "core/SinCosTable.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandOrigin.h"
#include "level/LandRegion.h"
#include "level/LandRegionEffect.h"
#include "level/LandSettings.h"
#include "tests/level/LandFixture.h"

namespace {
class LandRegion : public test::LandTest {
 protected:
  void SetUp() override {
    test::LandTest::SetUp();
    SinCosTableInit();  // the turns of the regions read the sine table
  }
};

void Args(ConArgs_c* args, std::initializer_list<float> values) {
  args->Reset();
  args->AddString("name");
  for (float v : values) args->AddFloat(v);
}

// A preset that falls in a straight line from 1 to 0: its curve entry i is 1 - i / 256.
void LinearPreset(float* values) {
  for (int k = 0; k < kLandPresetValues; ++k) values[k] = 1.0f - static_cast<float>(k) / 15.0f;
}

// The current region: centred at (cx, cz) with half sizes (hx, hz), a clean border band a cells
// wide (b = a) and the linear fade.
void SetRegion(int32_t type, int32_t cx, int32_t cz, int32_t hx, int32_t hz, int32_t band,
               float angle = 0.0f) {
  LandRegionState_t& r = g_LandRegion;
  r.m_iType = type;
  r.m_iCentreX = cx;
  r.m_iCentreZ = cz;
  r.m_iHalfX = hx;
  r.m_iHalfZ = hz;
  r.m_fAngle = angle;
  r.m_iMapX = r.m_iMapZ = 64;
  for (LandFadeChannel_t* c : {&r.m_Height, &r.m_Texture}) {
    c->m_iBand = c->m_iInner = band;
    c->m_iInnerHalfX = hx - band;
    c->m_iInnerHalfZ = hz - band;
    LandFadeChannelBuildCurves(c);
    float preset[kLandPresetValues];
    LinearPreset(preset);
    LandFadeCurveFromPreset(preset, c->m_afFade);
  }
}

TEST_F(LandRegion, OriginsOfAGroupShareOutItsSlotsWithoutRepeats) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 256 256 4 4 \"\""));
  for (uint32_t seed : {1u, 2u, 3u, 77u, 1000u}) {
    LandOriginGroupsClear();
    LandEffectOrigin_c a, b;
    ConArgs_c args;
    Args(&args, {0, 0, 0, 0, 0});
    a.Setup(args);
    Args(&args, {3, 2, 0, 0, 0});
    b.Setup(args);
    LandOriginSetGroup(&a, 3);
    LandOriginSetGroup(&b, 3);
    a.JoinOriginGroup();
    b.JoinOriginGroup();
    EXPECT_EQ(LandOriginGroupCount(3), 2);
    g_LandRandom.SetSeed(seed);
    a.PrepareGeneration();
    b.PrepareGeneration();
    EXPECT_EQ(LandOriginGroupCount(3), 0);
    // Slot (0, 0) has its centre at (32, 32), slot (3, 2) at (224, 160): one each.
    std::set<std::pair<int, int>> points = {{a.m_iPointX, a.m_iPointZ}, {b.m_iPointX, b.m_iPointZ}};
    EXPECT_EQ(points, (std::set<std::pair<int, int>>{{32, 32}, {224, 160}})) << seed;
  }
  // A group above 32 has no array: the origin keeps none.
  LandEffectOrigin_c c;
  LandOriginSetGroup(&c, 33);
  EXPECT_EQ(c.m_iGroup, 0);
  LandOriginSetGroup(&c, 32);
  EXPECT_EQ(c.m_iGroup, 32);
}

TEST_F(LandRegion, AnOriginsPointLiesInItsSlotWithItsOffsetAndJitter) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 256 256 4 4 \"\""));
  struct Case_t {
    float column, row, offsetX, offsetZ, jitter;
    int x, z;
    bool draws;
  } cases[] = {
      {1, 2, 0, 0, 0, 96, 160, false},
      {1, 2, 100, -100, 0, 128, 128, false},  // 100 reaches the slot's edge
      {0, 0, 200, 0, 0, 96, 32, false},       // 200 the next slot's centre
      {1, 1, 0, 0, 1, 96, 96, false},         // jitter 1: half of it is 0, no jitter
  };
  for (const Case_t& c : cases) {
    LandEffectOrigin_c origin;
    ConArgs_c args;
    Args(&args, {c.column, c.row, c.offsetX, c.offsetZ, c.jitter});
    origin.Setup(args);
    g_LandRandom.SetSeed(5);
    origin.PrepareGeneration();
    EXPECT_EQ(origin.m_iPointX, c.x) << c.column << "," << c.row;
    EXPECT_EQ(origin.m_iPointZ, c.z);
    EXPECT_EQ(g_LandRandom.GetSeed() != 5u, c.draws);
    origin.Exec();
    EXPECT_EQ(g_LandRegion.m_iOriginX, c.x);
  }
  // Jitter 8: each of x and z moves by a draw in [-4, 4), two draws.
  LandEffectOrigin_c origin;
  ConArgs_c args;
  Args(&args, {1, 1, 0, 0, 8});
  origin.Setup(args);
  g_LandRandom.SetSeed(9);
  origin.PrepareGeneration();
  EXPECT_GE(origin.m_iPointX, 92);
  EXPECT_LT(origin.m_iPointX, 100);
  uint32_t state = 9;
  for (int i = 0; i < 2; ++i) state = state * 1664525u + 1013904223u;
  EXPECT_EQ(g_LandRandom.GetSeed(), state);
}

TEST_F(LandRegion, TheCurvesFollowTheirPoints) {
  float preset[kLandPresetValues], curve[kLandCurveSize];
  LinearPreset(preset);
  LandFadeCurveFromPreset(preset, curve);
  // (Up to the last segments, whose control points are clamped to the last value.)
  for (int i : {0, 17, 128, 230}) EXPECT_NEAR(curve[i], 1.0f - static_cast<float>(i) / 256.0f, 1e-5f) << i;
  // Values outside 0 .. 1 are clamped; a single point is taken as it is.
  for (float& v : preset) v = 3.0f;
  LandFadeCurveFromPreset(preset, curve);
  EXPECT_EQ(curve[100], 1.0f);
  const float one[1] = {1.5f};
  LandFadeCurveFromPoints(one, 1, curve);
  EXPECT_EQ(curve[0], 1.5f);
  EXPECT_EQ(curve[255], 1.5f);
  // Several points: entry 0 is the first point, and the last segment closes back to it.
  const float points[4] = {0.2f, 0.8f, 0.4f, 0.6f};
  LandFadeCurveFromPoints(points, 4, curve);
  EXPECT_FLOAT_EQ(curve[0], 0.2f);
  EXPECT_NEAR(curve[255], 0.2f, 0.02f);
  for (float v : curve) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST_F(LandRegion, TheFadesOfTheThreeShapesFollowTheDistanceOutsideTheInnerShape) {
  // Band a = b = 4: f = d * 255 / 4, the point query reads fade entry trunc (f) = 1 - trunc (f) / 256,
  // the tile fill 1 - f / 256; f >= 256 gives 0, d <= 0 entry 0 (1.0).
  auto point = [](float f) {
    return f <= 0.0f ? 1.0f : (f >= 256.0f ? 0.0f : 1.0f - std::trunc(f) / 256.0f);
  };
  auto fill = [](float f) { return f <= 0.0f ? 1.0f : (f >= 256.0f ? 0.0f : 1.0f - f / 256.0f); };
  struct Case_t {
    int type, dx, dz;
    float d;  // worked by hand from the shape's formula
  } cases[] = {
      {0, 0, 0, 0.0f},
      {0, 6, 3, 0.0f},
      {0, 8, 0, 2.0f},
      {0, 7, 9, 3.0f},
      {0, 11, 0, 5.0f},
      {1, 3, 4, -1.0f},
      {1, 6, 6, std::sqrt(72.0f) - 6.0f},
      {1, 7, 0, 1.0f},
      // Ellipse of half sizes 10 by 20: dz counts half.
      {2, 0, 14, 1.0f},
      {2, 8, 0, 2.0f},
      {2, 0, 30, 9.0f},
  };
  for (const Case_t& c : cases) {
    if (c.type == 2)
      SetRegion(c.type, 32, 32, 10, 20, 4);
    else
      SetRegion(c.type, 32, 32, 10, 10, 4);
    const float f = c.d * 255.0f / 4.0f;
    EXPECT_NEAR(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 32 + c.dx, 32 + c.dz), point(f), 1e-5f)
        << c.type << ": " << c.dx << "," << c.dz;
    float tile[kLandTileBuffer];
    LandRegion_c::GetFadeFloat(32 + c.dx, 32 + c.dz, g_LandRegion.m_Height, tile);
    EXPECT_NEAR(tile[0], fill(f), 1e-4f) << c.type << ": " << c.dx << "," << c.dz;
  }
  // The tile's cells run along x, then z from row to row.
  SetRegion(0, 32, 32, 10, 10, 4);
  float tile[kLandTileBuffer];
  LandRegion_c::GetFadeFloat(40, 32, g_LandRegion.m_Height, tile);
  EXPECT_NEAR(tile[1], fill(3.0f * 255.0f / 4.0f), 1e-4f);       // (41, 32)
  EXPECT_NEAR(tile[16 * 8], fill(2.0f * 255.0f / 4.0f), 1e-4f);  // (40, 40)
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(LandRegion, ABandOfNoWidthAndUnknownTypesGiveDefinedFades) {
  // The band curve clamped to 0: no band, the cell is inside (1.0) or outside (0.0).
  SetRegion(0, 32, 32, 10, 10, 2);
  for (float& v : g_LandRegion.m_Height.m_afBand) v = 0.0f;
  for (float& v : g_LandRegion.m_Height.m_afInner) v = 0.5f;
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 40, 32), 1.0f);  // d = 0 <= b * inner = 1
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 41, 32), 1.0f);  // d = 1
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 42, 32), 0.0f);  // d = 2
  float tile[kLandTileBuffer];
  LandRegion_c::GetFadeFloat(41, 32, g_LandRegion.m_Height, tile);
  EXPECT_EQ(tile[0], 1.0f);
  EXPECT_EQ(tile[1], 0.0f);
  // An ellipse whose half sizes fell to 0 or below divides by at least 1.
  SetRegion(2, 32, 32, 0, -3, 1);
  EXPECT_TRUE(std::isfinite(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 33, 35)));
  LandRegion_c::GetFadeFloat(32, 32, g_LandRegion.m_Height, tile);
  for (float v : tile) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
  // An unknown type: the point query warns each time, the tile fill once, both fade 0.
  SetRegion(0, 32, 32, 10, 10, 2);
  g_LandRegion.m_iType = 5;
  Warnings().clear();
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 32, 32), 0.0f);
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 33, 32), 0.0f);
  LandRegion_c::GetFadeFloat(32, 32, g_LandRegion.m_Height, tile);
  for (float v : tile) EXPECT_EQ(v, 0.0f);
  ASSERT_EQ(Warnings().size(), 3u);
  EXPECT_NE(Warnings()[0].find("invalid shape: 5 [LandRegion_c::GetFadePoint]"), std::string::npos);
  EXPECT_NE(Warnings()[2].find("unknown type of region: 5 [LandRegion_c::GetFadeFloat]"), std::string::npos);
  // The full-fade mask marks exactly the cells whose point fade is 1.0 (the band's outer cell has
  // fade entry 255, below 1).
  SetRegion(0, 8, 8, 4, 4, 1);
  int32_t mask[kLandTileBuffer];
  LandRegionFullFadeMask(g_LandRegion.m_Height, 0, 0, mask);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(mask[16 * r + c], (c >= 5 && c <= 11 && r >= 5 && r <= 11) ? 1 : 0);
}

TEST_F(LandRegion, ARotatedRectanglesCellsEncloseItsCornersWithinTheMap) {
  SetRegion(0, 32, 32, 10, 4, 1, 45.0f);
  LandCellRect_t rect = LandRegionGetCurrentCellRect();
  // Corners (+-10, +-4) turned by 45 degrees reach 9.9 cells from the centre on both axes.
  EXPECT_LE(rect.x0, 23);
  EXPECT_GE(rect.x1, 41);
  EXPECT_LE(rect.z0, 23);
  EXPECT_GE(rect.z1, 41);
  EXPECT_GE(rect.x0, 21);
  EXPECT_LE(rect.x1, 43);
  // The fade turns the cell's offset by the angle: offset (6, -6) turns onto the long axis (8.5
  // cells along it, inside), offset (9, 0) turns away from it (6.4 cells across, outside).
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 38, 26), 1.0f);
  EXPECT_EQ(LandRegion_c::GetFadePoint(g_LandRegion.m_Height, 41, 32), 0.0f);
  // At the map's corner the rectangle is clamped to it.
  SetRegion(0, 2, 62, 10, 10, 1, 30.0f);
  rect = LandRegionGetCurrentCellRect();
  EXPECT_EQ(rect.x0, 0);
  EXPECT_EQ(rect.z1, 63);
  EXPECT_GE(rect.z0, 0);
  EXPECT_LE(rect.x1, 63);
  // Angle 0 skips the turn; the normalised 360 is 0.
  EXPECT_EQ(LandAngleNormalize(360.0f), 0.0f);
}

TEST_F(LandRegion, ARegionSetsTheSameRegionInEveryPassAndLeavesTheDrawsAlone) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 256 256 4 4 \"\""));
  LinearPreset(g_aLandPresets[kLandPresetHeight].m_afValues);
  LinearPreset(g_aLandPresets[kLandPresetTexture].m_afValues);
  g_LandRegion.m_iOriginX = 100;
  g_LandRegion.m_iOriginZ = 80;
  LandEffectRegion_c region;
  ConArgs_c args;
  // Angle 30 +- 10, offset (5, -5), jitter 3, size 40 x 20, size jitter 2, circle, height band 2 of
  // 6 with 8 points, texture band 6 of 6, absolute.
  Args(&args, {30, 10, 5, -5, 3, 40, 20, 2, 1, 2, 6, 8, 6, 6, 16, 0});
  region.Setup(args);
  g_LandRandom.SetSeed(42);
  region.PrepareGeneration();
  EXPECT_GE(region.m_Params.m_fAngle, 20.0f);
  EXPECT_LE(region.m_Params.m_fAngle, 40.0f);
  const uint32_t after = g_LandRandom.GetSeed();
  EXPECT_EQ(region.m_uSeed, after);
  region.Exec();
  EXPECT_EQ(g_LandRandom.GetSeed(), after);
  const LandRegionState_t first = g_LandRegion;
  EXPECT_EQ(first.m_iType, 1);
  EXPECT_NEAR(first.m_iCentreX, 105, 3);
  EXPECT_NEAR(first.m_iCentreZ, 75, 3);
  EXPECT_NEAR(first.m_iHalfX, 20, 1);
  EXPECT_NEAR(first.m_iHalfZ, 10, 1);
  EXPECT_EQ(first.m_Height.m_iBand, 6);
  EXPECT_EQ(first.m_Height.m_iInner, 2);
  EXPECT_EQ(first.m_Height.m_iInnerHalfX, first.m_iHalfX - 6);
  EXPECT_EQ(first.m_Texture.m_afInner[77], 0.0f);  // b = a: a clean border
  EXPECT_NEAR(first.m_Height.m_afFade[128], 0.5f, 1e-5f);
  // Another pass, after other draws: the same region.
  g_LandRandom.SetSeed(7);
  region.Exec();
  EXPECT_EQ(g_LandRandom.GetSeed(), 7u);
  EXPECT_EQ(g_LandRegion.m_iCentreX, first.m_iCentreX);
  EXPECT_EQ(g_LandRegion.m_iHalfZ, first.m_iHalfZ);
  for (int i = 0; i < kLandCurveSize; ++i)
    EXPECT_EQ(g_LandRegion.m_Height.m_afBand[i], first.m_Height.m_afBand[i]);

  // Relative: placed round the previous region, its angle added and its size grown by it.
  LandEffectRegion_c outer;
  Args(&args, {10, 0, 2, 3, 0, 4, 6, 0, 0, 1, 1, 1, 1, 1, 1, 1});
  outer.Setup(args);
  outer.PrepareGeneration();
  outer.Exec();
  EXPECT_FLOAT_EQ(g_LandRegion.m_fAngle, LandAngleNormalize(first.m_fAngle + 10.0f));
  EXPECT_EQ(g_LandRegion.m_iCentreX, first.m_iCentreX + 2);
  EXPECT_EQ(g_LandRegion.m_iCentreZ, first.m_iCentreZ + 3);
  EXPECT_EQ(g_LandRegion.m_iHalfX, (4 + 2 * first.m_iHalfX + 1) / 2);
  EXPECT_EQ(g_LandRegion.m_iHalfZ, (6 + 2 * first.m_iHalfZ + 1) / 2);
  EXPECT_EQ(g_LandRegion.m_iType, 0);

  // A region of 1 by 1 has limit 1: both bands are 1 wide; point counts are kept within 1 .. 65536.
  LandEffectRegion_c small;
  Args(&args, {0, 0, 0, 0, 0, 1, 1, 0, 0, 5, 9, 1e9f, 3, 7, -4, 0});
  small.Setup(args);
  small.PrepareGeneration();
  small.Exec();
  EXPECT_EQ(g_LandRegion.m_Height.m_iBand, 1);
  EXPECT_EQ(g_LandRegion.m_Height.m_iInner, 1);
  EXPECT_EQ(g_LandRegion.m_Texture.m_iBand, 1);
  EXPECT_EQ(g_LandRegion.m_Height.m_iPoints, kLandFadePointsMax);
  EXPECT_EQ(g_LandRegion.m_Texture.m_iPoints, 1);
}

}  // namespace

namespace {
TEST_F(LandRegion, AScriptsOriginRegionAndShapeRaiseTheLandInsideTheRegionOnly) {
  LandRegionInit();
  // Slots of 16 cells: the origin of slot (1, 1) is (24, 24); a circle of size 8 (half size 4)
  // with a clean band of 2 fades 1 out to 4 cells from it, 0 beyond.
  for (const char* line : {
           "landscape_main 64 64 4 4 \"\"",
           "landscape_preset_height_fade \"flat\" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
           "landscape_origin \"o\" 1 1 0 0 0",
           "landscape_region \"r\" 0 0 0 0 0 8 8 0 1 2 2 4 2 2 4 0",
           "landscape_height_flatness 1 10 0 0 0",
       })
    ASSERT_TRUE(ConsoleExecuteLine(line)) << line;
  g_LandRandom.SetSeed(99);
  ASSERT_TRUE(LandGenerate());
  auto height = [](int32_t x, int32_t z) { return LandGridCell(x, z)->m_iHeight / 16.0f; };
  EXPECT_EQ(height(24, 24), 1034.0f);
  EXPECT_EQ(height(24, 27), 1034.0f);
  EXPECT_EQ(height(21, 24), 1034.0f);
  EXPECT_EQ(height(24, 29), 1023.9375f);  // 5 cells out, inside the tile
  EXPECT_EQ(height(50, 50), 1023.9375f);
  EXPECT_TRUE(Warnings().empty());
}
}  // namespace
