// WorldRayCastTest.cpp -- the nearest object box a segment meets: the filter's classes and masks,
// ignored and boxless objects, the segment's end, and segments that meet nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/ColWorld.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }

// Three boxes stand in a row along x at the same height and depth, so a segment at y 1005, z 5
// passes through all of them and only the filter and direction decide which is reported.
class WorldRayCast : public WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    // The current-world slot holds the remaining reference.
    m_pWorld->Release();
    m_pNear = Add(10, 1);   // x 10 to 12
    m_pFar = Add(30, 1);    // x 30 to 32, across the seam of tiles 1 and 2
    m_pOther = Add(50, 2);  // another kind
  }
  // The kind is a bit in the render flags, which the filter's include and exclude masks are
  // matched against.
  BoxObject_c* Add(float x, uint32_t kind) {
    auto* object = new BoxObject_c(&m_BoxClass);
    object->SetBox(x, 1000, 4, x + 2, 1010, 6);
    object->SetRenderFlags(kind);
    m_pWorld->AddObject(object);
    return object;
  }
  // Point, owner and mesh are filled with wrong values before each cast, so the tests can tell
  // what the call writes and what it leaves. The mesh pointer is only a non-null marker and is not
  // dereferenced here.
  bool Cast(const D3DXVECTOR4& from, const D3DXVECTOR4& to, uint32_t include = 0x1, uint32_t exclude = 0) {
    m_Hit.point = P(-1, -1, -1);
    m_Hit.owner = m_pOther;
    m_Hit.mesh = reinterpret_cast<const ColMesh_t*>(this);
    const ColFilter_t filter = {m_BoxClass.m_uMask, 0, nullptr, 0, include, exclude};
    return m_pWorld->RayCastObjects(from, to, &m_Hit, filter);
  }

  TesselWorld_c* m_pWorld = nullptr;
  BoxObject_c *m_pNear = nullptr, *m_pFar = nullptr, *m_pOther = nullptr;
  ColHit_t m_Hit;
};

}  // namespace

TEST_F(WorldRayCast, TheNearestBoxOfTheFilterIsHit) {
  ASSERT_TRUE(Cast(P(0, 1005, 5), P(60, 1005, 5)));
  EXPECT_EQ(m_Hit.owner, m_pNear);
  // The hit lies on the face where the segment enters, x 10, and the normal points back towards
  // the start.
  EXPECT_EQ(m_Hit.point, P(10, 1005, 5));
  EXPECT_EQ(m_Hit.normal.x, -1.0f);
  EXPECT_EQ(m_Hit.object, nullptr);
  EXPECT_EQ(m_Hit.mesh, nullptr);

  ASSERT_TRUE(Cast(P(60, 1005, 5), P(0, 1005, 5), 0x1 | 0x2));
  EXPECT_EQ(m_Hit.owner, m_pOther) << "from the other end";
  // Kind 0x2 is in both masks here and exclusion wins, so the next box from x 60 is the far one.
  ASSERT_TRUE(Cast(P(60, 1005, 5), P(0, 1005, 5), 0x1 | 0x2, 0x2));
  EXPECT_EQ(m_Hit.owner, m_pFar) << "an excluded kind is passed over";

  m_pNear->m_bIgnore = 1;
  ASSERT_TRUE(Cast(P(0, 1005, 5), P(60, 1005, 5)));
  EXPECT_EQ(m_Hit.owner, m_pFar) << "an ignored object is passed over";
  EXPECT_EQ(m_Hit.point, P(30, 1005, 5));
  // Cleared again so that the missing box alone explains the next result.
  m_pNear->m_bIgnore = 0;
  m_pNear->m_pBox = nullptr;
  ASSERT_TRUE(Cast(P(0, 1005, 5), P(60, 1005, 5)));
  EXPECT_EQ(m_Hit.owner, m_pFar) << "so is one without a box";
}

TEST_F(WorldRayCast, SegmentsThatMeetNothing) {
  struct Case {
    D3DXVECTOR4 from, to;
    uint32_t include;
  } cases[] = {
      {P(0, 1005, 5), P(9, 1005, 5), 0x1},      // ends before the box
      {P(0, 1005, 5), P(60, 1005, 5), 0x4},     // no kind included
      {P(0, 1020, 5), P(60, 1020, 5), 0x1},     // above every box
      {P(11, 1005, 5), P(11, 1005, 5), 0x1},    // no length
      {P(-50, 1005, 5), P(-20, 1005, 5), 0x1},  // beside the grid
      {P(std::nanf(""), 1005, 5), P(60, 1005, 5), 0x1},
  };
  // A miss must leave the point untouched yet clear owner and mesh. The NaN start has to end as a
  // miss too.
  for (const Case& c : cases) {
    EXPECT_FALSE(Cast(c.from, c.to, c.include)) << c.from.x << " to " << c.to.x;
    EXPECT_EQ(m_Hit.point, P(-1, -1, -1)) << "the point stays";
    EXPECT_EQ(m_Hit.owner, nullptr);
    EXPECT_EQ(m_Hit.mesh, nullptr);
  }
  // Every tile acquired was released.
  for (int x = 0; x < 4; ++x) {
    SceneTile_c* tile = m_pWorld->AcquireTile(x, 0, 0);
    ASSERT_NE(tile, nullptr);
    // This acquire accounts for the count of 1; a tile still held by an earlier cast would show 2
    // or more.
    EXPECT_EQ(tile->m_iUseCount, 1);
    SceneTileRelease(tile, false);
  }
}
