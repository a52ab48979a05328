// ClientLeverMoverTest.cpp -- what a character's use does to the client's levers: a lever counts
// its pulls and their last user and plays its pull animation once from the start at each pull
// (the movers' clicks: ClientMoverTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "objects/hxLever.h"
#include "scene/SceneMeshObject.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneObjectClass.h"
#include "tests/scene/MeshObjectFixture.h"

TEST(ClientLever, EachPullIsCountedWithItsUser) {
  auto* leverClass = new SceneSpotlitClass_c("hx_lever", 21, &g_SceneObjectClasses);
  auto* lever = new hxLever_c(nullptr);
  EXPECT_EQ(lever->GetClass(), leverClass);
  lever->StartUse(7);
  lever->StartUse(9);
  EXPECT_EQ(lever->m_iUses, 2);
  EXPECT_EQ(lever->m_iLastUserId, 9);
  lever->Release();
  delete leverClass;
}

namespace {
class ClientLeverPull : public test::MeshObjectTest {};

TEST_F(ClientLeverPull, EachPullPlaysTheAnimationOnceFromItsStartAndALeverWithoutOneStaysStill) {
  new SceneObjectClass_Mesh_c("hx_lever", 21, &g_SceneObjectClasses);
  auto* still = new hxLever_c(MeshInstanceCreate("crate.msh", 0));
  still->Pull(nullptr);
  EXPECT_EQ(still->GetAnimation(), nullptr);
  still->Release();

  auto* lever = new hxLever_c(MeshInstanceCreate("crate.msh", 0));
  int destroyed = 0;
  auto* pull = new test::CountingAnimation_c(lever->GetInstance()->GetBoneCount(), &destroyed);
  ASSERT_TRUE(lever->SetAnimation(pull, 30.0f, false));
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    pull->SetPlaybackMode(ANIM_PLAY_LOOP);
    pull->SetFrame(6.0f);
    lever->Pull(nullptr);
    EXPECT_EQ(pull->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_ONCE));
    EXPECT_EQ(pull->GetFrame(), 0.0f);
    EXPECT_EQ(lever->GetAnimation(), pull) << "the same animation again";
  }
  lever->Release();
  EXPECT_EQ(destroyed, 1);
}
}  // namespace
