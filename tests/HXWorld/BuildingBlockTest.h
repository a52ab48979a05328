// BuildingBlockTest.h -- a level world whose land lies at 1000, with a block of collision mesh
// that a building can own: the standing-height and character-placement tests share it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/CollisionMeshes.h"

namespace worldtest {

// The scene object a collision mesh belongs to; its box is the mesh's.
class MeshSource_c : public SceneObject_c {
 public:
  MeshSource_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
    m_Box = box;
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// Land at 1000; a block of collision mesh (part 1) from (4, 1000, 4) to (6, 1003, 6), of the class
// "mesh", whose source object (m_pSource) a test gives a building.
class BuildingBlockTest : public WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(1, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    for (int z = 0; z < 16; ++z)
      for (int x = 0; x < 16; ++x) SetRaw(x, z, int16_t(16 * 1000));
    m_pWorld->RefreshLandObjects();
    m_pColClass = new ColObjectClass_Mesh_c("colmesh", "mesh");
    m_pMesh = CollisionMeshReadBack(
        test::ScratchDir() + "/building_block.cms",
        CollisionMeshBuild(kColMeshVersion,
                           {{1, CollisionSoupBox(D3DXVECTOR3(4, 1000, 4), D3DXVECTOR3(6, 1003, 6))}}));
    ASSERT_NE(m_pMesh, nullptr);
    m_pSource =
        new MeshSource_c(&m_MeshClass, BoundingBox_t(D3DXVECTOR4(4, 1000, 4, 1), D3DXVECTOR4(6, 1003, 6, 1)));
    g_pCurrentColWorld->AddObject(new ColMeshObject_c(m_pSource, m_pMesh, nullptr, 1));
  }
  void TearDown() override {
    m_pSource->m_pBuilding = nullptr;
    m_pWorld->m_pColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    m_pSource->Release();
    m_pMesh->Release();
    delete m_pColClass;
    for (TesselBuildingInfo_c* building : m_Buildings) building->Release();
    delete m_pBuildingClass;
    WorldTest::TearDown();
  }
  // A building over the block with the waypoints of the flags (none: no ways at all), each in the
  // cell of its place; the last, which no cell holds, in the far corner.
  TesselBuildingInfo_c* Building(std::vector<D3DXVECTOR4> waypoints, uint32_t flags = 0) {
    auto* building =
        new TesselBuildingInfo_c(BoundingBox_t(D3DXVECTOR4(0, 990, 0, 1), D3DXVECTOR4(16, 1010, 16, 1)));
    m_Buildings.push_back(building);
    if (waypoints.empty()) return building;
    waypoints.push_back(D3DXVECTOR4(15.5f, 990, 15.5f, 1));
    EXPECT_TRUE(building->StartWays(int32_t(waypoints.size())));
    building->SetWaysBox(D3DXVECTOR4(0, 990, 0, 1), D3DXVECTOR4(16, 1010, 16, 1));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (int cell = 0; cell < 256; ++cell) {
      EXPECT_TRUE(building->SetWaysGroup(cell));
      for (const D3DXVECTOR4& p : waypoints)
        if (int(p.z) * 16 + int(p.x) == cell) {
          EXPECT_TRUE(building->AddWaypoint(p, flags, identity));
        }
    }
    EXPECT_TRUE(building->StartWayLinks(0));
    building->EndWays();
    return building;
  }

  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c m_MeshClass{"mesh", 7, &g_SceneObjectClasses};
  SceneObjectClass_c m_StaticClass{"staticmesh", 8, &g_SceneObjectClasses};
  ColObjectClass_Mesh_c* m_pColClass = nullptr;
  ColMesh_t* m_pMesh = nullptr;
  MeshSource_c* m_pSource = nullptr;
  TesselObjectClass_BuildingInfo_c* m_pBuildingClass =
      new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
  std::vector<TesselBuildingInfo_c*> m_Buildings;
};

}  // namespace worldtest
