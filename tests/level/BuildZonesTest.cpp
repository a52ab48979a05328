// BuildZonesTest.cpp -- a building's structure and scene objects: zones with their flags, camera
// rails, the waypoint graph with its refusals, point lights, road points and passable areas, and
// the portal that hands the game its gate box.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "HXWorld/TesselBuildingInfo.h"
#include "level/LandSettings.h"
#include "level/LevelLinks.h"
#include "net/GameNetWorldObjectMessages.h"
#include "scene/MeshInstance.h"
#include "scene/SceneLight.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {
using test::BuildingScriptTest;

// Eight corners of a unit cube, three numbers to a corner, in the building's own space. The portal
// test depends on the side of 1: one gate zone gives a gate box 1 wide.
constexpr const char* kBox = "build_zone_box 0 0 0 1 0 0 0 1 0 0 0 1 1 1 0 1 0 1 0 1 1 1 1 1\n";

// Follows m_pNext from the info's first zone, so it counts the zones that were added to the
// building. A zone that was started but not boxed does not show up here.
int CountZones(const TesselBuildingInfo_c* info) {
  int count = 0;
  for (const BoxZone_t* zone = info->GetZones(); zone; zone = zone->m_pNext) ++count;
  return count;
}

// The script starts two zones and boxes the second one twice, then expects a list of one. A zone
// therefore joins the building with its first box: "never_boxed" stays out, and the second box
// does not add "hall" again.
TEST_F(BuildingScriptTest, ZoneFlagsTakeTheThirdArgumentAsFourAndAZoneBoxedTwiceIsAddedOnce) {
  Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\n"
                    "build_zone_flags 1 1 1 1\n"  // no zone yet: nothing
                    "build_start_zone \"never_boxed\"\n"
                    "build_start_zone \"hall\"\n") +
        kBox + kBox +
        "build_zone_flags 1 0 1 0\n"
        "build_zone_is_size_box 1\n"
        "build_zone_prefered_distance 4.5\n"
        "build_zone_angle 0.25\n"
        "build_find_position\n");
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  ASSERT_NE(g_LandBuild.m_pInfo, nullptr);
  ASSERT_EQ(CountZones(g_LandBuild.m_pInfo), 1);
  const BoxZone_t* zone = g_LandBuild.m_pInfo->GetZones();
  EXPECT_STREQ(zone->m_szName, "hall");
  // The arguments 1 0 1 0 set the first flag, 2, and the third, 4, which makes 6. The size box bit
  // comes from its own command and is added to them.
  EXPECT_EQ(zone->m_uFlags, 6u | BOX_ZONE_SIZE_BOX);
  EXPECT_EQ(zone->m_fPreferredDistance, 4.5f);
  EXPECT_EQ(zone->m_fAngle, 0.25f);
  struct Case {
    const char* m_pszArgs;
    uint32_t m_uFlags;
  };
  // One argument at a time shows which bit it sets: 2, 8, 4 and 16 in argument order, so the
  // second and third are not in rising order. All four together give 2 + 8 + 4 + 16 = 30.
  const Case cases[] = {{"1 0 0 0", 2}, {"0 1 0 0", 8}, {"0 0 1 0", 4}, {"0 0 0 1", 16}, {"1 1 1 1", 30}};
  for (const Case& c : cases) {
    // A zone has to be open before its flags are set, since the flags command does nothing without
    // one. These zones are read through m_pZone, the zone being built, because without a box they
    // are not in the building's list.
    ASSERT_TRUE(ConsoleExecuteLine("build_start_zone \"z\""));
    ASSERT_TRUE(ConsoleExecuteLine((std::string("build_zone_flags ") + c.m_pszArgs).c_str()));
    EXPECT_EQ(g_LandBuild.m_pZone->m_uFlags, c.m_uFlags) << c.m_pszArgs;
  }
}

