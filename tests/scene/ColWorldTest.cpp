// ColWorldTest.cpp -- the collision world with stand-in classes that record their calls: the
// order of tiles and classes, ties, the query stamp, the filter's masks, the rules of each query
// for keeping a result, a failed cast's fields, bad input, and the tile pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collision/GeomVector.h"
#include "scene/ColMesh.h"
#include "scene/ColWorld.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace coltest;

namespace {

// A test object and what the class will find at it: a contact point (a hit when set) and a
// push-out vector (an overlap when non-zero).
class CandidateObject_c : public BoxColObject_c {
 public:
  CandidateObject_c(SceneObject_c* source, const BoundingBox_t& box, uint32_t flags = 1)
      : BoxColObject_c(source, box, flags) {}
  // Read by RayTest and SweepSphere only. The point and normal are reported as they stand, without
  // regard to the box, so a test can place a contact anywhere.
  bool m_bHit = false;
  D3DXVECTOR4 m_vPoint{0, 0, 0, 1};
  D3DXVECTOR4 m_vNormal{0, 1, 0, 0};
  D3DXVECTOR4 m_vPush{0, 0, 0, 0};
  // TestBox and TestSphere go by this flag alone, and m_vPush is only what TestSphere hands back.
  // An overlap with a push of length 0 can thus be set up.
  bool m_bOverlaps = false;
};

// One record is made for each call of a class on a tile, even if no object was admitted. The
// number of records counts visits, and the sizes of tested count the objects that were really
// examined.
struct Call_t {
  int classIndex;
  int tile[3];
  std::vector<ColObject_c*> tested;  // the objects that passed the common checks
};

// A class that tests each admitted object by its recorded candidate and keeps the nearest.
class RecordingClass_c : public ColObjectClass_c {
 public:
  // The second name ties this class to a scene class. Both classes of the fixture write to the
  // same vector, which makes the order of calls between them visible.
  RecordingClass_c(const char* sceneClass, std::vector<Call_t>* calls)
      : ColObjectClass_c("recording", sceneClass), m_pCalls(calls) {}

  // BeginHit has to come before any offer, as it starts a new result measured from the segment's
  // start. The owner stays null unless an offer is taken, so it doubles as the return value.
  bool RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
               const D3DXVECTOR4*) override {
    BeginHit(*start);
    Walk(list, filter, [&](CandidateObject_c* o) {
      if (o->m_bHit) OfferHit(GeomContact_t{o->m_vPoint, o->m_vNormal}, o);
    });
    return m_Hit.owner != nullptr;
  }
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4*) override {
    BeginHit(sphere->centre);
    Walk(list, filter, [&](CandidateObject_c* o) {
      if (o->m_bHit) OfferHit(GeomContact_t{o->m_vPoint, o->m_vNormal}, o);
    });
    return m_Hit.owner != nullptr;
  }
  // Stores the category found in the filter it was given, so that a test can see what ColTestBox
  // put there. After the first overlap the walk goes on and still records the other objects, but
  // the result no longer changes.
  bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t*) override {
    ResetHit();
    m_pLastCategory = filter->category;
    bool found = false;
    Walk(list, filter, [&](CandidateObject_c* o) {
      if (found || !o->m_bOverlaps) return;
      found = true;
      m_Hit.owner = o->m_pSource;
      m_Hit.object = o;
    });
    return found;
  }
  // The push record may be null, in which case only the yes or no counts. Otherwise the first
  // overlapping object fills it, and the world has to choose between the records of different
  // classes.
  bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t*,
                  ColPush_t* push) override {
    if (push) {
      EXPECT_EQ(push->object, nullptr) << "the push record's object is cleared before each call";
    }
    bool found = false;
    Walk(list, filter, [&](CandidateObject_c* o) {
      if (found || !o->m_bOverlaps) return;
      found = true;
      if (push) push->push = o->m_vPush, push->object = o;
    });
    return found;
  }

  SceneCategory_t* m_pLastCategory = nullptr;

 private:
  // The list must not be empty, because the tile is read from its first entry before the loop.
  // Each object must be a CandidateObject_c, as the cast is not checked. Objects refused by Admits
  // are neither recorded nor tested.
  template <typename F>
  void Walk(ColTileList_t* list, const ColFilter_t* filter, F test) {
    Call_t call{m_iIndex, {}, {}};
    for (int k = 0; k < 3; ++k) call.tile[k] = list->m_pTile->m_aiPosition[k];
    for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
      auto* object = static_cast<CandidateObject_c*>(e->m_pObject);
      if (!Admits(object, filter)) continue;
      call.tested.push_back(object);
      test(object);
    }
    m_pCalls->push_back(call);
  }
  std::vector<Call_t>* m_pCalls;
};

