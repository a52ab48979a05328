// SceneWorldTest.cpp -- the scene world: the tile index, tile ranges, filing and unfiling, tile
// bounds, the sphere query, the VRML export and what the world does when it runs out of room.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "collision/ViewFrustum.h"
#include "scene/SceneWorld.h"
#include "tests/TestSupport.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/scene/ViewTestSupport.h"

using namespace scenetest;
using viewtest::BoxFrustum;

namespace {

std::vector<std::string> g_warnings;
void OnWarning(const char* text) { g_warnings.push_back(text); }

// A world that counts its tiles and can be limited in tiles and index slots.
class CountingWorld_c : public TestWorld_c {
 public:
  explicit CountingWorld_c(int32_t capacity = 4096) : TestWorld_c(16, 16, 16, capacity) {}
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override {
    if (m_iLiveTiles >= m_iTileLimit) return nullptr;
    ++m_iLiveTiles;
    return TestWorld_c::NewTile(x, y, z);
  }
  void DeleteTile(SceneTile_c* tile) override {
    --m_iLiveTiles;
    TestWorld_c::DeleteTile(tile);
  }
  void BuildTileIndex() override {
    if (m_iIndexSlots < 0) return TestWorld_c::BuildTileIndex();
    FreeTiles();
    m_pTileIndex =
        new SceneTileIndex_t(m_aiGridSize[0] * m_aiGridSize[2], m_aiGridSize[0], m_iIndexSlots, 15);
  }
  bool DeleteObject(SceneObject_c* object) override {
    m_Deleted.push_back(object);
    if (m_bRefuseDeletes) return false;
    return TestWorld_c::DeleteObject(object);
  }
  int32_t m_iLiveTiles = 0;
  int32_t m_iTileLimit = 1 << 30;
  int32_t m_iIndexSlots = -1;
  bool m_bRefuseDeletes = false;
  std::vector<SceneObject_c*> m_Deleted;
};

BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(D3DXVECTOR4(x0, y0, z0, 1), D3DXVECTOR4(x1, y1, z1, 1));
}

std::string Text(const D3DXVECTOR4& v) {
  char text[96];
  std::snprintf(text, sizeof(text), "(%g, %g, %g, %g)", v.x, v.y, v.z, v.w);
  return text;
}

int LiveTiles(const SceneWorld_c& world) {
  int n = 0;
  SceneTileIndexIter_t it;
  for (it.Begin(world.GetTileIndex()); it.IsValid(); it.Next()) ++n;
  return n;
}

int EntryCount(const SceneObject_c* object) {
  int n = 0;
  for (const SceneTileEntry_t* e = object->m_pTileEntries; e; e = e->m_pObjectNext) ++n;
  return n;
}

class SceneWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    g_warnings.clear();
    g_WarningCallbacks.Add(OnWarning);
    m_World.Init(4, 1, 4);
  }
  void TearDown() override {
    m_World.RemoveAllObjects();
    g_WarningCallbacks.Unregister(OnWarning);
  }
  // A new object of the class with a box, added to the world.
  TestObject_c* Add(SceneObjectClass_c& objectClass, const BoundingBox_t& box,
                    SceneWorld_c* world = nullptr) {
    auto* object = new TestObject_c(&objectClass);
    object->SetBox(box);
    (world ? world : &m_World)->AddObject(object);
    return object;
  }
  std::set<SceneObject_c*> Sphere(float x, float y, float z, float r, uint32_t mask, int max = 64,
                                  int* count = nullptr) {
    std::vector<SceneObject_c*> out(max > 0 ? max : 1);
    const int n =
        m_World.FindObjectsInSphere(BoundingSphere_t(D3DXVECTOR4(x, y, z, 1), r), out.data(), max, mask);
    if (count) *count = n;
    return std::set<SceneObject_c*>(out.begin(), out.begin() + n);
  }

  SceneSpotlitClass_c m_Plain{"plain", 1, &g_SceneObjectClasses};
  SceneSpotlitClass_c m_NoBounds{"nobounds", 2, &g_SceneObjectClasses};
  SceneSpotlitClass_c m_Unfiled{"unfiled", 3, &g_SceneObjectClasses};
  CountingWorld_c m_World;

 public:
  SceneWorldTest() {
    m_NoBounds.m_uFlags |= SCENE_CLASS_NO_TILE_BOUNDS;
    m_Unfiled.m_uFlags |= SCENE_CLASS_NOT_FILED;
  }
};

}  // namespace

