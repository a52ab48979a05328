// CurrentWorldTest.cpp -- the core's forwarding functions reach the current world, or do nothing.
#include <gtest/gtest.h>

#include "HXWorld/TesselWorld.h"
#include "core/CurrentWorld.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"

namespace {
// Counts destructor runs, which lets the tests tell a freed object from one that was merely
// unlinked. The fixture sets up a world but does not make it current; a test that wants forwarding
// points g_pTesselWorld at it, and TearDown clears the pointer before the world member is
// destroyed.
int g_destroyed = 0;

struct CountedObject : SceneObject_c {
  using SceneObject_c::SceneObject_c;
  ~CountedObject() override { ++g_destroyed; }
  void OnTransformChanged() override {}
};

int ListLength(const QLink_T<0>* head) {
  int n = 0;
  for (; head; head = head->m_pNext) ++n;
  return n;
}

class CurrentWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    g_destroyed = 0;
    world.Init(4, 1, 4);
  }
  void TearDown() override { g_pTesselWorld = nullptr; }
  // Index 5 picks the class list the tests inspect. Declared before world, the class outlives it.
  SceneObjectClass_c objectClass{"test", 5, nullptr};
  TesselWorld_c world;
};
}  // namespace

TEST_F(CurrentWorldTest, WithoutACurrentWorldNothingHappens) {
  auto* object = new CountedObject(&objectClass);
  WorldAddObject(object);
  WorldUpdateObject(object);
  WorldDeleteObject(object);
  WorldRemoveObject(object);
  WorldDeleteObject(nullptr);
  EXPECT_FALSE(object->IsLinked());
  EXPECT_EQ(object->m_uFlags & SCENE_OBJECT_REMOVED, 0u);
  // None of the calls took or dropped a reference, so the creator's own is left to release.
  EXPECT_EQ(object->GetRefCount(), 1u);
  object->Release();
}

TEST_F(CurrentWorldTest, AddAndDeleteGoToTheCurrentWorldsClassList) {
  g_pTesselWorld = &world;
  auto* a = new CountedObject(&objectClass);
  auto* b = new CountedObject(&objectClass);
  WorldAddObject(a);
  WorldAddObject(b);
  ASSERT_EQ(ListLength(world.m_apClassLists[5]), 2);
  // New objects go in at the head, so the last one added comes first.
  EXPECT_EQ(SceneObjectFromClassLink(world.m_apClassLists[5]), b);

  WorldUpdateObject(a);
  EXPECT_EQ(ListLength(world.m_apClassLists[5]), 2);

  // Deleting hands the world's reference back: the object goes, once.
  b->AddRef();
  WorldDeleteObject(b);
  EXPECT_NE(b->m_uFlags & SCENE_OBJECT_REMOVED, 0u);
  EXPECT_EQ(ListLength(world.m_apClassLists[5]), 1);
  // A second delete is refused and drops no reference, so the extra one taken above still stands.
  EXPECT_FALSE(world.DeleteObject(b));
  EXPECT_EQ(b->GetRefCount(), 1u);
  b->Release();
  EXPECT_EQ(g_destroyed, 1);

  WorldRemoveObject(a);
  EXPECT_EQ(world.m_apClassLists[5], nullptr);
  EXPECT_EQ(g_destroyed, 2);
  WorldDeleteObject(nullptr);
}
