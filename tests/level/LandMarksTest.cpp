// LandMarksTest.cpp -- the level's marks in the navigation grid: land outside the walkable heights
// and land steeper than the walkable angle are blocked, the rest stays free.
#include <gtest/gtest.h>

#include "level/LandMarks.h"
#include "scene/ColSurfaceSettings.h"
#include "tests/level/LandFixture.h"

namespace {
class LandMarks : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    m_Gravity = g_aColSurfaceLand[0];
  }
  void TearDown() override {
    g_aColSurfaceLand[0] = m_Gravity;
    LandTest::TearDown();
  }
  ColSurface_t m_Gravity;
};

TEST_F(LandMarks, ACellOutsideTheWalkableHeightsIsBlocked) {
  // The west half stands at 100, the east half at -5 (heights are kept 1024 above the script's).
  SetHeights([](int32_t cx, int32_t) { return cx < 16 ? 100.0f : -5.0f; });
  struct Case {
    float m_fLow, m_fHigh;
    int m_iWest, m_iEast;
  };
  const Case cases[] = {
      {-1024.0f, 1024.0f, 0, 255},  // the defaults: below 0 or above 2048
      {-1000.0f, -900.0f, 0, 255},  // 24 .. 124
      {-1030.0f, -990.0f, 255, 0},  // -6 .. 34
      {-1200.0f, -1100.0f, 255, 255},
  };
  for (const Case& c : cases) {
    NavGridClear();
    g_LevelBuild.m_fImpassableLow = c.m_fLow;
    g_LevelBuild.m_fImpassableHigh = c.m_fHigh;
    LandMarkHeightBand();
    EXPECT_EQ(NavAt(4, 9), c.m_iWest) << c.m_fLow;
    EXPECT_EQ(NavAt(24, 9), c.m_iEast) << c.m_fLow;
  }
  // A mark blocks the 16 grid cells of its land cell, no more.
  NavGridClear();
  LandMarkCellBlocked(2, 3);
  int blocked = 0;
  for (int32_t y = 0; y < NavGridHeight(); ++y)
    for (int32_t x = 0; x < NavGridWidth(); ++x) blocked += *NavGridCell(x, y) == kNavCellBlocked;
  EXPECT_EQ(blocked, 16);
  EXPECT_EQ(*NavGridCell(8, 12), kNavCellBlocked);
  EXPECT_EQ(*NavGridCell(11, 15), kNavCellBlocked);
  EXPECT_EQ(*NavGridCell(12, 15), kNavCellFree);
  LandMarkCellBlocked(-1, 40);  // outside: nothing
}

TEST_F(LandMarks, ACellSteeperThanTheWalkableAngleIsBlocked) {
  // Flat in the west; in the east a rise of 2 a cell, 63.4 degrees steep.
  SetHeights(
      [](int32_t cx, int32_t) { return cx < 16 ? 100.0f : 100.0f + 2.0f * static_cast<float>(cx - 16); });
  struct Case {
    float m_fAngle;
    bool m_bKeepAngle;
    float m_fGravityCosine;  // the land's steepest holding contact
    int m_iFlat, m_iSteep;
  };
  const Case cases[] = {
      {60.0f, true, 0.3f, 0, 255},
      {70.0f, true, 0.3f, 0, 0},
      // 90 - 72.5 degrees is all the land's surface holds: the angle comes down to it.
      {70.0f, false, 0.3f, 0, 255},
      // It holds up to 71.8 degrees: the level's 70 stays.
      {70.0f, false, 0.95f, 0, 0},
      {120.0f, true, 0.3f, 0, 0},    // at most 90
      {-10.0f, true, 0.3f, 0, 255},  // at least 0: only level land is walkable
  };
  for (const Case& c : cases) {
    NavGridClear();
    g_LevelBuild.m_fImpassableAngle = c.m_fAngle;
    g_aColSurfaceLand[0].m_fCosInner = c.m_fGravityCosine;
    LandMarkSteepCells(c.m_bKeepAngle);
    EXPECT_EQ(NavAt(5, 7), c.m_iFlat) << c.m_fAngle << " " << c.m_bKeepAngle;
    EXPECT_EQ(NavAt(24, 7), c.m_iSteep) << c.m_fAngle << " " << c.m_bKeepAngle << " " << c.m_fGravityCosine;
  }
}
}  // namespace
