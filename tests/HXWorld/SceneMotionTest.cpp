// SceneMotionTest.cpp -- rigid bodies in a level world: the sub-steps of a table of frame times,
// the edge points of a table of sizes, boxes dropped on land and on a table settling with their
// item told, boxes stopped dead, the cull, sphere bodies bouncing out, bodies ending with their
// target's simulated bit, flat targets, and the stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collision/GeomVector.h"
#include "core/FileSystem.h"
#include "core/MemoryPool.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

class SceneMotionTest : public MotionWorldTest {
 protected:
  // An item of the crate at the point, simulated.
  SettlingItem_c* Item(const D3DXVECTOR4& at, const char* mesh = "crate.msh") {
    SettlingItem_c* item = AddItem(mesh, at);
    item->m_uFlags |= SCENE_MOTION_SIMULATED;
    return item;
  }
  SceneMotionBox_c* Box(SceneObject_c* target, const D3DXVECTOR4& velocity = V(0, 0, 0)) {
    return CreateMotionBox(target, nullptr, velocity, V(0, 0, 0));
  }
};

TEST_F(SceneMotionTest, AFrameRunsSubStepsOfAThirtiethAndOneOfTheRest) {
  struct Case_t {
    double dt;
    int steps;
  };
  const Case_t cases[] = {{-1.0, 0},         {0.0, 0},  {0.02, 1},
                          {0.0333333333, 1}, {0.05, 2}, {0.1, 4} /* 3 and a tiny one */,
                          {0.5, 4} /* cut to 0.1 */};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt);
    SettlingItem_c* item = Item(P(16, 400, 16));
    SceneMotionBox_c* box = Box(item);
    item->m_iMoves = 0;
    box->UpdateInList(c.dt);
    EXPECT_EQ(item->m_iMoves, c.steps);
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    box->UpdateInList(0.02);
    m_pWorld->DeleteObject(item);
  }
  EXPECT_EQ(CountBodies(), 0);
}

TEST_F(SceneMotionTest, EdgePointsAreSpacedAtLeastAFifthApart) {
  struct Case_t {
    float size;
    int count;  // per edge along each axis
    float spacing;
  };
  // 1.0 and 2.0 fall just below a whole number of spacings: the spacing is rounded to a float
  // before the ratio is taken.
  const Case_t cases[] = {
      {0.3f, 0, 0.2f}, {0.4f, 1, 0.2f}, {1.0f, 3, 0.25f}, {1.2f, 5, 0.2f}, {2.0f, 4, 0.4f}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    const std::string mesh = "box" + std::to_string(c.size) + ".msh";
    WriteBox(mesh, c.size, c.size, c.size);
    SettlingItem_c* item = Item(P(16, 400, 16), mesh.c_str());
    SceneMotionBox_c* box = Box(item);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(box->GetEdgeCount(axis), c.count) << axis;
      EXPECT_NEAR(box->GetEdgeSpacing(axis), c.spacing, 1e-6f) << axis;
    }
    ASSERT_EQ(box->GetEdgeTotal(), 12 * c.count);
    // Every point lies on an edge: on two faces of the box, strictly between two corners.
    const D3DXVECTOR4 lo = box->GetCorner(0), hi = box->GetCorner(7);
    EXPECT_EQ(hi.x, box->GetCorner(1).x);
    EXPECT_EQ(hi.z, box->GetCorner(2).z);
    EXPECT_EQ(hi.y, box->GetCorner(4).y);
    for (int i = 0; i < box->GetEdgeTotal(); ++i) {
      const D3DXVECTOR4& p = box->GetEdgePoints()[i];
      int onFaces = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const float v = Lane(p, axis);
        if (std::fabs(v - Lane(lo, axis)) < 1e-5f || std::fabs(v - Lane(hi, axis)) < 1e-5f) ++onFaces;
        EXPECT_GE(v, Lane(lo, axis) - 1e-5f);
        EXPECT_LE(v, Lane(hi, axis) + 1e-5f);
      }
      EXPECT_EQ(onFaces, 2) << "point " << i;
    }
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    StepBodies(0.02);
    m_pWorld->DeleteObject(item);
  }
}

