// LandCommands.cpp -- the level script's commands, in their table order.
#include "level/LandCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/rscreen.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/TesselWeather.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/Path.h"
#include "core/Report.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandObjectStandIns.h"
#include "level/LandSettings.h"
#include "level/LandWall.h"
#include "level/LandWorld.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "scene/LandLighting.h"
#include "scene/SceneDayTime.h"

void LandPresetSet(int slot, const ConArgs_c& args) {
  if (slot < 0 || slot >= kLandPresets) return;
  LandPreset_t& preset = g_aLandPresets[slot];
  preset.m_szName = args.GetString(0);
  for (int i = 0; i < 16; ++i) preset.m_afValues[i] = args.GetFloat(1 + i);
}

NetMsgMapProperties_t LandMapProperties() {
  NetMsgMapProperties_t properties = {};
  properties.m_uId = NET_MSG_MAP_PROPERTIES;
  properties.m_iWidth = g_LevelBuild.m_iWidth;
  properties.m_iHeight = g_LevelBuild.m_iHeight;
  properties.m_fValue = g_WaterLevelSettings.fHeight + 1024.0f;
  const char* water = g_WaterLevelSettings.szEnvTexture;
  properties.m_bFlag = water[0] && std::strcmp(water, "(no file)") != 0 ? 1 : 0;
  String256_c base;
  std::snprintf(properties.m_szMapScript, sizeof properties.m_szMapScript, "%s",
                PathGetBaseName(g_LevelBuild.m_szServerScript.Get(), base).Get());
  return properties;
}

bool LandArgumentsFinite(const ConArgs_c& args, const char* command) {
  for (int i = 0; i < args.Count(); ++i)
    if (args.GetKind(i) == CONARG_NUMBER && !std::isfinite(args.GetFloat(i))) {
      Warning("Landscape error: argument %d of %s is not a finite number", i + 1, command);
      return false;
    }
  return true;
}

namespace {
// The shape of every creating command: the effect made with its defaults, set up from the
// arguments, appended and made the last effect.
LandEffect_c* LandCreate(const ConArgs_c& args, LandEffectMaker_t maker) {
  LandEffect_c* effect = maker();
  effect->Setup(args);
  LandEffectListAdd(effect);
  g_pLastLandEffect = effect;
  return effect;
}

// A command class ConCmd_<command>_c of that signature and help text; the body of its Execute
// follows the macro, then the class's closing "};".
#define LAND_COMMAND(command, signature, help)                                         \
  class ConCmd_##command##_c : public ConsoleCommand_c {                               \
   public:                                                                             \
    ConCmd_##command##_c() : ConsoleCommand_c(#command, signature) { m_pHelp = help; } \
    void Execute([[maybe_unused]] const ConArgs_c& args, [[maybe_unused]] bool& result) override

#define LAND_CREATE_COMMAND(command, signature, help, maker)          \
  LAND_COMMAND(command, signature, help) { LandCreate(args, maker); } \
  }                                                                   \
  ;

LAND_COMMAND(landscape_file_version, "nn", "") {}
};

// "landscape_main": the map's size and origin slots, then a new world of that size. Origin columns
// or rows below 1 count as 1 (the slot size divides by them); a size the world container refuses
// makes no world (the current one goes, so nothing is generated on another map's land).
LAND_COMMAND(landscape_main, "nnnns", "set map size") {
  const int32_t width = args.GetInt(0), height = args.GetInt(1);
  g_LevelBuild.m_iDivisorX = std::max(args.GetInt(2), 1);
  g_LevelBuild.m_iDivisorZ = std::max(args.GetInt(3), 1);
  g_LevelBuild.m_szMainText = args.GetString(4);
  LandOriginGroupsClear();
  if (LandWorldSizeValid(width, height)) {
    g_LevelBuild.m_iWidth = width;
    g_LevelBuild.m_iHeight = height;
    LandWorldCreate();
    LandRegionStateReset();
  } else {
    Warning(
        "Landscape warning: no world of %d x %d cells can be made (16 to 2048 cells a side, at most 2048 "
        "tiles) [ConCmd_landscape_main_c::Execute]",
        width, height);
    SetCurrentTesselWorld(nullptr, false);
  }
  LandRouteTableClear();
  LandRoadNetworkReset();
  g_pLastLandEffect = nullptr;
  g_pLastLandGameCharacter = nullptr;
  g_LevelBuild.m_iImpassableLimit = -1;
  g_NavGridSettings.m_iRegionMinimum = -1;
}
}
;

