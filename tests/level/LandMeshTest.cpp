// LandMeshTest.cpp -- placed meshes of a level: the angle and scale of a copy, the five drop
// methods, the position searches at the map's edges, the object mark and the navigation marks,
// the land grid's copies of small meshes, the set's noise and slope bounds, and the gravity list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandMesh.h"
#include "level/LandSettings.h"
#include "HXWorld/ColLand.h"
#include "scene/ColMeshClass.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneCategory.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneScatters.h"
#include "tests/level/LandFixture.h"
#include "tools/CollisionMeshes.h"

namespace {
struct NavMark_t {
  float m_fFloor, m_fBand;
  uint32_t m_uMarks;
  bool operator==(const NavMark_t&) const = default;
};
std::vector<NavMark_t> g_NavMarks;

class LandMesh : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    // The crate gets a collision mesh of its box, so that its navigation marks are drawn.
    const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
    ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/collision_crate.cms",
                                   CollisionMeshBuild(kColMeshVersion, {{0, box}})));
    ASSERT_TRUE(FileRegister((m_sMedia + "/collision_crate.cms").c_str()));
    WriteMesh("crate.msh", test::Box());
    g_NavMarks.clear();
    g_SceneMeshLinks.m_pfnNavGridAddMesh = [](const ColMesh_t*, const D3DXMATRIX&, float floor, float band,
                                              uint32_t marks) {
      g_NavMarks.push_back({floor, band, marks});
    };
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 0;
    g_LandRandom.SetSeed(7);
  }
  void TearDown() override {
    LandGravityMeshListClear();
    LandTest::TearDown();
  }
  // The arguments after the name: flags, drop, no footprints or material, the angle with its
  // spread, the scale with its spread; then the anchor and radius (a single mesh) or the set's.
  static std::string Common(int flags, int drop, float angle, float angleSpread = 0.0f, float scale = 1.0f) {
    std::string text = std::to_string(flags) + " " + std::to_string(drop);
    for (int i = 3; i < 20; ++i) text += " 0";
    return text + " " + std::to_string(angle) + " " + std::to_string(angleSpread) + " " +
           std::to_string(scale) + " 0";
  }
  // "landscape_mesh" at the anchor, run at once; the effect.
  static LandMesh_c* Place(const std::string& mesh, const std::string& common, float x, float z,
                           float radius) {
    const std::string line = "landscape_mesh \"" + mesh + "\" " + common + " " + std::to_string(x) + " " +
                             std::to_string(z) + " " + std::to_string(radius);
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    auto* effect = dynamic_cast<LandMesh_c*>(g_pLastLandEffect);
    if (effect) effect->Exec();
    return effect;
  }
  static const D3DXMATRIX& At(const LandMesh_c* mesh) { return mesh->m_pSpawned->GetTransform(); }
  static float Yaw(const LandMesh_c* mesh) {
    const float degrees = std::atan2(-At(mesh)._13, At(mesh)._11) * 57.2957795f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
  }
};

TEST_F(LandMesh, AnglesAreTenthsOfADegreeInOneTurnAndTheBaseAngleCountsByItsSize) {
  const struct {
    float m_fAngle, m_fSpread, m_fYaw;
  } cases[] = {{-30.0f, 0.0f, 30.0f}, {725.37f, 0.0f, 5.3f}, {359.99f, 0.0f, 359.9f}, {0.0f, 0.0f, 0.0f}};
  for (const auto& each : cases) {
    LandMesh_c* mesh = Place("crate.msh", Common(1, 0, each.m_fAngle, each.m_fSpread), 20, 20, 0);
    ASSERT_NE(mesh->m_pSpawned, nullptr);
    EXPECT_NEAR(Yaw(mesh), each.m_fYaw, 2e-3f) << each.m_fAngle;
  }
  // With a spread every angle is still a multiple of a tenth within the turn.
  for (int i = 0; i < 20; ++i) {
    LandMesh_c* mesh = Place("crate.msh", Common(1, 0, 10.0f, 180.0f), 20, 20, 0);
    const float yaw = Yaw(mesh);
    EXPECT_GE(yaw, 0.0f);
    EXPECT_LT(yaw, 360.0f);
    EXPECT_NEAR(yaw * 10.0f, std::round(yaw * 10.0f), 0.05f) << yaw;
  }
}

