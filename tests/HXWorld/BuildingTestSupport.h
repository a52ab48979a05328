// BuildingTestSupport.h -- the buildings' fixture: the mesh media with the mesh-part table of the
// four roof parts, a house mesh with one box of each part, the class "building" registered, and
// buildings made from boxes.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "HXWorld/TesselBuildingInfo.h"
#include "scene/MeshParts.h"
#include "tests/scene/MeshObjectFixture.h"

namespace buildingtest {

inline D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
inline BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(P(x0, y0, z0), P(x1, y1, z1));
}
inline D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  return *D3DXMatrixTranslation(&m, x, y, z);
}

class BuildingTest : public test::MeshObjectTest {
 protected:
  static constexpr int kBuildingClass = 14;

  void SetUp() override {
    MeshObjectTest::SetUp();
    WriteText("meshparts.rpg", "@head,colparts\noutdoor,outdoor\nindoor,indoor\nroof,roof\n");
    MeshModuleShutdown();
    MeshModuleInit();
    MeshSource_t house = test::Box("default_wall");
    MeshFilesAppend(&house, test::Box("outdoor_porch"));
    MeshFilesAppend(&house, test::Box("indoor_floor"));
    MeshFilesAppend(&house, test::Box("roof_tiles"));
    WriteMesh("house.msh", house);
    new TesselObjectClass_BuildingInfo_c(kBuildingClass, &g_SceneObjectClasses);
    m_uDefault = MeshPartMask("default");
    m_uOutdoor = MeshPartMask("outdoor");
    m_uIndoor = MeshPartMask("indoor");
    m_uRoof = MeshPartMask("roof");
    ASSERT_TRUE(m_uDefault && m_uOutdoor && m_uIndoor && m_uRoof);
  }
  void TearDown() override {
    for (TesselBuildingInfo_c* building : m_Buildings) building->Release();
    m_Buildings.clear();
    BuildingsRelease();
    TrackedObjectListClear();
    g_BuildingFrameLinks = {};
    MeshObjectTest::TearDown();
  }

  // A building of the bounds, released by the fixture.
  TesselBuildingInfo_c* NewBuilding(const BoundingBox_t& bounds = Box(-10, 0, -10, 10, 8, 10)) {
    m_Buildings.push_back(new TesselBuildingInfo_c(bounds));
    return m_Buildings.back();
  }
  static BoxZone_t* NewZone(const char* name, const BoundingBox_t& box, uint32_t flags) {
    auto* zone = new BoxZone_t;
    std::snprintf(zone->m_szName, sizeof(zone->m_szName), "%s", name);
    zone->m_LocalBox = box;
    zone->m_uFlags = flags;
    return zone;
  }
  // A house mesh object as the building's main building (the building holds its own reference).
  SceneStaticMesh_c* GiveHouse(TesselBuildingInfo_c* building) {
    SceneStaticMesh_c* house = SceneMeshCreate("house.msh", 0, nullptr);
    EXPECT_NE(house, nullptr);
    building->SetMainBuilding(house);
    house->m_pBuilding = building;
    house->Release();
    return house;
  }

  std::vector<TesselBuildingInfo_c*> m_Buildings;
  uint32_t m_uDefault = 0, m_uOutdoor = 0, m_uIndoor = 0, m_uRoof = 0;
};

}  // namespace buildingtest