LAND_COMMAND(landscape_main_glow, "n", "set glow") { ScreenResetGlowWeights(); }
}
;

// The cloud layer: its texture (none removes it), speeds and scales; applied darkening.
LAND_COMMAND(landscape_main_clouds, "snnnn", "set clouds") {
  g_LandCloudLayer.m_szTexture = args.GetString(0);
  FXTexGenInit(&g_LandCloudLayer.m_Animation);
  g_LandCloudLayer.m_Animation.m_fSpeedU = args.GetFloat(1);
  g_LandCloudLayer.m_Animation.m_fSpeedV = args.GetFloat(2);
  g_LandCloudLayer.m_Animation.m_fScaleU = args.GetFloat(3);
  g_LandCloudLayer.m_Animation.m_fScaleV = args.GetFloat(4);
  CloudsSet(g_LandCloudLayer.m_szTexture.Get(), g_LandCloudLayer.m_Animation, false);
}
}
;

LAND_COMMAND(landscape_main_clouds_type, "n", "set clouds type (add/sub)") {
  CloudsSet(g_LandCloudLayer.m_szTexture.Get(), g_LandCloudLayer.m_Animation, args.GetBool(0));
}
}
;

LAND_COMMAND(landscape_main_script, "s", "set main script") {
  g_LevelBuild.m_szClientScript = args.GetString(0);
}
}
;

LAND_COMMAND(landscape_server_script, "s", "set server script") {
  g_LevelBuild.m_szServerScript = args.GetString(0);
}
}
;

LAND_COMMAND(landscape_main_map_type, "n", "map type") { g_LevelBuild.m_iMapType = args.GetInt(0); }
}
;

LAND_COMMAND(landscape_main_height_weight_map, "n", "") {
  g_LevelBuild.m_bHeightWeightMap = args.GetBool(0);
  g_NavGridSettings.m_bHeightWeightMap = g_LevelBuild.m_bHeightWeightMap;
}
}
;

LAND_COMMAND(landscape_main_impassable_angle, "n", "impassable angle") {
  g_LevelBuild.m_fImpassableAngle = args.GetFloat(0);
}
}
;

LAND_COMMAND(landscape_main_impassable_height, "nn", "impassable height") {
  g_LevelBuild.m_fImpassableLow = args.GetFloat(0);
  g_LevelBuild.m_fImpassableHigh = args.GetFloat(1);
}
}
;

LAND_COMMAND(landscape_main_impassable_limit, "n", "impassable region limit") {
  g_LevelBuild.m_iImpassableLimit = args.GetInt(0);
  g_NavGridSettings.m_iRegionMinimum = g_LevelBuild.m_iImpassableLimit;
}
}
;

LAND_COMMAND(landscape_main_route, "s", "route") { LandRouteAddNamed(args.GetString(0)); }
}
;

LAND_COMMAND(landscape_weather_fx, "nsnnnn", "enable/name/offset xyz/lock height") {
  TesselWeather_t weather;
  std::snprintf(weather.m_szEffect, sizeof weather.m_szEffect, "%s", args.GetString(1));
  weather.m_vOffset = D3DXVECTOR4(args.GetFloat(2), args.GetFloat(3), args.GetFloat(4), 1.0f);
  weather.m_bFixedHeight = args.GetBool(5) ? 1 : 0;
  if (g_pTesselWorld) g_pTesselWorld->SetWeather(weather, args.GetBool(0));
}
}
;

LAND_COMMAND(landscape_lighting_time, "nnnnnnnn", "lighting time settings") {
  for (int i = 0; i < kSceneDayTimeEntries; ++i) SceneDayTimeSet(i, args.GetFloat(i));
}
}
;

LAND_COMMAND(landscape_object_name, "s", "sets object name") {}
}
;

LAND_COMMAND(landscape_object_check, "n", "sets object check") {}
}
;

LAND_COMMAND(landscape_object_expand, "n", "sets object expand") {}
}
;

LAND_COMMAND(landscape_object_pass, "n", "sets object pass number") {
  if (g_pLastLandEffect) g_pLastLandEffect->m_iPass = args.GetInt(0);
}
}
;

LAND_COMMAND(landscape_object_is_gameplay_object, "n", "sets is it gameplay object") {
  if (g_pLastLandEffect) g_pLastLandEffect->m_bGameplay = args.GetBool(0);
  g_pLastLandEffect = nullptr;
}
}
;

