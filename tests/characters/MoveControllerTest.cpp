// MoveControllerTest.cpp -- routes and the movement controller over a small land of 16 x 16
// units (64 x 64 grid cells) drawn as a picture, with villagers of the test pers: orders that make
// no route, straight lines and walls, goals in obstacles, the party's retry, buildings that join
// two regions, floor clicks and entries that would nest without end; search budgets, refused
// orders, stalls, overshoots, walking to the goal, giving way both ways, following and stopping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/ApproachOrders.h"
#include "characters/CharacterFootprint.h"
#include "characters/GridPathSearch.h"
#include "characters/MoveController.h"
#include "characters/MoveRoute.h"
#include "characters/MoveTargets.h"
#include "characters/NavGrid.h"
#include "characters/ObjectClassMasks.h"
#include "characters/Party.h"
#include "characters/UserInput.h"
#include "input/ScreenPick.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/characters/CharacterTestSupport.h"
#include "tools/CollisionMeshes.h"

namespace {
D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
float Flat(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A user-input object whose cursor ray is a fixed one, current for the scope's length.
class FixedRayInput_c : public AIUserInput_c {
 public:
  explicit FixedRayInput_c(const ScreenPickRay_t& ray) : m_Ray(ray) {}
  bool GetPickRay(ScreenPickRay_t* ray) override {
    *ray = m_Ray;
    return true;
  }
  ScreenPickRay_t m_Ray;
};
struct ScopedPickRay_s {
  explicit ScopedPickRay_s(const ScreenPickRay_t& ray) { SetUserInput(new FixedRayInput_c(ray)); }
  ~ScopedPickRay_s() { DeleteUserInput(); }
};

// The scene object of a collision mesh, which a building may own; its box is the mesh's, so the
// collision world files it.
class Floor_c : public SceneObject_c {
 public:
  Floor_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box)
      : SceneObject_c(objectClass), m_Box(box) {
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

class MoveControllerTest : public chartest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    m_pWorld = new TesselWorld_c(1, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pColClass = new ColObjectClass_Mesh_c("colmesh", "mesh");
    ObjectClassMasksCompute();
    NavGridCreate(16, 16);
    m_iSavedMinimum = g_NavGridSettings.m_iRegionMinimum;
    g_NavGridSettings.m_iRegionMinimum = 1;
    g_PathRand.SetSeed(7);
    GetCharacterFootprintRecord() = {};
  }
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_Made) MoveCtlRelease(&character->m_MoveCtl);
    m_pWorld->m_pColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Made) character->Release();
    for (Floor_c* floor : m_Floors) {
      floor->m_pBuilding = nullptr;
      floor->Release();
    }
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    for (TesselBuildingInfo_c* building : m_Buildings) building->Release();
    delete m_pColClass;
    NavGridFree();
    g_NavGridSettings.m_iRegionMinimum = m_iSavedMinimum;
    CharacterTest::TearDown();
  }

  // The land as rows of z, one character a unit of x: '#' blocks its 4 x 4 cells of layer 0, and
  // the grid's two outer rings are blocked as the map's border blocks them; the larger layers grow from it
  // and every layer gets its regions.
  void Paint(const std::vector<std::string>& rows) {
    uint8_t* cells = NavGridLayerCells(0);
    const int32_t width = NavGridWidth();
    for (int32_t z = 0; z < int32_t(rows.size()); ++z)
      for (int32_t x = 0; x < int32_t(rows[z].size()); ++x)
        for (int32_t i = 0; i < 16; ++i)
          cells[(4 * z + i / 4) * width + 4 * x + i % 4] = rows[z][x] == '#' ? kNavCellBlocked : kNavCellFree;
    NavGridRegrowRect(0, 0, NavGridWidth(), NavGridHeight());
    const int32_t height = NavGridHeight();
    for (int32_t layer = 0; layer < kNavLayerCount; ++layer) {
      uint8_t* plane = NavGridLayerCells(layer);
      for (int32_t r = 0; r < 2; ++r) {
        for (int32_t i = 0; i < width; ++i)
          plane[r * width + i] = plane[(height - 1 - r) * width + i] = kNavCellBlocked;
        for (int32_t i = 0; i < height; ++i)
          plane[i * width + r] = plane[i * width + width - 1 - r] = kNavCellBlocked;
      }
    }
    for (int32_t layer = 0; layer < kNavLayerCount; ++layer) RegionMake(layer);
  }
  // A villager in the world, facing +x, with its controller registered.
  NPC_c* Villager(const D3DXVECTOR4& at, int32_t characterClass = 2) {
    NPC_c* character =
        CreateCharacter(characterClass >= 8 ? "hero" : "villager", "", characterClass, 0.0f, false);
    EXPECT_NE(character, nullptr);
    character->m_pRpgData->SetHealthValue(10.0f);
    character->PlaceAt(at);
    character->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
    character->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
    EXPECT_TRUE(character->EnterWorld());
    MoveCtlInit(&character->m_MoveCtl, character);
    MoveCtlRegister(&character->m_MoveCtl);
    m_Made.push_back(character);
    return character;
  }
  // One frame: the controller, then the walking step's move by its motion and the turn.
  static void Step(NPC_c* character, double dt) {
    MoveCtlUpdate(&character->m_MoveCtl, dt);
    const D3DXVECTOR4& at = *character->GetPosition();
    const float t = float(dt);
    character->PlaceAt(P(at.x + character->m_vMotion.x * t, at.y, at.z + character->m_vMotion.z * t));
    character->TesselActor_c::Update(dt);
  }
  // Frames until the controller is idle again; false when it never is within the frames.
  static bool WalkUntilIdle(NPC_c* character, int32_t frames = 2000) {
    for (int32_t i = 0; i < frames; ++i) {
      Step(character, 0.05);
      if (character->m_MoveCtl.Has(MOVECTL_IDLE)) return true;
    }
    return false;
  }
  // A flat slab of collision mesh in the part over the box, of the class "mesh", owned by the
  // building.
  Floor_c* Slab(uint32_t part, const D3DXVECTOR3& min, const D3DXVECTOR3& max,
                TesselBuildingInfo_c* building) {
    ColMesh_t* mesh =
        CollisionMeshReadBack(test::ScratchDir() + "/move_slab.cms",
                              CollisionMeshBuild(kColMeshVersion, {{part, CollisionSoupBox(min, max)}}));
    EXPECT_NE(mesh, nullptr);
    m_Meshes.push_back(mesh);
    auto* floor = new Floor_c(m_pMeshClass, BoundingBox_t(D3DXVECTOR4(min.x, min.y, min.z, 1),
                                                          D3DXVECTOR4(max.x, max.y, max.z, 1)));
    floor->m_pBuilding = building;
    m_Floors.push_back(floor);
    g_pCurrentColWorld->AddObject(new ColMeshObject_c(floor, mesh, nullptr, 1));
    return floor;
  }
  // A building of waypoints (position and flags) linked both ways along the chain.
  TesselBuildingInfo_c* Building(const std::vector<std::pair<D3DXVECTOR4, uint32_t>>& ways) {
    auto* building = new TesselBuildingInfo_c(BoundingBox_t(P(0, -10, 0), P(16, 10, 16)));
    m_Buildings.push_back(building);
    if (ways.empty()) return building;
    std::vector<std::pair<D3DXVECTOR4, uint32_t>> all = ways;
    all.push_back({P(15.5f, -9.0f, 15.5f), 0});  // the last belongs to no cell
    EXPECT_TRUE(building->StartWays(int32_t(all.size())));
    building->SetWaysBox(P(0, -10, 0), P(16, 10, 16));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    std::vector<int32_t> order;
    for (int32_t cell = 0; cell < 256; ++cell) {
      EXPECT_TRUE(building->SetWaysGroup(cell));
      for (int32_t i = 0; i < int32_t(ways.size()); ++i)
        if (int32_t(ways[i].first.z) * 16 + int32_t(ways[i].first.x) == cell) {
          EXPECT_TRUE(building->AddWaypoint(ways[i].first, ways[i].second, identity));
          order.push_back(i);
        }
    }
    EXPECT_TRUE(building->AddWaypoint(all.back().first, 0, identity));
    // The links are given by stored index: waypoint i of the chain is stored at place[i].
    std::vector<int32_t> place(ways.size());
    for (int32_t k = 0; k < int32_t(order.size()); ++k) place[order[k]] = k;
    EXPECT_TRUE(building->StartWayLinks(2 * int32_t(ways.size())));
    for (int32_t k = 0; k < int32_t(order.size()); ++k) {
      const int32_t i = order[k];
      if (i > 0) {
        EXPECT_TRUE(building->AddWayLink(k, place[i - 1]));
      }
      if (i + 1 < int32_t(ways.size())) {
        EXPECT_TRUE(building->AddWayLink(k, place[i + 1]));
      }
    }
    building->EndWays();
    return building;
  }

  // The scene classes belong to the registry, which the fixture's end clears.
  TesselObjectClass_LandObject_c* m_pLandClass = new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
  SceneObjectClass_c* m_pMeshClass = new SceneObjectClass_c("mesh", 7, &g_SceneObjectClasses);
  ColObjectClass_Mesh_c* m_pColClass = nullptr;
  TesselObjectClass_BuildingInfo_c* m_pBuildingClass =
      new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Made;
  std::vector<Floor_c*> m_Floors;
  std::vector<ColMesh_t*> m_Meshes;
  std::vector<TesselBuildingInfo_c*> m_Buildings;
  int32_t m_iSavedMinimum = -1;
};

