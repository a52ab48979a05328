// LandCommandsTest.cpp -- the level script's commands: the 106 of the table with their signatures
// and help texts, the settings, presets, pass order and lighting they set, the modifiers of the last
// effect, the map sizes the world takes, and the fatal scatter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "HXWorld/Water.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/SinCosTable.h"
#include "level/LandBuilding.h"
#include "level/LandEffectArgs.h"
#include "level/LandObjectStandIns.h"
#include "level/LandSettings.h"
#include "level/LandWorld.h"
#include "scene/SceneDayTime.h"
#include "tests/level/LandFixture.h"

namespace {
using LandCommands = test::LandTest;

// One row per console command. The tests below use the rows both as the expected registration and
// as the source from which runnable lines are built, so a wrong row can fail in several tests at
// once.
struct CommandRow_t {
  const char* m_pName;
  // One letter per argument in call order: 's' for a string, 'n' for a number. Its length is
  // therefore the argument count that the command must report.
  const char* m_pSignature;
  // Besides being compared with the registered help, this text decides whether a command counts as
  // one that creates an effect: those whose help starts with "landscape " do.
  const char* m_pHelp;
};

// The family in table order.
const CommandRow_t kCommands[] = {
    {"landscape_file_version", "nn", ""},
    {"landscape_main", "nnnns", "set map size"},
    {"landscape_main_glow", "n", "set glow"},
    {"landscape_main_clouds", "snnnn", "set clouds"},
    {"landscape_main_clouds_type", "n", "set clouds type (add/sub)"},
    {"landscape_main_script", "s", "set main script"},
    {"landscape_server_script", "s", "set server script"},
    {"landscape_main_map_type", "n", "map type"},
    {"landscape_main_height_weight_map", "n", ""},
    {"landscape_main_impassable_angle", "n", "impassable angle"},
    {"landscape_main_impassable_height", "nn", "impassable height"},
    {"landscape_main_impassable_limit", "n", "impassable region limit"},
    {"landscape_main_route", "s", "route"},
    {"landscape_weather_fx", "nsnnnn", "enable/name/offset xyz/lock height"},
    {"landscape_water", "nsnnnnnnnnnnnnnnnnnnnnnsnnnsnnnsnnnsnns", "water settings"},
    {"landscape_lighting", "nnnnnnn", "lighting settings"},
    {"landscape_lighting_time", "nnnnnnnn", "lighting time settings"},
    {"landscape_lighting_key", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "lighting key settings"},
    {"landscape_object_name", "s", "sets object name"},
    {"landscape_object_check", "n", "sets object check"},
    {"landscape_object_expand", "n", "sets object expand"},
    {"landscape_object_pass", "n", "sets object pass number"},
    {"landscape_object_is_gameplay_object", "n", "sets is it gameplay object"},
    {"landscape_main_pass_order", "nnnnnnnnnn", "set pass order"},
    {"landscape_origin", "snnnnn", "landscape origin"},
    {"landscape_origin_group", "n", "sets origin group"},
    {"landscape_origin_slot", "nnnnnn", "defines origin slot"},
    {"landscape_origin_radius", "n", "sets origin radius"},
    {"landscape_region", "snnnnnnnnnnnnnnnn", "landscape region"},
    {"landscape_preset_height_channel1", "snnnnnnnnnnnnnnnn", "height preset channel 1"},
    {"landscape_preset_height_channel2", "snnnnnnnnnnnnnnnn", "height preset channel 2"},
    {"landscape_preset_height_fade", "snnnnnnnnnnnnnnnn", "height fade preset"},
    {"landscape_preset_texture", "snnnnnnnnnnnnnnnn", "texture preset"},
    {"landscape_preset_texture_channel1", "snnnnnnnnnnnnnnnn", "texture preset"},
    {"landscape_preset_texture_fade", "snnnnnnnnnnnnnnnn", "texture fade preset"},
    {"landscape_height_random", "nnnnn", "landscape height_random"},
    {"landscape_height_perlin", "nnnnnnnnnnnn", "landscape height_perlin"},
    {"landscape_height_flatness", "nnnnn", "landscape height_flatness"},
    {"landscape_height_snake", "nnnnnnnnnnnnn", "landscape height_snake"},
    {"landscape_height_wave", "nnnnnnnnnn", "landscape height_wave"},
    {"landscape_height_hill", "nnnnnnnnnnn", "landscape height_hill"},
    {"landscape_height_blur", "n", "landscape height_blur"},
    {"landscape_height_spline", "nn", "landscape height_spline"},
    {"landscape_height_map", "s", "landscape height_map"},
    {"landscape_material_set", "snnnn", "set material"},
    {"landscape_material_random", "nnnnn", "landscape material_random"},
    {"landscape_material_perlin", "nnnnnnnnnnn", "landscape material_perlin"},
    {"landscape_material_normal", "nnnnn", "landscape material_normal"},
    {"landscape_material_cave", "nnnnnn", "landscape material_cave"},
    {"landscape_mesh_gravity", "n", "mesh gravitation flag"},
    {"landscape_mesh_set_properties", "nnnnnn", "defines additional properties for next mesh set command"},
    {"landscape_mesh_custom_height", "n", "mesh custom height"},
    {"landscape_mesh_script_tag", "s", "Defines script tag"},
    {"landscape_mesh", "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape mesh"},
    {"landscape_mesh_set", "snnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape mesh_set"},
    {"landscape_animmesh", "snnnnnnnnnnnnnnnnnnnnnnnnnnsnn", "landscape animmesh"},
    {"landscape_animmesh_set", "snnnnnnnnnnnnnnnnnnnnnnnnnnnsnn", "landscape animmesh_set"},
    {"landscape_animmesh_scatter", "n", "anim mesh scatter"},
    {"landscape_building", "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape building"},
    {"landscape_building_set", "snnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape building_set"},
    {"landscape_wall", "snnnnnnnnnnnnnnnnnn", "landscape wall"},
    {"landscape_gate", "snnnnnnnnnnnnnnnnnnnnnnnnnnssssn", "landscape gate"},
    {"landscape_portal", "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape portal"},
    {"landscape_spawn_place", "snnnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape spawn_place"},
    {"landscape_gravity_object", "snnnnnnnnsnnn", "landscape gravity_object"},
    {"landscape_gravity_object_set", "snnnnnnnnsnnnnnnnnnnnnnn", "landscape gravity_object_set"},
    {"landscape_building_flags", "n", "defines buidling flags"},
    {"landscape_building_placetag_preffix", "s", "Defines per-building prefix"},
    {"landscape_building_script_tag", "s", "Defines script tag"},
    {"landscape_building_set_flags", "n", "defines buidling set flags"},
    {"landscape_spawnplace_flags", "ssn", "additional spawnplace properties"},
    {"landscape_place_tag", "snnn", "landscape place_tag"},
    {"landscape_dirsign", "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape dirsign"},
    {"landscape_animdirsign", "snnnnnnnnnnnnnnnnnnnnnnnnnnsnns", "landscape animdirsign"},
    {"landscape_lever", "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape lever"},
    {"landscape_road_link", "nnnnnnnnnnnnnnnnn", "landscape road_link"},
    {"landscape_road_link_edge", "n", "road edge"},
    {"landscape_road_link_no_collision", "n", "road link no collision"},
    {"landscape_road_point", "nnn", "landscape road_point"},
    {"landscape_road_point_route", "n", "road point routes"},
    {"landscape_road_land_region", "n", "use landscape region or road region?"},
    {"landscape_road_height", "nnnnn", "landscape road_height"},
    {"landscape_road_height_blend", "nnnnnn", "landscape road_height_blend"},
    {"landscape_road_material", "nn", "landscape road_material"},
    {"landscape_road_material_perlin", "nnnnnnnnnn", "landscape road_material_perlin"},
    {"landscape_road_mesh_simple", "snnnnnnnnnnnnnnnnnnnnnnnnn", "landscape road_mesh_simple"},
    {"landscape_road_mesh_set", "n", "landscape road_mesh_set"},
    {"landscape_road_mesh", "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape road_mesh"},
    {"landscape_road_mesh_border", "snnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape road_mesh_border"},
    {"landscape_game_item", "nnnnnns", "landscape game_item"},
    {"landscape_game_character", "nnnss", "landscape LandGameCharacter_c"},
    {"landscape_game_character_angle", "nn", "sets character angle"},
    {"landscape_game_character_name", "s", "character name"},
    {"landscape_game_character_litname", "s", "character litname"},
    {"landscape_game_character_param", "s", "character params"},
    {"landscape_game_character_route", "n", "character route"},
    {"landscape_game_zone", "nnnnnnssn", "landscape game_zone"},
    {"landscape_game_character_generator", "nnnssssnnnnnnnsnssss", "landscape game_character_generator"},
    {"landscape_game_character_generator_period", "nn", "Generator activation period"},
    {"landscape_game_character_generator_respawn", "n", "Regeneration ratio"},
    {"landscape_game_character_generator_usezone", "n", "Take generator zone in account"},
    {"landscape_game_character_generator_stopevent", "s", "Event to stop generating on"},
    {"landscape_game_character_generator_timesmooth", "nnn", "Generation time smoothing"},
    {"landscape_game_container", "nnnnssssss", "landscape game_container"},
    {"landscape_game_camera", "nnnnnnnnnnsn", "landscape game_camera"},
    {"landscape_game_character_scale", "nn", "sets character scale"},
};

// Rebuilds the letter form of the table from the registered command. Every kind other than
// CONARG_STRING becomes 'n', so the comparison tells strings from numbers but not one kind of
// number from another.
std::string SignatureOf(const ConsoleCommand_c& command) {
  std::string signature;
  for (int i = 0; i < command.GetArgCount(); ++i)
    signature += command.GetArgKind(i) == CONARG_STRING ? 's' : 'n';
  return signature;
}

// A line of the command with every argument 0 (strings "x").
std::string LineOf(const CommandRow_t& row) {
  // Appends one token per signature letter, so "nns" gives the name followed by " 0 0 x". The
  // token count then matches the signature, which the parser insists on.
  std::string line = row.m_pName;
  for (const char* kind = row.m_pSignature; *kind; ++kind) line += *kind == 's' ? " x" : " 0";
  return line;
}

TEST_F(LandCommands, EveryCommandOfTheFamilyHasItsSignatureAndHelp) {
  // Pins the size of the table itself: a row dropped here would otherwise just leave its command
  // unchecked. A command added to the family needs a row and a new count.
  EXPECT_EQ(sizeof kCommands / sizeof kCommands[0], 106u);
  for (const CommandRow_t& row : kCommands) {
    const ConsoleCommand_c* command = ConsoleFindCommand(row.m_pName);
    // An ASSERT, because the next two checks dereference the pointer. A missing command ends the
    // test at the first name not found.
    ASSERT_NE(command, nullptr) << row.m_pName;
    EXPECT_EQ(SignatureOf(*command), row.m_pSignature) << row.m_pName;
    // Compares the characters, not the pointers. A null help text would fail even against an empty
    // one, so commands without help must still return a string.
    EXPECT_STREQ(command->GetHelp(), row.m_pHelp) << row.m_pName;
  }
}

// The false return is what sets a line that does not parse apart from a modifier that runs and
// finds nothing to change; the latter returns true in the tests further down.
TEST_F(LandCommands, ALineThatDoesNotFitItsSignatureIsRefusedBeforeItRuns) {
  // A string where a number goes, an argument short, one too many.
  for (const char* line : {"landscape_main x 32 4 4 t", "landscape_main 32 32 4 4", "landscape_main_glow 1 2",
                           "landscape_object_pass", "landscape_origin_group x"})
    EXPECT_FALSE(ConsoleExecuteLine(line)) << line;
  // Two of the lines are near misses of "landscape_main". Had either run in spite of the bad
  // argument, a world could exist here.
  EXPECT_EQ(g_pTesselWorld, nullptr);
  EXPECT_EQ(LandEffectListCount(), 0);
}

// Runs the creating commands one after another in a single world, in table order, with zeros and
// "x" as arguments. It checks the bookkeeping of the effect list, not what the effects do to the
// land.
TEST_F(LandCommands, EachCreatingCommandAppendsOneEffectThatBecomesTheLast) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 t"));
  int created = 0;
  for (const CommandRow_t& row : kCommands) {
    const std::string name = row.m_pName;
    // The settings and modifiers are tested on their own; "landscape_main" makes a new world.
    const bool creates = std::string(row.m_pHelp).rfind("landscape ", 0) == 0 && name != "landscape_main";
    // The filter goes by the help text, so "landscape_height_blur" is run while
    // "landscape_object_pass", whose help begins with "sets", is skipped.
    if (!creates) continue;
    // Taken anew for each command, so the check below sees the growth caused by this one alone,
    // however many effects are already listed.
    const int32_t before = LandEffectListCount();
    ASSERT_TRUE(ConsoleExecuteLine(LineOf(row).c_str())) << name;
    EXPECT_EQ(LandEffectListCount(), before + 1) << name;
    EXPECT_NE(g_pLastLandEffect, nullptr) << name;
    ++created;
  }
  // Guards the filter: if a help text were reworded in both the program and the table, its command
  // would silently drop out of the loop, and this count would show it.
  EXPECT_EQ(created, 47);
  // The stand-ins of classes that run in their own pass keep it.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_item 0 0 0 0 0 0 x"));
  // The pass was not given on the line, and no "landscape_object_pass" ran, so 9 comes from the
  // effect itself; the place tag below brings 6 in the same way.
  EXPECT_EQ(g_pLastLandEffect->m_iPass, 9);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_place_tag x 0 0 0"));
  EXPECT_EQ(g_pLastLandEffect->m_iPass, 6);
  // Generates with the 47 effects of the loop and the two added after it. Zero sizes, zero radii
  // and the name "x" must not make the generation fail.
  EXPECT_TRUE(LandGenerate());
}

