// DebugTeleportTest.cpp -- where "debug_teleport" sends the character: a character by its setup
// name before a mesh of that name, a mesh by its mesh name or its bare name at the middle of its
// box on the ground, a building by its main building's mesh at the ground 0.1 under its floor zone
// nearest to the character (or its main building without one), nothing for no match.
#include <gtest/gtest.h>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "objects/DebugTeleport.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshLinks.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

class DebugTeleportTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    m_pfnSavedGround = g_SceneMeshLinks.m_pfnGroundHeight;
    g_SceneMeshLinks.m_pfnGroundHeight = [](float, float) { return 3.0f; };
  }
  void TearDown() override {
    g_SceneMeshLinks.m_pfnGroundHeight = m_pfnSavedGround;
    MotionWorldTest::TearDown();
  }
  SceneStaticMesh_c* AddMesh(const char* name, float x, float z) {
    auto* mesh = new SceneStaticMesh_c(MeshInstanceCreate(name, 0), nullptr);
    mesh->SetTransform(Translation(x, 10.0f, z));
    m_pWorld->AddObject(mesh);
    return mesh;
  }
  float (*m_pfnSavedGround)(float, float) = nullptr;
};

TEST_F(DebugTeleportTest, ANameFindsACharacterFirstThenABuildingOrAMeshAndNothingElse) {
  WriteBox("hut.msh", 2.0f, 2.0f, 2.0f);
  AddMesh("crate.msh", 30.0f, 40.0f);
  auto* guard = new NPC_c(5, "guard", nullptr);
  guard->m_szPersName = "crate";
  guard->SetPosition(P(12.0f, 1.0f, 14.0f));
  m_pWorld->AddObject(guard);
  auto* house = new TesselBuildingInfo_c(BoundingBox_t(P(-2, 0, -2), P(2, 3, 2)));
  house->SetMainBuilding(AddMesh("hut.msh", 50.0f, 60.0f));
  D3DXMATRIX place = Translation(50.0f, 0.0f, 60.0f);
  house->Place(place);
  m_pWorld->AddObject(house);

  D3DXVECTOR4 at;
  const D3DXVECTOR4 from = P(0, 0, 0);
  ASSERT_TRUE(DebugTeleportTarget("crate", from, &at)) << "the character of the setup name";
  EXPECT_NEAR(at.x, 12.0f, 1e-4f);
  EXPECT_NEAR(at.z, 14.0f, 1e-4f);
  guard->m_szPersName = "guard";
  ASSERT_TRUE(DebugTeleportTarget("crate", from, &at)) << "then the mesh of the bare name";
  EXPECT_NEAR(at.x, 30.0f, 1e-4f);
  ASSERT_TRUE(DebugTeleportTarget("hut", from, &at)) << "the building of the main building's bare name";
  EXPECT_NEAR(at.x, 50.0f, 1e-4f);
  EXPECT_NEAR(at.y, 3.0f, 1e-4f) << "on the ground";
  // A floor zone of the building, and another farther off: the nearer one, 0.1 above the ground.
  for (float z : {-1.0f, 1.0f}) {
    auto* zone = new BoxZone_t;
    zone->m_LocalBox = BoundingBox_t(P(-1, 0, z - 0.5f), P(1, 2, z + 0.5f));
    zone->m_uFlags = 1;
    house->AddZone(zone);
  }
  house->Place(place);
  ASSERT_TRUE(DebugTeleportTarget("hut.msh", P(50, 0, 100), &at));
  EXPECT_NEAR(at.z, 61.0f, 1e-3f);
  EXPECT_NEAR(at.y, 3.1f, 1e-4f);
  ASSERT_TRUE(DebugTeleportTarget("crate.msh", from, &at)) << "a mesh by its mesh name";
  EXPECT_NEAR(at.x, 30.0f, 1e-4f);
  EXPECT_NEAR(at.z, 40.0f, 1e-4f);
  EXPECT_NEAR(at.y, 3.0f, 1e-4f);
  EXPECT_FALSE(DebugTeleportTarget("barrel", from, &at));
  EXPECT_FALSE(DebugTeleportTarget("", from, &at));
  WorldDeleteObject(guard);
}

}  // namespace