const std::vector<std::string> kOpen(16, std::string(16, '.'));

// A wall across z = 8 .. 9 from x = 2 to 12, open at both ends.
const std::vector<std::string> kWall = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "..###########...", "..###########...", "................", "................",
    "................", "................", "................", "................",
};

// A wall across the whole land at x = 7 .. 8: two regions.
std::vector<std::string> Split() {
  std::vector<std::string> rows(16, "...............");
  for (std::string& row : rows) row = ".......##.......";
  return rows;
}

// ---- Routes ---------------------------------------------------------------------------------------

TEST_F(MoveControllerTest, OrdersWithinArrivalOrWithinOneCellMakeNoRoute) {
  Paint(kOpen);
  NPC_c* villager = Villager(P(6.1f, 0, 6.1f));
  MoveController_t* ctl = &villager->m_MoveCtl;
  for (const D3DXVECTOR4& goal : {P(6.15f, 0, 6.1f), P(6.22f, 0, 6.12f)}) {
    SCOPED_TRACE(goal.x);
    EXPECT_FALSE(MoveCtlGoTo(ctl, goal));
    EXPECT_EQ(ctl->m_vGoal, *villager->GetPosition()) << "the character stays";
    EXPECT_EQ(ctl->m_iCurrentWaypoint, -1);
    EXPECT_FALSE(villager->m_bMoving);
  }
}

TEST_F(MoveControllerTest, AnOpenLineIsTheGoalAloneAndAWallIsWalkedAroundByCellCentres) {
  Paint(kWall);
  NPC_c* villager = Villager(P(6, 0, 5));
  MoveController_t* ctl = &villager->m_MoveCtl;
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(10, 0, 4)));
  EXPECT_EQ(ctl->m_iRouteCount, 1);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, 0);
  EXPECT_NEAR(Flat(ctl->m_avRoute[0], P(10, 0, 4)), 0.0f, 1e-4f);
  EXPECT_TRUE(villager->m_bMoving);
  EXPECT_EQ(NavGridGetLayer(), 0) << "the layer is the grid's again";

  ASSERT_TRUE(MoveCtlGoTo(ctl, P(6, 0, 13)));
  ASSERT_GE(ctl->m_iRouteCount, 3);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, 1) << "the first waypoint is the start's cell";
  const D3DXVECTOR4 last = ctl->m_avRoute[ctl->m_iRouteCount - 1];
  EXPECT_NEAR(last.x, 6.125f, 1e-4f);
  EXPECT_NEAR(last.z, 13.125f, 1e-4f);
  NavGridSetLayer(1);
  for (int32_t i = 0; i + 1 < ctl->m_iRouteCount; ++i) {
    const GridCell_t a = {int32_t(ctl->m_avRoute[i].x * 4), int32_t(ctl->m_avRoute[i].z * 4)};
    const GridCell_t b = {int32_t(ctl->m_avRoute[i + 1].x * 4), int32_t(ctl->m_avRoute[i + 1].z * 4)};
    EXPECT_TRUE(GridLineFree(b, a)) << "each kept cell sees the one before it: " << i;
  }
  NavGridSetLayer(0);
  EXPECT_TRUE(WalkUntilIdle(villager));
  EXPECT_LT(Flat(*villager->GetPosition(), P(6, 0, 13)), 0.3f);
  EXPECT_FALSE(villager->m_bMoving);
  EXPECT_TRUE(villager->m_bGridMarked) << "the footprint is marked where it stopped";
}

