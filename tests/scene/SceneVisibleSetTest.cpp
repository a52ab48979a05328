// SceneVisibleSetTest.cpp -- the visible set of a view: the view record, tiles, per-class runs of
// objects, the tests in crossing tiles, distance cull, the restricting box and a full record.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CallbackLists.h"
#include "scene/SceneFrame.h"
#include "scene/SceneVisibleSet.h"
#include "scene/SceneWorld.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/scene/ViewTestSupport.h"

using namespace scenetest;

namespace {

int g_warnings = 0;
void CountWarning(const char*) { ++g_warnings; }

class SceneVisibleSetTest : public testing::Test {
 protected:
  void SetUp() override {
    m_World.Init(8, 1, 8);
    g_pSceneWorld = &m_World;
    g_warnings = 0;
    g_WarningCallbacks.Add(CountWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CountWarning);
    g_pSceneWorld = nullptr;
    m_World.RemoveAllObjects();
  }
  TestObject_c* Add(SceneObjectClass_c& objectClass, float x0, float z0, float x1, float z1) {
    auto* object = new TestObject_c(&objectClass);
    object->SetBox(BoundingBox_t(D3DXVECTOR4(x0, 0, z0, 1), D3DXVECTOR4(x1, 2, z1, 1)));
    m_World.AddObject(object);
    return object;
  }
  // A view of the box x0..x1, y -10..10, z0..z1 (identity view, the box as projection).
  void Look(float x0, float z0, float x1, float z1) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_Info.Set(0xFFFFFFFFu, viewtest::BoxViewProj(x0, -10, z0, x1, 10, z1), identity);
  }
  std::vector<SceneObject_c*> Run(int classIndex) const {
    const int* range = m_Info.m_aiClassRange[classIndex];
    return std::vector<SceneObject_c*>(m_Out.Data() + range[0], m_Out.Data() + range[1]);
  }

  SceneSpotlitClass_c m_First{"first", 1, &g_SceneObjectClasses};
  SceneSpotlitClass_c m_Second{"second", 2, &g_SceneObjectClasses};
  TestWorld_c m_World{16, 16, 16, 1 << 16};
  SceneCameraInfo_t m_Info;
  SceneObjectArray_t m_Out;
};

}  // namespace

TEST(SceneCameraInfoTest, ARecordStartsEmptyAndTakesItsMatrices) {
  SceneCameraInfo_t info;
  EXPECT_EQ(info.m_iVisibleTileCount, 0);
  EXPECT_EQ(info.m_aiClassRange[31][1], 0);
  EXPECT_EQ(info.m_bDistanceCull, 0);
  EXPECT_EQ(info.m_CullSphere.radius, 0.0f);
  EXPECT_EQ(info.m_ViewVolume.m_iPlaneCount, 6);  // built from the identity
  D3DXMATRIX view, projection, expected;
  D3DXMatrixTranslation(&view, 1, 2, 3);
  D3DXMatrixScaling(&projection, 2, 4, 0.5f);
  info.Set(0, projection, view);
  D3DXMatrixMultiply(&expected, &view, &projection);
  EXPECT_EQ(info.m_ViewProj, expected);
  EXPECT_EQ(info.m_View, view);
  EXPECT_EQ(info.m_Projection, projection);
  EXPECT_EQ(info.m_ViewVolume.m_ViewProj, expected);
}

TEST_F(SceneVisibleSetTest, EachObjectOnceInItsClassRunThenANull) {
  TestObject_c* wide = Add(m_First, 2, 2, 40, 10);  // tiles (0..2, 0), all in view
  TestObject_c* near = Add(m_First, 20, 20, 21, 21);
  TestObject_c* other = Add(m_Second, 3, 3, 4, 4);
  Add(m_First, 100, 100, 101, 101);  // a tile out of view
  Look(0, 0, 64, 64);

  VisibleSetGather(&m_Info, (1u << 1) | (1u << 2), &m_Out, nullptr);
  EXPECT_EQ(m_Info.m_iVisibleTileCount, 4);
  for (int t = 0; t < m_Info.m_iVisibleTileCount; ++t)
    EXPECT_EQ(m_Info.m_apVisibleTiles[t]->m_uVisitStamp, VisibleSetGetFrame());
  EXPECT_EQ(Run(1).size(), 2u);
  EXPECT_TRUE((Run(1) == std::vector<SceneObject_c*>{wide, near}) ||
              (Run(1) == std::vector<SceneObject_c*>{near, wide}));
  EXPECT_EQ(Run(2), std::vector<SceneObject_c*>{other});
  ASSERT_EQ(m_Out.Count(), 4);
  EXPECT_EQ(m_Out[3], nullptr);
  for (SceneObject_c* object : std::vector<SceneObject_c*>{wide, near, other})
    EXPECT_NE(object->m_uFlags & SCENE_OBJECT_NOTIFY_NOW, 0u);

  // A second gathering appends after what is there; a mask of 0 gathers tiles only.
  VisibleSetGather(&m_Info, 1u << 2, &m_Out, nullptr);
  EXPECT_EQ(m_Info.m_aiClassRange[2][0], 4);
  EXPECT_EQ(m_Out.Count(), 6);
  m_Info.m_iVisibleTileCount = 0;
  VisibleSetGather(&m_Info, 0, &m_Out, nullptr);
  EXPECT_EQ(m_Info.m_iVisibleTileCount, 4);
  EXPECT_EQ(m_Out.Count(), 6);
}