// These are the same values that QueryFilterInit sets. Objects added with the default flags of 1
// pass: the bit is in the include mask and not in the exclude mask 0x1000.
const ColFilter_t kAll{0xFFFFFFFFu, 0xFFFFFF9Fu, nullptr, 0, 0xFFFF801Fu, 0x1000};

class ColWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    // Two scene classes at indices 3 and 9, their collision classes at the same indices.
    m_pSceneA = new SceneObjectClass_c("testsolid", 3, &g_SceneObjectClasses);
    m_pSceneB = new SceneObjectClass_c("testother", 9, &g_SceneObjectClasses);
    m_pClassA = new RecordingClass_c("testsolid", &m_Calls);
    m_pClassB = new RecordingClass_c("testother", &m_Calls);
  }
  void TearDown() override {
    // The destructor of m_World also removes its objects, but it runs only after TearDown, when
    // the classes would already be deleted. The collision classes then go before the scene classes
    // they are paired with.
    m_World->RemoveAllObjects();  // while their classes still exist
    for (SceneObject_c* s : m_Sources) s->Release();
    delete m_pClassA;
    delete m_pClassB;
    delete m_pSceneA;
    delete m_pSceneB;
  }
  // An object of a class filed by its box in the world.
  CandidateObject_c* Add(SceneObjectClass_c* sceneClass, const BoundingBox_t& box, uint32_t flags = 1) {
    // The fixture keeps the source and releases it in TearDown, so it outlives its collision
    // object even when a test deletes that object from the world early.
    auto* source = new SourceObject_c(sceneClass);
    m_Sources.push_back(source);
    auto* object = new CandidateObject_c(source, box, flags);
    m_World->AddObject(object);
    return object;
  }

  CurrentColWorld_c m_World;
  SceneObjectClass_c* m_pSceneA;
  SceneObjectClass_c* m_pSceneB;
  RecordingClass_c* m_pClassA;
  RecordingClass_c* m_pClassB;
  std::vector<Call_t> m_Calls;
  std::vector<SceneObject_c*> m_Sources;
};

// Equal hits make the order visible, because a tie can be settled only by which one is found
// first. The objects are stored x first, then y, then z, so index x + 2y + 4z gives objects[0] in
// tile (0, 0, 0) and objects[7] in tile (1, 1, 1).
TEST_F(ColWorldTest, TilesZThenYThenXThenClassesAndTheFirstOfEqualHits) {
  // One object in each of the 8 tiles around (8, 8, 8), of class A, and one of class B in the
  // first tile; all report a hit at the same point.
  std::vector<CandidateObject_c*> objects;
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        // Tiles are 8 units wide, so a box from 7.5 to 7.9 lies wholly in tile 0 of an axis and
        // one from 8.5 to 8.9 in tile 1. Each object is thus filed in exactly one tile.
        objects.push_back(Add(m_pSceneA, Box(7.5f + x, 7.5f + y, 7.5f + z, 7.9f + x, 7.9f + y, 7.9f + z)));
        objects.back()->m_bHit = true;
        objects.back()->m_vPoint = P(8, 8, 8);
      }
  CandidateObject_c* other = Add(m_pSceneB, Box(7.5f, 7.5f, 7.5f, 7.9f, 7.9f, 7.9f));
  other->m_bHit = true;
  other->m_vPoint = P(8, 8, 8);
  // A sweep tests the tiles whose bounds meet its box: all eight.
  const BoundingSphere_t sphere(P(7, 7, 7), 1.0f);
  const D3DXVECTOR4 motion = D(2, 2, 2);
  ColHit_t hit{};
  ASSERT_TRUE(ColSweepSphere(m_World.Get(), &hit, &kAll, &sphere, &motion));
  EXPECT_EQ(hit.object, objects[0]) << "the lowest tile, the lower class, of equal distances";
  EXPECT_EQ(hit.owner, objects[0]->m_pSource);
  // Eight calls of class A, one for each tile, and one of class B, which has an object in the
  // first tile only. A class is not called for a tile where it has nothing.
  ASSERT_EQ(m_Calls.size(), 9u);
  EXPECT_EQ(m_Calls[0].classIndex, 3);
  EXPECT_EQ(m_Calls[1].classIndex, 9);
  const int expected[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (int i = 0, call = 0; i < 8; ++i, ++call) {
    // Call 1 is class B in the first tile and is stepped over. From then on tile i belongs to call
    // i + 1: tile 1 is call 2 and tile 7 is call 8.
    if (call == 1) ++call;
    EXPECT_EQ(m_Calls[call].tile[0], expected[i][0]) << i;
    EXPECT_EQ(m_Calls[call].tile[1], expected[i][1]) << i;
    EXPECT_EQ(m_Calls[call].tile[2], expected[i][2]) << i;
  }
  // A nearer hit in a later tile wins.
  objects[7]->m_vPoint = P(7.9f, 7.9f, 7.9f);
  m_Calls.clear();
  ASSERT_TRUE(ColSweepSphere(m_World.Get(), &hit, &kAll, &sphere, &motion));
  EXPECT_EQ(hit.object, objects[7]);
  // Segment casts too keep the first of equal hits: tiles (0, 0, 0) and (1, 1, 1) lie on the
  // diagonal.
  objects[7]->m_vPoint = P(8, 8, 8);
  const D3DXVECTOR4 start = P(7, 7, 7), end = P(9.5f, 9.5f, 9.5f);
  ASSERT_TRUE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &end));
  EXPECT_EQ(hit.object, objects[0]);
}

