// hxItemTest.cpp -- dropping an item: its flags, the body started for it at 3.5 units a second
// along the drop, the throw's turn, lift and spread, a tiny item's simple body, the placed kinds,
// an unknown kind, and the resting transform it reports when its body settles.
#include <gtest/gtest.h>

#include <cmath>

#include "core/NamedRandomGenerators.h"
#include "objects/hxItem.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

class hxItemTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    m_uSeed = g_RpgRandom.GetSeed();
  }
  void TearDown() override {
    g_RpgRandom.SetSeed(m_uSeed);
    MotionWorldTest::TearDown();
  }
  // The body that carries the object, or null.
  SceneMotion_c* BodyOf(SceneObject_c* object) {
    for (QLink_T<0>* head : m_pWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext) {
        auto* body = dynamic_cast<SceneMotion_c*>(static_cast<SceneObject_c*>(link));
        if (body && body->GetTarget() == object) return body;
      }
    return nullptr;
  }
  uint32_t m_uSeed = 0;
};

hxItem_c* g_pReported = nullptr;
D3DXMATRIX g_Reported;

TEST_F(hxItemTest, ADropSetsTheFlagsAndStartsABoxOrASphereAlongTheDirection) {
  for (bool box : {true, false}) {
    SCOPED_TRACE(box ? "box" : "sphere");
    auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
    item->m_uFlags |= SCENE_MOTION_SETTLED;
    D3DXMATRIX place;
    D3DXMatrixRotationY(&place, 0.5f);
    place._41 = 10;
    place._42 = 200;
    place._43 = 12;
    SceneMotion_c* body = DropItemObject(item, place, V(0, 0, -2), box);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(item->IsLinked()) << "placed in the world";
    EXPECT_EQ(item->GetTransform(), place);
    EXPECT_FALSE(item->m_uFlags & SCENE_MOTION_SETTLED);
    EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    EXPECT_EQ(body->GetTarget(), item);
    if (box) {
      auto* motion = dynamic_cast<SceneMotionBox_c*>(body);
      ASSERT_NE(motion, nullptr);
      EXPECT_EQ(motion->Current().velocity, V(0, 0, -kItemDropSpeed));
      EXPECT_EQ(motion->Current().angularMomentum, V(0, 0, 0));
      D3DXMATRIX turn;
      D3DXMatrixRotationY(&turn, 0.5f);
      EXPECT_EQ(motion->Current().orientation, turn) << "the placement's rotation";
      EXPECT_EQ(motion->Current().position, P(10, 200, 12));
    } else {
      auto* motion = dynamic_cast<SceneMotionSphere_c*>(body);
      ASSERT_NE(motion, nullptr);
      EXPECT_EQ(motion->m_vVelocity, V(0, 0, -kItemDropSpeed));
    }
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    StepBodies(0.02);
    EXPECT_EQ(CountBodies(), 0);
    m_pWorld->DeleteObject(item);
  }
}