TEST_F(MoveControllerTest, AGoalInsideAnObstacleMovesToTheFreeCellNearestTheCharacter) {
  std::vector<std::string> rows = kOpen;
  rows[8][10] = '#';  // one unit: 4 x 4 cells, 6 x 6 in the villager's layer
  Paint(rows);
  NPC_c* villager = Villager(P(4.5f, 0, 8.5f));
  MoveController_t* ctl = &villager->m_MoveCtl;
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(10.5f, 0, 8.5f)));
  EXPECT_LT(ctl->m_vGoal.x, 10.0f) << "on the character's side of the block";
  EXPECT_GT(ctl->m_vGoal.x, 9.0f);
  EXPECT_FLOAT_EQ(std::fmod(ctl->m_vGoal.x * 4.0f, 1.0f), 0.5f) << "a cell's centre";

  // A block wider than eight cells around the goal leaves no free cell for it.
  std::vector<std::string> big = kOpen;
  for (int32_t z = 5; z < 12; ++z) big[z].replace(6, 7, "#######");
  Paint(big);
  EXPECT_FALSE(MoveCtlGoTo(ctl, P(9.5f, 0, 8.5f)));
  EXPECT_EQ(ctl->m_vGoal, *villager->GetPosition());
}

TEST_F(MoveControllerTest, APartyMembersFailedRouteRetriesItsLastGoodGoalOnce) {
  // A closed room at the right cannot be reached from the left.
  std::vector<std::string> rows = kOpen;
  for (int32_t z = 3; z < 9; ++z) rows[z].replace(9, 6, z == 3 || z == 8 ? "######" : "#....#");
  Paint(rows);
  NPC_c* hero = Villager(P(3, 0, 5), 9);
  MoveController_t* ctl = &hero->m_MoveCtl;
  MoveCtlSetPartyMember(ctl, true);
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(5, 0, 12)));
  EXPECT_EQ(ctl->m_vLastGoodGoal, P(5, 0, 12));
  EXPECT_TRUE(MoveCtlGoTo(ctl, P(12, 0, 5))) << "retried toward the last good goal";
  EXPECT_EQ(ctl->m_vGoal, P(5, 0, 12));
  // The retry cleared it before its own success set it again; a failing retry stops there.
  ctl->m_vLastGoodGoal = P(12, 0, 6);
  EXPECT_FALSE(MoveCtlGoTo(ctl, P(12, 0, 5)));
  EXPECT_EQ(ctl->m_vLastGoodGoal.x, 0.0f);
  EXPECT_EQ(ctl->m_vGoal, *hero->GetPosition());
}

TEST_F(MoveControllerTest, TwoRegionsJoinedOnlyByABuildingLeadToItsEntryThenThroughIt) {
  Paint(Split());
  // A walkway over the wall (part 1, no floor to click) from x = 5 to 11; an entry on each side.
  TesselBuildingInfo_c* house =
      Building({{P(5.5f, 0.1f, 8.5f), 1 | 2}, {P(8.0f, 0.1f, 8.5f), 0}, {P(10.5f, 0.1f, 8.5f), 1 | 2}});
  Slab(1, D3DXVECTOR3(5, -0.2f, 7), D3DXVECTOR3(11, 0.1f, 10), house);
  NavGridLinkBuilding(house);
  ASSERT_GT(NavGridRegionLinkCount(NavGridRegion(1, 4 * 3, 4 * 8)), 0);

  NPC_c* villager = Villager(P(3, 0.1f, 8.5f));
  MoveController_t* ctl = &villager->m_MoveCtl;
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(13, 0.1f, 8.5f)));
  EXPECT_TRUE(ctl->Has(MOVECTL_REGION_CHANGE));
  EXPECT_EQ(ctl->m_vFinalGoal.x, 13.0f);
  EXPECT_NEAR(ctl->m_vGoal.x, 5.5f, 1e-4f) << "first to the entry nearest the character";
  ASSERT_TRUE(WalkUntilIdle(villager));
  EXPECT_LT(Flat(*villager->GetPosition(), P(13, 0, 8.5f)), 0.3f) << "through the building to the goal";
  EXPECT_FALSE(ctl->Has(MOVECTL_REGION_CHANGE | MOVECTL_TRANSIT));
}

TEST_F(MoveControllerTest, AClickOnABuildingFloorLeadsFirstToTheNearestEntry) {
  Paint(kOpen);
  // A floor (part 3) from x = 8 to 12; its entry stands on the ground before it.
  TesselBuildingInfo_c* house =
      Building({{P(7.5f, 0, 9.5f), 1}, {P(9.5f, 0.3f, 9.5f), 1}, {P(11.5f, 0.3f, 9.5f), 1}});
  Slab(3, D3DXVECTOR3(8, 0, 8), D3DXVECTOR3(12, 0.3f, 11), house);
  NPC_c* hero = Villager(P(3, 0, 9.5f), 9);
  MoveController_t* ctl = &hero->m_MoveCtl;
  MoveCtlSetPartyMember(ctl, true);
  const ScreenPickRay_t above = {P(11.5f, 6, 9.5f), D3DXVECTOR4(0, -1, 0, 0)};
  {
    ScopedPickRay_s pointer(above);
    ASSERT_TRUE(MoveCtlGoTo(ctl, P(11.5f, 0.3f, 9.5f)));
  }
  EXPECT_TRUE(ctl->Has(MOVECTL_TRANSIT));
  EXPECT_TRUE(ctl->m_bEntering);
  EXPECT_NEAR(ctl->m_vGoal.x, 7.5f, 1e-4f) << "the entry first";
  EXPECT_NEAR(ctl->m_vTransitGoal.x, 11.5f, 1e-4f);
  EXPECT_EQ(ctl->m_pBuilding, house);
}

TEST_F(MoveControllerTest, AnEntryOnItsOwnFloorFailsTheOrderInsteadOfNestingWithoutEnd) {
  Paint(kOpen);
  TesselBuildingInfo_c* house = Building({{P(9.5f, 0.3f, 9.5f), 1}, {P(11.5f, 0.3f, 9.5f), 1}});
  Slab(3, D3DXVECTOR3(8, 0, 8), D3DXVECTOR3(12, 0.3f, 11), house);
  NPC_c* hero = Villager(P(3, 0, 9.5f), 9);
  MoveController_t* ctl = &hero->m_MoveCtl;
  MoveCtlSetPartyMember(ctl, true);
  const ScreenPickRay_t above = {P(11.5f, 6, 9.5f), D3DXVECTOR4(0, -1, 0, 0)};
  {
    ScopedPickRay_s pointer(above);
    EXPECT_FALSE(MoveCtlGoTo(ctl, P(11.5f, 0.3f, 9.5f)));
  }
  EXPECT_EQ(ctl->m_vGoal, *hero->GetPosition());
  EXPECT_FALSE(hero->m_bMoving);
}

// The building as the controller's current one, holding the reference the controller keeps.
void MakeCurrent(MoveController_t* ctl, TesselBuildingInfo_c* building) {
  building->AddRef();
  if (ctl->m_pBuilding) ctl->m_pBuilding->Release();
  ctl->m_pBuilding = building;
}