// The pass order, then the map's properties to the game server with the values set so far.
LAND_COMMAND(landscape_main_pass_order, "nnnnnnnnnn", "set pass order") {
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = args.GetInt(i);
  if (g_pGameClient) {
    NetMsgMapProperties_t properties = LandMapProperties();
    g_pGameClient->SendMessage(&properties);
  }
}
}
;

LAND_CREATE_COMMAND(landscape_origin, "snnnnn", "landscape origin", LandNewOrigin)

// Origin groups are numbered 1 to 32; another number would name no group.
LAND_COMMAND(landscape_origin_group, "n", "sets origin group") {
  const int32_t group = args.GetInt(0);
  if (group > kLandOriginGroups) {
    Warning("Landscape warning: origin group %d is above %d [ConCmd_landscape_origin_group_c::Execute]",
            group, kLandOriginGroups);
    return;
  }
  LandOriginSetGroup(g_pLastLandEffect, group);
}
}
;

LAND_COMMAND(landscape_origin_slot, "nnnnnn", "defines origin slot") {}
}
;

LAND_COMMAND(landscape_origin_radius, "n", "sets origin radius") {
  LandOriginSetRadius(g_pLastLandEffect, args.GetFloat(0));
}
}
;

LAND_CREATE_COMMAND(landscape_region, "snnnnnnnnnnnnnnnn", "landscape region", LandNewRegion)

LAND_COMMAND(landscape_preset_height_channel1, "snnnnnnnnnnnnnnnn", "height preset channel 1") {
  LandPresetSet(0, args);
}
}
;

LAND_COMMAND(landscape_preset_height_channel2, "snnnnnnnnnnnnnnnn", "height preset channel 2") {
  LandPresetSet(1, args);
}
}
;

LAND_COMMAND(landscape_preset_height_fade, "snnnnnnnnnnnnnnnn", "height fade preset") {
  LandPresetSet(0, args);
}
}
;

LAND_COMMAND(landscape_preset_texture, "snnnnnnnnnnnnnnnn", "texture preset") { LandPresetSet(2, args); }
}
;

LAND_COMMAND(landscape_preset_texture_channel1, "snnnnnnnnnnnnnnnn", "texture preset") {
  LandPresetSet(2, args);
}
}
;

LAND_COMMAND(landscape_preset_texture_fade, "snnnnnnnnnnnnnnnn", "texture fade preset") {
  LandPresetSet(2, args);
}
}
;

LAND_CREATE_COMMAND(landscape_height_random, "nnnnn", "landscape height_random", LandNewHeightRandom)

LAND_CREATE_COMMAND(landscape_height_perlin, "nnnnnnnnnnnn", "landscape height_perlin", LandNewHeightPerlin)

LAND_CREATE_COMMAND(landscape_height_flatness, "nnnnn", "landscape height_flatness", LandNewHeightFlatness)

LAND_CREATE_COMMAND(landscape_height_snake, "nnnnnnnnnnnnn", "landscape height_snake", LandNewHeightSnake)

LAND_CREATE_COMMAND(landscape_height_wave, "nnnnnnnnnn", "landscape height_wave", LandNewHeightWave)

LAND_CREATE_COMMAND(landscape_height_hill, "nnnnnnnnnnn", "landscape height_hill", LandNewHeightHill)

LAND_CREATE_COMMAND(landscape_height_blur, "n", "landscape height_blur", LandNewHeightBlur)

LAND_CREATE_COMMAND(landscape_height_spline, "nn", "landscape height_spline", LandNewHeightSpline)

LAND_CREATE_COMMAND(landscape_height_map, "s", "landscape height_map", LandNewHeightMap)

LAND_COMMAND(landscape_material_set, "snnnn", "set material") { LandMaterialSetCurrent(args); }
}
;

LAND_CREATE_COMMAND(landscape_material_random, "nnnnn", "landscape material_random", LandNewMaterialRandom)

LAND_CREATE_COMMAND(landscape_material_perlin, "nnnnnnnnnnn", "landscape material_perlin",
                    LandNewMaterialPerlin)

LAND_CREATE_COMMAND(landscape_material_normal, "nnnnn", "landscape material_normal", LandNewMaterialNormal)

LAND_CREATE_COMMAND(landscape_material_cave, "nnnnnn", "landscape material_cave", LandNewMaterialCave)

