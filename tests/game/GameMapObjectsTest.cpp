// GameMapObjectsTest.cpp -- the game's "staticcolmesh" classes at the indices of the scene classes
// they are paired with, and leaving a map: its items, bodies and actors go, with every body's
// target, while the map's own meshes stay.
#include <gtest/gtest.h>

#include "game/GameMapObjects.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

using GameMapObjectsTest = MotionWorldTest;

TEST_F(GameMapObjectsTest, TheFourStaticMeshCollisionClassesPairWithTheGamesClasses) {
  GameMiscRegisterCollisionClasses();
  for (const char* name : {"hx_container", "hx_dirsign", "hx_lever", "hx_mover"}) {
    // The pairing is by index, not by name: the collision class sits at the scene class's index
    // but bears its own name, so the lookup must go through m_iIndex.
    const int index = g_SceneObjectClasses.GetClass(name)->m_iIndex;
    SceneObjectClass_c* paired = g_ColObjectClasses.GetClassByIndex(index);
    ASSERT_NE(paired, nullptr) << name;
    EXPECT_STREQ(paired->GetName(), "staticcolmesh");
    // The name alone would not show the type, so the cast checks the object itself.
    EXPECT_NE(dynamic_cast<ColObjectClass_Mesh_c*>(paired), nullptr) << name;
  }
}

TEST_F(GameMapObjectsTest, UnloadingTheMapLeavesNoBodyNoItemAndNoTarget) {
  GameMiscRegisterCollisionClasses();
  int destroyed = 0;
  // Items stand three units apart, at x from 4 to 19; odd i gets a box and even i a sphere, three
  // of each, so the unload meets both kinds of body.
  for (int i = 0; i < 6; ++i) {
    SettlingItem_c* item = AddItem("crate.msh", P(4.0f + 3.0f * i, 100, 8), &destroyed);
    item->m_uFlags |= SCENE_MOTION_SIMULATED;
    if (i % 2)
      CreateMotionBox(item, nullptr, V(0, 0, 1), V(0, 0, 0));
    else
      CreateMotionSphere(item, V(1, 0, 0));
  }
  StepBodies(1.0 / 30.0);
  // The mesh has no share in the destroyed counter, so its survival is checked through IsLinked.
  auto* mesh = new SceneStaticMesh_c(MeshInstanceCreate("crate.msh", 0), nullptr);
  m_pWorld->AddObject(mesh);
  const int actorIndex = g_SceneObjectClasses.GetClass("actor")->m_iIndex;
  auto* actor = new worldtest::BoxObject_c(g_SceneObjectClasses.GetClass("actor"), &destroyed);
  m_pWorld->AddObject(actor);
  // Without this check, a count of zero after the unload could mean that no body was ever made.
  ASSERT_EQ(CountBodies(), 6);

  GameUnloadMapObjects();
  EXPECT_EQ(CountBodies(), 0);
  EXPECT_EQ(SceneMotionBox_c::LiveCount(), 0);
  // Six items and one actor make 7; an item still held by a reference would leave the count short.
  EXPECT_EQ(destroyed, 7) << "every item, with the bodies' references, and the actor";
  EXPECT_EQ(m_pWorld->m_apClassLists[g_SceneObjectClasses.GetClass("hx_item")->m_iIndex], nullptr);
  EXPECT_EQ(m_pWorld->m_apClassLists[actorIndex], nullptr);
  EXPECT_TRUE(mesh->IsLinked()) << "the map's own mesh stays";
}

}  // namespace