TEST_F(SceneVisibleSetTest, ObjectsOfCrossingTilesAreTested) {
  // The view covers x 0..24: tile 0 wholly, tile 1 across its edge.
  TestObject_c* whole = Add(m_First, 1, 1, 2, 2);
  TestObject_c* seen = Add(m_First, 20, 1, 22, 2);
  TestObject_c* unseen = Add(m_First, 26, 1, 30, 2);
  TestObject_c* bigTile = Add(m_First, 16, 1, 31, 15);  // widens tile 1 across the view's edge
  BoundingSphere_t inBall(D3DXVECTOR4(24.5f, 1, 5, 1), 1), outBall(D3DXVECTOR4(27, 1, 5, 1), 1);
  auto* ballIn = new TestObject_c(&m_First);
  ballIn->m_pSphere = &inBall;
  m_World.AddObject(ballIn);
  auto* ballOut = new TestObject_c(&m_First);
  ballOut->m_pSphere = &outBall;
  m_World.AddObject(ballOut);
  unseen->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;

  Look(0, 0, 24, 16);
  VisibleSetGather(&m_Info, 1u << 1, &m_Out, nullptr);
  std::vector<SceneObject_c*> run = Run(1);
  auto has = [&run](SceneObject_c* object) { return std::find(run.begin(), run.end(), object) != run.end(); };
  EXPECT_TRUE(has(whole) && has(seen) && has(bigTile) && has(ballIn));
  EXPECT_FALSE(has(unseen) || has(ballOut));
  EXPECT_EQ(unseen->m_uFlags & SCENE_OBJECT_NOTIFY_NOW, 0u);

  // Distance cull applies in crossing tiles only: the whole tile's object stays.
  m_Out.Empty();
  m_Info.m_bDistanceCull = 1;
  m_Info.m_CullSphere = BoundingSphere_t(D3DXVECTOR4(0, 0, 0, 1), 5);
  VisibleSetGather(&m_Info, 1u << 1, &m_Out, nullptr);
  run = Run(1);
  EXPECT_TRUE(has(whole) && has(ballIn));  // a sphere without a box is not culled by distance
  EXPECT_FALSE(has(seen) || has(bigTile));
  m_Info.m_bDistanceCull = 0;

  // A restricting box keeps what meets it and leaves the flags as they were.
  m_Out.Empty();
  seen->m_uFlags &= ~SCENE_OBJECT_NOTIFY_NOW;
  const BoundingBox_t restrict(D3DXVECTOR4(23, 0, 0, 1), D3DXVECTOR4(30, 5, 16, 1));
  VisibleSetGather(&m_Info, 1u << 1, &m_Out, & restrict);
  run = Run(1);
  EXPECT_TRUE(has(whole) && has(bigTile) && has(ballIn));
  EXPECT_FALSE(has(seen));
  EXPECT_EQ(seen->m_uFlags & SCENE_OBJECT_NOTIFY_NOW, 0u);
}

