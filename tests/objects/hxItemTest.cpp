// hxItemTest.cpp -- dropping an item: its flags, the body started for it at 3.5 units a second
// along the drop, and the resting transform it reports when its body settles.
#include <gtest/gtest.h>

#include "objects/hxItem.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

using hxItemTest = MotionWorldTest;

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