LAND_COMMAND(landscape_mesh_gravity, "n", "mesh gravitation flag") {
  g_LandMeshPending.m_bGravity = args.GetBool(0);
}
}
;

// Drawn now, from the generator's sequence: the mode, the first value with the height offset, the
// second, the last.
LAND_COMMAND(landscape_mesh_set_properties, "nnnnnn",
             "defines additional properties for next mesh set command") {
  LandMeshSetProperties_t& properties = g_LandMeshPending.m_SetProperties;
  properties.m_bPending = true;
  properties.m_iMode = args.GetInt(0);
  LandRandomPairHeight(args, 1, true, &properties.m_fFirst, &properties.m_fSecond);
  properties.m_fLast = args.GetFloat(5);
}
}
;

LAND_COMMAND(landscape_mesh_custom_height, "n", "mesh custom height") {
  g_LandMeshPending.m_fCustomHeight = args.GetFloat(0);
}
}
;

LAND_COMMAND(landscape_mesh_script_tag, "s", "Defines script tag") {
  LandMeshSetScriptTag(g_pLastLandEffect, args.GetString(0));
}
}
;

LAND_CREATE_COMMAND(landscape_mesh, "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape mesh", LandNewMesh)

LAND_CREATE_COMMAND(landscape_mesh_set, "snnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape mesh_set", LandNewMeshSet)

LAND_CREATE_COMMAND(landscape_animmesh, "snnnnnnnnnnnnnnnnnnnnnnnnnnsnn", "landscape animmesh",
                    LandNewAnimMesh)

LAND_CREATE_COMMAND(landscape_animmesh_set, "snnnnnnnnnnnnnnnnnnnnnnnnnnnsnn", "landscape animmesh_set",
                    LandNewAnimMeshSet)

// A scatter for anything but an animated mesh is a broken script: fatal.
LAND_COMMAND(landscape_animmesh_scatter, "n", "anim mesh scatter") {
  if (!LandAnimMeshSetScatter(g_pLastLandEffect, args.GetFloat(0)))
    FatalError("animmesh_scatter without animmesh");
}
}
;

LAND_COMMAND(landscape_building, "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape building") {
  // The building is placed from its numbers at once: one that is not finite refuses it.
  if (LandArgumentsFinite(args, "landscape_building")) LandCreate(args, LandNewBuilding);
}
}
;

LAND_CREATE_COMMAND(landscape_building_set, "snnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape building_set",
                    LandNewBuildingSet)

LAND_CREATE_COMMAND(landscape_wall, "snnnnnnnnnnnnnnnnnn", "landscape wall", LandNewWall)

LAND_CREATE_COMMAND(landscape_gate, "snnnnnnnnnnnnnnnnnnnnnnnnnnssssn", "landscape gate", LandNewGate)

LAND_CREATE_COMMAND(landscape_portal, "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape portal", LandNewPortal)

LAND_CREATE_COMMAND(landscape_spawn_place, "snnnnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape spawn_place",
                    LandNewSpawnPlace)

LAND_CREATE_COMMAND(landscape_gravity_object, "snnnnnnnnsnnn", "landscape gravity_object",
                    LandNewGravityObject)

LAND_CREATE_COMMAND(landscape_gravity_object_set, "snnnnnnnnsnnnnnnnnnnnnnn", "landscape gravity_object_set",
                    LandNewGravityObjectSet)

LAND_COMMAND(landscape_building_flags, "n", "defines buidling flags") {
  LandBuildingSetFlags(g_pLastLandEffect, args.GetInt(0));
}
}
;

LAND_COMMAND(landscape_building_placetag_preffix, "s", "Defines per-building prefix") {
  LandBuildingSetPlaceTagPrefix(g_pLastLandEffect, args.GetString(0));
}
}
;

LAND_COMMAND(landscape_building_script_tag, "s", "Defines script tag") {
  LandBuildingSetScriptTag(g_pLastLandEffect, args.GetString(0));
}
}
;

LAND_COMMAND(landscape_building_set_flags, "n", "defines buidling set flags") {
  LandBuildingSetSetFlags(g_pLastLandEffect, args.GetInt(0));
}
}
;

LAND_COMMAND(landscape_spawnplace_flags, "ssn", "additional spawnplace properties") {}
}
;

LAND_CREATE_COMMAND(landscape_place_tag, "snnn", "landscape place_tag", LandNewPlaceTag)

LAND_CREATE_COMMAND(landscape_dirsign, "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape dirsign", LandNewDirSign)