TEST_F(LandMesh, EachDropMethodPutsTheMeshAtItsOwnHeight) {
  g_LandMeshPending.m_fCustomHeight = 5.0f;
  LandMesh_c* absolute = Place("crate.msh", Common(1, 4, 0), 20, 20, 0);
  EXPECT_FLOAT_EQ(At(absolute)._42, 1029.0f) << "the custom height above the offset, whatever the land";
  EXPECT_EQ(g_LandMeshPending.m_fCustomHeight, 0.0f) << "the pending height goes to one mesh";
  EXPECT_FLOAT_EQ(Place("crate.msh", Common(1, 0, 0), 20, 20, 0)->m_pSpawned->GetTransform()._42, 1040.0f);
  // Sunk with custom height 0: the top stands where the bottom was.
  LandMesh_c* sunk = Place("crate.msh", Common(1, 3, 0), 20, 20, 0);
  EXPECT_FLOAT_EQ(At(sunk)._42, 1039.0f);
  EXPECT_FLOAT_EQ(g_fLandLastSinkHeight, 1039.0f);
  g_LandMeshPending.m_fCustomHeight = 0.25f;
  EXPECT_FLOAT_EQ(At(Place("crate.msh", Common(1, 3, 0), 20, 20, 0))._42, 1039.25f);
  // Resting on a slope rising 1 along x: tilted by 45 degrees, centred on its cells.
  SetHeights([](int32_t x, int32_t) { return 1000.0f + static_cast<float>(x); });
  LandMesh_c* resting = Place("crate.msh", Common(1, 2, 0), 20, 20, 0);
  EXPECT_NEAR(At(resting)._22, std::sqrt(0.5f), 1e-4f) << "its up axis is the slope's normal";
  EXPECT_NEAR(At(resting)._21, -std::sqrt(0.5f), 1e-4f);
  // The footprint starts at the cell under its box's corner (19.5 rounds to 20) and is one cell
  // wide: its centre is 20.5, where the plane stands at 1020.5.
  EXPECT_FLOAT_EQ(At(resting)._41, 20.5f);
  EXPECT_NEAR(At(resting)._42, 1020.5f, 1e-3f);
  // Flattened: the land under it levelled to the bottom of its box (the height preset fades in
  // fully, as a script sets it).
  const LandPreset_t preset = g_aLandPresets[kLandPresetHeight];
  std::fill(std::begin(g_aLandPresets[kLandPresetHeight].m_afValues),
            std::end(g_aLandPresets[kLandPresetHeight].m_afValues), 1.0f);
  SetHeights([](int32_t x, int32_t z) { return x == 20 && z == 20 ? 1040.0f : 1036.0f; });
  std::string flatten = "landscape_mesh \"crate.msh\" 1 1 6 6 0";
  for (int i = 6; i < 20; ++i) flatten += " 0";
  ASSERT_TRUE(ConsoleExecuteLine((flatten + " 0 0 1 0 20 20 0").c_str()));
  g_pLastLandEffect->Exec();
  LandPatchRef_t patch;
  EXPECT_FLOAT_EQ(patch.GetCellHeight(21, 20), 1040.0f);
  EXPECT_FLOAT_EQ(patch.GetCellHeight(20, 22), 1040.0f);
  EXPECT_FLOAT_EQ(patch.GetCellHeight(30, 30), 1036.0f) << "outside the footprint";
  g_aLandPresets[kLandPresetHeight] = preset;
  // Another method places nothing.
  Warnings().clear();
  LandMesh_c* wrong = Place("crate.msh", Common(1, 7, 0), 20, 20, 0);
  EXPECT_EQ(wrong->m_pSpawned, nullptr);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Landscape error: invalid mesh drop method [LandMeshBase_c::MeshPut]");
}

