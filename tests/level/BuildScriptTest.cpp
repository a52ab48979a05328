// BuildScriptTest.cpp -- the building script's own commands: the bounds run and its cache, the
// building number, the guards of the bounds run and of placement, object properties before and
// after placement, the roof links of zones, the spawn-place request and the command table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "level/LevelBuild.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxBuildingDecorations.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneScatters.h"
#include "tools/ParticleFiles.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {
using test::BuildingScriptTest;

// The count and the two end names pin the table's order: a command added, removed or moved across
// either end must be matched here. The names come from the building's own list while the lookup
// goes through the console, so the loop catches a name that is listed but not registered.
TEST_F(BuildingScriptTest, TheCommandsAreRegisteredInTheirTableOrderWithTheirSignatures) {
  int32_t count = 0;
  const char* const* names = LandBuildingCommandNames(&count);
  ASSERT_EQ(count, 80);
  EXPECT_STREQ(names[0], "build_global_boundingbox");
  EXPECT_STREQ(names[79], "build_animation_building_managed");
  for (int32_t i = 0; i < count; ++i) EXPECT_NE(ConsoleFindCommand(names[i]), nullptr) << names[i];
  struct Case {
    const char* m_pszName;
    int m_iArgs;
    const char* m_pszHelp;
  };
  // Name, argument count and help text. The last case has an empty help, and since EXPECT_STREQ
  // tells an empty string from a null pointer, a command without help must still return a string.
  const Case cases[] = {
      {"build_zone_box", 24, "sets zone box"},
      {"build_game_camera", 12, "create game camera view"},
      {"build_mover_addhandler", 5, "adds event handler to mover object"},
      {"build_sound_flags", 1, ""},
  };
  for (const Case& c : cases) {
    const ConsoleCommand_c* command = ConsoleFindCommand(c.m_pszName);
    ASSERT_NE(command, nullptr) << c.m_pszName;
    EXPECT_EQ(command->GetArgCount(), c.m_iArgs) << c.m_pszName;
    EXPECT_STREQ(command->GetHelp(), c.m_pszHelp);
  }
  // The commands without effect take their arguments.
  EXPECT_TRUE(ConsoleExecuteLine("build_objectname \"door\" 3"));
  EXPECT_TRUE(ConsoleExecuteLine("build_character_litname \"Olaf\""));
}

TEST_F(BuildingScriptTest, TheBoundsOfAScriptAreMeasuredOnceAndCachedByName) {
  WriteText("shed.bld",
            "build_global_boundingbox 0 0 0 1 2 3\nbuild_start_zone \"ignored\"\nbuild_find_position\n");
  // Starting from 10 makes the step visible: the measuring call takes the number to 11, and the
  // cached call further down must leave it there.
  g_LevelBuild.m_iBuildingNumber = 10;
  BoundingBox_t box = GetBuildingBounds("shed.bld");
  EXPECT_EQ(box.max.x, 1.0f);
  EXPECT_EQ(box.max.y, 2.0f);
  EXPECT_EQ(box.max.z, 3.0f);
  EXPECT_EQ(box.min.y, 0.0f);
  // Only the box acted: the building number moved on once, and nothing else ran.
  EXPECT_EQ(g_LevelBuild.m_iBuildingNumber, 11);
  // The script starts a zone and searches for a position after its box; a null info shows that the
  // bounds run passed over the zone command.
  EXPECT_EQ(g_LandBuild.m_pInfo, nullptr);
  EXPECT_EQ(BuildingBoundsCacheCount(), 1);
  // The file now holds a box of 9, so a second reading would return 9 for max.x. The old 1 shows
  // that the cache goes by name and does not notice a changed script.
  WriteText("shed.bld", "build_global_boundingbox 0 0 0 9 9 9\n");
  box = GetBuildingBounds("shed.bld");
  EXPECT_EQ(box.max.x, 1.0f) << "from the cache";
  EXPECT_EQ(g_LevelBuild.m_iBuildingNumber, 11);

  // A missing script and no name give a zero box, kept nowhere.
  for (const char* name : {"missing.bld", static_cast<const char*>(nullptr)}) {
    box = GetBuildingBounds(name);
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.x, 0.0f);
  }
  // Still the one entry of shed.bld: neither the missing script nor the null name left a zero box
  // behind that a later call could be given.
  EXPECT_EQ(BuildingBoundsCacheCount(), 1);
  BuildingBoundsCacheClear();
  EXPECT_EQ(BuildingBoundsCacheCount(), 0);
}