// Separates the settings that "landscape_main" resets from those it leaves alone. Values are
// planted first, so that a reset and a survival can both be seen.
TEST_F(LandCommands, TheMainCommandMakesTheWorldAndResetsWhatBelongsToAMap) {
  g_LevelBuild.m_fImpassableAngle = 45.0f;
  g_LevelBuild.m_fImpassableLow = -10.0f;
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_impassable_limit 12"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 48 0 -3 \"main text\""));
  ASSERT_NE(g_pTesselWorld, nullptr);
  // The grid counts tiles of 16 cells: 64 / 16 = 4 along the width and 48 / 16 = 3 along the
  // height, which is kept at index 2.
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[0], 4);
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[2], 3);
  EXPECT_EQ(g_LevelBuild.m_iWidth, 64);
  EXPECT_EQ(g_LevelBuild.m_iHeight, 48);
  // Origin columns and rows below 1 count as 1: the slots are the whole map.
  EXPECT_EQ(g_LevelBuild.m_iDivisorX, 1);
  // The line passed 0 and -3, and both end as 1. A slot is the map side divided by this value, so
  // 64 / 1 and 48 / 1 give the slot sizes below.
  EXPECT_EQ(g_LevelBuild.m_iDivisorZ, 1);
  EXPECT_EQ(LandWorldRecord().m_iSlotsX, 64);
  EXPECT_EQ(LandWorldRecord().m_iSlotsZ, 48);
  // The quotes keep the two words together as one argument and are not part of the stored text.
  EXPECT_STREQ(g_LevelBuild.m_szMainText.Get(), "main text");
  // The limit of 12 set before the map is back at -1, while the angle and the low height survive.
  // A script can thus set those two before "landscape_main", but the limit has to come after it.
  EXPECT_EQ(g_LevelBuild.m_iImpassableLimit, -1);
  EXPECT_EQ(g_LevelBuild.m_fImpassableAngle, 45.0f);
  EXPECT_EQ(g_LevelBuild.m_fImpassableLow, -10.0f);
  EXPECT_TRUE(LandWorldIsLoading());

  // The last effect and character are forgotten.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character 0 0 0 a b"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 2 2 t"));
  // Both pointers named effects of the previous map. Left standing, they would let a modifier in
  // the new script write to an effect that does not belong to it.
  EXPECT_EQ(g_pLastLandEffect, nullptr);
  EXPECT_EQ(g_pLastLandGameCharacter, nullptr);
  // With no last character the name has nowhere to go. The line still returns true, because the
  // return value reports that the line ran, not that it changed something.
  EXPECT_TRUE(ConsoleExecuteLine("landscape_game_character_name late"));
}

