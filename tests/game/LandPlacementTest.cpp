// LandPlacementTest.cpp -- the placement pass after a level is generated: buried objects go but
// for characters, movers, items, the containers and levers the game server holds twins of, main
// buildings and boxes touching the land; and the land reset before a level empties only a level's
// own world.
#include <gtest/gtest.h>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "characters/ObjectIdTables.h"
#include "core/ConsoleCommand.h"
#include "core/LandGrid.h"
#include "core/CurrentWorld.h"
#include "game/Application.h"
#include "game/LandPlacement.h"
#include "game/MapLoading.h"
#include "level/LandMaterial.h"
#include "level/LandRoute.h"
#include "level/LandRoad.h"
#include "level/LandWorld.h"
#include "level/LandCommands.h"
#include "level/LevelBuild.h"
#include "objects/PlaceTags.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"
#include "objects/hxObjectClasses.h"
#include "scene/MeshInstance.h"
#include "scene/TesselActorClass.h"
#include "tests/scene/MeshObjectFixture.h"

namespace {
// Past the mesh fixture's classes and the game's (which take the registry's next indices from 0).
constexpr int kActorClass = 20;
constexpr int kBuildingClass = 21;
constexpr int kLandClass = 22;

class LandPlacement : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    RegisterGameObjectClasses();
    new TesselObjectClass_LandObject_c(kLandClass, &g_SceneObjectClasses);
    new TesselObjectClass_Actor_c(kActorClass, &g_SceneObjectClasses);
    new TesselObjectClass_BuildingInfo_c(kBuildingClass, &g_SceneObjectClasses);
    m_pLandClass = new ColObjectClass_Land_c;
    g_LevelBuild = {};
    LandCommandsRegister();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    ASSERT_NE(g_pTesselWorld, nullptr);
    // Level at 100 in the west half; in the east a rise of one unit a cell from 100.
    for (int32_t cz = 0; cz < 32; ++cz)
      for (int32_t cx = 0; cx < 32; ++cx)
        LandGridCell(cx, cz)->m_iHeight =
            static_cast<int16_t>((cx < 16 ? 100.0f : 100.0f + (cx - 16)) * 16.0f);
    g_pTesselWorld->RefreshLandObjects();
  }
  void TearDown() override {
    for (TesselBuildingInfo_c* building : m_Buildings) building->Release();
    NavGridFree();
    SetCurrentTesselWorld(nullptr, false);
    delete m_pLandClass;
    g_LevelBuild = {};
    MeshObjectTest::TearDown();
  }
  // A crate of the class (1 x 1 x 1, standing on its base) at (x, y, z), in the world.
  SceneStaticMesh_c* Crate(float x, float y, float z, const char* className = nullptr) {
    SceneStaticMesh_c* crate =
        SceneMeshCreate("crate.msh", 0, className ? g_SceneObjectClasses.GetClass(className) : nullptr);
    EXPECT_NE(crate, nullptr);
    if (!crate) return nullptr;
    crate->SetTransform(Translation(x, y, z));
    WorldAddObject(crate);
    return crate;
  }
  // A building (a box of the half width about its origin, as high) whose main object the mesh is.
  TesselBuildingInfo_c* MainBuildingOf(SceneStaticMesh_c* mesh, float half) {
    auto* building = new TesselBuildingInfo_c(
        BoundingBox_t(D3DXVECTOR4(-half, 0, -half, 1), D3DXVECTOR4(half, half, half, 1)));
    m_Buildings.push_back(building);
    building->SetMainBuilding(mesh);
    mesh->m_pBuilding = building;
    return building;
  }
  // Whether the object is still in the world.
  static bool InWorld(const SceneObject_c* object) {
    for (QLink_T<0>* head : g_pTesselWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext)
        if (SceneObjectFromClassLink(link) == object) return true;
    return false;
  }
  ColObjectClass_Land_c* m_pLandClass = nullptr;
  std::vector<TesselBuildingInfo_c*> m_Buildings;
};