LAND_CREATE_COMMAND(landscape_animdirsign, "snnnnnnnnnnnnnnnnnnnnnnnnnnsnns", "landscape animdirsign",
                    LandNewAnimDirSign)

LAND_CREATE_COMMAND(landscape_lever, "snnnnnnnnnnnnnnnnnnnnnnnnnns", "landscape lever", LandNewLever)

LAND_CREATE_COMMAND(landscape_road_link, "nnnnnnnnnnnnnnnnn", "landscape road_link", LandNewRoadLink)

LAND_COMMAND(landscape_road_link_edge, "n", "road edge") { LandRoadLinkSetEdge(args.GetFloat(0)); }
}
;

LAND_COMMAND(landscape_road_link_no_collision, "n", "road link no collision") {
  LandRoadLinkSetNoCollision(args.GetBool(0));
}
}
;

LAND_CREATE_COMMAND(landscape_road_point, "nnn", "landscape road_point", LandNewRoadPoint)

LAND_COMMAND(landscape_road_point_route, "n", "road point routes") { LandRoadPointAddRoute(args.GetInt(0)); }
}
;

LAND_COMMAND(landscape_road_land_region, "n", "use landscape region or road region?") {
  LandEffectSetRoadRegion(g_pLastLandEffect, args.GetBool(0));
}
}
;

LAND_CREATE_COMMAND(landscape_road_height, "nnnnn", "landscape road_height", LandNewHeightRoad)

LAND_CREATE_COMMAND(landscape_road_height_blend, "nnnnnn", "landscape road_height_blend",
                    LandNewHeightRoadBlend)

LAND_CREATE_COMMAND(landscape_road_material, "nn", "landscape road_material", LandNewMaterialRoad)

LAND_CREATE_COMMAND(landscape_road_material_perlin, "nnnnnnnnnn", "landscape road_material_perlin",
                    LandNewMaterialRoadPerlin)

LAND_CREATE_COMMAND(landscape_road_mesh_simple, "snnnnnnnnnnnnnnnnnnnnnnnnn", "landscape road_mesh_simple",
                    LandNewRoadMeshSimple)

LAND_CREATE_COMMAND(landscape_road_mesh_set, "n", "landscape road_mesh_set", LandNewRoadMeshSet)

LAND_CREATE_COMMAND(landscape_road_mesh, "snnnnnnnnnnnnnnnnnnnnnnnnnn", "landscape road_mesh",
                    LandNewRoadMesh)

LAND_CREATE_COMMAND(landscape_road_mesh_border, "snnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
                    "landscape road_mesh_border", LandNewRoadMeshBorder)

LAND_CREATE_COMMAND(landscape_game_item, "nnnnnns", "landscape game_item", LandNewGameItem)

LAND_COMMAND(landscape_game_character, "nnnss", "landscape LandGameCharacter_c") {
  g_pLastLandGameCharacter = dynamic_cast<LandGameCharacter_c*>(LandCreate(args, LandNewGameCharacter));
}
}
;

LAND_COMMAND(landscape_game_character_angle, "nn", "sets character angle") {
  LandGameCharacterSetAngle(g_pLastLandEffect, args.GetFloat(0), args.GetFloat(1));
}
}
;

LAND_COMMAND(landscape_game_character_name, "s", "character name") {
  LandGameCharacterSetName(args.GetString(0));
}
}
;

LAND_COMMAND(landscape_game_character_litname, "s", "character litname") {}
}
;

LAND_COMMAND(landscape_game_character_param, "s", "character params") {
  LandGameCharacterSetParam(args.GetString(0));
}
}
;

LAND_COMMAND(landscape_game_character_route, "n", "character route") {}
}
;

LAND_CREATE_COMMAND(landscape_game_zone, "nnnnnnssn", "landscape game_zone", LandNewGameZone)

LAND_CREATE_COMMAND(landscape_game_character_generator, "nnnssssnnnnnnnsnssss",
                    "landscape game_character_generator", LandNewGameCharacterGenerator)

LAND_COMMAND(landscape_game_character_generator_period, "nn", "Generator activation period") {
  LandGeneratorSetPeriod(g_pLastLandEffect, args.GetFloat(0), args.GetFloat(1));
}
}
;

LAND_COMMAND(landscape_game_character_generator_respawn, "n", "Regeneration ratio") {
  LandGeneratorSetRespawn(g_pLastLandEffect, args.GetInt(0));
}
}
;