TEST(SceneTileIndexTest, HashExtentsAndProbing) {
  SceneTileIndex_t index(12, 4, 64, 15);  // a 4 x 3 x 3 grid
  struct {
    int32_t x, y, z;
    uint32_t hash;
  } hashes[] = {
      {0, 0, 0, 0},           {3, 0, 0, 3}, {0, 1, 0, 12}, {0, 0, 1, 4}, {1, 2, 3, (4 * 3) ^ (12 * 2) ^ 1},
      {-1, 0, 0, 0xFFFFFFFFu}};
  for (const auto& h : hashes)
    EXPECT_EQ(index.Hash(h.x, h.y, h.z), h.hash) << h.x << "," << h.y << "," << h.z;

  const int32_t extents[][2] = {{1, 1},     {2, 2},     {3, 4},     {100, 128},
                                {128, 128}, {129, 256}, {256, 256}, {300, 256}};
  for (const auto& e : extents) EXPECT_EQ(SceneTileIndexExtent(e[0]), e[1]) << e[0];

  // Two tiles of one first slot: the second takes the next probe, i + 15.
  SceneTileIndex_t small(4, 2, 16, 15);
  SceneTile_c a(0, 0, 0), b(2, 0, 1), c(1, 0, 0);
  ASSERT_EQ(small.Hash(2, 0, 1), 0u);
  EXPECT_TRUE(small.Insert(&a));
  EXPECT_TRUE(small.Insert(&b));
  EXPECT_TRUE(small.Insert(&c));
  EXPECT_FALSE(small.Insert(&b));  // already there
  EXPECT_EQ(small.m_pSlots[0].m_pTile, &a);
  EXPECT_EQ(small.m_pSlots[15].m_pTile, &b);
  EXPECT_EQ(small.m_pSlots[1].m_pTile, &c);

  // Removing a tile whose next probe slot is used leaves a tombstone that the search passes.
  EXPECT_TRUE(small.Remove(&a));
  EXPECT_EQ(small.m_pSlots[0].m_pTile, nullptr);
  EXPECT_EQ(small.m_pSlots[0].m_bDeleted, 1);
  EXPECT_EQ(small.Get(2, 0, 1), &b);
  EXPECT_EQ(small.Get(0, 0, 0), nullptr);
  EXPECT_FALSE(small.Remove(&a));
  // The last of a sequence leaves a plain free slot; the tombstone before it stays.
  EXPECT_TRUE(small.Remove(&b));
  EXPECT_EQ(small.m_pSlots[15].m_bDeleted, 0);
  EXPECT_EQ(small.m_pSlots[0].m_bDeleted, 1);
  // A tombstone is reused.
  EXPECT_TRUE(small.Insert(&b));
  EXPECT_EQ(small.m_pSlots[0].m_pTile, &b);
  EXPECT_EQ(small.m_pSlots[0].m_bDeleted, 0);

  // Iteration: live slots in array order.
  std::vector<SceneTile_c*> seen;
  SceneTileIndexIter_t it;
  for (it.Begin(&small); it.IsValid(); it.Next()) seen.push_back(it.Tile());
  EXPECT_EQ(seen, (std::vector<SceneTile_c*>{&b, &c}));
  EXPECT_EQ(it.Tile(), nullptr);
  EXPECT_EQ(SceneTileIndexIter_t().Tile(), nullptr);

  // A full index takes no more; an index without slots finds nothing.
  SceneTileIndex_t one(1, 1, 1, 15);
  EXPECT_TRUE(one.Insert(&a));
  EXPECT_FALSE(one.Insert(&b));
  SceneTileIndex_t none(1, 1, 0, 15);
  EXPECT_EQ(none.Find(0, 0, 0), nullptr);
  EXPECT_FALSE(none.Insert(&a));
}

