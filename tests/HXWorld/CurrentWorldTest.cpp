// CurrentWorldTest.cpp -- the core's forwarding functions reach the current world, or do nothing.
#include <gtest/gtest.h>

#include "HXWorld/TesselWorld.h"
#include "core/CurrentWorld.h"
#include "scene/SceneObject.h"

namespace {
struct DetachCounting : SceneObject_c {
  int detached = 0;
  void Detach() override { ++detached; }
};

class CurrentWorldTest : public testing::Test {
 protected:
  void TearDown() override {
    g_pTesselWorld = nullptr;
    for (auto& list : world.m_ClassObjects) list.Free();
  }
  TesselWorld_c world;
};
}  // namespace

TEST_F(CurrentWorldTest, WithoutACurrentWorldNothingHappens) {
  DetachCounting object;
  object.m_iClassIndex = 3;
  WorldAddObject(&object);
  WorldRemoveObject(&object);
  WorldUpdateObject(&object);
  WorldDeleteObject(&object);
  WorldDeleteObject(nullptr);
  EXPECT_EQ(object.detached, 0);
  EXPECT_EQ(object.m_uFlags & SCENE_OBJECT_DELETED, 0u);
}

TEST_F(CurrentWorldTest, AddRemoveAndDeleteGoToTheCurrentWorldsClassList) {
  g_pTesselWorld = &world;
  DetachCounting a, b, classless;
  a.m_iClassIndex = 5;
  b.m_iClassIndex = 5;
  WorldAddObject(&a);
  WorldAddObject(&b);
  WorldAddObject(&a);  // entered once
  WorldAddObject(&classless);
  ASSERT_EQ(world.m_ClassObjects[5].Count(), 2);
  EXPECT_EQ(world.m_ClassObjects[5][0], &a);

  WorldUpdateObject(&a);
  EXPECT_EQ(world.m_ClassObjects[5].Count(), 2);

  WorldRemoveObject(&a);
  EXPECT_EQ(a.detached, 1);
  ASSERT_EQ(world.m_ClassObjects[5].Count(), 1);
  EXPECT_EQ(world.m_ClassObjects[5][0], &b);

  WorldDeleteObject(&b);
  EXPECT_EQ(b.detached, 1);
  EXPECT_NE(b.m_uFlags & SCENE_OBJECT_DELETED, 0u);
  EXPECT_EQ(world.m_ClassObjects[5].Count(), 0);
  WorldDeleteObject(nullptr);
}