TEST_F(LandPlacement, BuriedObjectsGoButCharactersMoversItemsMainBuildingsAndThoseTouchingTheLand) {
  struct Case {
    const char* m_pszWhat;
    float m_fX, m_fY, m_fZ;
    const char* m_pszClass;
    bool m_bStays;
  };
  const Case cases[] = {
      {"under the level land", 5.0f, 90.0f, 5.0f, nullptr, false},
      {"on the land", 8.0f, 100.0f, 8.0f, nullptr, true},
      {"half in the land", 10.0f, 99.5f, 10.0f, nullptr, true},
      // Its top lies below the land at its upper corner, but its lower side touches the slope.
      {"in the slope", 24.0f, 107.2f, 6.0f, nullptr, true},
      {"a buried character", 5.0f, 80.0f, 12.0f, "actor", true},
      {"a buried mover", 12.0f, 80.0f, 5.0f, "hx_mover", true},
      {"a buried item", 12.0f, 80.0f, 12.0f, "hx_item", true},
  };
  std::vector<SceneStaticMesh_c*> crates;
  for (const Case& c : cases) crates.push_back(Crate(c.m_fX, c.m_fY, c.m_fZ, c.m_pszClass));
  // A building's main object stays where it is put.
  SceneStaticMesh_c* hall = Crate(3.0f, 50.0f, 28.0f);
  MainBuildingOf(hall, 1.0f);

  PlaceLandObjects();
  for (size_t i = 0; i < crates.size(); ++i)
    EXPECT_EQ(InWorld(crates[i]), cases[i].m_bStays) << cases[i].m_pszWhat;
  EXPECT_TRUE(InWorld(hall));
  EXPECT_FALSE(LandWorldIsLoading());
  EXPECT_GE(GetNavGridRecord().m_iBuilds, 1);
}

// A building on a slope whose container and lever its script filed (their twins asked of the game
// server) lie under the land: they stay on the client as their twins stay on the server; a
// container the script never filed has no twin and goes as any buried mesh.
TEST_F(LandPlacement, BuriedContainersAndLeversWithTwinsOnTheServerStay) {
  SceneStaticMesh_c* house = Crate(3.0f, 90.0f, 20.0f);
  TesselBuildingInfo_c* building = MainBuildingOf(house, 2.0f);
  auto place = [&](auto* object, float x, int32_t id, ObjectIdTableKind_t table) {
    object->SetTransform(Translation(x, 90.0f, 21.5f));
    object->m_pBuilding = building;
    WorldAddObject(object);
    if (id >= 0 && ObjectIdRegister(table, static_cast<uint32_t>(id), object)) object->m_iId = id;
    return object;
  };
  hxContainer_c* barrel = place(new hxContainer_c(MeshInstanceCreate("crate.msh", 0)), 4.0f, 0, OBJECT_IDS_CONTAINERS);
  hxLever_c* lever = place(new hxLever_c(MeshInstanceCreate("crate.msh", 0)), 2.0f, 0, OBJECT_IDS_LEVERS);
  hxContainer_c* unfiled = place(new hxContainer_c(MeshInstanceCreate("crate.msh", 0)), 6.0f, -1, OBJECT_IDS_CONTAINERS);
  ASSERT_TRUE(barrel->m_pBox && ObjectIsBuried(*barrel->m_pBox));
  ASSERT_EQ(barrel->m_iId, 0);
  ASSERT_EQ(lever->m_iId, 0);
  unfiled->AddRef();

  PlaceLandObjects();
  EXPECT_TRUE(InWorld(house));
  EXPECT_TRUE(InWorld(barrel));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 0), barrel);
  EXPECT_TRUE(InWorld(lever));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_LEVERS, 0), lever);
  EXPECT_FALSE(InWorld(unfiled));
  unfiled->Release();
}

TEST_F(LandPlacement, RaysAndSweepsMeetTheLandAtTheHeightsTheLevelGaveIt) {
  // The level lowers the west half to 60 after the land was made; nothing refreshes it before the
  // placement pass. Rays and sweeps close to the land reach no higher than it.
  for (int32_t cz = 0; cz < 32; ++cz)
    for (int32_t cx = 0; cx < 16; ++cx) LandGridCell(cx, cz)->m_iHeight = static_cast<int16_t>(60.0f * 16.0f);
  PlaceLandObjects();
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = g_SceneObjectClasses.FindClass("landobject")->m_uMask;
  struct Case {
    float m_fX, m_fZ, m_fHeight;
  };
  for (const Case& c : {Case{5.0f, 5.0f, 60.0f}, Case{9.5f, 27.0f, 60.0f}, Case{24.0f, 6.0f, 108.0f}}) {
    const D3DXVECTOR4 from(c.m_fX, c.m_fHeight + 5.0f, c.m_fZ, 1.0f), to(c.m_fX, c.m_fHeight - 5.0f, c.m_fZ, 1.0f);
    ColHit_t hit = {};
    ASSERT_TRUE(ColRayCast(g_pTesselWorld->m_pColWorld, &hit, &filter, &from, &to)) << c.m_fX << ", " << c.m_fZ;
    EXPECT_NEAR(hit.point.y, c.m_fHeight, 0.01f) << c.m_fX << ", " << c.m_fZ;
    // A body let fall onto the land stops on it.
    const BoundingSphere_t body(D3DXVECTOR4(c.m_fX, c.m_fHeight + 4.0f, c.m_fZ, 1.0f), 0.5f);
    const D3DXVECTOR4 fall(0.0f, -8.0f, 0.0f, 0.0f);
    ColHit_t landed = {};
    ASSERT_TRUE(ColSweepSphere(g_pTesselWorld->m_pColWorld, &landed, &filter, &body, &fall));
    EXPECT_NEAR(landed.point.y, c.m_fHeight, 0.5f);
  }
}