TEST_F(SceneWorldTest, SphereAndBoxRanges) {
  struct Case {
    const char* what;
    bool sphere;
    float lo, hi;  // the box's x extent, or the sphere's centre and radius
    int32_t first, last;
  } cases[] = {
      {"box over two tiles", false, 4.0f, 32.0f, 0, 1},
      {"box ending on a boundary", false, 16.0f, 32.0f, 1, 1},
      {"thin box", false, 5.0f, 5.0f, 0, 0},
      {"box below zero", false, -20.0f, -17.0f, -1, -1},
      {"box crossing zero", false, -5.0f, 5.0f, 0, 0},
      {"sphere just below zero", true, -3.0f, 2.0f, 0, 0},
      {"sphere over three tiles", true, 24.0f, 10.0f, 0, 2},
      {"sphere on a boundary", true, 8.0f, 8.0f, 0, 1},
  };
  for (const Case& c : cases) {
    TileRange_t range;
    range.m_bEmpty = 1;
    if (c.sphere) {
      const BoundingSphere_t sphere(D3DXVECTOR4(c.lo, 1, 1, 1), c.hi);
      m_World.SphereToTileRange(&sphere, &range);
    } else {
      const BoundingBox_t box = Box(c.lo, 1, 1, c.hi, 2, 2);
      m_World.BoxToTileRange(&box, &range);
    }
    EXPECT_FALSE(range.m_bEmpty) << c.what;
    EXPECT_EQ(range.m_iMinX, c.first) << c.what;
    EXPECT_EQ(range.m_iMaxX, c.last) << c.what;
  }
}

TEST_F(SceneWorldTest, FilingMakesTilesAndUnfilingDeletesThem) {
  TestObject_c* object = Add(m_Plain, Box(4, 0, 4, 32, 10, 20));  // tiles x 0..1, z 0..1
  EXPECT_EQ(m_World.m_apClassLists[1], static_cast<QLink_T<0>*>(object));
  EXPECT_EQ(EntryCount(object), 4);
  EXPECT_EQ(m_World.m_iEntriesInUse, 4);
  EXPECT_EQ(m_World.m_iPeakEntriesInUse, 4);
  EXPECT_EQ(m_World.m_iEntriesAvailable, 4096 - 4);
  EXPECT_EQ(LiveTiles(m_World), 4);
  // Filed z, then x: the chain lists the tiles in reverse order, the last first.
  const SceneTileEntry_t* entry = object->m_pTileEntries;
  EXPECT_EQ(entry->m_pTile->m_aiPosition[0], 1);
  EXPECT_EQ(entry->m_pTile->m_aiPosition[2], 1);
  EXPECT_EQ(entry->m_pObjectNext->m_pTile->m_aiPosition[0], 0);
  EXPECT_EQ(entry->m_pObjectNext->m_pTile->m_aiPosition[2], 1);
  EXPECT_EQ(entry->m_pTile->FirstEntry(1), entry);
  EXPECT_EQ(entry->m_pTile->FirstEntry(0), nullptr);

  // A second object in one of the tiles goes to the head of that tile's class list.
  TestObject_c* other = Add(m_Plain, Box(20, 0, 20, 24, 5, 24));
  SceneTile_c* shared = other->m_pTileEntries->m_pTile;
  EXPECT_EQ(shared, object->m_pTileEntries->m_pTile);
  EXPECT_EQ(shared->FirstEntry(1)->m_pObject, other);
  EXPECT_EQ(SceneTile_c::NextEntry(shared->FirstEntry(1))->m_pObject, object);

  // A tile in use survives the removal of its objects, empty, until a later unfiling there.
  ASSERT_EQ(m_World.AcquireTile(1, 0, 1), shared);
  m_World.RemoveObject(object);
  EXPECT_EQ(LiveTiles(m_World), 1);
  m_World.RemoveObject(other);
  EXPECT_EQ(LiveTiles(m_World), 1);
  EXPECT_TRUE(shared->m_apEntries[1] == nullptr);
  SceneTileRelease(shared, false);
  TestObject_c* third = Add(m_Plain, Box(17, 0, 17, 18, 1, 18));
  m_World.RemoveObject(third);
  EXPECT_EQ(LiveTiles(m_World), 0);
  EXPECT_EQ(m_World.m_iLiveTiles, 0);
  EXPECT_EQ(m_World.m_iEntriesInUse, 0);
  EXPECT_EQ(m_World.m_iEntriesAvailable, 4096);
  EXPECT_EQ(m_World.m_iPeakEntriesInUse, 5);
  EXPECT_EQ(m_World.m_apClassLists[1], nullptr);
}