// One script mixes valid way commands with ones that must be refused. The graph is checked first,
// to show that a refused command left no trace in it, and then the warnings are counted.
TEST_F(BuildingScriptTest, WaysLinkTheirSourcesInRunsAndRefusedCommandsAreSkippedWithTheScriptName) {
  Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\n"
                    "build_waypoint 0 1 1 1 0\n"  // before placement: nothing
                    "build_find_position\n"
                    "build_waylink 0 1\n"  // links before their start: refused
                    "build_start_ways 8 0\n"
                    "build_ways_box 0 -1 0 -1 1 2 1\n") +
        "build_waypoint 0 0 0 0 0\nbuild_waypoint 1 0 0 0 5\nbuild_waypoint 2 0 0 0 1\n"
        "build_waypoint 3 0 0 0 0\nbuild_waypoint 4 0 0 0 0\nbuild_waypoint 5 0 0 0 0\n"
        "build_waypoint 6 0 0 0 0\nbuild_waypoint 7 0 0 0 0\n"
        "build_waypoint 8 0 0 0 0\n"  // past the count
        "build_ways_group 3\n"
        "build_waylink_start 3 0\n"
        "build_waylink 3 5\nbuild_waylink 3 7\nbuild_waylink 4 1\n"
        "build_waylink 4 9\n"  // past the waypoints
        "build_end_ways\n");
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  const TesselBuildingInfo_c* info = g_LandBuild.m_pInfo;
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->GetWaypointCount(), 8);
  // The links lie in one array, as a run of targets for each source closed by 0xFFFF. Waypoint 3
  // links to 5 and 7, then the source changes to 4, which closes the first run and opens another
  // with 1. Three links and two end marks make the length of 5.
  const uint16_t expected[] = {5, 7, 0xFFFF, 1, 0xFFFF};
  ASSERT_EQ(info->m_iLinkLength, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(info->m_pLinks[i], expected[i]) << i;
  // A waypoint holds the index where its run begins: 0 for waypoint 3, and 3 for waypoint 4, just
  // past the first run's end mark.
  EXPECT_EQ(info->GetWaypoint(3)->m_iFirstLink, 0);
  EXPECT_EQ(info->GetWaypoint(4)->m_iFirstLink, 3);
  // All eight waypoints were given before the group command, so the cursor has run past index 7
  // and is held there.
  EXPECT_EQ(info->m_auCellStart[3], 7) << "the group starts at the cursor, held at the last waypoint";
  // Waypoint 1 has flags 5 and waypoint 2 has flags 1, so a union of 5 shows that the combination
  // warned about below is still stored.
  EXPECT_EQ(info->GetWaypointFlagUnion(), 5u);
  int refused = 0, flags = 0;
  for (const std::string& warning : Warnings()) {
    // The prefix ends in "build_way", so it matches both the waypoint and the waylink command. The
    // test for position 0 ties the match to the start of the message, with the script's name in
    // it.
    if (warning.find("Landscape error: 'hut.bld' building, build_way") == 0) ++refused;
    if (warning.find("invalid flags combination in waypoint 1") != std::string::npos) ++flags;
  }
  EXPECT_EQ(refused, 3) << "the early link, the ninth waypoint and the link to 9";
  EXPECT_EQ(flags, 1);
}

// The three rail commands give the points (0, 1, 0), (1, 1, 0) and (1, 1, 1), and three points
// make two segments. They come after build_find_position because a rail needs the building to
// exist.
TEST_F(BuildingScriptTest, ARailNeedsABuildingAndItsSegmentsJoinTheLastZone) {
  Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_start_zone \"hall\"\n") + kBox +
        "build_find_position\n"
        "build_start_camerarail 0 1 0 0\nbuild_camerarail 1 1 0 0\nbuild_camerarail 1 1 1 0\n");
  const BoxZone_t* zone = g_LandBuild.m_pInfo->GetZones();
  ASSERT_NE(zone->m_pRail, nullptr);
  // New segments go to the head of the list, so the first one found is the last one written, from
  // (1, 1, 0) to (1, 1, 1). The points stay in the building's own space although the building
  // stands near (20, 20).
  EXPECT_EQ(zone->m_pRail->m_vFrom.x, 1.0f);
  EXPECT_EQ(zone->m_pRail->m_vTo.z, 1.0f);
  ASSERT_NE(zone->m_pRail->m_pNext, nullptr);
  EXPECT_EQ(zone->m_pRail->m_pNext->m_vFrom.x, 0.0f);
}

