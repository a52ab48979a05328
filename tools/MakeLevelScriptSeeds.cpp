// MakeLevelScriptSeeds.cpp -- writes the seeds of the level script fuzz target into a folder: small
// level scripts of the landscape_ commands as a map's script gives them, and a copy of the demo
// map's script.
//
// Usage: make_level_script_seeds <folder> [demo script]. Each seed is one script; the target runs
// it on a 64 x 64 cell world of its own, so the seeds make no world.
#include <cstdio>
#include <string>

namespace {

bool WriteSeed(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

std::string Zeros(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " 0";
  return text;
}

// The settings, the lighting and the pass order.
const char kSettings[] =
    "landscape_file_version 1 0\n"
    "landscape_main_glow 0\n"
    "landscape_main_clouds \"clouds\" 0.01 0.02 1 1\n"
    "landscape_main_clouds_type 1\n"
    "landscape_main_script \"levels/client.lua\"\n"
    "landscape_server_script \"levels/server.lua\"\n"
    "landscape_main_map_type 2\n"
    "landscape_main_height_weight_map 0\n"
    "landscape_main_impassable_angle 55\n"
    "landscape_main_impassable_height -20 300\n"
    "landscape_main_impassable_limit 32\n"
    "landscape_main_route \"patrol\"\n"
    "landscape_weather_fx 1 \"rain\" 0 10 0 1\n"
    "landscape_lighting 1 0 1 1 0 0 12\n"
    "landscape_lighting_time 5 6 11 12 17 18.5 23 24\n"
    "landscape_main_pass_order 0 1 2 3 4 5 6 7 8 9\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_level_script_seeds <folder> [demo script]\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = WriteSeed(folder + "/settings", kSettings);

  // One of each family, with their modifiers after them.
  const std::string preset = " 1 0 0 0 1 1 1 1 0 0 0 0 8 8 0 0";
  std::string effects =
      "landscape_file_version 1 0\n"
      "landscape_preset_height_channel1 \"hills\"" +
      preset +
      "\n"
      "landscape_preset_height_channel2 \"plain\"" +
      preset +
      "\n"
      "landscape_preset_texture \"grass\"" +
      preset +
      "\n"
      "landscape_origin \"centre\" 32 8 32 8 4\n"
      "landscape_origin_group 1\n"
      "landscape_origin_radius 6\n"
      "landscape_region \"middle\" 0 0 0 0 0 10 1 0 24 24 4 4 0 0 0 0\n"
      "landscape_height_random 0 4 1 2 0\n"
      "landscape_height_perlin" +
      Zeros(4) +
      " 8 2 3 1 0 0 0 0\n"
      "landscape_height_flatness 0 1 0 0 0\n"
      "landscape_height_hill 0 0 0 0 10 2 5 1 0 0 0\n"
      "landscape_height_wave 0 0 0 0 6 1 3 1 0 0\n"
      "landscape_height_snake" +
      Zeros(5) +
      " 20 2 3 1 4 1 0 0\n"
      "landscape_height_spline 4 0\n"
      "landscape_height_blur 2\n"
      "landscape_height_map \"levels/fuzz.bin\"\n"
      "landscape_material_set \"grass\" 0 1 0 1\n"
      "landscape_material_random 1 0 1 0 1\n"
      "landscape_material_normal 0 1 0 1 0\n"
      "landscape_material_perlin" +
      Zeros(4) +
      " 8 1 0 1 0 1 0\n"
      "landscape_material_cave 0 1 0 1 0 1\n"
      "landscape_road_point 10 10 0\n"
      "landscape_road_point_route 0\n"
      "landscape_road_point 50 50 2\n"
      "landscape_road_link 0 0 50 50 4 2 1 0 0 0 0 0 0 0 0 0 0\n"
      "landscape_road_link_edge 1.5\n"
      "landscape_road_link_no_collision 1\n"
      "landscape_road_height 0 2 1 0 0\n"
      "landscape_road_land_region 1\n"
      "landscape_road_height_blend 0 2 1 0 0 0\n"
      "landscape_road_material 0 1\n"
      "landscape_road_material_perlin" +
      Zeros(10) +
      "\n"
      "landscape_mesh_gravity 1\n"
      "landscape_mesh_custom_height 2\n"
      "landscape_mesh_set_properties 1 0 2 0 3 1\n"
      "landscape_mesh \"tree\"" +
      Zeros(26) +
      "\n"
      "landscape_mesh_script_tag \"tree\"\n"
      "landscape_object_pass 3\n"
      "landscape_mesh_set \"rocks\"" +
      Zeros(27) +
      "\n"
      "landscape_animmesh \"mill\"" +
      Zeros(26) +
      " \"turn\" 0 0\n"
      "landscape_animmesh_scatter 2\n"
      "landscape_building \"house.bld\"" +
      Zeros(26) +
      "\n"
      "landscape_building_flags 0\n"
      "landscape_building_placetag_preffix \"house_\"\n"
      "landscape_building_script_tag \"house\"\n"
      "landscape_building_set \"village\"" +
      Zeros(27) +
      "\n"
      "landscape_building_set_flags 2\n"
      "landscape_wall \"wall\"" +
      Zeros(18) +
      "\n"
      "landscape_gravity_object \"barrel\"" +
      Zeros(8) +
      " \"wood\" 0 0 0\n"
      "landscape_place_tag \"well\" 10 10 2\n"
      "landscape_road_mesh_set 1\n"
      "landscape_game_character 10 10 2 \"wolf\" \"\"\n"
      "landscape_game_character_angle 90 10\n"
      "landscape_game_character_name \"Grey\"\n"
      "landscape_game_character_param \"hunt\"\n"
      "landscape_game_character_scale 1 0.1\n"
      "landscape_object_is_gameplay_object 1\n"
      "landscape_game_item 10 10 1 0 0 0 \"apple\"\n"
      "landscape_game_zone 0 0 8 8 0 0 \"camp\" \"\" 0\n"
      "landscape_game_character_generator 10 10 4 \"wolf\" \"\" \"\" \"\" 1 2 0 0 0 0 0 \"\" 0 \"\" \"\" "
      "\"\" \"\"\n"
      "landscape_game_character_generator_period 5 9\n"
      "landscape_game_character_generator_respawn 2\n"
      "landscape_game_character_generator_usezone 1\n"
      "landscape_game_character_generator_stopevent \"dawn\"\n"
      "landscape_game_character_generator_timesmooth 1 1 2\n"
      "landscape_game_container 20 20 0 0 \"chest\" \"\" \"\" \"\" \"\" \"\"\n"
      "landscape_game_camera" +
      Zeros(10) + " \"view\" 0\n";
  ok &= WriteSeed(folder + "/effects", effects);

  // A scatter whose last effect is no animated mesh: the fatal error.
  ok &= WriteSeed(folder + "/scatter_without_animmesh",
                  "landscape_mesh \"tree\"" + Zeros(26) + "\nlandscape_animmesh_scatter 1\n");
  // Random containers: models dropped and moved up, a count spread round its base, one model for
  // all and a gameplay object, a command of no model (the box), a negative count and spread, and
  // a count past the container table.
  ok &= WriteSeed(folder + "/containers",
                  "landscape_game_container 3 2 0 0 \"none\" \"\" \"crate\" \"none\" \"chest\" \"gold\"\n"
                  "landscape_game_container 2 0 0 1 \"chest\" \"\" \"\" \"\" \"\" \"\"\n"
                  "landscape_object_is_gameplay_object 1\n"
                  "landscape_game_container 4 1 0 0 \"none\" \"none\" \"\" \"none\" \"\" \"nothing\"\n"
                  "landscape_game_container -5 -3 0 1 \"chest\" \"\" \"\" \"\" \"\" \"\"\n"
                  "landscape_game_container 2000000000 0 0 1 \"keg\" \"\" \"\" \"\" \"\" \"many\"\n");
  // Every pass 0, then a pass no entry names; huge and non-finite numbers.
  ok &= WriteSeed(folder + "/passes_and_numbers",
                  "landscape_main_pass_order 0 0 0 0 0 0 0 0 0 0\n"
                  "landscape_origin \"o\" 1e30 -1e30 3e38 1e-39 -5\n"
                  "landscape_origin_group 33\n"
                  "landscape_mesh \"m\" 1e30 -1e30" +
                      Zeros(24) +
                      "\n"
                      "landscape_object_pass 12\n"
                      "landscape_main_pass_order 9 8 7 6 5 4 3 2 1 12\n");

  if (argc > 2) {
    FILE* in = std::fopen(argv[2], "rb");
    if (!in) return 1;
    std::string demo;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) demo.append(buffer, got);
    std::fclose(in);
    ok &= WriteSeed(folder + "/demo", demo);
  }
  return ok ? 0 : 1;
}