TEST_F(SceneWorldTest, MovesRefileOnANewRangeAndInvalidateGrownBounds) {
  TestObject_c* object = Add(m_Plain, Box(1, 0, 1, 5, 5, 5));
  SceneTile_c* tile = m_World.AcquireTile(0, 0, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->m_bBoundsValid);
  EXPECT_EQ(Text(tile->m_Bounds.min), Text(D3DXVECTOR4(1, 0, 1, 1)));
  EXPECT_EQ(tile->m_Bounds.max.x, 5.0f);
  SceneTileRelease(tile, false);

  // Shrinking within the tile leaves the bounds; growing invalidates them.
  object->m_Box = Box(2, 1, 2, 4, 4, 4);
  m_World.MoveObject(object);
  EXPECT_TRUE(tile->m_bBoundsValid);
  object->m_Box = Box(2, 1, 2, 7, 4, 4);
  m_World.MoveObject(object);
  EXPECT_FALSE(tile->m_bBoundsValid);

  // Into another tile: refiled there, the old tile is gone.
  object->m_Box = Box(40, 0, 40, 41, 1, 41);
  m_World.MoveObject(object);
  EXPECT_EQ(LiveTiles(m_World), 1);
  EXPECT_EQ(object->m_pTileEntries->m_pTile->m_aiPosition[0], 2);

  // A class without tile bounds: its objects leave the bounds valid and do not widen them, but
  // a changed range still refiles them.
  TestObject_c* locator = Add(m_NoBounds, Box(33, 0, 33, 47, 2000, 47));
  tile = m_World.AcquireTile(2, 0, 2);
  EXPECT_EQ(tile->m_Bounds.max.y, 1.0f);
  locator->m_Box = Box(34, 0, 34, 60, 2000, 60);
  m_World.MoveObject(locator);
  EXPECT_TRUE(tile->m_bBoundsValid);
  EXPECT_EQ(EntryCount(locator), 4);
  SceneTileRelease(tile, true);
  EXPECT_FALSE(tile->m_bBoundsValid);

  // Bounds are clipped to the tile's column, from 0 to 2048 in y; spheres go in as their box.
  BoundingSphere_t sphere(D3DXVECTOR4(40, 5, 44, 1), 10);
  TestObject_c* big = Add(m_Plain, Box(0, 0, 0, 0, 0, 0));
  big->m_pSphere = &sphere;
  m_World.MoveObject(big);
  Add(m_Plain, Box(35, -50, 35, 36, 5000, 36));
  tile = m_World.AcquireTile(2, 0, 2);
  EXPECT_EQ(Text(tile->m_Bounds.min), Text(D3DXVECTOR4(32, 0, 34, 1)));
  EXPECT_EQ(Text(tile->m_Bounds.max), Text(D3DXVECTOR4(48, 2048, 48, 1)));
  SceneTileRelease(tile, false);
  big->m_pSphere = nullptr;
}