std::vector<std::string> g_RouteWarnings;
void OnRouteWarning(const char* text) { g_RouteWarnings.push_back(text); }

TEST_F(MoveControllerTest, ABuildingWithoutWaypointsIsReportedAndNeitherEnteredNorLeft) {
  Paint(kOpen);
  TesselBuildingInfo_c* bare = Building({});
  NPC_c* villager = Villager(P(4.5f, 0, 8.5f));
  MoveController_t* ctl = &villager->m_MoveCtl;
  MakeCurrent(ctl, bare);
  ctl->m_vGoal = P(10.5f, 0, 8.5f);
  g_RouteWarnings.clear();
  g_WarningCallbacks.Add(OnRouteWarning);
  const bool entered = MoveCtlEnterBuilding(ctl, *villager->GetPosition());
  const bool left = MoveCtlLeaveBuilding(ctl, *villager->GetPosition(), false);
  g_WarningCallbacks.Unregister(OnRouteWarning);
  EXPECT_FALSE(entered);
  EXPECT_FALSE(left);
  ASSERT_EQ(g_RouteWarnings.size(), 2u);
  for (const std::string& text : g_RouteWarnings)
    EXPECT_EQ(text.rfind("No path nodes in building '", 0), 0u) << text;
  EXPECT_FALSE(ctl->Has(MOVECTL_TRANSIT)) << "no leg was started";
}

TEST_F(MoveControllerTest, LeavingTriesTheExitNearestTheGoalThenTheBuildingsFirstExits) {
  Paint(kOpen);
  // A chain of waypoints: an exit near the goal, an inner waypoint that will be occupied, the
  // waypoint the character stands on, the one it faces (where its walk starts), then a second
  // exit.
  TesselBuildingInfo_c* house = Building({{P(2.5f, 0, 8.5f), 2},
                                          {P(4.5f, 0, 8.5f), 0},
                                          {P(7.5f, 0, 8.5f), 0},
                                          {P(10.5f, 0, 8.5f), 0},
                                          {P(13.5f, 0, 8.5f), 2}});
  NPC_c* villager = Villager(P(7.5f, 0, 8.5f));
  MoveController_t* ctl = &villager->m_MoveCtl;
  const auto waypoint = [house](float x) -> BuildingWaypoint_t* {
    for (int32_t i = 0; i < house->GetWaypointCount(); ++i)
      if (house->GetWaypoint(i)->m_vPosition.x == x)
        return const_cast<BuildingWaypoint_t*>(house->GetWaypoint(i));
    return nullptr;
  };
  ASSERT_NE(waypoint(4.5f), nullptr);
  const D3DXVECTOR4 goal = P(1.0f, 0, 8.5f);

  // Open: the exit nearest the goal.
  MakeCurrent(ctl, house);
  ctl->m_vGoal = goal;
  ASSERT_TRUE(MoveCtlLeaveBuilding(ctl, *villager->GetPosition(), false));
  ASSERT_GT(ctl->m_iRouteCount, 0);
  EXPECT_FLOAT_EQ(ctl->m_avRoute[ctl->m_iRouteCount - 1].x, 2.5f);
  EXPECT_TRUE(ctl->Has(MOVECTL_TRANSIT));
  EXPECT_FALSE(ctl->m_bEntering);
  EXPECT_EQ(ctl->m_vTransitGoal, goal);

  // The way to it occupied: the building's next exit.
  waypoint(4.5f)->m_iBlockCount = 1;
  ctl->m_uFlags &= ~MOVECTL_TRANSIT;
  ctl->m_vGoal = goal;
  ASSERT_TRUE(MoveCtlLeaveBuilding(ctl, *villager->GetPosition(), false));
  ASSERT_GT(ctl->m_iRouteCount, 0);
  EXPECT_FLOAT_EQ(ctl->m_avRoute[ctl->m_iRouteCount - 1].x, 13.5f);

  // That one occupied too: no way out.
  waypoint(13.5f)->m_iBlockCount = 1;
  ctl->m_vGoal = goal;
  EXPECT_FALSE(MoveCtlLeaveBuilding(ctl, *villager->GetPosition(), false));
  waypoint(4.5f)->m_iBlockCount = waypoint(13.5f)->m_iBlockCount = 0;
}

TEST_F(MoveControllerTest, AFailedEntryLegIsRetriedOnceByAnotherOfTheFirstEntries) {
  // A closed room at the right: the leg's goal inside it can never be reached.
  std::vector<std::string> rows = kOpen;
  for (int32_t z = 3; z < 9; ++z) rows[z].replace(9, 6, z == 3 || z == 8 ? "######" : "#....#");
  Paint(rows);
  // Three entries in the building's flagged order (by cell): at (3, 3), (3, 12) and (6, 12).
  TesselBuildingInfo_c* house =
      Building({{P(3.5f, 0, 3.5f), 1}, {P(3.5f, 0, 12.5f), 1}, {P(6.5f, 0, 12.5f), 1}});
  const D3DXVECTOR4 room = P(12.0f, 0, 5.5f);
  struct Case_t {
    D3DXVECTOR4 m_vLegEnd;  // where the failed leg ended: the nearest entry
    float m_fRetryX, m_fRetryZ;
  };
  // The retry takes the first entry other than the nearest, wherever the nearest stands in the
  // order.
  for (const Case_t& c : {Case_t{P(3.5f, 0, 3.5f), 3.5f, 12.5f}, Case_t{P(3.5f, 0, 12.5f), 3.5f, 3.5f},
                          Case_t{P(6.5f, 0, 12.5f), 3.5f, 3.5f}}) {
    SCOPED_TRACE(c.m_vLegEnd.z * 100 + c.m_vLegEnd.x);
    NPC_c* villager = Villager(c.m_vLegEnd);
    MoveController_t* ctl = &villager->m_MoveCtl;
    MakeCurrent(ctl, house);
    // Arrived at the end of an entry leg toward the room.
    ctl->m_uFlags = MOVECTL_TRANSIT;
    ctl->m_bEntering = 1;
    ctl->m_vTransitGoal = room;
    ctl->m_vGoal = c.m_vLegEnd;
    ctl->m_iCurrentWaypoint = -1;
    MoveCtlUpdate(ctl, 0.05);
    EXPECT_EQ(ctl->m_iRetryCount, 1);
    EXPECT_NEAR(ctl->m_vGoal.x, c.m_fRetryX, 1e-4f) << "routed to the other entry";
    EXPECT_NEAR(ctl->m_vGoal.z, c.m_fRetryZ, 1e-4f);
    EXPECT_TRUE(ctl->Has(MOVECTL_TRANSIT));
    EXPECT_TRUE(ctl->m_bEntering);
    EXPECT_EQ(ctl->m_vTransitGoal, room);

    // The second leg fails as well: no more retries, the count back to 0.
    villager->PlaceAt(P(c.m_fRetryX, 0, c.m_fRetryZ));
    ctl->m_vGoal = *villager->GetPosition();
    ctl->m_iCurrentWaypoint = -1;
    MoveCtlUpdate(ctl, 0.05);
    EXPECT_EQ(ctl->m_iRetryCount, 0);
    EXPECT_FALSE(ctl->Has(MOVECTL_TRANSIT));
    MoveCtlStop(ctl);
  }
}

