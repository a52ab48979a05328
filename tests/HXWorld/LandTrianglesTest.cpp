// LandTrianglesTest.cpp -- the land's triangles in a box: two per cell quad in their vertex order,
// across tile seams, kept by the box's heights, none outside the grid.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }

class LandTriangles : public WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(2, 1);  // 32 x 16 cells
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    for (int32_t z = 0; z < 16; ++z)
      for (int32_t x = 0; x < 32; ++x) SetRaw(x, z, int16_t(16 * (x + 100)));  // height x + 100
  }
  TesselWorld_c* m_pWorld = nullptr;
  LandTriangleArray_t m_Out;
};

}  // namespace

TEST_F(LandTriangles, TwoPerQuadInOrderAcrossTheSeam) {
  m_pWorld->CollectLandTriangles(P(14.5f, 0, 0.2f), P(16.7f, 500, 1.0f), &m_Out);
  // Cells 14 to 16 of row 0: tile 0's two quads, then tile 1's, the quad at x = 15 reaching into
  // tile 1's corners.
  ASSERT_EQ(m_Out.Count(), 6);
  EXPECT_GE(m_Out.Capacity(), 1024);
  const LandTriangle_t& first = m_Out[0];
  EXPECT_EQ(first.v[0], P(14, 114, 0));
  EXPECT_EQ(first.v[1], P(15, 115, 0));
  EXPECT_EQ(first.v[2], P(15, 115, 1));
  const LandTriangle_t& second = m_Out[1];
  EXPECT_EQ(second.v[0], P(15, 115, 1));
  EXPECT_EQ(second.v[1], P(14, 114, 1));
  EXPECT_EQ(second.v[2], P(14, 114, 0));
  EXPECT_EQ(m_Out[2].v[1], P(16, 116, 0)) << "the seam quad takes the neighbour's corner";
  EXPECT_EQ(m_Out[4].v[0], P(16, 116, 0)) << "then tile 1";

  // A second collection starts again from 0.
  m_pWorld->CollectLandTriangles(P(14.5f, 0, 0.2f), P(15.0f, 500, 1.0f), &m_Out);
  EXPECT_EQ(m_Out.Count(), 2);
}

TEST_F(LandTriangles, TheBoxHeightsAndTheGridBoundThem) {
  struct Case {
    D3DXVECTOR4 min, max;
    int count;
  } cases[] = {
      {P(2, 0, 2), P(3, 50, 3), 0},              // below the land
      {P(2, 103, 2), P(3, 500, 3), 0},           // the quad's corners 102 and 103 lie on or under the bottom
      {P(2, 102.5f, 2), P(3, 500, 3), 2},        // one corner above the bottom
      {P(2, 0, 2), P(3, 102, 3), 0},             // no corner below the top
      {P(2, 0, 2), P(3, 102.5f, 3), 2},          //
      {P(-40, 0, -40), P(-20, 500, -20), 0},     // beside the grid
      {P(40, 0, 2), P(60, 500, 3), 0},           //
      {P(-3, 0, 0), P(1, 500, 1), 2},            // cut at the grid's edge
      {P(31.5f, 0, 15.5f), P(40, 2000, 20), 2},  // the last quad, its far corners beyond the grid at 0
      {P(0, 0, 0), P(32, 2000, 16), 2 * 32 * 16},
      {P(2, 0, 2), P(2, 500, 2), 0},  // an empty rectangle
      {P(std::nanf(""), 0, 0), P(3, 500, 3), 0},
      {P(-1e30f, 0, -1e30f), P(1e30f, 2000, 1e30f), 2 * 32 * 16},
  };
  for (const Case& c : cases) {
    m_pWorld->CollectLandTriangles(c.min, c.max, &m_Out);
    EXPECT_EQ(m_Out.Count(), c.count) << c.min.x << ", " << c.min.y << " to " << c.max.x << ", " << c.max.y;
  }
  m_pWorld->CollectLandTriangles(P(31.5f, 0, 15.5f), P(40, 2000, 20), &m_Out);
  ASSERT_EQ(m_Out.Count(), 2);
  EXPECT_EQ(m_Out[0].v[2], P(32, 0, 16));
  // The patches' tiles are given back.
  for (int x = 0; x < 2; ++x) {
    SceneTile_c* tile = m_pWorld->AcquireTile(x, 0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->m_iUseCount, 1);
    SceneTileRelease(tile, false);
  }
}