// Walks both sides of each limit. 2048 by 256 is 128 * 16 = 2048 tiles and just fits; 2048 by 272
// is 128 * 17 = 2176 and is refused, although each side alone is allowed. 2064 is 129 tiles, one
// too many for a side.
TEST_F(LandCommands, AMapSideTheWorldRefusesMakesNoWorldWithAWarning) {
  struct Case_t {
    int32_t m_iWidth, m_iHeight;
    bool m_bWorld;
  };
  // 16 to 2048 cells a side (1 to 128 tiles), at most 2048 tiles in all.
  const Case_t cases[] = {{15, 64, false},    {16, 16, true},    {2048, 16, true},
                          {2064, 16, false},  {16, 2064, false}, {2048, 256, true},
                          {2048, 272, false}, {0, 0, false},     {-16, 64, false}};
  for (const Case_t& c : cases) {
    // Each case starts from a good world, so a refused size must also take the old world away;
    // otherwise the pointer check would still find this one.
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 t"));
    // The check below expects an exact number of warnings, so those of earlier cases must not be
    // counted.
    Warnings().clear();
    const std::string line =
        "landscape_main " + std::to_string(c.m_iWidth) + " " + std::to_string(c.m_iHeight) + " 4 4 t";
    // A refused size is not a refused line: the arguments fit the signature, so the command runs,
    // returns true and reports the trouble by a warning.
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    EXPECT_EQ(g_pTesselWorld != nullptr, c.m_bWorld) << line;
    EXPECT_EQ(Warnings().size(), c.m_bWorld ? 0u : 1u) << line;
    if (c.m_bWorld) {
      EXPECT_EQ(g_pTesselWorld->m_aiGridSize[0], c.m_iWidth / 16) << line;
    }
    // Without a world there is nothing to generate.
    EXPECT_EQ(LandGenerate(), c.m_bWorld) << line;
  }
}