TEST_F(MoveControllerTest, AFootprintInABuildingBlocksItsWaypointsInsteadOfTheGridsCells) {
  Paint(kOpen);
  TesselBuildingInfo_c* house = Building({{P(9.5f, 0.3f, 9.5f), 1}, {P(11.5f, 0.3f, 9.5f), 1}});
  Slab(3, D3DXVECTOR3(8, 0, 8), D3DXVECTOR3(12, 0.3f, 11), house);
  NPC_c* villager = Villager(P(9.5f, 0.3f, 9.5f));
  villager->GetPers()->GetPhysic()->m_fCollisionRadius = 0.5f;
  const auto blocks = [house](float x) {
    for (int32_t i = 0; i < house->GetWaypointCount(); ++i)
      if (house->GetWaypoint(i)->m_vPosition.x == x) return house->GetWaypoint(i)->m_iBlockCount;
    return -1;
  };
  const uint8_t before = *NavGridCell(38, 38);
  NavGridMarkCharacter(villager, 1);
  EXPECT_EQ(blocks(9.5f), 1) << "the waypoint under it";
  EXPECT_EQ(blocks(11.5f), 0) << "two units away";
  EXPECT_EQ(*NavGridCell(38, 38), before) << "the grid under the building is not the footprint's";
  NavGridMarkCharacter(villager, 1);
  EXPECT_EQ(blocks(9.5f), 1) << "once";
  NavGridMarkCharacter(villager, 0);
  EXPECT_EQ(blocks(9.5f), 0);
  EXPECT_FALSE(villager->m_bGridMarked);
}

TEST_F(MoveControllerTest, GoingToAPositionStartsOnceAndIsDoneOnArrival) {
  Paint(kOpen);
  NPC_c* villager = Villager(P(3, 0, 3));
  MoveController_t* ctl = &villager->m_MoveCtl;
  EXPECT_FALSE(GoToPosition(villager, P(10, 0, 3)));
  EXPECT_FALSE(ctl->Has(MOVECTL_IDLE));
  for (int i = 0; i < 10; ++i) Step(villager, 0.05);
  const int32_t waypoint = ctl->m_iCurrentWaypoint;
  const double stuck = ctl->m_dStuckTime;
  EXPECT_FALSE(GoToPosition(villager, P(10, 0, 3)));
  EXPECT_EQ(ctl->m_iCurrentWaypoint, waypoint) << "the same goal is not routed again";
  EXPECT_EQ(ctl->m_dStuckTime, stuck);
  bool done = false;
  for (int i = 0; i < 2000 && !done; ++i) {
    Step(villager, 0.05);
    done = GoToPosition(villager, P(10, 0, 3));
  }
  EXPECT_TRUE(done);
  EXPECT_LE(Flat(*villager->GetPosition(), P(10, 0, 3)), 0.2f);
  EXPECT_EQ(villager->m_vApproachA, D3DXVECTOR4(0, 0, 0, 0)) << "the approach data is cleared";

  // A pushed character goes nowhere; one without legs is done near the goal, turning to it.
  villager->m_vPush = D3DXVECTOR4(1, 0, 0, 0);
  EXPECT_FALSE(GoToPosition(villager, P(3, 0, 3)));
  EXPECT_TRUE(ctl->Has(MOVECTL_IDLE));
  villager->m_vPush = D3DXVECTOR4(0, 0, 0, 0);
  villager->m_AnimCaps &= ~NPC_ANIM_CAN_MOVE;
  villager->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  EXPECT_FALSE(GoToPosition(villager, P(3, 0, 3)));
  EXPECT_TRUE(villager->m_bTurnRequested);
  EXPECT_EQ(villager->m_vTurnDirection, D3DXVECTOR4(-1, 0, 0, 0));
  EXPECT_TRUE(GoToPosition(villager, *villager->GetPosition()));
}

TEST_F(MoveControllerTest, FollowingACharacterOrdersTheFollowOnceAndEndsFacingItWithinTheNearDistance) {
  Paint(kOpen);
  NPC_c* leader = Villager(P(10, 0, 3));
  NPC_c* follower = Villager(P(3, 0, 3));
  MoveController_t* ctl = &follower->m_MoveCtl;
  const D3DXVECTOR4 none(0, 0, 0, 0);
  EXPECT_TRUE(FollowCharacter(follower, follower, 2, 30, none, true));
  EXPECT_FALSE(FollowCharacter(follower, nullptr, 2, 30, none, true));
  EXPECT_FALSE(FollowCharacter(follower, leader, 2, 30, none, true));
  EXPECT_EQ(ctl->m_pFollowTarget, leader);
  EXPECT_EQ(follower->m_pApproachTarget, leader);
  // Near it, facing it (+x): done, the movement stopped.
  follower->PlaceAt(P(8.5f, 0, 3));
  EXPECT_TRUE(FollowCharacter(follower, leader, 2, 30, none, true));
  EXPECT_TRUE(ctl->Has(MOVECTL_IDLE));
  // Facing away: it asks to turn and is not done yet; without turn it is.
  follower->TurnTo(D3DXVECTOR4(-1, 0, 0, 0), 0.0);
  follower->TesselActor_c::Update(0.0);
  EXPECT_FALSE(FollowCharacter(follower, leader, 2, 30, none, true));
  EXPECT_TRUE(follower->m_bTurnRequested);
  EXPECT_TRUE(FollowCharacter(follower, leader, 2, 30, none, false));
  // With an offset it must stand on the offset point too.
  EXPECT_FALSE(FollowCharacter(follower, leader, 2, 30, D3DXVECTOR4(0, 0, 1, 0), false));
  EXPECT_EQ(ctl->m_vFollowOffset, D3DXVECTOR4(0, 0, 1, 0));
  // One without legs far away is not done and gets no order.
  follower->PlaceAt(P(3, 0, 3));
  MoveCtlStop(ctl);
  follower->m_AnimCaps &= ~NPC_ANIM_CAN_MOVE;
  EXPECT_FALSE(FollowCharacter(follower, leader, 2, 5, none, false));
  EXPECT_TRUE(ctl->Has(MOVECTL_IDLE));
  // The approach is forgotten when the leader leaves the world, and by ClearApproach.
  follower->m_pApproachTarget = leader;
  follower->OnCharacterRemoved(leader);
  EXPECT_EQ(follower->m_pApproachTarget, nullptr);
  follower->m_pApproachTarget = leader;
  ClearApproach(follower, false);
  EXPECT_EQ(follower->m_pApproachTarget, nullptr);
}