TEST_F(LandMesh, IgnoringCollisionTheFirstCandidateIsTakenEvenOnTopOfAnother) {
  LandMesh_c* first = Place("crate.msh", Common(1, 0, 0), 20, 20, 0);
  ASSERT_NE(first->m_pSpawned, nullptr);
  LandMesh_c* second = Place("crate.msh", Common(1, 0, 0), 20, 20, 0);
  ASSERT_NE(second->m_pSpawned, nullptr);
  EXPECT_FLOAT_EQ(At(second)._41, 20.0f);
  EXPECT_FLOAT_EQ(At(second)._43, 20.0f);
}

TEST_F(LandMesh, ASearchThatLeavesTheMapStopsAndAGameplayObjectWarnsOnceAndGivesUp) {
  // The anchor at the map's corner: the first candidate's box crosses the edge.
  LandMesh_c* edge = Place("crate.msh", Common(1, 0, 0), 0, 0, 0);
  EXPECT_EQ(edge->m_pSpawned, nullptr);
  EXPECT_TRUE(Warnings().empty());
  std::string line = "landscape_mesh \"crate.msh\" " + Common(1, 0, 0) + " 0 0 0";
  ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
  auto* gameplay = dynamic_cast<LandMesh_c*>(g_pLastLandEffect);
  ASSERT_NE(gameplay, nullptr);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_object_is_gameplay_object 1"));
  ASSERT_TRUE(gameplay->m_bGameplay);
  gameplay->Exec();
  EXPECT_EQ(gameplay->m_pSpawned, nullptr);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0],
            "Landscape warning: can't find position for game play object crate.msh, ignore collision enabled "
            "[LandMesh_c::GetRandomPos]");
}

TEST_F(LandMesh, TheObjectMarkAndTheNavigationMarksFollowTheFlagsAndTheDropMethod) {
  const struct {
    int m_iFlags, m_iDrop;
    bool m_bMarked;
    std::vector<NavMark_t> m_Marks;
  } cases[] = {
      {1, 0, true, {{0.4f, 2.5f, 0x202}}},      {1 | 2, 0, true, {{0.4f, 2.5f, 0x2}}},
      {1 | 4, 4, false, {{0.4f, 2.5f, 0x202}}}, {1, 3, true, {{0.4f, 0.0f, 0x102}, {0.4f, 2.5f, 0x200}}},
      {1 | 2, 3, true, {{0.4f, 0.0f, 0x102}}},
  };
  for (const auto& each : cases) {
    g_NavMarks.clear();
    LandMesh_c* mesh = Place("crate.msh", Common(each.m_iFlags, each.m_iDrop, 0), 20, 20, 0);
    ASSERT_NE(mesh->m_pSpawned, nullptr);
    EXPECT_EQ((mesh->m_pSpawned->m_uFlags & kLandMeshObjectMark) != 0, each.m_bMarked) << each.m_iFlags;
    EXPECT_EQ(g_NavMarks, each.m_Marks) << each.m_iFlags << " drop " << each.m_iDrop;
    EXPECT_EQ(mesh->m_pSpawned->m_uBuilderTag, 0u) << "outside road meshes the group is 0";
  }
}

TEST_F(LandMesh, SmallInstancedMeshesGoToTheLandGridWithoutSceneObjects) {
  level::LandGridCreate();
  std::string line = "landscape_mesh_set \"bush.msh\" " + Common(1, 0, 0) + " 6 0.1 0.1 0";
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 24;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 8;
  g_LandRegion.m_fAngle = 0.0f;
  ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
  auto* set = dynamic_cast<LandMeshSet_c*>(g_pLastLandEffect);
  ASSERT_NE(set, nullptr);
  set->Exec();
  EXPECT_EQ(set->m_pSpawned, nullptr);
  EXPECT_EQ(level::LandGridBucketCount(1, 1), 1) << "six copies gather in one instanced mesh";
  // A crate is no instanced mesh: a scene object each.
  line = "landscape_mesh_set \"crate.msh\" " + Common(1, 0, 0) + " 3 0.1 0.1 0";
  ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
  auto* crates = dynamic_cast<LandMeshSet_c*>(g_pLastLandEffect);
  crates->Exec();
  ASSERT_NE(crates->m_pSpawned, nullptr);
  EXPECT_GE(crates->m_pSpawned->GetTransform()._41, 16.0f);
  EXPECT_LT(crates->m_pSpawned->GetTransform()._41, 32.0f);
}