TEST_F(BuildingScriptTest, PropertiesBeforePlacementSetTheZoneOrTheBuildingOnlyWithAnInfo) {
  // Without an info the pre-placement properties change nothing; after a zone starts they set its
  // local matrix, which the placement then carries.
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\n"
      "build_properties 5 5 5 1 0 0 0\n"
      "build_start_zone \"hall\"\n"
      "build_zone_box 0 0 0 1 0 0 0 1 0 0 0 1 1 1 0 1 0 1 0 1 1 1 1 1\n"
      "build_zone_flags_mask 256\n"
      "build_properties 2 0 0 1 0 0 0\n"
      "build_find_position\n",
      1, 4);
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  // The tolerance of 1 leaves room for where the position search ends, yet is well under the 5
  // units the first build_properties would have added.
  EXPECT_NEAR(g_LandBuild.m_vOffset.x, 20.0f, 1.0f) << "the pre-placement properties did not move it";
  ASSERT_NE(g_LandBuild.m_pInfo, nullptr);
  const BoxZone_t* zone = g_LandBuild.m_pInfo->GetZones();
  ASSERT_NE(zone, nullptr);
  // The zone's own offset (2, 0, 0) lands at 2 * _11 + _41, which equals _41 + 2 only for a
  // building without turn or scale. A change to the Build arguments that turns the building breaks
  // these sums.
  EXPECT_NEAR(zone->m_ZoneToWorld._41, g_LandBuild.m_Matrix._41 + 2.0f, 1e-3f);
  EXPECT_NEAR(zone->m_ZoneToWorld._42, 1024.0f, 1e-3f);
  // Its spawn zone went to the server in world space, with the building's place and the flag 1.
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const auto& spawn = sent[0].As<NetMsgSpawnPlaceCreate_t>();
  EXPECT_EQ(sent[0].m_iId, NET_MSG_SPAWNPLACE_CREATE);
  EXPECT_EQ(spawn.m_iNumber, 0);
  EXPECT_EQ(spawn.m_iFlags, 1);
  // The box carries the zone's offset: its local minimum x of 0 becomes building x + 2, and its
  // top of 1 becomes 1024 + 1 = 1025. The message's position is the building's own place, without
  // that offset.
  EXPECT_NEAR(spawn.m_afBoxMin[0], g_LandBuild.m_Matrix._41 + 2.0f, 1e-3f);
  EXPECT_NEAR(spawn.m_afBoxMax[1], 1025.0f, 1e-3f);
  EXPECT_NEAR(spawn.m_afPosition[2], g_LandBuild.m_Matrix._43, 1e-3f);
  EXPECT_STREQ(spawn.m_szAttached, "");
}

TEST_F(BuildingScriptTest, ASpawnPlaceIsRequestedOnlyForSpawnZonesAndNeverWhenStaticOnly) {
  struct Case {
    const char* m_pszZoneFlags;
    bool m_bStaticOnly;
    size_t m_uSent;
  };
  // Against the first case, each of the others changes one thing: the zone flag from 256 to 128,
  // or the level to static. Either alone must stop the request.
  const Case cases[] = {{"256", false, 1}, {"128", false, 0}, {"256", true, 0}};
  for (const Case& c : cases) {
    g_LevelBuild.m_bStaticOnly = c.m_bStaticOnly ? 1 : 0;
    Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_start_zone \"z\"\n"
                      "build_zone_box 0 0 0 1 0 0 0 1 0 0 0 1 1 1 0 1 0 1 0 1 1 1 1 1\n"
                      "build_zone_flags_mask ") +
          c.m_pszZoneFlags + "\nbuild_find_position\n");
    // Placement has to succeed in each case, or a count of zero could come from a building that
    // was never placed.
    EXPECT_TRUE(g_LandBuild.m_bPlaced);
    EXPECT_EQ(Sent().size(), c.m_uSent) << c.m_pszZoneFlags << " " << c.m_bStaticOnly;
  }
}

TEST_F(BuildingScriptTest, AfterPlacementPropertiesWithoutAnObjectChangeNothing) {
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\nbuild_start_mesh \"nothing.msh\"\n"
      "build_objectflag 6\nbuild_properties 1 2 3 1 0 0 0\n");
  ASSERT_FALSE(Warnings().empty());
  // Being the last warning, it also shows that the flag and properties commands after the failed
  // mesh add none of their own.
  EXPECT_EQ(Warnings().back(), "Landscape error: Can't spawn mesh 'nothing.msh' [build_start_mesh]")
      << Warnings()[0];
  // The flags need an object, and with none the properties leave everything as it was.
  EXPECT_EQ(g_LandBuild.m_uObjectFlags, 0u);
  EXPECT_EQ(g_LandBuild.m_pObject, nullptr);
}