TEST_F(SceneVisibleSetTest, AFullRecordStillGathersEveryObject) {
  TestWorld_c large(16, 16, 16, 1 << 16);
  large.Init(64, 1, 40);  // 2560 tiles
  g_pSceneWorld = &large;
  for (int z = 0; z < 40; ++z)
    for (int x = 0; x < 64; ++x) {
      auto* object = new TestObject_c(&m_First);
      object->SetBox(BoundingBox_t(D3DXVECTOR4(16.0f * x + 4, 0, 16.0f * z + 4, 1),
                                   D3DXVECTOR4(16.0f * x + 8, 2, 16.0f * z + 8, 1)));
      large.AddObject(object);
    }
  Look(0, 0, 1024, 640);
  VisibleSetGather(&m_Info, 1u << 1, &m_Out, nullptr);
  EXPECT_EQ(m_Info.m_iVisibleTileCount, SceneCameraInfo_t::kMaxTiles);
  EXPECT_EQ(g_warnings, 1);
  EXPECT_EQ(Run(1).size(), 2560u);
  g_pSceneWorld = &m_World;
  large.RemoveAllObjects();
}

TEST_F(SceneVisibleSetTest, ObjectsComeTileByTileInTheChainsOrderHoweverLongTheLists) {
  // Every tile of the 8 x 8 grid holds objects, one tile far more than the others; a few objects
  // cover several tiles.
  size_t total = 5;
  for (int z = 0; z < 8; ++z)
    for (int x = 0; x < 8; ++x) {
      const int count = (x == 3 && z == 5) ? 150 : 1 + (x + z) % 3;
      total += count;
      for (int i = 0; i < count; ++i)
        Add(m_First, 16.0f * x + 1, 16.0f * z + 1, 16.0f * x + 2, 16.0f * z + 2);
    }
  for (int i = 0; i < 5; ++i) Add(m_First, 10.0f + 20 * i, 10, 40.0f + 20 * i, 60);
  Look(-1, -1, 129, 129);
  VisibleSetGather(&m_Info, m_First.m_uMask, &m_Out, nullptr);

  // What one walk of each tile's list after the other gives.
  std::vector<SceneObject_c*> expected;
  for (SceneTile_c* tile = m_World.GatherVisibleTiles(m_Info.m_ViewVolume); tile; tile = tile->m_pNextVisible)
    for (SceneTileEntry_t* entry = tile->FirstEntry(1); entry; entry = SceneTile_c::NextEntry(entry))
      if (std::find(expected.begin(), expected.end(), entry->m_pObject) == expected.end())
        expected.push_back(entry->m_pObject);
  EXPECT_EQ(m_Info.m_iVisibleTileCount, 64);
  EXPECT_EQ(expected.size(), total);
  EXPECT_EQ(Run(1), expected);
}

// In tiles crossing a turned perspective view, an object is taken exactly when the eight-corner
// test of its box passes, boxes of every size and place alike.
TEST_F(SceneVisibleSetTest, CrossingTilesTakeWhatTheCornerTestPasses) {
  std::vector<TestObject_c*> objects;
  uint32_t seed = 12345;
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return range * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 600; ++i) {
    // Each box within one tile, so that an object of a tile the view does not see is not seen.
    const float tileX = 16.0f * static_cast<float>(i % 8), tileZ = 16.0f * static_cast<float>((i / 8) % 8);
    const float x0 = tileX + 0.5f + next(12.0f), z0 = tileZ + 0.5f + next(12.0f);
    const float x1 = std::min(x0 + next(6.0f), tileX + 15.5f), z1 = std::min(z0 + next(6.0f), tileZ + 15.5f);
    objects.push_back(Add(m_First, x0, z0, x1, z1));
  }
  D3DXMATRIX projection, view;
  D3DXMatrixPerspectiveFovLH(&projection, 0.7f, 4.0f / 3.0f, 1.0f, 90.0f);
  const D3DXVECTOR3 eye(-5.0f, 30.0f, -8.0f), at(60.0f, 0.0f, 50.0f), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  m_Info.Set(0xFFFFFFFFu, projection, view);
  VisibleSetGather(&m_Info, 1u << 1, &m_Out, nullptr);
  std::vector<SceneObject_c*> run = Run(1);
  int expected = 0;
  for (TestObject_c* object : objects) {
    const SceneTile_c* tile = object->m_pTileEntries->m_pTile;
    const bool tileSeen =
        std::find(m_Info.m_apVisibleTiles, m_Info.m_apVisibleTiles + m_Info.m_iVisibleTileCount, tile) !=
        m_Info.m_apVisibleTiles + m_Info.m_iVisibleTileCount;
    const bool passes = tileSeen && !BoxOutsideFrustum(m_Info.m_ViewVolume, *object->m_pBox);
    expected += passes;
    EXPECT_EQ(std::find(run.begin(), run.end(), object) != run.end(), passes) << "object " << expected;
  }
  EXPECT_GT(expected, 20);
  EXPECT_LT(expected, 500);
}