TEST_F(SceneWorldTest, SphereQueryFindsEachObjectOnceAndStopsAtTheMaximum) {
  TestObject_c* wide = Add(m_Plain, Box(10, 0, 10, 22, 5, 22));  // four tiles
  std::vector<TestObject_c*> small;
  for (int i = 0; i < 5; ++i) small.push_back(Add(m_Plain, Box(20.0f + i, 0, 20, 20.5f + i, 1, 21)));
  TestObject_c* locator = Add(m_NoBounds, Box(12, 0, 12, 13, 1, 13));
  auto* sound = new TestObject_c(&m_Unfiled);
  sound->SetBox(Box(12, 0, 12, 13, 1, 13));
  m_World.AddObject(sound);
  EXPECT_EQ(m_World.m_apClassLists[3], static_cast<QLink_T<0>*>(sound));
  EXPECT_EQ(sound->m_pTileEntries, nullptr);

  const uint32_t all = (1u << 1) | (1u << 2) | (1u << 3);
  std::set<SceneObject_c*> found = Sphere(16, 2, 16, 20, all);
  EXPECT_EQ(found.size(), 7u);
  EXPECT_TRUE(found.count(wide) && found.count(locator) && !found.count(sound));
  EXPECT_EQ(Sphere(16, 2, 16, 20, 1u << 2), std::set<SceneObject_c*>{locator});
  EXPECT_TRUE(Sphere(100, 2, 100, 5, all).empty());  // outside the grid
  EXPECT_EQ(Sphere(12.5f, 0.5f, 12.5f, 0.25f, all), (std::set<SceneObject_c*>{wide, locator}));

  // Stopping mid-list: exactly the maximum, and every tile's use count back to 0.
  int count = 0;
  EXPECT_EQ(Sphere(16, 2, 16, 20, all, 3, &count).size(), 3u);
  EXPECT_EQ(count, 3);
  SceneTileIndexIter_t it;
  for (it.Begin(m_World.GetTileIndex()); it.IsValid(); it.Next()) EXPECT_EQ(it.Tile()->m_iUseCount, 0);
  EXPECT_EQ(Sphere(16, 2, 16, 20, all, 0, &count).size(), 0u);

  // Objects without a box: a sphere is tested by centre distance, nothing at all never passes.
  BoundingSphere_t ball(D3DXVECTOR4(40, 0, 40, 1), 1);
  auto* round = new TestObject_c(&m_Plain);
  round->m_pSphere = &ball;
  m_World.AddObject(round);
  EXPECT_EQ(Sphere(42.5f, 0, 40, 1.6f, all), std::set<SceneObject_c*>{round});
  EXPECT_TRUE(Sphere(42.5f, 0, 40, 1.4f, all).empty());
  auto* shapeless = new TestObject_c(&m_Plain);
  m_World.AddObject(shapeless);
  EXPECT_EQ(shapeless->m_pTileEntries, nullptr);
  m_World.RemoveObject(round);
}

TEST_F(SceneWorldTest, FrustumQueryTestsBoxCornersAndSpheres) {
  TestObject_c* wide = Add(m_Plain, Box(10, 0, 10, 35, 5, 22));  // six tiles, two in view
  TestObject_c* inside = Add(m_Plain, Box(40, 0, 40, 41, 1, 41));
  TestObject_c* touching = Add(m_Plain, Box(28, 0, 40, 30, 1, 41));  // max x on the volume's min x
  TestObject_c* beyond = Add(m_Plain, Box(50, 0, 50, 51, 1, 51));
  BoundingSphere_t nearBall(D3DXVECTOR4(29, 0.5f, 45, 1), 1.5f), farBall(D3DXVECTOR4(27, 0.5f, 45, 1), 2.5f);
  auto* near = new TestObject_c(&m_Plain);
  near->m_pSphere = &nearBall;
  m_World.AddObject(near);
  auto* far = new TestObject_c(&m_Plain);
  far->m_pSphere = &farBall;
  m_World.AddObject(far);

  const ViewFrustum_t view = BoxFrustum(30, -10, 20, 48, 10, 48);
  std::vector<SceneObject_c*> out(16);
  int n = m_World.FindObjectsInFrustum(view, out.data(), 16, 1u << 1);
  EXPECT_EQ(std::set<SceneObject_c*>(out.begin(), out.begin() + n),
            (std::set<SceneObject_c*>{wide, inside, near}));
  EXPECT_EQ(m_World.FindObjectsInFrustum(view, out.data(), 16, 1u << 2), 0);
  EXPECT_EQ(m_World.FindObjectsInFrustum(view, out.data(), 2, 1u << 1), 2);
  EXPECT_EQ(m_World.FindObjectsInFrustum(BoxFrustum(100, 0, 100, 120, 1, 120), out.data(), 16, ~0u), 0);
  (void)touching;
  (void)beyond;
  (void)far;
}