// Each case pairs a line with a check of the field it should fill. Whole-number settings are cut,
// not rounded: a map type of 3.7 is stored as 3.
TEST_F(LandCommands, SettingsCommandsFillTheLandDescription) {
  const struct {
    const char* m_pLine;
    // A plain function pointer is enough because the lambdas capture nothing and read globals. The
    // check is called after the line has run, so it sees the new value.
    bool (*m_pfnCheck)();
  } cases[] = {
      {"landscape_main_script scripts/client.lua",
       [] { return std::strcmp(g_LevelBuild.m_szClientScript.Get(), "scripts/client.lua") == 0; }},
      {"landscape_server_script scripts/server.lua",
       [] { return std::strcmp(g_LevelBuild.m_szServerScript.Get(), "scripts/server.lua") == 0; }},
      {"landscape_main_map_type 3.7", [] { return g_LevelBuild.m_iMapType == 3; }},
      {"landscape_main_height_weight_map 0", [] { return g_LevelBuild.m_bHeightWeightMap == 0; }},
      {"landscape_main_impassable_angle 35.5", [] { return g_LevelBuild.m_fImpassableAngle == 35.5f; }},
      {"landscape_main_impassable_height -5 20",
       [] { return g_LevelBuild.m_fImpassableLow == -5.0f && g_LevelBuild.m_fImpassableHigh == 20.0f; }},
      {"landscape_main_impassable_limit 40", [] { return g_LevelBuild.m_iImpassableLimit == 40; }},
      {"landscape_mesh_gravity 1", [] { return g_LandMeshPending.m_bGravity; }},
      {"landscape_mesh_custom_height 2.5", [] { return g_LandMeshPending.m_fCustomHeight == 2.5f; }},
      {"landscape_lighting_time 1 2 3 4 5 6 7 8",
       [] { return SceneDayTimeGet(0)->m_fHour == 1.0f && SceneDayTimeGet(7)->m_fHour == 8.0f; }},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ConsoleExecuteLine(c.m_pLine)) << c.m_pLine;
    EXPECT_TRUE(c.m_pfnCheck()) << c.m_pLine;
  }
  // "landscape_lighting" sets the day back to its standard hours.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_lighting 1 0 1 1 0 0 12"));
  // The last case of the table left the eight hours at 1 to 8, so finding these values shows that
  // "landscape_lighting" replaced every entry.
  const float hours[kSceneDayTimeEntries] = {5, 6, 11, 12, 17, 18.5f, 23, 24};
  for (int i = 0; i < kSceneDayTimeEntries; ++i) EXPECT_EQ(SceneDayTimeGet(i)->m_fHour, hours[i]) << i;
  // The glow takes its first set whatever the number.
  EXPECT_TRUE(ConsoleExecuteLine("landscape_main_glow 0"));
  // The cases above left a pending gravity flag and custom height behind. Both globals go back to
  // their defaults so that a later test in the same process does not start with them.
  g_LandMeshPending = {};
  g_NavGridSettings = NavGridSettings_t();
}