TEST_F(BuildingScriptTest, ALightTakesItsChannelsAsBytes) {
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
      "build_omnilight 0 2 0 5 2.0 0.5 -1 1 0 0.3\nbuild_omnilight_properties 2\n");
  auto* light = dynamic_cast<SceneLight_c*>(g_LandBuild.m_pObject);
  ASSERT_NE(light, nullptr);
  // The channels 2.0, 0.5 and -1 are cut to the range 0 to 1 and scaled to bytes: red FF, green 80
  // and blue 00.
  EXPECT_EQ(light->m_Record.m_uColor, 0xFFFF8000u);
  // The script's height of 2 is relative to the building, so the light's centre lies 2 above the
  // height in the placement matrix.
  EXPECT_NEAR(light->m_Sphere.centre.y, g_LandBuild.m_Matrix._42 + 2.0f, 1e-3f);
  EXPECT_EQ(light->m_Sphere.radius, 5.0f);
  EXPECT_EQ(light->m_fFlickerSpeed, 2.0f);
}

TEST_F(BuildingScriptTest, SurfacingLevelsTheGroundOnlyForTheDropMethodsThatLevelIt) {
  // The land rises one unit a cell along x; the height preset fades in fully, as a script sets it.
  const LandPreset_t preset = g_aLandPresets[kLandPresetHeight];
  // The preset table is global. The copy taken above is put back at the end of the test, so that
  // these values do not reach later tests.
  std::fill(std::begin(g_aLandPresets[kLandPresetHeight].m_afValues),
            std::end(g_aLandPresets[kLandPresetHeight].m_afValues), 1.0f);
  struct Case {
    const char* m_pszCommand;
    int m_iDrop;
    bool m_bLevelled;
  };
  // The same circle levels the ground with drop methods 1 and 3 but not with 2, while the
  // rectangle levels it with 1 but not with 3. The two commands thus have different sets of
  // levelling methods.
  const Case cases[] = {
      {"build_circle_surfacing 0 0 4", 1, true},    {"build_circle_surfacing 0 0 4", 3, true},
      {"build_circle_surfacing 0 0 4", 2, false},   {"build_rect_surfacing 0 0 8 8 0", 1, true},
      {"build_rect_surfacing 0 0 8 8 0", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m_pszCommand) + " drop " + std::to_string(c.m_iDrop));
    // The slope is laid again for each case, because a levelled case leaves flat ground behind
    // that would make the next one pass or fail wrongly.
    SetHeights([](int32_t x, int32_t) { return 1000.0f + static_cast<float>(x); });
    LandBuildContextReset();
    Build(
        std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n") + c.m_pszCommand + "\n",
        1, c.m_iDrop);
    ASSERT_TRUE(g_LandBuild.m_bPlaced);
    // Adding 0.5 before the cast rounds the building's position to the nearest cell, which works
    // here because the coordinates are positive.
    const auto x = static_cast<int32_t>(g_LandBuild.m_Matrix._41 + 0.5f);
    const auto z = static_cast<int32_t>(g_LandBuild.m_Matrix._43 + 0.5f);
    LandPatchRef_t patch;
    // The two samples are four cells apart and both inside the footprint. On the untouched slope
    // of one unit a cell the difference is 4, and on levelled ground it is 0.
    const float rise = patch.GetCellHeight(x + 2, z) - patch.GetCellHeight(x - 2, z);
    if (c.m_bLevelled)
      EXPECT_NEAR(rise, 0.0f, 1e-3f);
    else
      EXPECT_NEAR(rise, 4.0f, 1e-3f);
    EXPECT_NEAR(patch.GetCellHeight(x + 12, z) - patch.GetCellHeight(x + 11, z), 1.0f, 1e-3f)
        << "outside the footprint the slope stays";
  }
  g_aLandPresets[kLandPresetHeight] = preset;
}