TEST_F(SceneWorldTest, GatheredTilesAreInsideOrCrossingInReverseOrder) {
  Add(m_Plain, Box(2, 0, 2, 14, 5, 14));     // tile (0, 0)
  Add(m_Plain, Box(18, 0, 2, 30, 5, 14));    // tile (1, 0)
  Add(m_Plain, Box(2, 0, 18, 14, 5, 30));    // tile (0, 1)
  Add(m_Plain, Box(50, 0, 50, 60, 5, 60));   // tile (3, 3)
  Add(m_NoBounds, Box(34, 0, 2, 36, 5, 4));  // tile (2, 0): no bounds of its own

  // Around tiles (0, 0) and (0, 1) whole and across (1, 0); (2, 0) has empty bounds, which a
  // volume never wholly excludes.
  SceneTile_c* head = m_World.GatherVisibleTiles(BoxFrustum(0, -1, 0, 20, 10, 32));
  std::vector<std::vector<int>> chain;
  for (SceneTile_c* tile = head; tile; tile = tile->m_pNextVisible)
    chain.push_back({tile->m_aiPosition[0], tile->m_aiPosition[2], tile->m_iVisibility});
  const std::vector<std::vector<int>> expected = {{2, 0, SCENE_TILE_CROSSING},
                                                  {1, 0, SCENE_TILE_CROSSING},
                                                  {0, 1, SCENE_TILE_INSIDE},
                                                  {0, 0, SCENE_TILE_INSIDE}};
  EXPECT_EQ(chain, expected);
  SceneTileIndexIter_t it;
  for (it.Begin(m_World.GetTileIndex()); it.IsValid(); it.Next()) {
    EXPECT_EQ(it.Tile()->m_iUseCount, 0);
    EXPECT_TRUE(it.Tile()->m_bBoundsValid || it.Tile()->m_aiPosition[0] == 3);
  }
  EXPECT_EQ(m_World.GetTileIndex()->Get(3, 0, 3)->m_iVisibility, SCENE_TILE_CULLED);

  // Tiles under the volume's box that the volume does not see are culled, not chained.
  head = m_World.GatherVisibleTiles(BoxFrustum(15, -1, 15, 17, 10, 17));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_aiPosition[0], 2);
  EXPECT_EQ(head->m_pNextVisible, nullptr);
  for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {0, 1}})
    EXPECT_EQ(m_World.GetTileIndex()->Get(x, 0, z)->m_iVisibility, SCENE_TILE_CULLED);
  EXPECT_EQ(m_World.GatherVisibleTiles(BoxFrustum(-50, -1, -50, -40, 10, -40)), nullptr);
  EXPECT_EQ(m_World.GatherVisibleTiles(BoxFrustum(200, -1, 200, 300, 10, 300)), nullptr);
}

TEST_F(SceneWorldTest, AcquiringAllTilesPinsThem) {
  Add(m_Plain, Box(1, 0, 1, 2, 1, 2));
  Add(m_Plain, Box(40, 0, 1, 41, 1, 2));
  EXPECT_EQ(m_World.AcquireAllTiles(), 2);
  EXPECT_EQ(m_World.AcquireAllTiles(), 4);
  m_World.RemoveAllObjects();
  EXPECT_EQ(LiveTiles(m_World), 2);
  m_World.FreeTiles();
  EXPECT_EQ(m_World.m_iLiveTiles, 0);
  EXPECT_EQ(m_World.GetTileIndex(), nullptr);
  m_World.BuildTileIndex();
}