LAND_COMMAND(landscape_game_character_generator_usezone, "n", "Take generator zone in account") {
  LandGeneratorSetUseZone(g_pLastLandEffect, args.GetBool(0));
}
}
;

LAND_COMMAND(landscape_game_character_generator_stopevent, "s", "Event to stop generating on") {
  LandGeneratorSetStopEvent(g_pLastLandEffect, args.GetString(0));
}
}
;

LAND_COMMAND(landscape_game_character_generator_timesmooth, "nnn", "Generation time smoothing") {
  LandGeneratorSetTimeSmooth(g_pLastLandEffect, args.GetBool(0), args.GetFloat(1), args.GetFloat(2));
}
}
;

LAND_CREATE_COMMAND(landscape_game_container, "nnnnssssss", "landscape game_container", LandNewGameContainer)

LAND_CREATE_COMMAND(landscape_game_camera, "nnnnnnnnnnsn", "landscape game_camera", LandNewGameCamera)

LAND_COMMAND(landscape_game_character_scale, "nn", "sets character scale") {
  LandGameCharacterSetScale(g_pLastLandEffect, args.GetFloat(0), args.GetFloat(1));
}
}
;

ConCmd_landscape_file_version_c g_file_version;
ConCmd_landscape_main_c g_main;
ConCmd_landscape_main_glow_c g_main_glow;
ConCmd_landscape_main_clouds_c g_main_clouds;
ConCmd_landscape_main_clouds_type_c g_main_clouds_type;
ConCmd_landscape_main_script_c g_main_script;
ConCmd_landscape_server_script_c g_server_script;
ConCmd_landscape_main_map_type_c g_main_map_type;
ConCmd_landscape_main_height_weight_map_c g_main_height_weight_map;
ConCmd_landscape_main_impassable_angle_c g_main_impassable_angle;
ConCmd_landscape_main_impassable_height_c g_main_impassable_height;
ConCmd_landscape_main_impassable_limit_c g_main_impassable_limit;
ConCmd_landscape_main_route_c g_main_route;
ConCmd_landscape_weather_fx_c g_weather_fx;
ConCmd_landscape_lighting_time_c g_lighting_time;
ConCmd_landscape_object_name_c g_object_name;
ConCmd_landscape_object_check_c g_object_check;
ConCmd_landscape_object_expand_c g_object_expand;
ConCmd_landscape_object_pass_c g_object_pass;
ConCmd_landscape_object_is_gameplay_object_c g_object_is_gameplay_object;
ConCmd_landscape_main_pass_order_c g_main_pass_order;
ConCmd_landscape_origin_c g_origin;
ConCmd_landscape_origin_group_c g_origin_group;
ConCmd_landscape_origin_slot_c g_origin_slot;
ConCmd_landscape_origin_radius_c g_origin_radius;
ConCmd_landscape_region_c g_region;
ConCmd_landscape_preset_height_channel1_c g_preset_height_channel1;
ConCmd_landscape_preset_height_channel2_c g_preset_height_channel2;
ConCmd_landscape_preset_height_fade_c g_preset_height_fade;
ConCmd_landscape_preset_texture_c g_preset_texture;
ConCmd_landscape_preset_texture_channel1_c g_preset_texture_channel1;
ConCmd_landscape_preset_texture_fade_c g_preset_texture_fade;
ConCmd_landscape_height_random_c g_height_random;
ConCmd_landscape_height_perlin_c g_height_perlin;
ConCmd_landscape_height_flatness_c g_height_flatness;
ConCmd_landscape_height_snake_c g_height_snake;
ConCmd_landscape_height_wave_c g_height_wave;
ConCmd_landscape_height_hill_c g_height_hill;
ConCmd_landscape_height_blur_c g_height_blur;
ConCmd_landscape_height_spline_c g_height_spline;
ConCmd_landscape_height_map_c g_height_map;
ConCmd_landscape_material_set_c g_material_set;
ConCmd_landscape_material_random_c g_material_random;
ConCmd_landscape_material_perlin_c g_material_perlin;
ConCmd_landscape_material_normal_c g_material_normal;
ConCmd_landscape_material_cave_c g_material_cave;
ConCmd_landscape_mesh_gravity_c g_mesh_gravity;
ConCmd_landscape_mesh_set_properties_c g_mesh_set_properties;
ConCmd_landscape_mesh_custom_height_c g_mesh_custom_height;
ConCmd_landscape_mesh_script_tag_c g_mesh_script_tag;
ConCmd_landscape_mesh_c g_mesh;
ConCmd_landscape_mesh_set_c g_mesh_set;
ConCmd_landscape_animmesh_c g_animmesh;
ConCmd_landscape_animmesh_set_c g_animmesh_set;
ConCmd_landscape_animmesh_scatter_c g_animmesh_scatter;
ConCmd_landscape_building_c g_building;
ConCmd_landscape_building_set_c g_building_set;
ConCmd_landscape_wall_c g_wall;
ConCmd_landscape_gate_c g_gate;
ConCmd_landscape_portal_c g_portal;
ConCmd_landscape_spawn_place_c g_spawn_place;
ConCmd_landscape_gravity_object_c g_gravity_object;
ConCmd_landscape_gravity_object_set_c g_gravity_object_set;
ConCmd_landscape_building_flags_c g_building_flags;
ConCmd_landscape_building_placetag_preffix_c g_building_placetag_preffix;
ConCmd_landscape_building_script_tag_c g_building_script_tag;
ConCmd_landscape_building_set_flags_c g_building_set_flags;
ConCmd_landscape_spawnplace_flags_c g_spawnplace_flags;
ConCmd_landscape_place_tag_c g_place_tag;
ConCmd_landscape_dirsign_c g_dirsign;
ConCmd_landscape_animdirsign_c g_animdirsign;
ConCmd_landscape_lever_c g_lever;
ConCmd_landscape_road_link_c g_road_link;
ConCmd_landscape_road_link_edge_c g_road_link_edge;
ConCmd_landscape_road_link_no_collision_c g_road_link_no_collision;
ConCmd_landscape_road_point_c g_road_point;
ConCmd_landscape_road_point_route_c g_road_point_route;
ConCmd_landscape_road_land_region_c g_road_land_region;
ConCmd_landscape_road_height_c g_road_height;
ConCmd_landscape_road_height_blend_c g_road_height_blend;
ConCmd_landscape_road_material_c g_road_material;
ConCmd_landscape_road_material_perlin_c g_road_material_perlin;
ConCmd_landscape_road_mesh_simple_c g_road_mesh_simple;
ConCmd_landscape_road_mesh_set_c g_road_mesh_set;
ConCmd_landscape_road_mesh_c g_road_mesh;
ConCmd_landscape_road_mesh_border_c g_road_mesh_border;
ConCmd_landscape_game_item_c g_game_item;
ConCmd_landscape_game_character_c g_game_character;
ConCmd_landscape_game_character_angle_c g_game_character_angle;
ConCmd_landscape_game_character_name_c g_game_character_name;
ConCmd_landscape_game_character_litname_c g_game_character_litname;
ConCmd_landscape_game_character_param_c g_game_character_param;
ConCmd_landscape_game_character_route_c g_game_character_route;
ConCmd_landscape_game_zone_c g_game_zone;
ConCmd_landscape_game_character_generator_c g_game_character_generator;
ConCmd_landscape_game_character_generator_period_c g_game_character_generator_period;
ConCmd_landscape_game_character_generator_respawn_c g_game_character_generator_respawn;
ConCmd_landscape_game_character_generator_usezone_c g_game_character_generator_usezone;
ConCmd_landscape_game_character_generator_stopevent_c g_game_character_generator_stopevent;
ConCmd_landscape_game_character_generator_timesmooth_c g_game_character_generator_timesmooth;
ConCmd_landscape_game_container_c g_game_container;
ConCmd_landscape_game_camera_c g_game_camera;
ConCmd_landscape_game_character_scale_c g_game_character_scale;