TEST_F(ColWorldTest, AnObjectInSeveralTilesIsTestedOncePerQuery) {
  // From x = 1 to x = 30 the box covers tiles 0 to 3, and the segment at y = 2, z = 2 runs through
  // the same four.
  CandidateObject_c* wide = Add(m_pSceneA, Box(1, 1, 1, 30, 6, 6));  // four tiles along x
  const D3DXVECTOR4 start = P(0.5f, 2, 2), end = P(31, 2, 2);
  ColHit_t hit{};
  // The second round matters as much as the first: if the stamp did not change between queries,
  // the object would look already tested and the count would be 0.
  for (int query = 0; query < 2; ++query) {
    m_Calls.clear();
    ColRayCast(m_World.Get(), &hit, &kAll, &start, &end);
    int tested = 0;
    for (const Call_t& c : m_Calls) tested += static_cast<int>(c.tested.size());
    EXPECT_EQ(m_Calls.size(), 4u) << "its four tiles are visited";
    EXPECT_EQ(tested, 1) << "query " << query << ": but the object is tested once";
  }
  EXPECT_EQ(wide->m_uQueryStamp, g_uColQueryStamp);
}

TEST_F(ColWorldTest, FilterMasksAndDisabledObjects) {
  struct Case {
    const char* what;
    uint32_t classMask, include, exclude, flags;
    bool disabled, tested;
  } cases[] = {
      {"everything", ~0u, ~0u, 0, 1, false, true},
      {"class mask 0", 0, ~0u, 0, 1, false, false},
      {"another class", 1u << 9, ~0u, 0, 1, false, false},
      {"its class", 1u << 3, ~0u, 0, 1, false, true},
      {"disabled", ~0u, ~0u, 0, 1, true, false},
      {"excluded", ~0u, ~0u, 0x1000, 0x1001, false, false},
      {"no include bit", ~0u, 0x40, 0, 0x1, false, false},
      {"include 0x40", ~0u, 0x40, 0, 0x41, false, true},
  };
  for (const Case& c : cases) {
    CandidateObject_c* object = Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3), c.flags);
    object->m_bDisabled = c.disabled;
    object->m_bHit = true;
    object->m_vPoint = P(2, 2.5f, 2.5f);
    // The part mask is 0 in every case, and the cases that expect a hit show that it does not
    // decide whether an object is admitted.
    ColFilter_t filter{c.classMask, 0, nullptr, 0, c.include, c.exclude};
    const D3DXVECTOR4 start = P(0.5f, 2.5f, 2.5f), end = P(5, 2.5f, 2.5f);
    ColHit_t hit{};
    m_Calls.clear();
    EXPECT_EQ(ColRayCast(m_World.Get(), &hit, &filter, &start, &end), c.tested) << c.what;
    // An empty class mask is settled before any class is called, unlike a refusal by Admits, which
    // would still leave a record of the call.
    if (c.classMask == 0) {
      EXPECT_TRUE(m_Calls.empty()) << "no class is called";
    }
    // Each case files its object at the same place, so the previous one has to go or its hit would
    // answer for the next case.
    m_World->DeleteObject(object);
  }
}