TEST_F(SceneMotionTest, ABoxDroppedOnTheFloorSettlesAndItsItemReportsWhereItRests) {
  // A light item: the impulses of a heavy box never fall below the settling limits.
  WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
  struct Floor_t {
    const char* what;
    float x, y;
  };
  const Floor_t floors[] = {{"land", 8.0f, kLandY}, {"the table", 24.0f, kTableY}};
  for (const Floor_t& floor : floors) {
    SCOPED_TRACE(floor.what);
    SettlingItem_c* item = Item(P(floor.x, floor.y + 1.5f, floor.x), "purse.msh");
    const uint32_t refs = item->GetRefCount();
    D3DXMATRIX tilt;
    D3DXMatrixRotationYawPitchRoll(&tilt, 0.3f, 0.2f, 0.1f);
    CreateMotionBox(item, &tilt, V(1.0f, 0, 0.5f), V(0, 0, 0));
    EXPECT_EQ(item->GetRefCount(), refs + 1) << "the body holds its target";
    ASSERT_EQ(CountBodies(), 1);
    for (int frame = 0; frame < 900 && (item->m_uFlags & SCENE_MOTION_SIMULATED); ++frame) {
      StepBodies(1.0 / 30.0);
      EXPECT_GE(item->GetBox().min.y, floor.y - 0.1f) << "frame " << frame;
    }
    ASSERT_FALSE(item->m_uFlags & SCENE_MOTION_SIMULATED) << "never settled";
    EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SETTLED);
    EXPECT_EQ(item->m_iSettles, 1);
    EXPECT_NEAR(item->m_fSettledBottom, floor.y, 0.05f) << "it rests on the floor";
    EXPECT_EQ(item->m_Settled, item->GetTransform()) << "where it stays";
    // The body ends at its next step and lets its target go.
    StepBodies(1.0 / 30.0);
    EXPECT_EQ(CountBodies(), 0);
    EXPECT_EQ(item->GetRefCount(), refs);
    m_pWorld->DeleteObject(item);
  }
}

TEST_F(SceneMotionTest, ABoxBlockedForMoreThanFiftySubStepsStopsDeadAndStays) {
  // A crate of a unit's side weighs 200: its contact impulses stay above the settling limits.
  SettlingItem_c* item = Item(P(8, kLandY + 0.2f, 8));
  SceneMotionBox_c* box = Box(item);
  int steps = 0;
  for (; steps < 400 && !(item->m_uFlags & SCENE_MOTION_SETTLED); ++steps) box->UpdateInList(0.02);
  ASSERT_TRUE(item->m_uFlags & SCENE_MOTION_SETTLED);
  EXPECT_GT(steps, 51);
  EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SIMULATED) << "stopped, not ended";
  EXPECT_EQ(item->m_iSettles, 0) << "stopping dead is no settling";
  EXPECT_EQ(box->Current().velocity, V(0, 0, 0));
  EXPECT_EQ(box->Current().angularMomentum, V(0, 0, 0));
  EXPECT_EQ(box->Next().angularVelocity, V(0, 0, 0));
  EXPECT_GE(item->GetBox().min.y, kLandY - 0.1f);
  const D3DXMATRIX rest = item->GetTransform();
  StepBodies(0.1);
  EXPECT_EQ(CountBodies(), 1) << "it stays in the world, idle";
  EXPECT_EQ(item->GetTransform(), rest);
  m_pWorld->DeleteObject(item);
  StepBodies(0.1);
  EXPECT_EQ(CountBodies(), 0) << "until its target goes";
}

TEST_F(SceneMotionTest, MakingABoxOverThreeHundredEightyFourEndsUpTo257SettledOnesNewestFirst) {
  std::vector<SettlingItem_c*> items;
  for (int i = 0; i < 400; ++i) {
    SettlingItem_c* item = Item(P(2.0f + (i % 20) * 1.4f, 300.0f + (i / 20) * 2.0f, 16));
    // Three of four settled.
    if (i % 4) item->m_uFlags |= SCENE_MOTION_SETTLED;
    Box(item);
    items.push_back(item);
  }
  // Those made past 384 culled already; the one made now culls again from a clean start.
  for (SettlingItem_c* item : items) item->m_uFlags |= SCENE_MOTION_SIMULATED;
  Box(Item(P(16, 500, 16)));
  int ended = 0, settledSeen = 0;
  for (int i = 399; i >= 0; --i) {
    const bool simulated = items[i]->m_uFlags & SCENE_MOTION_SIMULATED;
    if (!(i % 4)) {
      EXPECT_TRUE(simulated) << "running box " << i;
      continue;
    }
    EXPECT_EQ(!simulated, settledSeen++ < 257) << "settled box " << i;
    ended += !simulated;
  }
  EXPECT_EQ(ended, 257);
  EXPECT_EQ(SceneMotionBox_c::LiveCount(), 401);
  StepBodies(0.02);
  EXPECT_EQ(SceneMotionBox_c::LiveCount(), 401 - 257);
  EXPECT_EQ(CountBodies(), 401 - 257);
}