TEST_F(LandPlacement, ABoxIsBuriedOnlyBelowTheLandAndApartFromIt) {
  const BoundingBox_t deep(D3DXVECTOR4(4, 80, 4, 1), D3DXVECTOR4(5, 81, 5, 1));
  const BoundingBox_t above(D3DXVECTOR4(4, 101, 4, 1), D3DXVECTOR4(5, 102, 5, 1));
  EXPECT_TRUE(ObjectIsBuried(deep));
  EXPECT_FALSE(ObjectIsBuried(above));
  // Its top is below the land, yet it touches the land's collision: it stays.
  const BoundingBox_t slope(D3DXVECTOR4(23.5f, 107.2f, 5.5f, 1), D3DXVECTOR4(24.5f, 108.2f, 6.5f, 1));
  EXPECT_FALSE(ObjectIsBuried(slope));
}

TEST_F(LandPlacement, ALevelScriptStartsWithoutTheLastMapsMaterials) {
  LandMaterial_t grass;
  grass.m_szName = "checker.tga";
  ASSERT_GE(LandMaterialSet(grass, false), 0);
  ASSERT_EQ(LandMaterialListCount(), 1);
  WriteText("next.ls", "landscape_file_version 1 0\n");
  EXPECT_TRUE(RunLevelScript("next.ls"));
  EXPECT_EQ(LandMaterialListCount(), 0);
}

TEST_F(LandPlacement, TheResetEmptiesTheLevelsWorldAndLeavesAnotherAsItIs) {
  SceneStaticMesh_c* crate = Crate(5.0f, 100.0f, 5.0f);
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(1, 2, 3, 1)));
  *NavGridCell(3, 3) = kNavCellBlocked;
  ASSERT_TRUE(LandWorldIsLoading());
  LandReset();
  EXPECT_FALSE(InWorld(crate));
  D3DXVECTOR4 at;
  EXPECT_FALSE(PlaceTagGetRandom("altar", &at));
  EXPECT_EQ(*NavGridCell(3, 3), kNavCellFree);
  // The world was being generated: its cells are as new.
  EXPECT_EQ(LandGridCell(5, 5)->m_iHeight, 0x3FFF);
  EXPECT_FALSE(LandWorldIsLoading());

  // A world made otherwise (the demo's) keeps its objects and land.
  auto* other = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(other, false);
  other->Release();
  EXPECT_FALSE(LandWorldIsLevels());
  LandGridCell(5, 5)->m_iHeight = 1600;
  SceneStaticMesh_c* kept = Crate(5.0f, 100.0f, 5.0f);
  LandReset();
  EXPECT_TRUE(InWorld(kept));
  EXPECT_EQ(LandGridCell(5, 5)->m_iHeight, 1600);
  // Without a world nothing happens and the build fails.
  SetCurrentTesselWorld(nullptr, false);
  LandReset();
  EXPECT_FALSE(BuildLevel());
}
TEST_F(LandPlacement, LeavingAGameEmptiesTheLandsMapContent) {
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(1, 2, 3, 1)));
  VantorApplication_c* app = ApplicationCreate();
  AppSetInGame(true);
  app->LeaveGame();
  D3DXVECTOR4 at;
  EXPECT_FALSE(PlaceTagGetRandom("altar", &at));
  EXPECT_FALSE(LandWorldIsLoading());
  ApplicationDestroy();
}
}  // namespace

namespace {
TEST_F(LandPlacement, RoutesKeepOnlyThePointsNextToOpenRoad) {
  LandRouteTableClear();
  LandRouteAdd("path");
  *LandCellFlagsPtr(10, 10) = kLandRoadClosedBit;
  for (LandRoadCell_t p : {LandRoadCell_t{11, 11}, {20, 20}, {9, 10}}) LandRouteAddPoint(0, p);
  PlaceLandObjects();
  const LandRoute_t* route = LandRouteAt(0);
  ASSERT_EQ(route->m_Points.Count(), 2);
  EXPECT_EQ(route->m_Points[0], (LandRoadCell_t{11, 11}));
  EXPECT_EQ(route->m_Points[1], (LandRoadCell_t{9, 10}));
  LandRouteTableClear();
}
}  // namespace