TEST_F(BuildingScriptTest, AMeshPlacedByPropertiesStandsAtItsPlaceInTheBuilding) {
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\nbuild_start_mesh \"crate.msh\"\n"
      "build_properties 1 2 3 1 0 0 0\n",
      1, 4);
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  EXPECT_EQ(g_LandBuild.m_pObject, nullptr) << "the block is closed";
  EXPECT_EQ(g_LandBuild.m_iMeshCount, 1);
  // The crate (not a land-grid mesh) is a scene object of the world at M x the building matrix.
  int found = 0;
  // build_properties has closed the block and cleared the current object, so the mesh can only be
  // reached by going through the world.
  for (SceneObject_c* object : WorldObjects())
    if (auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object)) {
      ++found;
      EXPECT_NEAR(mesh->GetTransform()._41, g_LandBuild.m_Matrix._41 + 1.0f, 1e-3f);
      // The ground's 1024 plus the 2 given as y in build_properties.
      EXPECT_NEAR(mesh->GetTransform()._42, 1026.0f, 1e-3f);
      EXPECT_NEAR(mesh->GetTransform()._43, g_LandBuild.m_Matrix._43 + 3.0f, 1e-3f);
      EXPECT_TRUE(mesh->m_uFlags & kLandMeshObjectMark);
    }
  EXPECT_EQ(found, 1);
}

TEST_F(BuildingScriptTest, BuildingManagedAnimationsAndEmittersAreTheDecorationsThatFollowTheBuilding) {
  // The cases below create scatters and particle systems, so both classes must be in the class
  // list before the first Build.
  new SceneObjectClass_Scatter_c(23, &g_SceneObjectClasses);
  new SceneObjectClass_ParticleSystem_c(nullptr, 24, &g_SceneObjectClasses);
  ASSERT_TRUE(GetModuleParticles()->Init());
  const std::string smoke = m_sMedia + "/smoke.prt";
  ASSERT_TRUE(ParticleCompileScript("particle_effect_declare puff\nparticle_effect puff\nparticle_emissionrate 1",
                                    smoke));
  ParticleEffectFreeAll();
  ASSERT_TRUE(FileRegister(smoke.c_str()));
  struct Case {
    const char* m_pszBlock;
    const char* m_pszClass;
    bool m_bDecoration;  // one of the building's: its building is the building info
  };
  // The building-managed command decides whether the object belongs to the building, and the
  // ignore_rba command whether it is a scatter; the cases try all four combinations. Both come
  // before build_start_animation, whereas emitter flags follow the emitter's start: 2 makes it the
  // building's, 1 does not.
  const Case cases[] = {
      {"build_start_animation \"figure.msh\" \"\" 1\n", "mesh", false},
      {"build_animation_building_managed\nbuild_start_animation \"figure.msh\" \"\" 1\n", "mesh", true},
      {"build_animation_building_managed\nbuild_animation_ignore_rba\n"
       "build_start_animation \"figure.msh\" \"\" 1\n",
       "scatter", true},
      {"build_animation_ignore_rba\nbuild_start_animation \"figure.msh\" \"\" 1\n", "scatter", false},
      {"build_start_emitter \"smoke.prt\"\nbuild_emitter_flags 2\n", "particles", true},
      {"build_start_emitter \"smoke.prt\"\nbuild_emitter_flags 1\n", "particles", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszBlock);
    Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n") + c.m_pszBlock);
    ASSERT_TRUE(g_LandBuild.m_bPlaced);
    SceneObject_c* object = g_LandBuild.m_pObject;
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetClass()->GetName(), c.m_pszClass);
    // The class name cannot settle this, as "scatter" and "particles" each appear with both
    // answers; the C++ type is what tells a decoration from a plain object.
    const bool decoration = dynamic_cast<hxAnimMesh_c*>(object) || dynamic_cast<hxScatter_c*>(object) ||
                            dynamic_cast<hxParticleSystem_c*>(object);
    EXPECT_EQ(decoration, c.m_bDecoration);
    EXPECT_EQ(object->m_pBuilding, c.m_bDecoration ? g_LandBuild.m_pInfo : nullptr);
    EXPECT_TRUE(object->IsLinked()) << "in the level's world";
    // The script leaves its block open so that m_pObject can be examined; build_properties closes
    // it before the next case builds.
    ASSERT_TRUE(ConsoleExecuteLine("build_properties 0 0 0 1 0 0 0"));
  }
  // The world's particle objects go before the particle module.
  SetCurrentTesselWorld(nullptr, false);
  GetModuleParticles()->Shutdown();
}