TEST_F(MoveControllerTest, AFollowerWithAnOffsetWalksOntoTheOffsetPointEvenWithinTheNearDistanceOfIt) {
  Paint(kOpen);
  NPC_c* leader = Villager(P(8, 0, 8));
  NPC_c* follower = Villager(P(4.5f, 0, 8));
  // The point 1.7 before the leader lies 1.8 from the follower, within the near distance of 2.4:
  // the follower must still walk onto it, the leader itself being 3.5 away.
  const D3DXVECTOR4 offset(-1.7f, 0, 0, 0);
  const D3DXVECTOR4 point = P(6.3f, 0, 8);
  bool moved = false;
  for (int i = 0; i < 200 && Flat(*follower->GetPosition(), point) > 0.1f; ++i) {
    FollowCharacter(follower, leader, 2.4f, 2.4f, offset, false);
    MoveCtlReplan(&follower->m_MoveCtl);
    Step(follower, 0.05);
    moved = moved || follower->m_bMoving;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(Flat(*follower->GetPosition(), point), 0.1f);
  EXPECT_LE(Flat(*follower->GetPosition(), *leader->GetPosition()), 2.4f);
}

TEST_F(MoveControllerTest, CollisionLayerOfTriangleFindsThePartHoldingIt) {
  ColMesh_t* mesh = CollisionMeshReadBack(
      test::ScratchDir() + "/move_layers.cms",
      CollisionMeshBuild(kColMeshVersion,
                         {{1, CollisionSoupBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1))},
                          {4, CollisionSoupBox(D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(3, 1, 1))}}));
  ASSERT_NE(mesh, nullptr);
  m_Meshes.push_back(mesh);
  const int32_t first = int32_t(mesh->parts[1]->triangleCount);
  EXPECT_EQ(CollisionLayerOfTriangle(mesh, 0), 1);
  EXPECT_EQ(CollisionLayerOfTriangle(mesh, first), 4);
  EXPECT_EQ(CollisionLayerOfTriangle(mesh, int32_t(mesh->triangleCount)), -1);
  EXPECT_EQ(CollisionLayerOfTriangle(mesh, -1), -1);
  EXPECT_EQ(CollisionLayerOfTriangle(nullptr, 0), -1);
}

// ---- Controller -----------------------------------------------------------------------------------

TEST_F(MoveControllerTest, SearchBudgetsGrowWithAPartyMembersDistance) {
  Paint(kOpen);
  NPC_c* hero = Villager(P(3, 0, 3), 9);
  NPC_c* villager = Villager(P(3, 0, 12));
  MoveCtlSetPartyMember(&hero->m_MoveCtl, true);
  struct Case_t {
    NPC_c* m_pWho;
    D3DXVECTOR4 m_vGoal;
    int32_t m_iBudget;
  } const kCases[] = {
      {hero, P(13, 0, 3), 120},  // 10 units: 4 x max(12, 30)
      {hero, P(5, 0, 3), 48},    // 2 units: 4 x max(12, 6)
      {villager, P(13, 0, 12), 2000},
  };
  for (const Case_t& each : kCases) {
    each.m_pWho->PlaceAt(each.m_pWho == hero ? P(3, 0, 3) : P(3, 0, 12));
    MoveCtlStop(&each.m_pWho->m_MoveCtl);
    MoveCtlGoTo(&each.m_pWho->m_MoveCtl, each.m_vGoal);
    EXPECT_EQ(g_iGridSearchBudget, each.m_iBudget);
  }
}

TEST_F(MoveControllerTest, OrdersWhileSideSteppingOrYieldingAreRefused) {
  Paint(kOpen);
  NPC_c* villager = Villager(P(3, 0, 3));
  MoveController_t* ctl = &villager->m_MoveCtl;
  for (uint8_t bit : {uint8_t(MOVECTL_SIDE_STEP), uint8_t(MOVECTL_YIELDING)}) {
    ctl->m_uFlags = uint8_t(MOVECTL_IDLE | bit);
    const D3DXVECTOR4 goal = ctl->m_vGoal;
    EXPECT_FALSE(MoveCtlGoTo(ctl, P(10, 0, 10)));
    EXPECT_EQ(ctl->m_uFlags, uint8_t(MOVECTL_IDLE | bit)) << "nothing changed";
    EXPECT_EQ(ctl->m_vGoal, goal);
  }
}

TEST_F(MoveControllerTest, AStalledCharacterHaltsAfterOneSecondCountingLongFramesAsATenth) {
  Paint(kOpen);
  NPC_c* villager = Villager(P(3, 0, 3));
  MoveController_t* ctl = &villager->m_MoveCtl;
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(13, 0, 3)));
  // It never moves: frames of 0.5 s count 0.1 each, so the eleventh passes one second.
  for (int32_t frame = 0; frame < 10; ++frame) {
    MoveCtlUpdate(ctl, 0.5);
    ASSERT_FALSE(ctl->Has(MOVECTL_IDLE)) << frame;
  }
  EXPECT_NEAR(ctl->m_dStuckTime, 0.9, 1e-9) << "the first frame moved from the unset last position";
  MoveCtlUpdate(ctl, 0.5);
  MoveCtlUpdate(ctl, 0.5);
  EXPECT_TRUE(ctl->Has(MOVECTL_IDLE));
  EXPECT_FALSE(villager->m_bMoving);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, -1);

  // A turn under way counts as no stall.
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(13, 0, 3)));
  villager->m_iTurnPriority = 6;  // above the controller's kind: its turns wait
  for (int32_t frame = 0; frame < 20; ++frame) MoveCtlUpdate(ctl, 0.1);
  EXPECT_FALSE(ctl->Has(MOVECTL_IDLE));
  EXPECT_EQ(ctl->m_dStuckTime, 0.0);
}

TEST_F(MoveControllerTest, AnOvershotWaypointIsPassedOnceTheApproachPointsAway) {
  Paint(kOpen);
  NPC_c* villager = Villager(P(3, 0, 3));
  MoveController_t* ctl = &villager->m_MoveCtl;
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(13, 0, 3)));
  ctl->m_avRoute[0] = P(6, 0, 3);
  ctl->m_avRoute[1] = P(13, 0, 3);
  ctl->m_iRouteCount = 2;
  MoveCtlUpdate(ctl, 0.05);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, 0);
  villager->PlaceAt(P(6.5f, 0, 3.5f));  // past it, farther than 0.25
  MoveCtlUpdate(ctl, 0.05);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, 1);
}

