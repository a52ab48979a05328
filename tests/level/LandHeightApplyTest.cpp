// LandHeightApplyTest.cpp -- the height appliers blend a shape into the land by mode, fade and
// lock, saturate what a cell cannot hold, and keep the tile walk's neutral values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "HXWorld/LandGrid.h"
#include "level/LandHeightApply.h"
#include "level/LandRegion.h"
#include "tests/level/LandFixture.h"

namespace {
using LandHeightApply = test::LandTest;

struct Constant_c : LandHeightShape_i {
  explicit Constant_c(float v) : value(v) {}
  float HeightAt(int32_t, int32_t) override { return value; }
  bool AcceptsRoadCell(int32_t x, int32_t) override { return x == 8; }
  float value;
};

float Height(int32_t x, int32_t z) { return LandGridCell(x, z)->m_iHeight / 16.0f; }
void SetCell(int32_t x, int32_t z, float h, uint8_t lock) {
  LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(h * 16.0f);
  LandGridCell(x, z)->m_uCellByte = lock;
}

// A circle round (8, 8) of half size 4 with a clean band of 1: (8, 8) fades 1, the rectangle's
// corner (4, 4) fades 0, and the rectangle is cells 4 .. 12.
void CircleRegion(int32_t type = 1) {
  LandRegionState_t& r = g_LandRegion;
  r.m_iType = type;
  r.m_iCentreX = r.m_iCentreZ = 8;
  r.m_iHalfX = r.m_iHalfZ = 4;
  r.m_fAngle = 0.0f;
  r.m_iMapX = r.m_iMapZ = 32;
  r.m_Height.m_iBand = r.m_Height.m_iInner = 1;
  r.m_Height.m_iInnerHalfX = r.m_Height.m_iInnerHalfZ = 3;
  LandFadeChannelBuildCurves(&r.m_Height);
  for (float& v : r.m_Height.m_afFade) v = 1.0f;
}

class LandHeightApplyWorld : public LandHeightApply {
 protected:
  void SetUp() override {
    LandHeightApply::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    CircleRegion();
  }
};

TEST_F(LandHeightApplyWorld, ModesFadesAndLocksBlendAsTheirFormulas) {
  struct Case_t {
    int32_t mode;
    float value;
    float atFade1, atFade0;  // the result with lock 0 at (8, 8) and at (4, 4), from 1030
  } cases[] = {
      {0, 20.0f, 1050.0f, 1030.0f},                                     // add: H + F v
      {1, 1100.0f, 1100.0f, 1030.0f},                                   // fade: H + F (v - H)
      {2, 1100.0f, 1100.0f, 1024.0f},                                   // set: 1024 + F (v - 1024)
      {3, 1010.0f, 1010.0f, 1030.0f},                                   // lower, and fade 0 never changes
      {3, 1050.0f, 1030.0f, 1030.0f},  {4, 1100.0f, 1100.0f, 1030.0f},  // raise
      {4, 1010.0f, 1030.0f, 1030.0f},  {7, 1100.0f, 1100.0f, 1024.0f},  // other modes set
      {-1, 1100.0f, 1100.0f, 1024.0f},
  };
  for (const Case_t& c : cases)
    for (uint8_t lock : {0, 128, 255}) {
      SetCell(8, 8, 1030.0f, lock);
      SetCell(4, 4, 1030.0f, lock);
      Constant_c shape(c.value);
      LandRegion_c::ApplyHeight(shape, c.mode);
      const float keep = static_cast<float>(lock) / 255.0f;
      for (auto [x, target] : {std::pair{8, c.atFade1}, std::pair{4, c.atFade0}}) {
        const float expected = 1030.0f * keep + (1.0f - keep) * target;
        EXPECT_NEAR(Height(x, x), expected, 1.0f / 16.0f)
            << "mode " << c.mode << " lock " << int(lock) << " cell " << x;
        if (lock == 255) {
          EXPECT_EQ(Height(x, x), 1030.0f);
        }
      }
    }
}

TEST_F(LandHeightApplyWorld, TheTileOutsideTheRectangleHoldsTheNeutralValue) {
  // Mode 2 rewrites the tile's cells outside the rectangle to 1024 (0 fade of 1024); other modes and
  // the next tile keep their heights.
  for (int32_t mode : {0, 1, 2, 3, 4}) {
    SetCell(0, 0, 1030.0f, 0);
    SetCell(20, 8, 1030.0f, 0);
    Constant_c shape(1100.0f);
    LandRegion_c::ApplyHeight(shape, mode);
    EXPECT_EQ(Height(0, 0), mode == 2 ? 1024.0f : 1030.0f) << mode;
    EXPECT_EQ(Height(20, 8), 1030.0f);
  }
}

TEST_F(LandHeightApplyWorld, WrittenHeightsTruncateAndSaturate) {
  struct Case_t {
    float value, expected;
  } cases[] = {
      {1024.03f, 1024.0f},    // truncated toward zero
      {2100.0f, 2047.9375f},  // past the top: the top
      {1e30f, 2047.9375f},    // past the integer range too
      {-5000.0f, -2048.0f},   // below the bottom
      {std::numeric_limits<float>::infinity(), 2047.9375f},
      {std::numeric_limits<float>::quiet_NaN(), 1030.0f},  // not a number: the old height
  };
  for (const Case_t& c : cases) {
    SetCell(8, 8, 1030.0f, 0);
    Constant_c shape(c.value);
    LandRegion_c::ApplyHeight(shape, 1);
    EXPECT_EQ(Height(8, 8), c.expected) << c.value;
  }
}

TEST_F(LandHeightApplyWorld, AnUnknownRegionTypeWarnsOncePerTileAndFadesNothing) {
  CircleRegion(9);
  g_LandRegion.m_iHalfX = 12;  // the rectangle 0 .. 20 along x: two tiles
  SetCell(8, 8, 1030.0f, 0);
  Constant_c shape(1100.0f);
  LandRegion_c::ApplyHeight(shape, 1);
  EXPECT_EQ(Height(8, 8), 1030.0f);
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_NE(Warnings()[0].find("unknown type of region: 9 [LandRegion_c::GetFadeFloat]"), std::string::npos);
}

TEST_F(LandHeightApplyWorld, TheMaskedApplierChangesOnlyCellsAtFullFade) {
  for (int32_t z = 0; z < 16; ++z)
    for (int32_t x = 0; x < 16; ++x) SetCell(x, z, 1030.0f, 0);
  g_LandRegion.m_Height.m_afFade[255] = 0.5f;  // the band's outer cells fade by a half
  Constant_c shape(1100.0f);
  LandRegion_c::ApplyHeightMasked(shape);
  EXPECT_EQ(Height(8, 8), 1100.0f);
  EXPECT_EQ(Height(8, 11), 1100.0f);  // d = 0
  EXPECT_EQ(Height(8, 12), 1030.0f);  // d = 1: the band's cell, below full fade
  EXPECT_EQ(Height(4, 4), 1030.0f);
  EXPECT_EQ(Height(0, 0), 1030.0f);
}

TEST_F(LandHeightApplyWorld, TheRoadApplierBlendsAcceptedCellsByMode) {
  // Only column 8 is road; the rest of the rectangle takes the neutral 1024 (0 for add).
  struct Case_t {
    int32_t mode;
    float road, offRoadLow, offRoadHigh;  // from 1030 on the road, 1010 and 1030 off it
  } cases[] = {
      {0, 1130.0f, 1010.0f, 1030.0f},                                  // add
      {1, 1100.0f, 1024.0f, 1030.0f},                                  // maximum
      {4, 1100.0f, 1024.0f, 1030.0f}, {3, 1030.0f, 1010.0f, 1024.0f},  // minimum
      {2, 1100.0f, 1024.0f, 1024.0f},                                  // set
      {7, 1100.0f, 1024.0f, 1024.0f},
  };
  for (const Case_t& c : cases) {
    SetCell(8, 5, 1030.0f, 0);
    SetCell(6, 5, 1010.0f, 0);
    SetCell(7, 5, 1030.0f, 0);
    SetCell(20, 5, 1010.0f, 0);
    Constant_c shape(c.mode == 0 ? 100.0f : 1100.0f);
    LandRoadApplyHeight(shape, c.mode, LandCellRect_t{4, 4, 12, 12});
    EXPECT_EQ(Height(8, 5), c.road) << c.mode;
    EXPECT_EQ(Height(6, 5), c.offRoadLow) << c.mode;
    EXPECT_EQ(Height(7, 5), c.offRoadHigh) << c.mode;
    EXPECT_EQ(Height(20, 5), 1010.0f);
  }
  // An empty rectangle does nothing.
  SetCell(8, 5, 1030.0f, 0);
  Constant_c shape(1100.0f);
  LandRoadApplyHeight(shape, 2, LandCellRect_t{9, 4, 8, 12});
  EXPECT_EQ(Height(8, 5), 1030.0f);
}

TEST_F(LandHeightApplyWorld, AWrittenTileIsRefreshed) {
  // With immediate refresh on, a written tile's box follows its new heights at once.
  g_pTesselWorld->m_bImmediateLandRefresh = 1;
  Constant_c shape(1500.0f);
  LandRegion_c::ApplyHeight(shape, 2);
  TesselLandObject_c* patch = g_pTesselWorld->GetLandObjectAt(0, 0);
  ASSERT_NE(patch, nullptr);
  EXPECT_GE(patch->m_Box.max.y, 1499.0f);
  g_pTesselWorld->ReleaseLandObject(patch, false);
}

}  // namespace
