// BuildingTest.cpp -- buildings: zones and their bounds, placement and the placement test, the
// roof over frames of the class update, the fading list and the tracked objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/WorldView.h"
#include "core/FileSystem.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneCategory.h"
#include "tests/HXWorld/BuildingTestSupport.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace buildingtest;

namespace {

// Points compared on x, y and z (the w lanes carry what the box routines put there).
testing::AssertionResult SameXYZ(const D3DXVECTOR4& v, float x, float y, float z) {
  // The comparison is exact, so it suits only results that come out without rounding, such as
  // whole and half numbers moved by whole numbers.
  if (v.x == x && v.y == y && v.z == z) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(v) << " is not (" << x << ", " << y << ", "
                                     << z << ")";
}
// The function returns a result with its own text, so a failure prints the point and not just
// "false".
#define EXPECT_XYZ(v, x, y, z) EXPECT_TRUE(SameXYZ(v, x, y, z))

TEST_F(BuildingTest, AZoneHoldsThePointsOfItsBoxBordersIncludedTheZoneAddedLastAnswering) {
  TesselBuildingInfo_c* building = NewBuilding();
  building->AddZone(NewZone("hall", Box(0, 0, 0, 4, 3, 4), 0x1));
  building->AddZone(NewZone("cellar", Box(2, -3, 2, 6, 1, 6), 0x2));
  // The hall now spans (100, 50, 200) to (104, 53, 204) and the cellar (102, 47, 202) to (106, 51,
  // 206). They overlap between (102, 50, 202) and (104, 51, 204).
  building->Place(Translation(100, 50, 200));

  struct Case {
    D3DXVECTOR4 point;
    uint32_t mask;
    bool inside;
    D3DXVECTOR4 centre;
  } cases[] = {
      {P(101, 51, 201), 0x1, true, P(102, 51.5f, 202)},         // inside the hall
      {P(104, 53, 204), 0x1, true, P(102, 51.5f, 202)},         // its far corner is inside
      {P(104.01f, 53, 204), 0x1, false, {}},                    // just past it
      {P(103, 50.5f, 203), 0xFFFFFFFF, true, P(104, 49, 204)},  // both hold it: the cellar answers
      {P(103, 50.5f, 203), 0x1, true, P(102, 51.5f, 202)},      // the mask leaves the hall
      {P(105, 48, 205), 0x1, false, {}},                        // the cellar only, outside the mask
      {P(103, 50.5f, 203), 0x4, false, {}},                     // no zone of the mask
  };
  for (const Case& c : cases) {
    // Starts with a value that is no zone's centre, so a call that finds a zone but writes nothing
    // is noticed.
    D3DXVECTOR4 centre(-1, -1, -1, -1);
    EXPECT_EQ(building->FindZoneContaining(c.mask, c.point, &centre), c.inside)
        << testing::PrintToString(c.point);
    if (c.inside) {
      EXPECT_XYZ(centre, c.centre.x, c.centre.y, c.centre.z);
    }
    // The centre may be left out; the answer must be the same.
    EXPECT_EQ(building->FindZoneContaining(c.mask, c.point, nullptr), c.inside);
  }

  // The mask selects both zones, so this is the box around both: the low corner takes its y from
  // the cellar, the high corner from the hall.
  const BoundingBox_t all = building->GetZoneBounds(0xFFFFFFFF);
  EXPECT_XYZ(all.min, 100, 47, 200);
  EXPECT_XYZ(all.max, 106, 53, 206);
  const BoundingBox_t hall = building->GetZoneBounds(0x1);
  EXPECT_XYZ(hall.max, 104, 53, 204);
  // No zone has this flag, and the result is an empty box, not one at the origin.
  const BoundingBox_t none = building->GetZoneBounds(0x8);
  EXPECT_TRUE(BoxIsEmpty(&none));
  EXPECT_XYZ(building->GetLocalBounds().min, 90, 50, 190);  // the bounds follow the placement
  EXPECT_EQ(building->GetTransform()._41, 100.0f);

  // A building without zones behaves like one whose zones all miss the mask: empty bounds, and no
  // point inside.
  TesselBuildingInfo_c* empty = NewBuilding();
  const BoundingBox_t nothing = empty->GetZoneBounds(0xFFFFFFFF);
  EXPECT_TRUE(BoxIsEmpty(&nothing));
  EXPECT_FALSE(empty->FindZoneContaining(0xFFFFFFFF, P(0, 0, 0), nullptr));
}

TEST_F(BuildingTest, PlacingCarriesTheZonesTurnedAndTheirRails) {
  TesselBuildingInfo_c* building = NewBuilding(Box(-1, 0, -1, 1, 1, 1));
  building->AddZone(NewZone("hall", Box(0, 0, 0, 2, 1, 1), 0x1));
  auto* segment = new CameraRailSegment_t;
  segment->m_vFrom = P(1, 0, 0);
  segment->m_vTo = P(1, 0, 2);
  // The segment goes to the zone at the head of the list, here the hall, so the zone must be added
  // before its rail.
  building->AddCameraRailSegment(segment);
  D3DXMATRIX turn, placement;
  D3DXMatrixRotationY(&turn, 3.14159265f / 2);
  const D3DXMATRIX move = Translation(10, 0, 10);
  // The turn comes first and the move second. The other way round, the move itself would be turned
  // about the origin.
  D3DXMatrixMultiply(&placement, &turn, &move);
  building->Place(placement);
  // A quarter turn takes local x to world -z.
  EXPECT_TRUE(building->FindZoneContaining(0x1, P(10.5f, 0.5f, 8.5f), nullptr));
  // This point would lie in the hall if it had only been moved. Turned, the hall covers x from 10
  // to 11 and z from 8 to 10.
  EXPECT_FALSE(building->FindZoneContaining(0x1, P(11.5f, 0.5f, 10.5f), nullptr));
  // The quarter turn takes (x, z) to (z, -x). The rail's start (1, 0) becomes (0, -1) and lands at
  // z = 9; its end (1, 2) becomes (2, -1) and lands at x = 12.
  EXPECT_NEAR(building->GetZones()->m_pRail->m_vFrom.z, 9.0f, 1e-5f);
  EXPECT_NEAR(building->GetZones()->m_pRail->m_vTo.x, 12.0f, 1e-5f);
  const BoundingBox_t& bounds = building->GetLocalBounds();
  // A tolerance is needed because the angle is only close to a quarter turn, so the sines and
  // cosines are not exact.
  EXPECT_NEAR(bounds.min.x, 9.0f, 1e-5f);
  EXPECT_NEAR(bounds.max.z, 11.0f, 1e-5f);
}

TEST_F(BuildingTest, ARailWithoutAZoneIsFreedWithAWarning) {
  worldtest::Warnings warnings;
  TesselBuildingInfo_c* building = NewBuilding();
  // The building takes the segment over even when it has no zone to give it to, so the caller must
  // not delete it.
  building->AddCameraRailSegment(new CameraRailSegment_t);  // freed: the leak check would tell
  ASSERT_EQ(warnings.Texts().size(), 1u);
  EXPECT_NE(warnings.Texts()[0].find("AddCameraRailSegment"), std::string::npos);
  EXPECT_EQ(building->GetZones(), nullptr);
}

// A collision class that records the boxes and categories it is asked about.
class RecordingColClass_c : public ColObjectClass_c {
 public:
  RecordingColClass_c() : ColObjectClass_c("colrecorder", "box") {}
  bool RayTest(ColTileList_t*, const ColFilter_t*, const D3DXVECTOR4*, const D3DXVECTOR4*) override {
    return false;
  }
  bool SweepSphere(ColTileList_t*, const ColFilter_t*, const BoundingSphere_t*, const D3DXVECTOR4*) override {
    return false;
  }
  // Notes every question before answering. The answer depends only on the height of the box, so a
  // test decides which box counts as a hit.
  bool TestBox(ColTileList_t*, const ColFilter_t* filter, const BoundingBox_t* box) override {
    m_Boxes.push_back(*box);
    m_Categories.push_back(filter->category);
    return box->max.y > m_fHitAbove;
  }
  bool TestSphere(ColTileList_t*, const ColFilter_t*, const BoundingSphere_t*, ColPush_t*) override {
    return false;
  }