TEST_F(ColWorldTest, SweepsRankByTheCentreAtContact) {
  // Two hits whose surface points are equally far, but whose centres at contact are not.
  CandidateObject_c* a = Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3));
  CandidateObject_c* b = Add(m_pSceneB, Box(2, 2, 2, 3, 3, 3));
  a->m_bHit = b->m_bHit = true;
  a->m_vPoint = b->m_vPoint = P(4, 2.5f, 2.5f);
  // The centre at contact is the point plus the normal times the radius 0.5. From the start at x =
  // 1 it is 2.5 away for this object and about 3.04 for b, although both surface points are 3
  // away.
  a->m_vNormal = D(-1, 0, 0);  // centre at 3.5
  b->m_vNormal = D(0, 1, 0);   // centre at (4, 3, 2.5): farther
  const BoundingSphere_t sphere(P(1, 2.5f, 2.5f), 0.5f);
  const D3DXVECTOR4 motion = D(5, 0, 0);
  ColHit_t hit{};
  ASSERT_TRUE(ColSweepSphere(m_World.Get(), &hit, &kAll, &sphere, &motion));
  EXPECT_EQ(hit.object, a);
  // Class A is called first, so a could have won the first sweep by order alone. With the normals
  // exchanged b must win, which leaves only the distance as the reason.
  a->m_vNormal = D(0, 1, 0);
  b->m_vNormal = D(-1, 0, 0);
  ASSERT_TRUE(ColSweepSphere(m_World.Get(), &hit, &kAll, &sphere, &motion));
  EXPECT_EQ(hit.object, b);
}

TEST_F(ColWorldTest, AFailedCastKeepsPointAndNormalAndBadInputFailsAtOnce) {
  ColHit_t hit{};
  hit.point = P(1, 2, 3);
  hit.normal = D(0, 0, 1);
  // The address 8 is just a value other than null and is never followed. A failed cast must clear
  // owner, object and mesh, while point, normal and triangle keep what the caller put in.
  hit.owner = reinterpret_cast<SceneObject_c*>(8);
  hit.object = reinterpret_cast<ColObject_c*>(8);
  hit.mesh = reinterpret_cast<ColMesh_t*>(8);
  hit.triangle = 7;
  const D3DXVECTOR4 start = P(0.5f, 2.5f, 2.5f), end = P(5, 2.5f, 2.5f);
  EXPECT_FALSE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &end));
  EXPECT_EQ(hit.owner, nullptr);
  EXPECT_EQ(hit.object, nullptr);
  EXPECT_EQ(hit.mesh, nullptr);
  EXPECT_EQ(hit.point, P(1, 2, 3));
  EXPECT_EQ(hit.normal, D(0, 0, 1));
  EXPECT_EQ(hit.triangle, 7);

  // With an object that reports a hit in the path, a cast that did not refuse its input could
  // succeed. The stamp is noted here so that the end of the test can show that no query got as far
  // as the tiles.
  Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3))->m_bHit = true;
  const uint32_t stamp = g_uColQueryStamp;
  const float nan = std::nanf(""), inf = INFINITY;
  // Not a number, plus infinity and minus infinity each sit on a different axis, so the check has
  // to cover x, y and z and both signs.
  const D3DXVECTOR4 bad[] = {P(nan, 2, 2), P(2, inf, 2), P(2, 2, -inf)};
  for (const D3DXVECTOR4& p : bad) {
    EXPECT_FALSE(ColRayCast(m_World.Get(), &hit, &kAll, &p, &end));
    EXPECT_FALSE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &p));
    BoundingSphere_t sphere(p, 1.0f);
    D3DXVECTOR4 motion = D(1, 0, 0);
    EXPECT_FALSE(ColSweepSphere(m_World.Get(), &hit, &kAll, &sphere, &motion));
    EXPECT_FALSE(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &kAll, &sphere));
    BoundingBox_t box(p, P(3, 3, 3));
    EXPECT_FALSE(ColTestBox(nullptr, &kAll, &box, nullptr));
  }
  BoundingSphere_t infinite(P(2, 2, 2), inf);
  const D3DXVECTOR4 zero = D(0, 0, 0);
  EXPECT_FALSE(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &kAll, &infinite));
  // The end point serves as a finite motion other than zero, so the infinite radius is the only
  // reason left to refuse the sweep.
  EXPECT_FALSE(ColSweepSphere(m_World.Get(), &hit, &kAll, &infinite, &end));
  EXPECT_FALSE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &start)) << "a zero segment";
  BoundingSphere_t unit(P(2, 2, 2), 1.0f);
  EXPECT_FALSE(ColSweepSphere(m_World.Get(), &hit, &kAll, &unit, &zero)) << "a zero motion";
  EXPECT_TRUE(m_Calls.empty());
  EXPECT_EQ(g_uColQueryStamp, stamp) << "no tile was reached";
  EXPECT_FALSE(ColRayCast(nullptr, &hit, &kAll, &start, &end)) << "no world";
}