TEST_F(BuildingScriptTest, RoadPointsNeedTheBuildingFlagAndPassableAreasDoNot) {
  for (int flag : {0, 1}) {
    WriteText("hut.bld",
              "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
              "build_roadpoint 0 0 1.2\nbuild_passablearea 0 0 2\n");
    // The line is written out here instead of going through Build, because the flags command below
    // has to reach the building after it is created and before it is run.
    ASSERT_TRUE(
        ConsoleExecuteLine("landscape_building \"hut.bld\" 1 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 20 "
                           "20 1"));
    ASSERT_TRUE(ConsoleExecuteLine(("landscape_building_flags " + std::to_string(flag)).c_str()));
    auto* building = dynamic_cast<LandBuilding_c*>(g_pLastLandEffect);
    ASSERT_NE(building, nullptr);
    g_pLastLandEffect->Exec();
    // The flag doubles as the expected count: no road point with 0 and one with 1. The passable
    // area is expected in both passes.
    EXPECT_EQ(building->m_RoadPoints.Count(), flag);
    ASSERT_EQ(building->m_PassableAreas.Count(), 1);
    EXPECT_EQ(building->m_PassableAreas[0].m_iRadius, 2);
    // The area was given at 0 0 in the building's space, so its stored cell is the building's own
    // position, rounded to the nearest cell.
    EXPECT_EQ(building->m_PassableAreas[0].m_iX, static_cast<int32_t>(g_LandBuild.m_Matrix._41 + 0.5f));
    LandEffectListClear();
  }
}

// Each copy that is placed runs the script, and its zone with mask 256 sends one spawn place
// request. Counting the requests therefore counts the copies.
TEST_F(BuildingScriptTest, ASetRunsItsScriptOncePerCopyWhereTheNoiseFallsInItsBand) {
  // The region round the map's middle; noise scales of 0 read the noise at (0, 0), 50 on the band.
  struct Case {
    const char* m_pszLower;
    size_t m_uSent;
  };
  // The noise reads 50, so a lower bound of 40 lets all 3 copies through and a bound of 60 lets
  // none through.
  for (const Case& c : {Case{"40", 3}, Case{"60", 0}}) {
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
    g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 20;
    WriteText("hut.bld", std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_start_zone \"z\"\n") +
                             kBox + "build_zone_flags_mask 256\nbuild_find_position\n");
    std::string line = "landscape_building_set \"hut.bld\" 0 2";
    for (int i = 3; i < 20; ++i) line += " 0";
    // The 3 in this tail is the number of copies, and the value added at the end is the lower
    // bound of the noise band.
    line += std::string(" 0 0 1 0 3 0 0 ") + c.m_pszLower;
    ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
    ASSERT_TRUE(LandGenerate());
    // Sent reads until the server end has nothing left, so the second case does not see the
    // requests of the first.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), c.m_uSent) << c.m_pszLower;
    for (size_t i = 0; i < sent.size(); ++i) {
      const auto& spawn = sent[i].As<NetMsgSpawnPlaceCreate_t>();
      EXPECT_EQ(spawn.m_iNumber, static_cast<int32_t>(i));
      // A centre of 32 with a half size of 20 gives a region from 12 to 52.
      EXPECT_GE(spawn.m_afPosition[0], 12.0f);
      EXPECT_LE(spawn.m_afPosition[0], 52.0f);
    }
  }
}

// The game's portal entry, as the link hands it over.
struct PortalHeard_t {
  std::string m_Name;
  BoundingBox_t m_Box;
  SceneStaticMesh_c* m_pLock = nullptr;
  int m_iCalls = 0;
};
// Global because the lambda set as the link has no captures and needs somewhere to leave what it
// was given.
PortalHeard_t g_Portal;

