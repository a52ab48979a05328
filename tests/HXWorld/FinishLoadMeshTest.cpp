// FinishLoadMeshTest.cpp -- the world's finishing step boxes its static meshes exactly by their
// vertices and refiles them.
#include <gtest/gtest.h>

#include <cmath>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "scene/MeshInstance.h"
#include "tests/scene/MeshObjectFixture.h"

namespace {

class FinishLoadMeshTest : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
  }
  void TearDown() override {
    SetCurrentTesselWorld(nullptr, false);
    MeshObjectTest::TearDown();
  }
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(FinishLoadMeshTest, StaticMeshesTakeTheBoxOfTheirVertices) {
  // A crate without its (+x, +z) edge, turned half a right angle: the turned box of its mesh
  // reaches where that edge was, its vertices do not.
  MeshSource_t source = test::Box();
  for (MeshSourceVertex_t& v : source.m_Vertices)
    if (v.m_vPosition.x > 0 && v.m_vPosition.z > 0) v.m_vPosition.x = 0;
  WriteMesh("wedge.msh", source);
  SceneStaticMesh_c* wedge = SceneMeshCreate("wedge.msh", 0, nullptr);
  ASSERT_NE(wedge, nullptr);
  ASSERT_STREQ(wedge->GetClass()->GetName(), "staticmesh");
  D3DXMATRIX place;
  D3DXMatrixRotationY(&place, 0.7853982f);
  place._41 = 20, place._42 = 1000, place._43 = 20;
  wedge->SetTransform(place);
  m_pWorld->AddObject(wedge);
  const BoundingBox_t turned = wedge->GetBox();
  MeshInstance_c copy(wedge->GetInstance()->GetMesh(), false);
  copy.SetTransform(&place);
  copy.ComputeExactBounds();
  const BoundingBox_t exact = copy.GetBounds();
  ASSERT_GT(std::fabs(turned.min.x - exact.min.x) + std::fabs(turned.max.x - exact.max.x), 0.2f);

  m_pWorld->FinishLoad();
  EXPECT_EQ(wedge->GetBox().min, exact.min);
  EXPECT_EQ(wedge->GetBox().max, exact.max);
  ASSERT_NE(wedge->m_pTileEntries, nullptr);
  EXPECT_EQ(wedge->m_pTileEntries->m_pTile, m_pWorld->GetTileIndex()->Get(1, 0, 1));
}

}  // namespace