  std::vector<BoundingBox_t> m_Boxes;
  std::vector<SceneCategory_t*> m_Categories;
  // With the default no box is high enough to hit, so the placement test runs through all its
  // boxes.
  float m_fHitAbove = 1e9f;
};

TEST_F(BuildingTest, PlacementTestsTheSizeBoxZonesOrTheWholeBounds) {
  // The category file must exist before the categories are started, which is when it is to be
  // read.
  WriteText("houses.ctg", "scene_category_mesh house.msh\n");
  SceneCategoriesStart();
  SceneSpotlitClass_c boxClass("box", 5, &g_SceneObjectClasses);
  coltest::SourceObject_c source(&boxClass);
  coltest::CurrentColWorld_c world;
  auto* recorder = new RecordingColClass_c;
  // The ground covers the whole place of the tests, yet whether anything is hit is decided by the
  // recorder alone.
  auto* ground = new coltest::BoxColObject_c(&source, coltest::Box(0, 0, 0, 127, 31, 127));
  world->AddObject(ground);
  // Bit 5 stands for the class index 5 given to "box" above, so the ground passes the filter.
  const ColFilter_t filter = {1u << 5, 0, nullptr, 0, 0xFFFFFFFFu, 0};
  SceneCategory_t* houses = SceneCategoryFind("house.msh");
  ASSERT_NE(houses, nullptr);
  const D3DXMATRIX at = Translation(20, 0, 20);

  // Only a zone without the size flag: the whole bounds, with the main mesh's name.
  TesselBuildingInfo_c* plain = NewBuilding(Box(-2, 0, -2, 2, 3, 2));
  GiveHouse(plain);
  plain->AddZone(NewZone("hall", Box(0, 0, 0, 1, 1, 1), 0x1));
  EXPECT_FALSE(plain->TestPlacement(at, &filter, nullptr));
  ASSERT_FALSE(recorder->m_Boxes.empty());
  // The bounds from -2 to 2, moved by 20, run from 18 to 22.
  EXPECT_XYZ(recorder->m_Boxes[0].min, 18, 0, 18);
  EXPECT_XYZ(recorder->m_Boxes[0].max, 22, 3, 22);
  EXPECT_EQ(recorder->m_Categories[0], houses);

  // Size boxes only, each with the name unless it drops the filter; a hit ends the test.
  TesselBuildingInfo_c* sized = NewBuilding(Box(-2, 0, -2, 2, 3, 2));
  GiveHouse(sized);
  // Added first and therefore tested last, since the zone list starts with the newest zone.
  sized->AddZone(NewZone("high", Box(0, 5, 0, 1, 6, 1), BOX_ZONE_SIZE_BOX | BOX_ZONE_NO_NAME_FILTER));
  sized->AddZone(NewZone("low", Box(0, 0, 0, 1, 1, 1), BOX_ZONE_SIZE_BOX));
  recorder->m_Boxes.clear();
  recorder->m_Categories.clear();
  EXPECT_FALSE(sized->TestPlacement(at, &filter, ""));
  ASSERT_FALSE(recorder->m_Boxes.empty());
  EXPECT_XYZ(recorder->m_Boxes.front().max, 21, 1, 21);  // the zone added last first
  EXPECT_XYZ(recorder->m_Boxes.back().max, 21, 6, 21);
  EXPECT_EQ(recorder->m_Categories.front(), houses);
  EXPECT_EQ(recorder->m_Categories.back(), nullptr) << "no name filter";
  for (const BoundingBox_t& box : recorder->m_Boxes) EXPECT_NE(box.max.y, 3.0f) << "not the whole bounds";

  // The box of "low" reaches y = 1, which is above 0.5, so the first box asked about is already a
  // hit and "high" must never be asked about.
  recorder->m_fHitAbove = 0.5f;
  recorder->m_Boxes.clear();
  EXPECT_TRUE(sized->TestPlacement(at, &filter, "other.msh"));
  for (const BoundingBox_t& box : recorder->m_Boxes) EXPECT_EQ(box.max.y, 1.0f) << "the first hit ends it";

  world->RemoveAllObjects();
  // The world's objects are removed first, so nothing is left in it for the recorder to answer
  // for.
  delete recorder;
  SceneCategoriesStop();
}

// The roof of a house building over frames of the class update.
class BuildingRoofTest : public BuildingTest {
 protected:
  // The building's bounds are moved to (95, 10, 95) to (105, 15, 105), and its only zone covers
  // the same space. The focus points and the walker in the tests are chosen against these numbers.
  void SetUp() override {
    BuildingTest::SetUp();
    m_pBuilding = NewBuilding(Box(-5, 0, -5, 5, 5, 5));
    m_pBuilding->AddZone(NewZone("hall", Box(-5, 0, -5, 5, 5, 5), 0x1));
    m_pHouse = GiveHouse(m_pBuilding);
    m_pBuilding->Place(Translation(100, 10, 100));
    m_pClass = dynamic_cast<TesselObjectClass_BuildingInfo_c*>(g_SceneObjectClasses.GetClass("building"));
    ASSERT_NE(m_pClass, nullptr);
    // The building is linked into a list of the fixture's own, so each frame updates this one
    // building.
    m_pBuilding->QLink_T<0>::PushFront(m_pList);
    // The hooks are plain function pointers, which a lambda with captures can't become. That is
    // why the focus and the record of calls are static.
    g_BuildingFrameLinks.m_pfnGetFocus = [](D3DXVECTOR4* out) {
      *out = s_Focus;
      return true;
    };
    g_BuildingFrameLinks.m_pfnSetIndoor = [](bool indoor) { s_Indoor.push_back(indoor); };
    // The record is static and would still hold the calls of the test before.
    s_Indoor.clear();
    LookFrom(P(100, 30, 80));
  }
  void TearDown() override {
    // The list head is a member of the fixture, so the building leaves the list before either of
    // them goes.
    m_pBuilding->QLink_T<0>::Unlink();
    WorldViewReset();
    BuildingTest::TearDown();
  }
  // The camera at the eye, looking at the building.
  static void LookFrom(const D3DXVECTOR4& eye) {
    // The far plane is at 500. An eye at z = 400 is about 300 away, so the building still lies
    // before that plane and is left out for its distance.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 from(eye.x, eye.y, eye.z), at(100, 10, 100), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &from, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 500.0f);
    WorldViewSetView(view);
    WorldViewSetProjection(projection);
  }
  void Frame(double dt) { m_pClass->UpdateList(dt, m_pList); }
  uint32_t Mask() const { return m_pHouse->GetInstance()->GetPartMask(); }
  int RoofAlpha() const { return m_pHouse->GetInstance()->m_aPartAlpha[MeshPartFindIndex("roof")]; }