// A row of the table: its command, or the registrar of the module that owns the name.
struct LandCommandRow_t {
  ConsoleCommand_c* m_pCommand;
  void (*m_pfnRegisterExisting)();
};
}  // namespace

void LandCommandsRegister() {
  const LandCommandRow_t rows[] = {
      {&g_file_version, nullptr},
      {&g_main, nullptr},
      {&g_main_glow, nullptr},
      {&g_main_clouds, nullptr},
      {&g_main_clouds_type, nullptr},
      {&g_main_script, nullptr},
      {&g_server_script, nullptr},
      {&g_main_map_type, nullptr},
      {&g_main_height_weight_map, nullptr},
      {&g_main_impassable_angle, nullptr},
      {&g_main_impassable_height, nullptr},
      {&g_main_impassable_limit, nullptr},
      {&g_main_route, nullptr},
      {&g_weather_fx, nullptr},
      {nullptr, WaterCommandsRegister},
      {nullptr, LandLightingRegisterCommands},
      {&g_lighting_time, nullptr},
      {nullptr, nullptr},  // registered with "landscape_lighting"
      {&g_object_name, nullptr},
      {&g_object_check, nullptr},
      {&g_object_expand, nullptr},
      {&g_object_pass, nullptr},
      {&g_object_is_gameplay_object, nullptr},
      {&g_main_pass_order, nullptr},
      {&g_origin, nullptr},
      {&g_origin_group, nullptr},
      {&g_origin_slot, nullptr},
      {&g_origin_radius, nullptr},
      {&g_region, nullptr},
      {&g_preset_height_channel1, nullptr},
      {&g_preset_height_channel2, nullptr},
      {&g_preset_height_fade, nullptr},
      {&g_preset_texture, nullptr},
      {&g_preset_texture_channel1, nullptr},
      {&g_preset_texture_fade, nullptr},
      {&g_height_random, nullptr},
      {&g_height_perlin, nullptr},
      {&g_height_flatness, nullptr},
      {&g_height_snake, nullptr},
      {&g_height_wave, nullptr},
      {&g_height_hill, nullptr},
      {&g_height_blur, nullptr},
      {&g_height_spline, nullptr},
      {&g_height_map, nullptr},
      {&g_material_set, nullptr},
      {&g_material_random, nullptr},
      {&g_material_perlin, nullptr},
      {&g_material_normal, nullptr},
      {&g_material_cave, nullptr},
      {&g_mesh_gravity, nullptr},
      {&g_mesh_set_properties, nullptr},
      {&g_mesh_custom_height, nullptr},
      {&g_mesh_script_tag, nullptr},
      {&g_mesh, nullptr},
      {&g_mesh_set, nullptr},
      {&g_animmesh, nullptr},
      {&g_animmesh_set, nullptr},
      {&g_animmesh_scatter, nullptr},
      {&g_building, nullptr},
      {&g_building_set, nullptr},
      {&g_wall, nullptr},
      {&g_gate, nullptr},
      {&g_portal, nullptr},
      {&g_spawn_place, nullptr},
      {&g_gravity_object, nullptr},
      {&g_gravity_object_set, nullptr},
      {&g_building_flags, nullptr},
      {&g_building_placetag_preffix, nullptr},
      {&g_building_script_tag, nullptr},
      {&g_building_set_flags, nullptr},
      {&g_spawnplace_flags, nullptr},
      {&g_place_tag, nullptr},
      {&g_dirsign, nullptr},
      {&g_animdirsign, nullptr},
      {&g_lever, nullptr},
      {&g_road_link, nullptr},
      {&g_road_link_edge, nullptr},
      {&g_road_link_no_collision, nullptr},
      {&g_road_point, nullptr},
      {&g_road_point_route, nullptr},
      {&g_road_land_region, nullptr},
      {&g_road_height, nullptr},
      {&g_road_height_blend, nullptr},
      {&g_road_material, nullptr},
      {&g_road_material_perlin, nullptr},
      {&g_road_mesh_simple, nullptr},
      {&g_road_mesh_set, nullptr},
      {&g_road_mesh, nullptr},
      {&g_road_mesh_border, nullptr},
      {&g_game_item, nullptr},
      {&g_game_character, nullptr},
      {&g_game_character_angle, nullptr},
      {&g_game_character_name, nullptr},
      {&g_game_character_litname, nullptr},
      {&g_game_character_param, nullptr},
      {&g_game_character_route, nullptr},
      {&g_game_zone, nullptr},
      {&g_game_character_generator, nullptr},
      {&g_game_character_generator_period, nullptr},
      {&g_game_character_generator_respawn, nullptr},
      {&g_game_character_generator_usezone, nullptr},
      {&g_game_character_generator_stopevent, nullptr},
      {&g_game_character_generator_timesmooth, nullptr},
      {&g_game_container, nullptr},
      {&g_game_camera, nullptr},
      {&g_game_character_scale, nullptr},
      {nullptr, LandWallRegisterCommands},
  };
  for (const LandCommandRow_t& row : rows) {
    if (row.m_pfnRegisterExisting) row.m_pfnRegisterExisting();
    if (row.m_pCommand && !ConsoleFindCommand(row.m_pCommand->GetName()))
      ConsoleCommand_c::Register(row.m_pCommand, true);
  }
}