// Five commands write to the height and texture slots tested here and one more to the second
// height slot, so the order of the script's lines decides which preset remains.
TEST_F(LandCommands, PresetsShareTheirSlots) {
  std::string values;
  // Gives " 1 2 ... 16" with a leading space, ready to be appended straight after a preset name.
  // Sixteen different values let a shifted or short copy show up at index 15.
  for (int i = 1; i <= 16; ++i) values += " " + std::to_string(i);
  ASSERT_TRUE(ConsoleExecuteLine(("landscape_preset_height_channel1 first" + values).c_str()));
  EXPECT_STREQ(g_aLandPresets[kLandPresetHeight].m_szName.Get(), "first");
  EXPECT_EQ(g_aLandPresets[kLandPresetHeight].m_afValues[15], 16.0f);
  // The height fade overwrites channel 1.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_preset_height_fade fade 9 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
  EXPECT_STREQ(g_aLandPresets[kLandPresetHeight].m_szName.Get(), "fade");
  EXPECT_EQ(g_aLandPresets[kLandPresetHeight].m_afValues[0], 9.0f);
  // Was 16 from the first preset. A zero here shows that all the values were replaced, not only
  // the first one and the name.
  EXPECT_EQ(g_aLandPresets[kLandPresetHeight].m_afValues[15], 0.0f);
  ASSERT_TRUE(ConsoleExecuteLine(("landscape_preset_height_channel2 second" + values).c_str()));
  // The second height channel has a slot of its own, so this does not disturb the fade preset, as
  // the check after the loop confirms.
  EXPECT_STREQ(g_aLandPresets[kLandPresetHeight2].m_szName.Get(), "second");
  for (const char* command :
       {"landscape_preset_texture", "landscape_preset_texture_channel1", "landscape_preset_texture_fade"}) {
    // Each preset is named after its own command, so the slot's name tells which of the three
    // wrote last.
    ASSERT_TRUE(ConsoleExecuteLine((std::string(command) + " " + command + values).c_str()));
    EXPECT_STREQ(g_aLandPresets[kLandPresetTexture].m_szName.Get(), command);
  }
  EXPECT_STREQ(g_aLandPresets[kLandPresetHeight].m_szName.Get(), "fade");
  // The slots are global and would carry these names and values into the tests that follow.
  for (LandPreset_t& preset : g_aLandPresets) preset = {};
}