  static inline D3DXVECTOR4 s_Focus{0, 0, 0, 1};
  static inline std::vector<bool> s_Indoor;
  TesselBuildingInfo_c* m_pBuilding = nullptr;
  SceneStaticMesh_c* m_pHouse = nullptr;
  TesselObjectClass_BuildingInfo_c* m_pClass = nullptr;
  QLink_T<0>* m_pList = nullptr;
};

TEST_F(BuildingRoofTest, EnteringFadesTheRoofOutThenDropsItAndLeavingFadesItBack) {
  const uint32_t outside = m_uRoof | m_uIndoor | m_uOutdoor | m_uDefault;
  s_Focus = P(100, 40, 130);  // far from the zones
  Frame(0.1);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
  // Nothing has changed since the building was made, so no fade is started.
  EXPECT_EQ(m_pClass->GetFadingCount(), 0) << "the state it was made in";

  s_Focus = P(100, 10.5f, 100);  // the focus box lies in the zones
  Frame(0.125);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_INSIDE);
  EXPECT_EQ(Mask(), outside) << "the roof stays while it fades";
  EXPECT_EQ(m_pClass->GetFadingCount(), 1);
  // A full fade takes half a second: 0.125 seconds take away a quarter, and 1 becomes 0.75.
  EXPECT_FLOAT_EQ(m_pBuilding->GetRoofAlpha(), 0.75f);
  // The alpha of the part is cut to a whole number: 0.75 * 255 = 191.25 gives 191.
  EXPECT_EQ(RoofAlpha(), int(0.75f * 255));
  // The answer is already true although the roof is still three quarters solid, so it follows the
  // state and not the alpha.
  EXPECT_TRUE(m_pBuilding->IsRoofHidden());
  Frame(0.125);
  Frame(0.125);
  EXPECT_FLOAT_EQ(m_pBuilding->GetRoofAlpha(), 0.25f);
  EXPECT_EQ(Mask(), outside);
  Frame(0.125);  // the fade reaches 0: below 0.01, the roof goes
  EXPECT_EQ(Mask(), m_uIndoor | m_uOutdoor | m_uDefault);
  EXPECT_EQ(RoofAlpha(), 0);
  EXPECT_EQ(m_pClass->GetFadingCount(), 0);
  EXPECT_EQ(s_Indoor.back(), true);