// Links name meshes by their order from 0: crate, crate, bush, so 2 is the bush. The link is
// stored before placement and filled when the third mesh arrives. The repeated link is dropped
// with a single warning.
TEST_F(BuildingScriptTest, AZoneRoofLinkMustComeBeforeItsMeshAndTheFirstLinkStays) {
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\n"
      "build_start_zone \"attic\"\n"
      "build_zone_box 0 0 0 1 0 0 0 1 0 0 0 1 1 1 0 1 0 1 0 1 1 1 1 1\n"
      "build_zone_fade_mesh_roof 2\n"
      "build_zone_fade_mesh_roof 2\n"
      "build_find_position\n"
      "build_start_mesh \"crate.msh\"\nbuild_properties 0 0 0 1 0 0 0\n"
      "build_start_mesh \"crate.msh\"\nbuild_properties 0 0 0 1 0 0 0\n"
      "build_start_mesh \"bush.msh\"\nbuild_properties 0 0 0 1 0 0 0\n");
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(
      Warnings()[0],
      "Landscape warning: loaded zone duplicates one for fader mesh 2, ignored [build_zone_fade_mesh_roof]");
  const BoxZone_t* zone = g_LandBuild.m_pInfo->GetZones();
  ASSERT_NE(zone, nullptr);
  ASSERT_NE(zone->m_pRoofFadeMesh, nullptr) << "the third mesh fades as the roof";
  // A roof stays a scene object even where the land grid would take its mesh.
  auto* roof = dynamic_cast<SceneStaticMesh_c*>(zone->m_pRoofFadeMesh);
  // The cast gives null for anything but a scene object, so it fails if the land grid takes the
  // bush.
  ASSERT_NE(roof, nullptr);
  EXPECT_TRUE(roof->IsLinked());
  EXPECT_STREQ(roof->GetInstance()->GetMeshName(), "bush.msh");
}

TEST_F(BuildingScriptTest, TheFadeMeshTableFindsItsKeysAndReportsAFullTable) {
  FadeMeshTableClear();
  EXPECT_EQ(FadeMeshTableFind(7), nullptr);
  EXPECT_EQ(FadeMeshTableInsert(7), FADE_MESH_INSERTED);
  // A repeated key must not take a second place. If it did, the loop below would run out of probes
  // one key early, at i = 2729.
  EXPECT_EQ(FadeMeshTableInsert(7), FADE_MESH_PRESENT);
  // Keys of one home slot (key & 255) fill its probe path; past 2730 probes a key is not found
  // and cannot be entered.
  for (uint32_t i = 1; i < 2730; ++i) ASSERT_EQ(FadeMeshTableInsert(7 + 256 * i), FADE_MESH_INSERTED) << i;
  // Key 7 and the loop's 2729 keys make 2730, all with low byte 7. The next, 7 + 256 * 2730 =
  // 698887, starts at the same slot and finds its whole path taken.
  EXPECT_EQ(FadeMeshTableInsert(7 + 256 * 2730), FADE_MESH_FULL);
  EXPECT_EQ(FadeMeshTableFind(7 + 256 * 2730), nullptr);
  FadeMeshTableClear();
  // The same key goes in once the table is empty, so it was the used-up path that refused it and
  // not its value.
  EXPECT_EQ(FadeMeshTableInsert(7 + 256 * 2730), FADE_MESH_INSERTED);
  FadeMeshTableClear();
}

// This uses plain TEST without the fixture, so it registers the commands and resets the context
// itself. Unregistered, the command would not run and nothing would die. The statement runs in a
// child process, which leaves the test program itself alive.
TEST(BuildingScriptDeathTest, APositionSearchWithoutABuildingEndsTheProgram) {
  LandBuildingRegisterCommands();
  LandBuildContextReset();
  EXPECT_DEATH(ConsoleExecuteLine("build_find_position"), "find_position: no current effect");
}
}  // namespace