TEST_F(LandCommands, ThePassOrderIsReplacedWholeAndTheMapPropertiesCarryTheValuesSoFar) {
  // The arguments are cut to whole numbers, so 0.9 is stored as 0 and the order ends in pass 0.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_pass_order 9 8 7 6 5 4 3 2 1 0.9"));
  const int32_t reversed[kLandPasses] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(std::memcmp(g_aiLandPassOrder, reversed, sizeof reversed), 0);
  // Checks a second full replacement and also leaves the passes in ascending order for the tests
  // that run afterwards.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_pass_order 0 1 2 3 4 5 6 7 8 9"));
  for (int i = 0; i < kLandPasses; ++i) EXPECT_EQ(g_aiLandPassOrder[i], i);

  struct Case_t {
    const char* m_pWater;
    uint8_t m_bWater;
  };
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 32 4 4 t"));
  // Only the bare file name is sent on: "scripts/maps/server_one.lua" loses its directories and
  // its extension and arrives as "server_one".
  ASSERT_TRUE(ConsoleExecuteLine("landscape_server_script scripts/maps/server_one.lua"));
  for (const Case_t& c : {Case_t{"", 0}, Case_t{"(no file)", 0}, Case_t{"water.dds", 1}}) {
    // Starts each case from default settings, so the texture name is all that differs between
    // them.
    g_WaterLevelSettings = WaterSettings_t();
    g_WaterLevelSettings.fHeight = -3.5f;
    std::strcpy(g_WaterLevelSettings.szEnvTexture, c.m_pWater);
    // Built afresh in every round, since the message is a copy of the settings at the moment of
    // the call; later changes to the globals do not reach it.
    const NetMsgMapProperties_t properties = LandMapProperties();
    EXPECT_EQ(properties.m_uId, 87u);
    EXPECT_EQ(properties.m_iWidth, 64);
    EXPECT_EQ(properties.m_iHeight, 32);
    // The water height with the offset of 1024 added: -3.5 + 1024 = 1020.5.
    EXPECT_EQ(properties.m_fValue, 1020.5f);
    // The text "(no file)" stands for the absence of a texture and must not be taken for a file
    // name; "water.dds" sets the flag.
    EXPECT_EQ(properties.m_bFlag, c.m_bWater) << c.m_pWater;
    EXPECT_STREQ(properties.m_szMapScript, "server_one");
  }
  g_WaterLevelSettings = WaterSettings_t();
}