TEST_F(MoveControllerTest, TwoPartyMembersBumpingTheSlowerSideStepsAndResumesItsGoal) {
  Paint(kOpen);
  NPC_c* fast = Villager(P(5, 0, 8), 9);
  NPC_c* slow = Villager(P(4.2f, 0, 8), 9);
  MoveCtlSetPartyMember(&fast->m_MoveCtl, true);
  MoveCtlSetPartyMember(&slow->m_MoveCtl, true);
  ASSERT_TRUE(MoveCtlGoTo(&fast->m_MoveCtl, P(13, 0, 8)));
  ASSERT_TRUE(MoveCtlGoTo(&slow->m_MoveCtl, P(12, 0, 8)));
  fast->m_bCharacterSwitch = 1;  // running
  MoveCtlReplan(&slow->m_MoveCtl);
  MoveController_t* ctl = &slow->m_MoveCtl;
  ASSERT_TRUE(ctl->Has(MOVECTL_SIDE_STEP));
  EXPECT_EQ(ctl->m_vPendingGoal, P(12, 0, 8));
  const float reach = ContactDistance(slow, fast);
  EXPECT_NEAR(Flat(ctl->m_vGoal, *slow->GetPosition()), reach, 0.01f);
  EXPECT_NEAR(std::fabs(ctl->m_vGoal.z - 8.0f), reach * std::sin(0.78539816f), 0.01f) << "45 degrees aside";
  EXPECT_FALSE(fast->m_MoveCtl.Has(MOVECTL_SIDE_STEP));
  // Arriving at the side-step resumes the goal it put aside.
  slow->PlaceAt(ctl->m_vGoal);
  MoveCtlUpdate(ctl, 0.05);
  EXPECT_FALSE(ctl->Has(MOVECTL_SIDE_STEP));
  EXPECT_EQ(ctl->m_vGoal, P(12, 0, 8));
  EXPECT_TRUE(slow->m_bMoving);
}

TEST_F(MoveControllerTest, AnIdleVillagerInAPartyMembersWayMovesAside) {
  Paint(kOpen);
  NPC_c* hero = Villager(P(5, 0, 8), 9);
  MoveCtlSetPartyMember(&hero->m_MoveCtl, true);
  ASSERT_TRUE(MoveCtlGoTo(&hero->m_MoveCtl, P(13, 0, 8)));
  NPC_c* villager = Villager(P(5.5f, 0, 8));
  villager->TurnTo(D3DXVECTOR4(0, 0, 1, 0), 0.0);
  MoveController_t* ctl = &villager->m_MoveCtl;
  MoveCtlReplan(ctl);
  EXPECT_TRUE(ctl->Has(MOVECTL_YIELDING));
  EXPECT_FALSE(hero->m_MoveCtl.Has(MOVECTL_YIELDING)) << "the lower priority number moves";
  const float reach = ContactDistance(villager, hero);
  EXPECT_NEAR(reach, 1.0f, 0.06f) << "about the two body radii and 0.1";
  EXPECT_NEAR(Flat(ctl->m_vGoal, *villager->GetPosition()), reach, 0.01f);
  // Away from the hero (a = +x) and along its heading: 2a + heading.
  EXPECT_NEAR(ctl->m_vGoal.x - 5.5f, reach * 2.0f / std::sqrt(5.0f), 0.01f);
  EXPECT_FALSE(MoveCtlGoTo(ctl, P(2, 0, 2))) << "a yielding character takes no order";
  villager->PlaceAt(ctl->m_vGoal);
  MoveCtlUpdate(ctl, 0.05);
  EXPECT_TRUE(ctl->Has(MOVECTL_IDLE));
  EXPECT_FALSE(ctl->Has(MOVECTL_YIELDING)) << "the halt ends the yielding";
}

TEST_F(MoveControllerTest, AWayAsideThatSumsToNothingIsLeftToTheRandomAngle) {
  D3DXVECTOR4 u;
  ASSERT_TRUE(MoveAsideDirection(D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(0, 0, 1, 0), &u));
  EXPECT_NEAR(u.x, 2.0f / std::sqrt(5.0f), 1e-5f);
  EXPECT_NEAR(u.z, 1.0f / std::sqrt(5.0f), 1e-5f);
  EXPECT_FALSE(MoveAsideDirection(D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(-2, 0, 0, 0), &u));
  EXPECT_FALSE(MoveAsideDirection(D3DXVECTOR4(0, 0, 1, 0), D3DXVECTOR4(0, 5, -2, 0), &u))
      << "height counts not";
}

TEST_F(MoveControllerTest, AFollowerReplansOnlyWhenItsTargetMovedMoreThanATenthOfTheWay) {
  Paint(kOpen);
  NPC_c* leader = Villager(P(12, 0, 8));
  NPC_c* follower = Villager(P(3, 0, 8));
  MoveController_t* ctl = &follower->m_MoveCtl;
  MoveCtlFollow(ctl, leader, 2.0f, D3DXVECTOR4(0, 0, 0, 0));
  EXPECT_EQ(ctl->m_vFollowLastPosition.x, 12.0f + 1024.0f) << "far: the next step moves";
  MoveCtlReplan(ctl);
  EXPECT_TRUE(follower->m_bMoving);
  EXPECT_NEAR(ctl->m_vGoal.x, 12.0f, 1e-4f);
  // A small move of the leader (under a tenth of the 9 units) changes nothing.
  leader->PlaceAt(P(12, 0, 8.5f));
  MoveCtlReplan(ctl);
  EXPECT_NEAR(ctl->m_vGoal.z, 8.0f, 1e-4f);
  leader->PlaceAt(P(12, 0, 10));
  MoveCtlReplan(ctl);
  EXPECT_NEAR(ctl->m_vGoal.z, 10.0f, 1e-4f);
  // Within the distance it stays where it is.
  MoveCtlStop(ctl);
  MoveCtlFollow(ctl, leader, 20.0f, D3DXVECTOR4(0, 0, 0, 0));
  MoveCtlReplan(ctl);
  EXPECT_FALSE(follower->m_bMoving);
}