  s_Focus = P(100, 40, 130);
  Frame(0.25);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
  EXPECT_EQ(Mask(), outside) << "leaving shows the roof at once";
  // The fade back runs at the same pace from 0, so 0.25 seconds bring it to a half.
  EXPECT_NEAR(m_pBuilding->GetRoofAlpha(), 0.5f, 1e-5f);
  EXPECT_FALSE(m_pBuilding->IsRoofHidden());
  EXPECT_EQ(s_Indoor.back(), false);
  // The first of these two frames brings the alpha to 1. The fade is then over and the building
  // can leave the fading list.
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(RoofAlpha(), 255);
  EXPECT_EQ(m_pClass->GetFadingCount(), 0);
  EXPECT_EQ(m_pBuilding->GetRefCount(), 1u) << "the fading list let it go";
}

TEST_F(BuildingRoofTest, ABuildingOutOfViewStaysActiveWhileATrackedObjectIsInside) {
  s_Focus = P(100, 10.5f, 100);
  LookFrom(P(100, 30, 400));  // too far away
  Frame(0.1);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_INACTIVE);
  // An inactive building shows its outdoor parts and its roof but not its indoor parts.
  EXPECT_EQ(Mask(), m_uRoof | m_uOutdoor | m_uDefault);
  EXPECT_EQ(s_Indoor.back(), false);

  worldtest::BoxObject_c* walker = new worldtest::BoxObject_c(m_pHouse->GetClass());
  // This box lies wholly inside the hall, so it makes the building active even though the camera
  // is too far away.
  walker->SetBox(99, 10, 99, 101, 12, 101);
  TrackedObjectListAdd(walker);
  Frame(0.1);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_INSIDE);
  EXPECT_EQ(s_Indoor.back(), true);

  // The walker leaves the game: only the list holds it, and the next frame drops it.
  walker->Release();
  Frame(0.1);
  EXPECT_EQ(TrackedObjectListHead(), nullptr);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_INACTIVE);

  // Looking from nearby makes it active again; without a focus nothing is inside.
  LookFrom(P(100, 30, 80));
  // The hook may be null, which counts as having no focus. The building is then in view but with
  // the focus outside, not inactive.
  g_BuildingFrameLinks.m_pfnGetFocus = nullptr;
  Frame(0.1);
  EXPECT_EQ(m_pBuilding->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
}