// Modifiers carry no name of their target: they act on the last effect, or for characters on the
// last character. A modifier of the wrong class, or one with no target, still returns true and
// changes nothing.
TEST_F(LandCommands, ModifiersReachTheLastEffectOfTheirClassOnly) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 t"));
  // Nothing to modify yet.
  for (const char* line : {"landscape_object_pass 3", "landscape_game_character_name nobody",
                           "landscape_building_flags 5", "landscape_mesh_script_tag tag"})
    EXPECT_TRUE(ConsoleExecuteLine(line)) << line;

  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character 0 0 0 a b"));
  // The cast checks that the command made an effect of this class, and gives access to the fields
  // that the modifiers below fill.
  auto* character = dynamic_cast<LandGameCharacter_c*>(g_pLastLandEffect);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(g_pLastLandGameCharacter, character);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_object_pass 4"));
  ASSERT_TRUE(
      ConsoleExecuteLine("landscape_game_character_name \"a name longer than sixty-three characters "
                         "is cut where its field ends, here\""));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_angle 90 10"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_scale 2 0.5"));
  EXPECT_EQ(character->m_iPass, 4);
  // The given name has 75 characters; the field keeps the first 63 and drops the rest without
  // refusing the line.
  EXPECT_EQ(std::strlen(character->m_szName.Get()), 63u);
  EXPECT_EQ(character->m_fAngle, 90.0f);
  EXPECT_EQ(character->m_fScaleSpread, 0.5f);
  // A building modifier on a character does nothing.
  EXPECT_TRUE(ConsoleExecuteLine("landscape_building_flags 7"));

  // The gameplay flag is set and the last effect forgotten: the pass stays.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_object_is_gameplay_object 1"));
  EXPECT_TRUE(character->m_bGameplay);
  // Since the gameplay command clears the last effect, other modifiers such as
  // "landscape_object_pass" must stand before it in a script. The pass of 2 below finds no target
  // and the 4 stays.
  EXPECT_EQ(g_pLastLandEffect, nullptr);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_object_pass 2"));
  EXPECT_EQ(character->m_iPass, 4);
  // The character is still the last character.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_param p=1"));
  // Character modifiers go through g_pLastLandGameCharacter, which the gameplay command leaves in
  // place, so they still work after it.
  EXPECT_STREQ(character->m_szParam.Get(), "p=1");

  ASSERT_TRUE(
      ConsoleExecuteLine("landscape_game_character_generator 0 0 0 a b c d 0 0 0 0 0 0 0 e 0 f g h i"));
  auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(g_pLastLandEffect);
  ASSERT_NE(generator, nullptr);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_generator_period 5 5"));
  // Equal period values, 5 and 5, leave no range to spread over and the flag stays off; 5 and 9
  // turn it on.
  EXPECT_FALSE(generator->m_bTimeSmooth);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_generator_period 5 9"));
  EXPECT_TRUE(generator->m_bTimeSmooth);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_generator_respawn 3.9"));
  ASSERT_TRUE(
      ConsoleExecuteLine("landscape_game_character_generator_stopevent a_stop_event_longer_than_31_chars"));
  // The ratio 3.9 is cut to 3, and setting it also switches on the respawn flag checked next.
  EXPECT_EQ(generator->m_iRespawn, 3);
  EXPECT_TRUE(generator->m_bRespawn);
  // The event name given has 33 characters, so its last two are cut off.
  EXPECT_EQ(std::strlen(generator->m_szStopEvent.Get()), 31u);

  ASSERT_TRUE(
      ConsoleExecuteLine("landscape_building house.bld 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
  auto* building = dynamic_cast<LandBuildingEffect_c*>(g_pLastLandEffect);
  ASSERT_NE(building, nullptr);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_building_flags 0"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_building_set_flags 5"));  // not a set: nothing
  ASSERT_TRUE(ConsoleExecuteLine("landscape_building_script_tag shop"));
  // The argument 0 does not leave both entries at 0: the first ends as 1. The 5 meant for a
  // building set shows up in neither entry.
  EXPECT_EQ(building->m_aiFlags[0], 1);
  EXPECT_EQ(building->m_aiFlags[1], 0);
  EXPECT_STREQ(building->LandBuildingEffect_c::m_szScriptTag.Get(), "shop");

  // An origin group above 32 names no group.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_origin o 0 0 0 0 0"));
  // Earlier lines of this test may have left warnings, and the next checks count them and read the
  // first.
  Warnings().clear();
  ASSERT_TRUE(ConsoleExecuteLine("landscape_origin_group 33"));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("origin group 33"), std::string::npos) << Warnings()[0];
  ASSERT_TRUE(ConsoleExecuteLine("landscape_origin_group 32"));
  // Still the one warning from 33, so 32 is the highest group taken without complaint.
  EXPECT_EQ(Warnings().size(), 1u);
}

// The random values are drawn when the line runs, not when a later mesh set uses them. Moving such
// a line in a script therefore shifts every later draw from g_LandRandom.
TEST_F(LandCommands, MeshSetPropertiesDrawWhenTheCommandRuns) {
  g_LandRandom.SetSeed(7);
  // No spreads: the bases without a draw, the first with the height offset.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_mesh_set_properties 2.9 10 0 20 0 3"));
  // A reference into the pending state, so the checks after the second command see its new values
  // without fetching them again.
  const LandMeshSetProperties_t& properties = g_LandMeshPending.m_SetProperties;
  EXPECT_TRUE(properties.m_bPending);
  EXPECT_EQ(properties.m_iMode, 2);
  // The base 10 plus the height offset: 10 + 1024 = 1034. The second value and the last one get no
  // such offset.
  EXPECT_EQ(properties.m_fFirst, 1034.0f);
  EXPECT_EQ(properties.m_fSecond, 20.0f);
  EXPECT_EQ(properties.m_fLast, 3.0f);
  // The unchanged seed proves that a spread of 0 skips the draw altogether. A draw from an empty
  // range would give the same value but change everything generated after it.
  EXPECT_EQ(g_LandRandom.GetSeed(), 7u);
  // With spreads two draws, the first value first.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_mesh_set_properties 0 10 4 20 2 3"));
  // Replays the draws from the same seed on a separate state: spread 4 gives a range of -4 to 4,
  // spread 2 gives -2 to 2. Both the order of the draws and the order of the additions matter, as
  // the results are compared exactly.
  uint32_t state = 7;
  const float first = 10.0f + RandomLcgFloatRange(&state, -4.0f, 4.0f) + 1024.0f;
  const float second = 20.0f + RandomLcgFloatRange(&state, -2.0f, 2.0f);
  EXPECT_EQ(properties.m_fFirst, first);
  EXPECT_EQ(properties.m_fSecond, second);
  // Equal states after the replay show that the command made exactly two draws, no more.
  EXPECT_EQ(g_LandRandom.GetSeed(), state);
  g_LandMeshPending = {};
}