TEST_F(SceneWorldTest, RemovingAllObjectsEndsEvenWhenDeletesAreRefused) {
  int destroyed = 0;
  for (int i = 0; i < 3; ++i) {
    auto* object = new TestObject_c(i == 1 ? &m_NoBounds : &m_Plain, &destroyed);
    object->SetBox(Box(1, 0, 1, 30, 1, 2));
    m_World.AddObject(object);
  }
  m_World.m_bRefuseDeletes = true;
  m_World.RemoveAllObjects();
  EXPECT_EQ(m_World.m_Deleted.size(), 3u);
  EXPECT_EQ(destroyed, 3);
  for (QLink_T<0>* head : m_World.m_apClassLists) EXPECT_EQ(head, nullptr);
  EXPECT_EQ(m_World.m_iEntriesInUse, 0);
  EXPECT_EQ(m_World.m_iLiveTiles, 0);
}

TEST_F(SceneWorldTest, FilingStopsWithOneWarningWhenEntriesTilesOrSlotsRunOut) {
  // Three entries for an object over four tiles.
  CountingWorld_c fewEntries(3);
  fewEntries.Init(4, 1, 4);
  TestObject_c* object = Add(m_Plain, Box(4, 0, 4, 32, 1, 32), &fewEntries);
  EXPECT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(EntryCount(object), 3);
  EXPECT_EQ(fewEntries.m_iEntriesInUse, 3);
  EXPECT_EQ(fewEntries.m_iLiveTiles, 3);
  fewEntries.RemoveObject(object);
  EXPECT_EQ(fewEntries.m_iEntriesInUse, 0);
  EXPECT_EQ(fewEntries.m_iLiveTiles, 0);

  // Two tiles to be had.
  CountingWorld_c fewTiles;
  fewTiles.m_iTileLimit = 2;
  fewTiles.Init(4, 1, 4);
  object = Add(m_Plain, Box(4, 0, 4, 32, 1, 32), &fewTiles);
  EXPECT_EQ(g_warnings.size(), 2u);
  EXPECT_EQ(EntryCount(object), 2);
  EXPECT_EQ(fewTiles.m_iEntriesInUse, 2);
  fewTiles.RemoveObject(object);
  EXPECT_EQ(fewTiles.m_iLiveTiles, 0);

  // An index of one slot: the second tile is made, refused by the index and given back.
  CountingWorld_c fewSlots;
  fewSlots.m_iIndexSlots = 1;
  fewSlots.Init(4, 1, 4);
  object = Add(m_Plain, Box(4, 0, 4, 32, 1, 32), &fewSlots);
  EXPECT_EQ(g_warnings.size(), 3u);
  EXPECT_EQ(EntryCount(object), 1);
  EXPECT_EQ(fewSlots.m_iLiveTiles, 1);
  fewSlots.RemoveObject(object);
  EXPECT_EQ(fewSlots.m_iLiveTiles, 0);
}

TEST(SceneWorldDeathTest, GridsOutsideTheIndexAreRefused) {
  for (const auto& size : {std::vector<int>{0, 1, 1}, {4, -1, 4}, {257, 1, 1}, {1, 1, 300}}) {
    EXPECT_EXIT(
        {
          TestWorld_c world(16, 16, 16);
          world.Init(size[0], size[1], size[2]);
        },
        testing::ExitedWithCode(1), "SceneWorld_c::Init: a grid of");
  }
  TestWorld_c largest(16, 16, 16, 1);
  largest.Init(256, 1, 256);
  EXPECT_EQ(largest.GetTileIndex()->m_iSlotCount, 65536);
}

TEST_F(SceneWorldTest, VrmlOfAnEmptyWorld) {
  const std::string path = test::ScratchDir() + "/empty.wrl";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(m_World.ExportVRML(file, nullptr, false));
  std::fclose(file);
  std::string expected =
      "#VRML V2.0 utf8\n# Produced by The Skelder Engine VRML97 exporter, Version 1, Revision 0.01\n\n";
  for (int c = 0; c < 32; ++c) expected += "#CLASS " + std::to_string(c) + "\n\n";
  EXPECT_EQ(test::ReadFile(path), expected);
}