TEST_F(BuildingScriptTest, APortalHandsTheGameTheBoxOfItsGateZones) {
  g_LevelLinks.m_pfnSetPortalInfo = [](const char* name, const D3DXVECTOR4& minimum,
                                       const D3DXVECTOR4& maximum, SceneStaticMesh_c* lock) {
    // The old call count is read while the new value is built, before the assignment replaces it,
    // so the count survives from call to call.
    g_Portal = {name, BoundingBox_t(minimum, maximum), lock, g_Portal.m_iCalls + 1};
  };
  struct Case {
    int m_iGates;
    int m_iCalls;
  };
  // Written once before the cases, so that the two-gate script can load the mesh its animation
  // names.
  WriteMesh("lock_respawn_plase.hxa", test::Box());
  // One gate has no lock mesh, two gates have one, and a portal without a gate must not call the
  // link at all.
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{0, 0}}) {
    // Clears the entry of the previous case, so that the call count starts at 0 and an old name or
    // lock cannot satisfy a check.
    g_Portal = {};
    std::string script = "build_global_boundingbox -1 0 -1 1 1 1\n";
    // Gate zones carry mask 128, and build_properties moves gate i by i * 2 along x: the first
    // covers 0 to 1 and the second 2 to 3.
    for (int i = 0; i < c.m_iGates; ++i)
      script += "build_start_zone \"gate\"\n" + std::string(kBox) + "build_zone_flags_mask 128\n" +
                "build_properties " + std::to_string(i * 2) + " 0 0 1 0 0 0\n";
    script += "build_start_zone \"spawn\"\n" + std::string(kBox) +
              "build_zone_flags_mask 256\nbuild_find_position\n";
    // The two-gate portal has the bars that lock its respawn place.
    if (c.m_iGates == 2) script += "build_start_animation \"lock_respawn_plase.hxa\" \"idle\" 1\n";
    // Drops the warnings of earlier cases, so the message read from the back below belongs to this
    // portal.
    Warnings().clear();
    // The portal's name goes in as the tail, after the placement numbers that all of these
    // commands share.
    Build(script, 1, 4, "landscape_portal", " \"north_gate\"");
    ASSERT_TRUE(g_LandBuild.m_bPlaced);
    EXPECT_EQ(g_Portal.m_iCalls, c.m_iCalls) << c.m_iGates;
    // Its spawn place is a portal's, named after it.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].As<NetMsgSpawnPlaceCreate_t>().m_iFlags, 0x201);
    EXPECT_STREQ(sent[0].As<NetMsgSpawnPlaceCreate_t>().m_szAttached, "north_gate");
    // Without a gate the link was not called and g_Portal is still empty, so the checks after this
    // branch do not apply.
    if (c.m_iGates == 0) {
      ASSERT_FALSE(Warnings().empty());
      EXPECT_EQ(Warnings().back(), "Landscape error: portal 'hut.bld' has no gate box! [LandPortal_c::Exec]");
      continue;
    }
    EXPECT_EQ(g_Portal.m_Name, "north_gate");
    if (c.m_iGates == 1) {
      EXPECT_EQ(g_Portal.m_pLock, nullptr) << "no respawn lock mesh";
    } else {
      ASSERT_NE(g_Portal.m_pLock, nullptr);
      EXPECT_STREQ(g_Portal.m_pLock->GetInstance()->GetMeshName(), "lock_respawn_plase.hxa");
    }
    // The box covers all gates together: one gate is 1 wide, and two gates reach from 0 to 3
    // including the gap between them.
    EXPECT_NEAR(g_Portal.m_Box.max.x - g_Portal.m_Box.min.x, c.m_iGates == 1 ? 1.0f : 3.0f, 1e-3f);
  }
  // The links are global, so the test takes its own function out again when it is done.
  g_LevelLinks.m_pfnSetPortalInfo = nullptr;
}
}  // namespace