TEST_F(ColWorldTest, BoxTestsEndAtTheFirstOverlap) {
  CandidateObject_c* first = Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3));
  // This object lies in tile 1 along x and the first in tile 0, and the probe from 1 to 14 covers
  // both. A single recorded call therefore proves that the second tile was not visited.
  CandidateObject_c* second = Add(m_pSceneA, Box(12, 2, 2, 13, 3, 3));
  first->m_bOverlaps = second->m_bOverlaps = true;
  const BoundingBox_t box = Box(1, 1, 1, 14, 4, 4);
  SceneObject_c* owner = reinterpret_cast<SceneObject_c*>(8);
  ASSERT_TRUE(ColTestBox(&owner, &kAll, &box, nullptr));
  EXPECT_EQ(owner, first->m_pSource);
  EXPECT_EQ(m_Calls.size(), 1u) << "the walk ends at the first overlap";
  EXPECT_EQ(m_pClassA->m_pLastCategory, nullptr);
  EXPECT_TRUE(ColTestBox(nullptr, &kAll, &box, "nothing")) << "no owner asked for";
  EXPECT_EQ(m_pClassA->m_pLastCategory, nullptr) << "a name in no category sets none";
  first->m_bOverlaps = second->m_bOverlaps = false;
  // A marker other than null goes in before the failing test, so the null found afterwards must
  // have been written by ColTestBox.
  owner = reinterpret_cast<SceneObject_c*>(8);
  EXPECT_FALSE(ColTestBox(&owner, &kAll, &box, nullptr));
  EXPECT_EQ(owner, nullptr) << "cleared on entry";
}

TEST_F(ColWorldTest, BoxTestsTakeTheFirstCategoryOfTheName) {
  const std::string root = test::ScratchDir() + "/categories";
  // boulder is listed in both files and oak only in the second, so boulder needs a choice between
  // categories and oak does not.
  ASSERT_TRUE(test::WriteFile(root + "/a_rocks.ctg", "scene_category_mesh boulder\n"));
  ASSERT_TRUE(
      test::WriteFile(root + "/b_trees.ctg", "scene_category_mesh oak\nscene_category_mesh boulder\n"));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  SceneCategoriesStart();
  Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3))->m_bOverlaps = true;
  const BoundingBox_t box = Box(1, 1, 1, 4, 4, 4);
  ColFilter_t filter = kAll;
  // The caller's filter starts with a category of its own. ColTestBox takes the category from the
  // name alone, so a null name gives the class no category despite this one, and the caller's
  // filter stays as it was.
  filter.category = SceneCategoryGet(1);
  EXPECT_TRUE(ColTestBox(nullptr, &filter, &box, "oak"));
  EXPECT_EQ(m_pClassA->m_pLastCategory, SceneCategoryFind("oak"));
  EXPECT_TRUE(ColTestBox(nullptr, &filter, &box, "boulder"));
  EXPECT_EQ(m_pClassA->m_pLastCategory, SceneCategoryFind("boulder")) << "the first category holding it";
  EXPECT_EQ(filter.category, SceneCategoryGet(1)) << "the caller's filter is left alone";
  EXPECT_TRUE(ColTestBox(nullptr, &filter, &box, nullptr));
  EXPECT_EQ(m_pClassA->m_pLastCategory, nullptr);
  SceneCategoriesStop();
  FileSystemClear();
}

