// WorldMirrorTest.cpp -- the border mirror table of worlds of a few sizes: masks, scales,
// offsets, copies out of view and the table's limit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HXWorld/WorldMirror.h"
#include "scene/SceneFrame.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

class WorldMirrorTest : public testing::Test {
 protected:
  void TearDown() override {
    if (m_pWorld) {
      m_pWorld->RemoveAllObjects();
      m_pWorld->Release();
    }
    g_SceneObjectClasses.Clear();
  }
  // A world of nx x nz tiles of 16 x 16 units, each filled by one box from y 0 to 10.
  void Make(int nx, int nz) {
    m_pWorld = new scenetest::TestWorld_c(16, 2048, 16);
    m_pWorld->Init(nx, 1, nz);
    for (int z = 0; z < nz; ++z)
      for (int x = 0; x < nx; ++x) {
        auto* box = new worldtest::BoxObject_c(m_pClass);
        box->SetBox(16.0f * x + 0.5f, 0, 16.0f * z + 0.5f, 16.0f * x + 15.5f, 10, 16.0f * z + 15.5f);
        m_pWorld->AddObject(box);
      }
    g_iWorldMirrorCount = 0;
  }
  // Every copy seen: a view volume without planes.
  void CollectAll() {
    m_pCamera->m_ViewVolume.Reset();
    WorldMirrorTilesCollect(m_pCamera.get(), m_pWorld);
  }
  // Where a copy puts the tile's box.
  static BoundingBox_t Copied(const WorldMirrorInstance_t& m) {
    const BoundingBox_t& b = m.m_pTile->m_Bounds;
    float x0 = b.min.x * m.m_vScale.x + m.m_vOffset.x, x1 = b.max.x * m.m_vScale.x + m.m_vOffset.x;
    float z0 = b.min.z * m.m_vScale.z + m.m_vOffset.z, z1 = b.max.z * m.m_vScale.z + m.m_vOffset.z;
    return BoundingBox_t(D3DXVECTOR4(std::min(x0, x1), b.min.y, std::min(z0, z1), 1),
                         D3DXVECTOR4(std::max(x0, x1), b.max.y, std::max(z0, z1), 1));
  }

  SceneSpotlitClass_c* m_pClass = new SceneSpotlitClass_c("box", 5, &g_SceneObjectClasses);
  scenetest::TestWorld_c* m_pWorld = nullptr;
  std::unique_ptr<SceneCameraInfo_t> m_pCamera = std::make_unique<SceneCameraInfo_t>();
};

TEST_F(WorldMirrorTest, CopiesByWorldSize) {
  struct Case_t {
    int nx, nz, copies;
  };
  // The first ring: 4 corners and 2 (nx + nz) edges; the second, from 2 x 2 on: 12 + 2 (nx + nz).
  const Case_t kCases[] = {{1, 1, 8}, {2, 2, 32}, {3, 5, 48}, {2, 64, 272}};
  for (const Case_t& c : kCases) {
    Make(c.nx, c.nz);
    CollectAll();
    EXPECT_EQ(g_iWorldMirrorCount, c.copies) << c.nx << " x " << c.nz;
    // No copy overlaps the world, and every tile was given back.
    const float xe = 16.0f * c.nx, ze = 16.0f * c.nz;
    for (int i = 0; i < g_iWorldMirrorCount; ++i) {
      const BoundingBox_t b = Copied(g_aWorldMirror[i]);
      EXPECT_TRUE(b.max.x <= 0.5f || b.min.x >= xe - 0.5f || b.max.z <= 0.5f || b.min.z >= ze - 0.5f)
          << c.nx << " x " << c.nz << " copy " << i;
      EXPECT_EQ(g_aWorldMirror[i].m_pTile->m_iUseCount, 0);
    }
    TearDown();
    m_pWorld = nullptr;
    m_pClass = new SceneSpotlitClass_c("box", 5, &g_SceneObjectClasses);
  }
}

TEST_F(WorldMirrorTest, MasksGiveTheirScalesAndOffsets) {
  Make(3, 3);
  const float w = 15.0f;  // the box of a tile: 0.5 .. 15.5 within it
  struct Case_t {
    int x, z;
    uint32_t mask;
    float sx, ox, sz, oz;
  };
  const Case_t kCases[] = {
      {0, 0, 5, -1, 2 * 0.5f, -1, 2 * 0.5f},
      {2, 1, 2, -1, 2 * 47.5f, 1, 0},
      {1, 2, 8, 1, 0, -1, 2 * 47.5f},
      {1, 0, 0x14, -1, 2 * 16.5f - 2 * w, -1, 2 * 0.5f},
      {1, 1, 0x20, -1, 2 * 16.5f + 4 * w, 1, 0},
      {1, 1, 0x80, 1, 0, -1, 2 * 16.5f + 4 * w},
      {1, 1, 0x40, 1, 0, -1, 2 * 16.5f - 2 * w},
  };
  m_pCamera->m_ViewVolume.Reset();
  for (const Case_t& c : kCases) {
    g_iWorldMirrorCount = 0;
    WorldMirrorTileAdd(m_pCamera.get(), m_pWorld, c.x, c.z, c.mask);
    ASSERT_EQ(g_iWorldMirrorCount, 1) << std::hex << c.mask;
    const WorldMirrorInstance_t& m = g_aWorldMirror[0];
    EXPECT_EQ(m.m_pTile, m_pWorld->AcquireTile(c.x, 0, c.z));
    SceneTileRelease(m.m_pTile, false);
    EXPECT_FLOAT_EQ(m.m_vScale.x, c.sx) << std::hex << c.mask;
    EXPECT_FLOAT_EQ(m.m_vOffset.x, c.ox) << std::hex << c.mask;
    EXPECT_FLOAT_EQ(m.m_vScale.z, c.sz) << std::hex << c.mask;
    EXPECT_FLOAT_EQ(m.m_vOffset.z, c.oz) << std::hex << c.mask;
    EXPECT_EQ(m.m_vScale.y, 1.0f);
    EXPECT_EQ(m.m_vOffset.w, 1.0f);
  }
  // A tile outside the grid adds nothing.
  g_iWorldMirrorCount = 0;
  WorldMirrorTileAdd(m_pCamera.get(), m_pWorld, 5, 0, 1);
  EXPECT_EQ(g_iWorldMirrorCount, 0);
}

TEST_F(WorldMirrorTest, CopiesOutOfViewAreLeftOut) {
  Make(2, 2);
  // Looking straight down at x 1 .. 31, z 1 .. 31: every copy lies wholly beyond a side.
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye(16, 500, 16), at(16, 0, 16), up(0, 0, 1);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, 30, 30, 1, 1000);
  m_pCamera->Set(0xFFFFFFFFu, projection, view);
  WorldMirrorTilesCollect(m_pCamera.get(), m_pWorld);
  EXPECT_EQ(g_iWorldMirrorCount, 0);
  // Wider, to x -9 .. 41: the first ring's copies come into view, the second's stay out.
  D3DXMatrixOrthoLH(&projection, 50, 50, 1, 1000);
  m_pCamera->Set(0xFFFFFFFFu, projection, view);
  WorldMirrorTilesCollect(m_pCamera.get(), m_pWorld);
  EXPECT_EQ(g_iWorldMirrorCount, 12);
  for (int i = 0; i < g_iWorldMirrorCount; ++i) {
    const D3DXVECTOR4& s = g_aWorldMirror[i].m_vOffset;
    EXPECT_TRUE(s.x == 0 || s.x == 1.0f || s.x == 2 * 31.5f) << i;
  }
}

}  // namespace
