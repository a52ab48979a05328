// LandTileCacheTest.cpp -- the tile vertex cache: its layout over the shared buffers, the index
// sequences of the four levels, and the vertices of small height fields (normals, weights, the
// world's edges and the extrapolated border).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HXRender/rmode_buffers.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/LandGrid.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

using worlddraw::WorldDrawTest;
using LandTileCacheTest = WorldDrawTest;

std::vector<LandVertex_t> Vertices(int tx, int tz, bool mirror = true) {
  std::vector<LandVertex_t> v(kLandTileVertices);
  LandTileFillVertices(v.data(), tx, tz, mirror);
  return v;
}

uint32_t Byte(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

TEST(LandTileIndices, SequencesOfEveryLevel) {
  struct Case_t {
    int level, list, strip;
  };
  const Case_t kCases[] = {{0, 16 * 16 * 6, 19 * 16 * 2},
                           {1, 8 * 8 * 6, 11 * 8 * 2},
                           {2, 4 * 4 * 6, 7 * 4 * 2},
                           {3, 2 * 2 * 6, 5 * 2 * 2}};
  for (const Case_t& c : kCases) {
    std::vector<uint16_t> list(LandTileIndexCount(c.level, false)), strip(LandTileIndexCount(c.level, true));
    EXPECT_EQ(LandTileIndexList(c.level, list.data()), c.list) << c.level;
    EXPECT_EQ(LandTileIndexStrip(c.level, strip.data()), c.strip) << c.level;
    for (uint16_t i : list) EXPECT_LT(i, kLandTileVertices);
    for (uint16_t i : strip) EXPECT_LT(i, kLandTileVertices);
  }
  // Level 3: two quads a side of step 8 in the 17 x 17 grid.
  std::vector<uint16_t> list(24), strip(20);
  LandTileIndexList(3, list.data());
  LandTileIndexStrip(3, strip.data());
  EXPECT_EQ(list, (std::vector<uint16_t>{0, 8,  136, 8,  136, 144, 136, 144, 272, 144, 272, 280,  //
                                         8, 16, 144, 16, 144, 152, 144, 152, 280, 152, 280, 288}));
  EXPECT_EQ(strip, (std::vector<uint16_t>{0,   144, 8,   152, 16,  16,  0,   0,   144, 136,  //
                                          136, 280, 144, 288, 152, 152, 136, 136, 280, 272}));
  // Level 0 starts with the first row's pairs.
  std::vector<uint16_t> fine(LandTileIndexCount(0, true));
  LandTileIndexStrip(0, fine.data());
  EXPECT_EQ(std::vector<uint16_t>(fine.begin(), fine.begin() + 6),
            (std::vector<uint16_t>{0, 18, 1, 19, 2, 20}));
}

TEST_F(LandTileCacheTest, EntriesShareBuffersOf181TilesAndStartDirty) {
  Start("ps11");
  LandTileCacheEntry_t* first = LandTileCacheAcquire(0);
  LandTileCacheEntry_t* last = LandTileCacheAcquire(180);
  LandTileCacheEntry_t* next = LandTileCacheAcquire(181);
  LandTileCacheEntry_t* end = LandTileCacheAcquire(kLandTileCacheEntries - 1);
  ASSERT_TRUE(first && last && next && end);
  EXPECT_EQ(first->m_pVertexBuffer, last->m_pVertexBuffer);
  EXPECT_EQ(last->m_uFirstVertex, 180u * 289u);
  EXPECT_NE(next->m_pVertexBuffer, first->m_pVertexBuffer);
  EXPECT_EQ(next->m_uFirstVertex, 0u);
  EXPECT_EQ(first->m_pVertexBuffer->GetItemCount(), kLandTileBufferVertices);
  // 2048 = 11 x 181 + 57: the last buffer holds 57 tiles.
  EXPECT_EQ(end->m_uFirstVertex, 56u * 289u);
  EXPECT_EQ(end->m_pVertexBuffer->GetItemCount(), 57 * 289);
  EXPECT_EQ(LandTileCacheGet(1), nullptr) << "dirty from the start";
  EXPECT_EQ(LandTileCacheGet(0), first);
  EXPECT_EQ(LandTileCacheGet(kLandTileCacheEntries), nullptr);
  EXPECT_EQ(LandTileCacheAcquire(-1), nullptr);
  LandTileCacheInvalidate();
  EXPECT_EQ(LandTileCacheGet(0), nullptr);
}

TEST_F(LandTileCacheTest, FlatAndSlopedCellsGiveUpwardNormals) {
  Start("ps11");
  // Flat at 100 on x < 8; beyond, a ramp rising one unit per cell along x.
  MakeWorld(2, 1, [](int cx, int) { return cx < 8 ? 100.0f : 100.0f + (cx - 8); });
  const std::vector<LandVertex_t> v = Vertices(0, 0);
  const LandVertex_t& flat = v[5 * 17 + 3];
  EXPECT_EQ(flat.m_uX, 3);
  EXPECT_EQ(flat.m_uZ, 5);
  EXPECT_EQ(flat.m_iHeight, 1600);
  EXPECT_EQ(flat.m_uOne, 1);
  EXPECT_EQ(Byte(flat.m_uNormal, 16), 127u);  // x: (0 x 0.5 + 0.5) x 255 truncated
  EXPECT_EQ(Byte(flat.m_uNormal, 8), 255u);
  EXPECT_EQ(Byte(flat.m_uNormal, 0), 127u);
  EXPECT_EQ(flat.m_uNormal >> 24, 0u);
  // On the 45-degree ramp the normal is (-1, 1, 0) / sqrt 2.
  const LandVertex_t& ramp = v[5 * 17 + 12];
  EXPECT_NEAR(static_cast<int>(Byte(ramp.m_uNormal, 16)), static_cast<int>((0.5f - 0.5f * 0.7071f) * 255.0f),
              1);
  EXPECT_NEAR(static_cast<int>(Byte(ramp.m_uNormal, 8)), static_cast<int>((0.5f + 0.5f * 0.7071f) * 255.0f),
              1);
  EXPECT_EQ(Byte(ramp.m_uNormal, 0), 127u);
}

TEST_F(LandTileCacheTest, WeightsAreNormalisedOverTheTilesLayers) {
  Start("ps11");
  MakeWorld(1, 1, [](int, int) { return 10.0f; });
  AddLayer(0, worlddraw::Checker(0xFF000000u, 0xFFFFFFFFu, 4), 16.0f, [](int, int) { return 60; });
  AddLayer(1, worlddraw::Checker(0xFF000000u, 0xFFFFFFFFu, 4), 16.0f, [](int, int) { return 180; });
  // A weight in a slot without a texture counts for nothing.
  for (int cz = 0; cz < 16; ++cz)
    for (int cx = 0; cx < 16; ++cx) LandGridCell(cx, cz)->m_aWeights[4] = 200;
  const std::vector<LandVertex_t> vertices = Vertices(0, 0);
  const LandVertex_t& v = vertices[3 * 17 + 3];
  EXPECT_EQ(Byte(v.m_uWeights012, 16), 63u);  // 60 / 240 of 255, truncated
  EXPECT_EQ(Byte(v.m_uWeights012, 8), 191u);  // 180 / 240
  EXPECT_EQ(Byte(v.m_uWeights012, 0), 0u);
  EXPECT_EQ(v.m_uWeights345, 0u);
}

TEST_F(LandTileCacheTest, OneColumnWorldTakesItsEastBorderFromTheExtrapolatedColumn) {
  Start("ps11");
  // Heights rise by 2 units a cell along x: the first column past the world leans on that slope.
  MakeWorld(1, 1, [](int cx, int) { return 10.0f + 2.0f * cx; });
  const std::vector<LandVertex_t> mirrored = Vertices(0, 0, true);
  // The last vertex column stands on the extrapolated cell 16: (3 x 40 - 38) / 2 units = 41.
  EXPECT_EQ(mirrored[4 * 17 + 16].m_iHeight, (3 * 40 * 16 - 38 * 16) / 2);
  EXPECT_EQ(mirrored[4 * 17 + 16].m_uX, 16);
  // Without mirroring its x stops at the world's last cell.
  EXPECT_EQ(Vertices(0, 0, false)[4 * 17 + 16].m_uX, 15);
  // The west border reads zero cells: the first column's normal leans towards -x (its west
  // neighbour lies at height 0, far below).
  const LandVertex_t& west = mirrored[4 * 17];
  EXPECT_LT(Byte(west.m_uNormal, 16), 127u);
}

TEST_F(LandTileCacheTest, ExtrapolatedHeightsStayWithinSixteenBits) {
  Start("ps11");
  MakeWorld(1, 1, [](int, int) { return 0.0f; });
  // The last two columns at the ends of the 16-bit range: 3 h1 - h2 is far beyond it.
  for (int cz = 0; cz < 16; ++cz) {
    LandGridCell(14, cz)->m_iHeight = INT16_MIN;
    LandGridCell(15, cz)->m_iHeight = INT16_MAX;
  }
  EXPECT_EQ(Vertices(0, 0)[2 * 17 + 16].m_iHeight, INT16_MAX);
  for (int cz = 0; cz < 16; ++cz) {
    LandGridCell(14, cz)->m_iHeight = INT16_MAX;
    LandGridCell(15, cz)->m_iHeight = INT16_MIN;
  }
  EXPECT_EQ(Vertices(0, 0)[2 * 17 + 16].m_iHeight, INT16_MIN);
}

TEST_F(LandTileCacheTest, RebuildFillsTheEntryOfTheTileOnce) {
  Start("ps11");
  MakeWorld(3, 2, [](int cx, int cz) { return static_cast<float>(cx + cz); });
  EXPECT_EQ(LandTileCacheGet(1 * 3 + 2), nullptr);
  LandTileCacheEntry_t* entry = LandTileRebuild(2, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(LandTileCacheGet(1 * 3 + 2), entry);
  const auto* stored =
      reinterpret_cast<const LandVertex_t*>(entry->m_pVertexBuffer->GetSystemCopy()) + entry->m_uFirstVertex;
  EXPECT_EQ(stored[0].m_uX, 32);
  EXPECT_EQ(stored[0].m_uZ, 16);
  EXPECT_EQ(stored[0].m_iHeight, (32 + 16) * 16);
  EXPECT_EQ(LandTileRebuild(3, 0), nullptr) << "outside the world";
}

}  // namespace