TEST_F(hxItemTest, AThrowTurnsAndLiftsTheItemAndSendsItOutOverTheDisc) {
  WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
  const D3DXVECTOR4 at = P(8, kLandY + 0.5f, 8);
  float smallestLean = 1.0f, largestLean = 0.0f;
  float firstYaw = 0.0f;
  bool yawsDiffer = false;
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    SCOPED_TRACE(seed);
    g_RpgRandom.SetSeed(seed * 7919u);
    auto* item = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
    item->SetHiddenInContainer(true);
    DropItemObject(item, at, ITEM_DROP_THROWN);
    const D3DXMATRIX& t = item->GetTransform();
    EXPECT_FLOAT_EQ(t._41, at.x);
    EXPECT_FLOAT_EQ(t._42, at.y + kItemThrowLift);
    EXPECT_FLOAT_EQ(t._43, at.z);
    EXPECT_NEAR(t._12, 0.0f, 1e-6f) << "a turn about the vertical only";
    const float yaw = std::atan2(t._31, t._11);
    if (seed == 1) firstYaw = yaw;
    yawsDiffer = yawsDiffer || std::fabs(yaw - firstYaw) > 0.01f;
    EXPECT_FALSE(item->IsHiddenInContainer());
    EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    auto* body = dynamic_cast<SceneMotionBox_c*>(BodyOf(item));
    ASSERT_NE(body, nullptr) << "a box body for an item of some size";
    const D3DXVECTOR4 v = body->Current().velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kItemDropSpeed, 1e-4f);
    EXPECT_EQ(body->Current().angularMomentum, V(0, 0, 0));
    // (dx, 2, dz) with dx² + dz² <= 1.5²: the horizontal part at most 0.75 of the upward one.
    const float lean = std::sqrt(v.x * v.x + v.z * v.z) / v.y;
    EXPECT_LE(lean, kItemThrowRadius / 2.0f + 1e-4f);
    smallestLean = std::min(smallestLean, lean);
    largestLean = std::max(largestLean, lean);
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    StepBodies(0.02);
    m_pWorld->DeleteObject(item);
  }
  EXPECT_TRUE(yawsDiffer);
  EXPECT_LT(smallestLean, 0.3f) << "the spread covers the disc";
  EXPECT_GT(largestLean, 0.5f);
}

TEST_F(hxItemTest, ATinyItemFallsAsASimpleBodyAndThePlacedKindsStayPut) {
  WriteBox("ring.msh", 0.08f, 0.04f, 0.08f);
  auto* ring = new hxItem_c(MeshInstanceCreate("ring.msh", 0));
  ASSERT_LE(ring->GetRadius(), kItemTinyRadius);
  DropItemObject(ring, P(8, kLandY + 0.5f, 8), ITEM_DROP_THROWN);
  EXPECT_NE(dynamic_cast<SceneMotionSphere_c*>(BodyOf(ring)), nullptr);
  ring->m_uFlags &= ~SCENE_MOTION_SIMULATED;
  StepBodies(0.02);
  m_pWorld->DeleteObject(ring);

  for (int32_t kind : {ITEM_DROP_PLACED, ITEM_DROP_AT_REST}) {
    SCOPED_TRACE(kind);
    auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
    DropItemObject(item, P(4, kLandY + 2.0f, 6), kind);
    EXPECT_EQ(item->GetTransform(), Translation(4, kLandY + 2.0f, 6));
    EXPECT_TRUE(item->IsLinked());
    EXPECT_EQ(BodyOf(item), nullptr);
    EXPECT_FALSE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    m_pWorld->DeleteObject(item);
  }
  EXPECT_FALSE(ItemDropKindKnown(3));
  EXPECT_FALSE(ItemDropKindKnown(-1));
}

TEST_F(hxItemTest, AnUnknownDropKindIsFatal) {
  auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
  EXPECT_DEATH(DropItemObject(item, P(4, kLandY, 6), 3), "Unknown drop type");
  item->Release();
}

TEST_F(hxItemTest, ASettledItemReportsItsRestingTransform) {
  g_pfnItemSettled = [](hxItem_c* item, const D3DXMATRIX& transform) {
    g_pReported = item;
    g_Reported = transform;
  };
  WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
  auto* item = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
  DropItemObject(item, Translation(8, kLandY + 1.0f, 8), V(1, 0, 0), true);
  for (int frame = 0; frame < 900 && (item->m_uFlags & SCENE_MOTION_SIMULATED); ++frame)
    StepBodies(1.0 / 30.0);
  EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SETTLED);
  EXPECT_EQ(g_pReported, item);
  EXPECT_EQ(g_Reported, item->GetTransform());
  EXPECT_NEAR(item->GetBox().min.y, kLandY, 0.05f);
  g_pfnItemSettled = nullptr;
}

}  // namespace
