// LandHeightTest.cpp -- land heights through the current world's patches: interpolated heights,
// corners, cell heights and slopes, the map centre, and the level generator's patch references.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

class LandHeightTest : public WorldTest {
 protected:
  void SetUp() override {
    auto* world = new TesselWorld_c(2, 2);  // 32 x 32 cells
    SetCurrentTesselWorld(world, false);
    world->Release();
    // A small ramp: raw heights (cx + cz) x 16 in the corner, untouched land elsewhere.
    for (int cz = 0; cz < 4; ++cz)
      for (int cx = 0; cx < 4; ++cx) SetRaw(cx, cz, int16_t((cx + 10 * cz) * 16));
  }
};

}  // namespace

TEST_F(LandHeightTest, InterpolatedHeights) {
  EXPECT_EQ(LandGetHeight(1, 2), 21.0f);  // a cell's height / 16, exactly
  EXPECT_EQ(LandGetHeight(1.5f, 2.5f), (21.0f + 22.0f + 31.0f + 32.0f) / 4.0f);
  EXPECT_EQ(LandGetHeight(1.25f, 2.0f), 21.25f);
  EXPECT_EQ(LandGetHeight(-3, 2), LandGetHeight(0, 2));
  EXPECT_EQ(LandGetHeight(-3, -7), 0.0f);
  // The last column blends with height 0 beyond the grid.
  SetRaw(31, 5, 160);
  EXPECT_EQ(LandGetHeight(31.5f, 5), 5.0f);
  EXPECT_EQ(LandGetHeight(32, 5), 0.0f);
  // Positions that are not finite, or far away, read as outside.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {inf, -inf, nan, 3.0e38f, 2.2e9f}) {
    EXPECT_EQ(LandGetHeight(bad, 1), 0.0f) << bad;
    EXPECT_EQ(LandGetHeight(1, bad), 0.0f) << bad;
  }

  int16_t corners[4];
  LandGetCornerHeights(corners, 2.7f, 1.2f);
  EXPECT_EQ(corners[0], 12 * 16);
  EXPECT_EQ(corners[1], 13 * 16);
  EXPECT_EQ(corners[2], 22 * 16);
  EXPECT_EQ(corners[3], 23 * 16);
  LandGetCornerHeights(corners, -0.5f, 31.5f);  // three corners outside
  EXPECT_EQ(corners[0], 0);
  EXPECT_EQ(corners[1], 0x3FFF);
  EXPECT_EQ(corners[2], 0);
  EXPECT_EQ(corners[3], 0);
  // Every patch taken was given back.
  SceneTileIndexIter_t it;
  for (it.Begin(g_pTesselWorld->GetTileIndex()); it.IsValid(); it.Next())
    EXPECT_EQ(it.Tile()->m_iUseCount, 0);
}

TEST_F(LandHeightTest, CellHeightsSlopesAndTheCentre) {
  EXPECT_EQ(LandCellHeight(3, 1), 13.0f);
  EXPECT_EQ(LandCellHeight(20, 20), 1023.9375f);
  EXPECT_EQ(LandCellHeight(32, 0), 0.0f);
  EXPECT_EQ(LandCellHeight(-1, 0), 0.0f);

  EXPECT_EQ(LandCellSlope(10, 10), 1.0f);
  // Rising one unit per cell along x and ten along z: the flatter triangle's normal wins.
  const float slope = LandCellSlope(1, 1);
  EXPECT_NEAR(slope, 1.0f / std::sqrt(1.0f + 1.0f + 100.0f), 1e-6f);

  SetRaw(16, 16, 500 * 16);
  const D3DXVECTOR4 centre = LandGetCentreHeight();
  EXPECT_EQ(centre, D3DXVECTOR4(16, 500, 16, 1));
}

TEST_F(LandHeightTest, PatchReferences) {
  LandPatchRef_t ref;
  EXPECT_EQ(ref.GetCellHeight(2, 1), 12.0f);
  TesselLandObject_c* first = ref.m_pPatch;
  ASSERT_NE(first, nullptr);
  SceneTile_c* tile = first->m_pTileEntries->m_pTile;
  EXPECT_EQ(tile->m_iUseCount, 1);
  // Cells of the same patch keep the one use; outside cells read the nearest edge cell.
  EXPECT_EQ(ref.GetCellHeight(-1, -1), 0.0f);
  EXPECT_EQ(ref.GetCellHeight(3, -5), 3.0f);
  EXPECT_EQ(tile->m_iUseCount, 1);
  EXPECT_EQ(ref.GetCellHeight(40, 0), 1023.9375f);
  EXPECT_EQ(ref.m_iPatchX, 1);
  EXPECT_EQ(tile->m_iUseCount, 0);
  EXPECT_FALSE(ref.Select(-1, 0));
  EXPECT_FALSE(ref.Select(0, 32));

  struct {
    float h;
    int16_t raw;
  } writes[] = {{1000.99f, 16015}, {-1.99f, -31}, {2047.9375f, 32767}, {2048.0f, 32767}, {-5000.0f, -32768}};
  for (const auto& w : writes) {
    ref.SetCellHeight(5, 5, w.h);
    EXPECT_EQ(LandGridCell(5, 5)->m_iHeight, w.raw) << w.h;
  }
  EXPECT_EQ(ref.m_bModified, 1);
  ref.SetCellByte(6, 7, 0xA5);
  EXPECT_EQ(ref.GetCellByte(6, 7), 0xA5);
  EXPECT_EQ(LandGridCell(6, 7)->m_uCellByte, 0xA5);
  EXPECT_EQ(ref.GetCellByte(99, 7), 0);
  ref.SetCellByte(99, 7, 1);

  // Blended: (a + fz b + fx c) / (1 + fx + fz) of (ix, iz), (ix, iz + 1), (ix + 1, iz).
  EXPECT_FLOAT_EQ(ref.GetHeight(1.5f, 2.25f), (21.0f + 0.25f * 31.0f + 0.5f * 22.0f) / 1.75f);
  EXPECT_EQ(ref.GetHeight(-0.5f, -0.5f), 0.0f);
  EXPECT_EQ(ref.GetHeight(std::numeric_limits<float>::quiet_NaN(), 1.0f), 10.0f);

  // Released as modified with immediate refresh: the patch's box follows.
  g_pTesselWorld->m_bImmediateLandRefresh = 1;
  ref.SetCellHeight(5, 5, 2040.0f);
  TesselLandObject_c* patch = ref.m_pPatch;
  ref.Release();
  EXPECT_EQ(ref.m_pPatch, nullptr);
  EXPECT_EQ(ref.m_iPatchX, -1);
  EXPECT_EQ(patch->m_Box.min.y, 0.0f);
  EXPECT_EQ(patch->m_Box.max.y, 2040.0f);
  EXPECT_EQ(patch->m_pTileEntries->m_pTile->m_iUseCount, 0);
}