TEST_F(LandCommands, AScatterForAnythingButAnAnimatedMeshIsFatal) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 t"));
  ASSERT_TRUE(ConsoleExecuteLine(
      "landscape_animmesh a.msh 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 x 0 0"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_animmesh_scatter 2.5"));
  auto* mesh = dynamic_cast<LandAnimMesh_c*>(g_pLastLandEffect);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->m_bScatter);
  EXPECT_EQ(mesh->m_fScatter, 2.5f);
  // The zone is now the last effect, so the scatter no longer has an animated mesh to act on even
  // though one was created earlier.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_zone 0 0 0 0 0 0 a b 0"));
  // The line runs in a child process, which is expected to end with this message; the test itself
  // goes on. Unlike the other modifiers, which pass over a wrong target, this one stops the
  // program.
  EXPECT_DEATH(ConsoleExecuteLine("landscape_animmesh_scatter 1"), "animmesh_scatter without animmesh");
}

TEST_F(LandCommands, AnglesAndRandomPairsReadTheirArguments) {
  // The sign is dropped, whole turns come off and the rest is cut to a tenth: 725.06 - 720 = 5.06
  // gives 5.0. Cutting instead of rounding keeps 359.99 at 359.9, below a full turn.
  const struct {
    float m_fIn, m_fOut;
  } angles[] = {{-30.0f, 30.0f}, {725.06f, 5.0f}, {360.0f, 0.0f}, {359.99f, 359.9f}};
  for (const auto& c : angles) EXPECT_FLOAT_EQ(LandAngleNormalize(c.m_fIn), c.m_fOut) << c.m_fIn;
  // A huge angle comes down at once; what is not finite is 0.
  const float huge = LandAngleNormalize(1e30f);
  // Taking off 360 at a time would never finish here, since a float of 1e30 does not change when
  // 360 is subtracted. Only the range of the result is checked.
  EXPECT_TRUE(huge >= 0.0f && huge < 360.0f) << huge;
  // 3e38 is itself finite, but ten times it lies beyond the largest float, about 3.4e38; it has to
  // give 0 like the infinities.
  for (float bad : {NAN, INFINITY, -INFINITY, 3e38f}) EXPECT_EQ(LandAngleNormalize(bad), 0.0f) << bad;

  // Two pairs of base and spread, 10 with 0 and 20 with 0, read from the index passed to each
  // helper.
  ConArgs_c args;
  for (float value : {10.0f, 0.0f, 20.0f, 0.0f}) args.AddFloat(value);
  g_LandRandom.SetSeed(99);
  float first = 0.0f, second = 0.0f;
  LandRandomPair(args, 0, &first, &second);
  EXPECT_EQ(first, 10.0f);
  EXPECT_EQ(second, 20.0f);
  EXPECT_EQ(LandRandomAngle(args, 0), 10.0f);
  // None of the three values above cost a draw, because their spreads are 0. Scripts with fixed
  // values thus leave the random sequence where it was.
  EXPECT_EQ(g_LandRandom.GetSeed(), 99u);
  LandRandomPairHeight(args, 0, true, &first, &second);
  // With the flag set the first value gets the height offset, 10 + 1024.
  EXPECT_EQ(first, 1034.0f);

  // Fills the sine and cosine tables before the first rotation, so the results below do not depend
  // on another test having done it.
  SinCosTableInit();
  // A turn of 90 degrees about (10, 10) takes (12, 10) to (10, 12); 0 leaves the cell.
  const LandPoint_t turned = LandRotatePoint(90.0f, 12, 10, 10, 10);
  // The offset from the centre, (2, 0), turns into (0, 2). The small tolerance allows for a sine
  // and cosine that are not exact at 90 degrees.
  EXPECT_NEAR(turned.x, 10.0f, 1e-5f);
  EXPECT_NEAR(turned.z, 12.0f, 1e-5f);
  const LandPoint_t same = LandRotatePoint(0.0f, 3, 4, 0, 0);
  // Exact, unlike the turn above: an angle of 0 must not add even a rounding error to a cell's
  // position.
  EXPECT_EQ(same.x, 3.0f);
  EXPECT_EQ(same.z, 4.0f);
  const LandPoint_t far = LandRotatePoint(1e30f, 3, 4, 0, 0);
  // A huge angle has no meaningful direction left, so only finite coordinates are asked for.
  EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.z));
}
}  // namespace