TEST_F(ColWorldTest, OverlapsStopAtTheFirstOrKeepTheLongestPush) {
  CandidateObject_c* a = Add(m_pSceneA, Box(2, 2, 2, 3, 3, 3));
  CandidateObject_c* b = Add(m_pSceneB, Box(2, 2, 2, 3, 3, 3));
  a->m_bOverlaps = b->m_bOverlaps = true;
  // The longer push belongs to the class called second, so stopping at the first overlap or
  // keeping the first push would give the wrong result: 0.25 from a instead of 0.5 from b.
  a->m_vPush = D(0, 0.25f, 0);
  b->m_vPush = D(0.5f, 0, 0);
  const BoundingSphere_t sphere(P(2.5f, 2.5f, 2.5f), 1.0f);
  EXPECT_TRUE(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &kAll, &sphere));
  EXPECT_EQ(m_Calls.size(), 1u) << "without a push record the first overlap ends it";
  ColPush_t push{P(9, 9, 9), nullptr};
  m_Calls.clear();
  ASSERT_TRUE(ColWorld_c::OverlapSphere(m_World.Get(), &push, &kAll, &sphere));
  EXPECT_EQ(push.push, D(0.5f, 0, 0));
  EXPECT_EQ(push.object, b);
  EXPECT_EQ(m_Calls.size(), 2u);
  // Both classes still report an overlap, but a push must be longer than 0 to be kept. With a push
  // record and nothing kept, the query as a whole fails and the caller's vector is not written.
  a->m_vPush = b->m_vPush = D(0, 0, 0);
  push = {P(9, 9, 9), nullptr};
  EXPECT_FALSE(ColWorld_c::OverlapSphere(m_World.Get(), &push, &kAll, &sphere)) << "pushes of length 0";
  EXPECT_EQ(push.push, P(9, 9, 9)) << "unchanged";
}

TEST_F(ColWorldTest, SegmentTileTest) {
  // The tile is built on its own and its bounds are set by hand, so the function is tried without
  // a world.
  SceneTile_c tile(0, 0, 0);
  tile.m_Bounds = Box(0, 0, 0, 8, 8, 8);
  struct Case {
    const char* what;
    D3DXVECTOR4 start, end;
    bool touches;
  } cases[] = {
      {"starting inside", P(4, 4, 4), P(100, 100, 100), true},
      {"ending inside", P(-100, 4, 4), P(1, 1, 1), true},
      {"through", P(-5, 4, 4), P(15, 4, 4), true},
      {"short of it", P(-5, 4, 4), P(-1, 4, 4), false},
      {"passing by", P(-5, 10, 4), P(15, 10, 4), false},
      {"away from it", P(-5, 4, 4), P(-10, 4, 4), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ColSegmentTouchesTile(&tile, &c.start, &c.end), c.touches) << c.what;
}

TEST(ColWorldPool, LowestFreeTileFirstAndExhaustion) {
  auto* world = new ColWorld_c(8, 8, 8, 16);
  world->Init(4, 4, 4);
  SceneTile_c* first = world->NewTile(0, 0, 0);
  SceneTile_c* second = world->NewTile(1, 0, 0);
  SceneTile_c* third = world->NewTile(2, 0, 0);
  // Equal steps between the addresses show that neighbouring tiles of one block are handed out in
  // rising order.
  EXPECT_EQ(reinterpret_cast<char*>(second) - reinterpret_cast<char*>(first),
            reinterpret_cast<char*>(third) - reinterpret_cast<char*>(second));
  EXPECT_GT(second, first);
  world->DeleteTile(second);
  SceneTile_c* again = world->NewTile(3, 0, 0);
  // The freed tile is preferred over those never used, and it takes on the position of the new
  // request, not its old one.
  EXPECT_EQ(again, second) << "a freed tile comes back first";
  EXPECT_EQ(again->m_aiPosition[0], 3);
  // The three tiles already out are counted first, and the loop then takes tiles until NewTile
  // returns null. Asking for the same position each time is no obstacle, so only the pool's size
  // ends it.
  std::vector<SceneTile_c*> tiles = {first, again, third};
  while (SceneTile_c* tile = world->NewTile(0, 1, 0)) tiles.push_back(tile);
  EXPECT_EQ(tiles.size(), static_cast<size_t>(ColWorld_c::kTilePoolSize));
  EXPECT_EQ(world->GetTilesInUse(), ColWorld_c::kTilePoolSize);
  // The tiles go back in list order, which makes tiles.back() the last one freed and so the first
  // to be handed out again.
  for (SceneTile_c* tile : tiles) world->DeleteTile(tile);
  EXPECT_EQ(world->GetTilesInUse(), 0);
  EXPECT_EQ(world->NewTile(0, 0, 0), tiles.back()) << "the last tile given back comes first";
  world->Release();
}

}  // namespace