TEST_F(LandMesh, TheSetsNoiseBoundIsHalfOpenAndItsSlopeBoundsAreStrict) {
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 10;
  LandMeshSet_c set;
  set.m_szName = "crate.msh";
  set.m_uFlags = kLandMeshNoCollisionTest;
  const BoundingBox_t box(D3DXVECTOR4(-0.5f, 0, -0.5f, 1), D3DXVECTOR4(0.5f, 1, 0.5f, 1));
  D3DXVECTOR4 at;
  float angle = 0.0f, scale = 1.0f;
  // Noise: the whole range takes every position, an empty one none; a lower bound above the
  // upper one opens the range to 100.
  const struct {
    float m_fLower, m_fUpper;
    bool m_bFound;
  } noise[] = {{0.0f, 100.1f, true},
               {50.0f, 50.0f, false},
               {101.0f, 100.0f, false},
               {-1.0f, 0.0f, false},
               {0.0f, -5.0f, true}};
  for (const auto& each : noise) {
    set.m_iMode = 0;
    set.m_fLowerPercent = each.m_fLower;
    set.m_fUpperPercent = each.m_fUpper;
    EXPECT_EQ(set.FindSetPos(box, &at, &angle, &scale), each.m_bFound)
        << each.m_fLower << " " << each.m_fUpper;
  }
  // Slope on flat land: 0 degrees, v = a + b x 50 clamped to 1, w = 100 v; here w = 50 exactly.
  set.m_iMode = 1;
  set.m_fValueA = 0.0f;
  set.m_fValueB = 0.01f;
  const struct {
    float m_fLower, m_fUpper;
    bool m_bFound;
  } slope[] = {{49.0f, 51.0f, true}, {50.0f, 51.0f, false}, {49.0f, 50.0f, false}, {60.0f, 20.0f, false}};
  for (const auto& each : slope) {
    set.m_fLowerPercent = each.m_fLower;
    set.m_fUpperPercent = each.m_fUpper;
    EXPECT_EQ(set.FindSetPos(box, &at, &angle, &scale), each.m_bFound)
        << each.m_fLower << " " << each.m_fUpper;
  }
  set.m_iMode = 5;
  set.m_fLowerPercent = 0.0f;
  set.m_fUpperPercent = 100.0f;
  EXPECT_FALSE(set.FindSetPos(box, &at, &angle, &scale)) << "another mode finds nothing";
  // A slope read in the map's last column stays on the map.
  g_LandRegion.m_iCentreX = 63;
  g_LandRegion.m_iHalfX = 1;
  set.m_iMode = 1;
  set.FindSetPos(box, &at, &angle, &scale);
}

TEST_F(LandMesh, GravityMeshesAreSetOntoTheGroundAfterGeneration) {
  g_LandMeshPending.m_bGravity = true;
  g_LandMeshPending.m_fCustomHeight = 30.0f;
  LandMesh_c* falling = Place("crate.msh", Common(1, 4, 0), 20, 20, 0);
  ASSERT_NE(falling->m_pSpawned, nullptr);
  EXPECT_FLOAT_EQ(At(falling)._42, 1054.0f);
  EXPECT_EQ(LandGravityMeshListCount(), 1);
  EXPECT_EQ(Place("crate.msh", Common(1, 4, 0), 30, 30, 0)->m_bGravity, 0) << "the flag went to one mesh";
  EXPECT_EQ(LandGravityMeshListCount(), 1);
  SceneStaticMesh_c* object = falling->m_pSpawned;
  const uint32_t references = object->GetRefCount();
  LandSnapGravityMeshes();
  EXPECT_FLOAT_EQ(object->GetTransform()._42, 1040.0f);
  LandGravityMeshListClear();
  EXPECT_EQ(object->GetRefCount(), references - 1) << "the list let go of its reference";
  EXPECT_EQ(LandGravityMeshListCount(), 0);
}
}  // namespace