TEST_F(SceneMotionTest, ClearingTheSimulatedBitEndsEitherKindAndTheWalkSurvivesIt) {
  SettlingItem_c* a = Item(P(4, 300, 4));
  SettlingItem_c* b = Item(P(8, 300, 8));
  SettlingItem_c* c = Item(P(12, 300, 12));
  Box(a);
  CreateMotionSphere(b, V(0, 0, 0));
  Box(c);
  const uint32_t refs = a->GetRefCount();
  StepBodies(0.02);
  EXPECT_EQ(CountBodies(), 3);
  // All three end in the same walk, each taking itself out of the list it is walked in.
  for (SettlingItem_c* item : {a, b, c}) item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
  for (int i = 0; i < 3 && CountBodies(); ++i) StepBodies(0.02);
  EXPECT_EQ(CountBodies(), 0);
  EXPECT_EQ(a->GetRefCount(), refs - 1);
  EXPECT_EQ(SceneMotionBox_c::LiveCount(), 0);
}

TEST_F(SceneMotionTest, ASphereBodyGoesAfterThirtyOneBouncesAndKeepsItsTargetsOffset) {
  SettlingItem_c* item = Item(P(16, kLandY + 0.6f, 16));
  SceneMotionSphere_c* sphere = CreateMotionSphere(item, V(0, -5, 0));
  sphere->m_fBounce = 1.0f;  // fast whatever it hits
  sphere->AddRef();
  const float lift = item->GetBox().min.y - item->GetTransform()._42;
  int frames = 0;
  while (CountBodies() && frames++ < 2000) StepBodies(1.0 / 30.0);
  EXPECT_EQ(CountBodies(), 0);
  EXPECT_EQ(sphere->m_iHitCount, 31) << "fast to the end";
  EXPECT_EQ(sphere->GetTarget(), nullptr);
  sphere->Release();
  // The item's origin stays where it is relative to its box: the box's centre followed the sphere.
  EXPECT_NEAR(item->GetBox().min.y - item->GetTransform()._42, lift, 1e-4f);
}

TEST_F(SceneMotionTest, AFlatTargetHasAFiniteMassAndPointsThatDoNotMoveCastNothing) {
  WriteBox("sheet.msh", 1.0f, 0.0f, 1.0f);
  SettlingItem_c* item = Item(P(8, kLandY, 8), "sheet.msh");
  SceneMotionBox_c* box = Box(item);
  EXPECT_TRUE(std::isfinite(box->GetInverseMass()));
  EXPECT_GT(box->GetInverseMass(), 0.0f);
  // At rest on the land, its first sub-step starts from no velocity.
  box->UpdateInList(0.02);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(item->GetTransform()[i])) << i;
  item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
  StepBodies(0.02);
}

TEST_F(SceneMotionTest, BodiesAreStoredAsTheirLabelAndAreNotRestored) {
  SettlingItem_c* item = Item(P(8, 300, 8));
  SceneObject_c* bodies[] = {Box(item), CreateMotionSphere(item, V(0, 0, 0))};
  for (SceneObject_c* body : bodies) {
    const std::string bytes = WriteStored(body);
    EXPECT_NE(bytes.find(body->GetSerializer()->GetClassName()), std::string::npos);
    bool failed = true;
    EXPECT_EQ(ReadStored(bytes, &failed), nullptr);
    EXPECT_FALSE(failed);
  }
}

using SceneMotionDeathTest = SceneMotionTest;

TEST_F(SceneMotionDeathTest, APointArrayAboveTheLargestGroupIsFatal) {
  ASSERT_NE(SceneRigidBodyVertexPool(), nullptr);
  EXPECT_NE(SceneRigidBodyVertexPool()->Alloc(1280), nullptr);
  EXPECT_DEATH(SceneRigidBodyVertexPool()->Alloc(1281), "rigidbodyverts");
}

}  // namespace