TEST_F(MoveControllerTest, StopEndsEveryOrder) {
  Paint(kWall);
  NPC_c* leader = Villager(P(12, 0, 12));
  NPC_c* villager = Villager(P(6, 0, 5));
  MoveController_t* ctl = &villager->m_MoveCtl;
  MoveCtlFollow(ctl, leader, 1.0f, D3DXVECTOR4(0, 0, 0, 0));
  ASSERT_TRUE(MoveCtlGoTo(ctl, P(6, 0, 13)));
  ctl->m_uFlags |= MOVECTL_TRANSIT | MOVECTL_REGION_CHANGE;
  villager->m_iTurnPriority = 5;
  Step(villager, 0.05);
  MoveCtlStop(ctl);
  EXPECT_EQ(ctl->m_uFlags & ~MOVECTL_PARTY, MOVECTL_IDLE);
  EXPECT_EQ(ctl->m_iCurrentWaypoint, -1);
  EXPECT_EQ(ctl->m_vGoal, *villager->GetPosition());
  EXPECT_EQ(ctl->m_pFollowTarget, nullptr);
  EXPECT_FALSE(villager->m_bMoving);
  EXPECT_EQ(villager->m_iTurnPriority, 0);
  EXPECT_EQ(villager->m_vMotion, D3DXVECTOR4(0, 0, 0, 0));
}
}  // namespace

namespace {
TEST_F(MoveControllerTest, MovingStartsAndEndsWithTheFootprintAndThePickOriginComesFromThePointer) {
  Paint(kOpen);
  NPC_c* hero = Villager(P(3, 0, 3), 9);
  NPC_c* villager = Villager(P(3, 0, 12));
  MoveCtlSetPartyMember(&hero->m_MoveCtl, true);
  const ScreenPickRay_t ray = {P(4, 20, -6), D3DXVECTOR4(0, -0.8f, 0.6f, 0)};
  {
    ScopedPickRay_s pointer(ray);
    ASSERT_TRUE(MoveCtlGoTo(&hero->m_MoveCtl, P(10, 0, 3)));
    ASSERT_TRUE(MoveCtlGoTo(&villager->m_MoveCtl, P(10, 0, 12)));
  }
  EXPECT_EQ(hero->m_MoveCtl.m_vPickOrigin, ray.m_Origin)
      << "a party member's order keeps the pointer's origin";
  EXPECT_EQ(villager->m_MoveCtl.m_vPickOrigin, D3DXVECTOR4(0, 0, 0, 0));
  const CharacterFootprintRecord_t before = GetCharacterFootprintRecord();
  EXPECT_TRUE(hero->m_bMoving);
  EXPECT_FALSE(hero->m_bGridMarked) << "the footprint is off while it moves";
  uint32_t flags = 0;
  hero->GetRenderFlags(&flags);
  EXPECT_EQ(flags & 0x18u, 0x10u);
  MoveCtlStop(&hero->m_MoveCtl);
  hero->GetRenderFlags(&flags);
  EXPECT_EQ(flags & 0x18u, 0x8u);
  EXPECT_TRUE(hero->m_bGridMarked);
  EXPECT_EQ(GetCharacterFootprintRecord().m_iMarks, before.m_iMarks + 1);
  // A character another client simulates, or one without legs, neither starts nor ends moving.
  villager->m_bNetworkManaged = 1;
  villager->EndMoving();
  EXPECT_TRUE(villager->m_bMoving);
  villager->m_bNetworkManaged = 0;
  villager->m_AnimCaps &= ~NPC_ANIM_CAN_MOVE;
  villager->EndMoving();
  EXPECT_TRUE(villager->m_bMoving);
}

// ---- Blasts ---------------------------------------------------------------------------------------

TEST_F(MoveControllerTest, ABlastPushesTwoAwayAlongItsDirectionOrAtRandomWhereTheCharacterCanGo) {
  // A pocket of one unit walled in on every side at (12, 12).
  std::vector<std::string> rows = kOpen;
  for (int z = 10; z <= 14; ++z) rows[z].replace(10, 5, "#####");
  rows[12][12] = '.';
  Paint(rows);
  struct Case_t {
    const char* m_pszWhat;
    D3DXVECTOR4 m_At;
    D3DXVECTOR4 m_Direction;
    bool m_bImmune;
    bool m_bPushedAlready;
    bool m_bPushes;
    bool m_bAlongDirection;
  };
  const Case_t cases[] = {
      {"along the direction", P(4.5f, 0, 4.5f), D3DXVECTOR4(3, 0, 0, 0), false, false, true, true},
      {"no direction: a random place", P(4.5f, 0, 4.5f), D3DXVECTOR4(0, 0, 0, 0), false, false, true, false},
      {"into the border: a random place", P(2.6f, 0, 6.5f), D3DXVECTOR4(-1, 0, 0, 0), false, false, true,
       false},
      {"immune", P(4.5f, 0, 4.5f), D3DXVECTOR4(1, 0, 0, 0), true, false, false, false},
      {"walled in: none of nine", P(12.5f, 0, 12.5f), D3DXVECTOR4(1, 0, 0, 0), false, false, false, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    NPC_c* villager = Villager(c.m_At);
    villager->m_bNoKnockback = c.m_bImmune ? 1 : 0;
    villager->OnBlast(nullptr, c.m_Direction, false);
    if (!c.m_bPushes) {
      EXPECT_TRUE(villager->HasNoPush());
      EXPECT_EQ(villager->m_uMoveStateFlags & 0x8u, 0u);
      continue;
    }
    ASSERT_FALSE(villager->HasNoPush());
    EXPECT_EQ(villager->m_uMoveStateFlags & 0x8u, 0x8u);
    EXPECT_NEAR(Flat(villager->m_vPush, c.m_At), 2.0f, 1e-4f);
    if (c.m_bAlongDirection) {
      EXPECT_NEAR(villager->m_vPush.x, c.m_At.x + 2.0f, 1e-4f);
    }
    // A second blast while the push runs changes nothing.
    const D3DXVECTOR4 push = villager->m_vPush;
    villager->OnBlast(nullptr, D3DXVECTOR4(0, 0, 1, 0), false);
    EXPECT_EQ(villager->m_vPush, push);
    MoveCtlStop(&villager->m_MoveCtl);
  }
}
}  // namespace

TEST_F(MoveControllerTest, TheLineOfSightIsBlockedByGeometryButNeverByCharacters) {
  Paint(kOpen);
  NPC_c* looking = Villager(P(2, 0, 5));
  NPC_c* seen = Villager(P(10, 0, 5));
  Villager(P(6, 0, 5));  // a character in between hides nothing
  EXPECT_TRUE(CharacterLineOfSight(looking, seen, 0.4f, 0.0f));
  EXPECT_FALSE(CharacterLineOfSight(looking, nullptr, 0.4f, 0.0f));
  // A low wall between them: above it they see each other, at 0.4 they do not.
  Slab(0, D3DXVECTOR3(7.5f, 0.0f, 0.0f), D3DXVECTOR3(8.5f, 1.0f, 10.0f), nullptr);
  EXPECT_FALSE(CharacterLineOfSight(looking, seen, 0.4f, 0.0f));
  EXPECT_FALSE(CharacterLineOfSight(seen, looking, 0.4f, 0.0f));
  EXPECT_TRUE(CharacterLineOfSight(looking, seen, 1.5f, 0.0f));
}