TEST_F(BuildingRoofTest, ReleasingTheFadingListLeavesEveryRoofAtItsEnd) {
  s_Focus = P(100, 10.5f, 100);
  Frame(0.1);
  ASSERT_EQ(m_pClass->GetFadingCount(), 1);
  // One reference belongs to the test and one to the fading list.
  EXPECT_EQ(m_pBuilding->GetRefCount(), 2u);
  BuildingsRelease();
  EXPECT_EQ(m_pClass->GetFadingCount(), 0);
  EXPECT_EQ(m_pBuilding->GetRefCount(), 1u);
  // Only 0.1 of the 0.5 seconds had passed, so the release itself brings the fade to its end and
  // drops the roof part, as the last frame of a fade would.
  EXPECT_EQ(m_pBuilding->GetRoofAlpha(), 0.0f);
  EXPECT_EQ(Mask(), m_uIndoor | m_uOutdoor | m_uDefault);
  EXPECT_EQ(RoofAlpha(), 0);
}

TEST_F(BuildingRoofTest, RoofStatesShowTheirPartsOnTheFadeMeshesUpToOneWithoutAnInstance) {
  SceneStaticMesh_c* porch = SceneMeshCreate("house.msh", 0, nullptr);
  // A mesh made without a name for its data has no instance, and so no parts that could be shown
  // or hidden.
  auto* bare = new SceneStaticMesh_c(nullptr, nullptr);
  SceneStaticMesh_c* shed = SceneMeshCreate("house.msh", 0, nullptr);
  // The zone list is walked from the zone added last.
  BoxZone_t* last = NewZone("shed", Box(0, 0, 0, 1, 1, 1), 0);
  BoxZone_t* middle = NewZone("bare", Box(0, 0, 0, 1, 1, 1), 0);
  BoxZone_t* first = NewZone("porch", Box(0, 0, 0, 1, 1, 1), 0);
  first->m_pRoofFadeMesh = porch;
  middle->m_pRoofFadeMesh = bare;
  last->m_pRoofFadeMesh = shed;
  m_pBuilding->AddZone(last);
  m_pBuilding->AddZone(middle);
  // Zones go to the front of the list, so the walk meets porch, bare, shed and then the hall, as
  // the variable names say.
  m_pBuilding->AddZone(first);

  // Kept as the measure for "untouched", since the walk is not expected to get as far as the shed.
  const uint32_t shedMask = shed->GetInstance()->GetPartMask();
  m_pBuilding->SetRoofState(TesselBuildingInfo_c::ROOF_INACTIVE, false);
  EXPECT_EQ(porch->GetInstance()->GetPartMask(), m_uRoof | m_uOutdoor | m_uDefault);
  EXPECT_EQ(shed->GetInstance()->GetPartMask(), shedMask)
      << "the walk stopped at the mesh without an instance";
  m_pBuilding->SetRoofState(TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, false);
  // Without a fade the state changes but the roof is not taken away. It would go only at the end
  // of a fade.
  EXPECT_EQ(Mask(), m_uRoof | m_uIndoor | m_uOutdoor | m_uDefault) << "entering keeps the roof";
  EXPECT_EQ(m_pBuilding->GetRoofAlpha(), 1.0f) << "no fade";
  // 7 is none of the named states, so this takes the branch for everything else.
  m_pBuilding->SetRoofState(7, false);
  EXPECT_EQ(Mask(), m_uRoof | m_uIndoor | m_uOutdoor | m_uDefault) << "any other state shows all";

  TesselBuildingInfo_c* lone = NewBuilding();
  // Without a main building there is no roof to switch, so the request is ignored and the state
  // stays as it was made.
  lone->SetRoofState(TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, true);
  EXPECT_EQ(lone->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE) << "no main building";
  EXPECT_FALSE(lone->UpdateRoofFade(0.1));

  // The pointers are cleared before the meshes are released, so that no zone is left pointing at a
  // mesh that is gone.
  for (BoxZone_t* zone = m_pBuilding->GetZones(); zone; zone = zone->m_pNext) zone->m_pRoofFadeMesh = nullptr;
  porch->Release();
  bare->Release();
  shed->Release();
}