namespace {
// The crates the world holds, as one text of names and transforms in the world's order.
std::string WorldObjects() {
  std::string text;
  const SceneObjectClass_c* statics = g_SceneObjectClasses.FindClass("staticmesh");
  if (!statics || !g_pTesselWorld) return text;
  for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[statics->m_iIndex]; link; link = link->m_pNext) {
    const auto* object = static_cast<SceneStaticMesh_c*>(link);
    const D3DXMATRIX& at = object->GetTransform();
    char line[160];
    std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f %.4f\n",
                  object->GetInstance()->GetMesh()->GetName(), at._11, at._13, at._41, at._42, at._43);
    text += line;
  }
  return text;
}

void ClearWorldObjects() {
  const SceneObjectClass_c* statics = g_SceneObjectClasses.FindClass("staticmesh");
  while (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[statics->m_iIndex])
    WorldDeleteObject(static_cast<SceneStaticMesh_c*>(link));
}

TEST_F(LandMesh, OneSeedGivesOneObjectListAndASetsCopiesReleaseTheirReferencesOnce) {
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 16;
  g_LandRegion.m_fAngle = 0.0f;
  const auto run = [&](uint32_t seed) {
    ClearWorldObjects();
    g_LandRandom.SetSeed(seed);
    // The collision test is on: later copies keep clear of the earlier ones.
    std::string set = "landscape_mesh_set \"crate.msh\" " + Common(0, 0, 0, 180.0f, 1.0f) + " 12 0.1 0.1 0";
    EXPECT_TRUE(ConsoleExecuteLine(set.c_str()));
    auto* effect = dynamic_cast<LandMeshSet_c*>(g_pLastLandEffect);
    effect->Exec();
    // The effect keeps a reference on its last copy only; the world holds every copy.
    EXPECT_EQ(effect->m_pSpawned->GetRefCount(), 2u);
    Place("crate.msh", Common(0, 2, 45.0f, 90.0f), 10, 10, 4);
    return WorldObjects();
  };
  const std::string first = run(1234);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 13) << first;
  EXPECT_EQ(run(1234), first);
  EXPECT_NE(run(99), first);
}
// The name filter of the box test spares only the meshes that share a scene category with the
// name: without one, a crate where a crate stands is blocked like any other mesh.
TEST_F(LandMesh, AnOccupiedSpotBlocksALaterMeshOfTheSameNameUnlessACategorySparesIt) {
  new SceneObjectClass_Gravity_c(9, &g_SceneObjectClasses);
  new SceneObjectClass_Scatter_c(13, &g_SceneObjectClasses);
  RegisterCollisionMeshClasses();
  new ColObjectClass_Land_c();
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
  SetHeights([](int32_t, int32_t) { return 1040.0f; });
  const auto at = [](const LandMesh_c* mesh) {
    return std::make_pair(mesh->m_pSpawned->GetTransform()._41, mesh->m_pSpawned->GetTransform()._43);
  };
  // Flags 0: the collision test runs. The first crate takes the anchor; the second, searching from
  // a radius of 0, is pushed out to the next ring.
  const LandMesh_c* first = Place("crate.msh", Common(0, 0, 0), 20, 20, 0);
  ASSERT_NE(first->m_pSpawned, nullptr);
  EXPECT_EQ(at(first), std::make_pair(20.0f, 20.0f));
  const LandMesh_c* second = Place("crate.msh", Common(0, 0, 0), 20, 20, 0);
  ASSERT_NE(second->m_pSpawned, nullptr);
  EXPECT_NE(at(second), std::make_pair(20.0f, 20.0f));
  // With the crate in a category the crates already placed are not in the way.
  WriteText("crates.ctg", "scene_category_mesh crate.msh\n");
  SceneCategoriesStart();
  const LandMesh_c* third = Place("crate.msh", Common(0, 0, 0), 20, 20, 0);
  ASSERT_NE(third->m_pSpawned, nullptr);
  EXPECT_EQ(at(third), std::make_pair(20.0f, 20.0f));
  SceneCategoriesStop();
  LandEffectListClear();
  g_pTesselWorld->RemoveCollisionEntries();
  g_pCurrentColWorld->RemoveAllObjects();
  SetCurrentTesselWorld(nullptr, false);
  g_ColObjectClasses.Clear();
}

}  // namespace