TEST_F(BuildingTest, TheMainBuildingIsHeldAndNamed) {
  TesselBuildingInfo_c* building = NewBuilding();
  char name[256];
  // The caller supplies the buffer, and a building without a main mesh gives an empty name in it.
  EXPECT_STREQ(building->GetMainBuildingMeshName(name), "");
  SceneStaticMesh_c* house = GiveHouse(building);
  // The building holds the only reference, so the test must not release the house itself.
  EXPECT_EQ(house->GetRefCount(), 1u);
  EXPECT_EQ(GetObjectBuilding(house), building);
  EXPECT_EQ(GetObjectBuilding(nullptr), nullptr);
  EXPECT_STREQ(building->GetMainBuildingMeshName(name), "house.msh");
  // This flag is set exactly while there is a main building, and must go when the main building is
  // taken away.
  EXPECT_TRUE(building->m_uFlags & 0x10000u);
  building->SetMainBuilding(nullptr);  // the house goes with its last reference
  EXPECT_FALSE(building->m_uFlags & 0x10000u);
  EXPECT_EQ(building->GetMainBuilding(), nullptr);
}

TEST_F(BuildingTest, TrackedObjectsAreListedOnceWithOneReference) {
  auto* a = new worldtest::BoxObject_c(g_SceneObjectClasses.GetClass("building"));
  auto* b = new worldtest::BoxObject_c(g_SceneObjectClasses.GetClass("building"));
  TrackedObjectListAdd(a);
  TrackedObjectListAdd(b);
  TrackedObjectListAdd(a);
  // One reference is the test's and one the list's. The second add of the same object must not
  // take another.
  EXPECT_EQ(a->GetRefCount(), 2u);
  int count = 0;
  SceneObject_c* const* listed = TrackedObjectListArray(&count);
  ASSERT_EQ(count, 2);
  // The array keeps the order in which the objects were added; the repeated add does not move the
  // first one to the end.
  EXPECT_EQ(listed[0], a);
  EXPECT_EQ(listed[1], b);
  ASSERT_NE(TrackedObjectListHead(), nullptr);
  EXPECT_EQ(TrackedObjectListHead()->m_pNext->m_pObject, b);

  TrackedObjectListRemove(a);
  // Removing an object that is no longer listed does nothing. A second release here would take the
  // test's own reference.
  TrackedObjectListRemove(a);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(TrackedObjectListHead()->m_pObject, b);
  // The new head must not keep a link back to the entry just removed.
  EXPECT_EQ(TrackedObjectListHead()->m_pPrev, nullptr);
  TrackedObjectListArray(&count);
  EXPECT_EQ(count, 1);
  int destroyed = 0;
  // The object reports its end through a counter outside itself, because its own fields can't be
  // read once it is gone.
  b->m_pDestroyed = &destroyed;
  b->Release();
  BuildingsRelease();  // the list's reference was the last
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(TrackedObjectListHead(), nullptr);
  // This one was taken off the list earlier, so the test still holds its last reference.
  a->Release();
}

}  // namespace
