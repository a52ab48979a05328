// MakeBuildingScriptSeeds.cpp -- writes the seeds of the building script fuzz target into a folder:
// small building scripts of the build_ commands as a building gives them, and copies of the demo's
// building scripts.
//
// Usage: make_building_script_seeds <folder> [building script ...]. Each seed is one script; the
// target measures it and builds it on a 64 x 64 cell world of its own.
#include <cstdio>
#include <string>

namespace {

bool WriteSeed(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

const char kBox[] = "build_zone_box 0 0 0 1 0 0 0 1 0 0 0 1 1 1 0 1 0 1 0 1 1 1 1 1\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_building_script_seeds <folder> [building script ...]\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Zones before placement, the search, then one block of each kind.
  std::string blocks =
      std::string(
          "build_global_boundingbox -2 0 -2 2 3 2\n"
          "build_building_properties 2.5\n"
          "build_start_zone \"spawn\"\n") +
      kBox +
      "build_zone_flags 1 0 1 0\n"
      "build_zone_flags_mask 256\n"
      "build_zone_is_size_box 1\n"
      "build_zone_prefered_distance 3\n"
      "build_zone_angle 0.5\n"
      "build_zone_fade_mesh_roof 0\n"
      "build_properties 0 0 1 1 0 0 0\n"
      "build_find_position\n"
      "build_start_mesh \"house.msh\"\nbuild_main_building\nbuild_objectflag 3\n"
      "build_object_colmesh \"collision_crate.cms\"\nbuild_properties 0 0 0 1 0 0 0\n"
      "build_mover_state_sounds \"door_open\" \"door_shut\"\n"
      "build_start_mover \"crate.msh\" 1\nbuild_mover_event \"door\" 1\n"
      "build_mover_addstate 0 0 0 0 0 0 1 1\nbuild_mover_addstate 0 0 0 1.57 0 0 0.5 0\n"
      "build_mover_addhandler 1 \"door_open\" 0 \"EVENT_HANDLER_DOOR\" 1\n"
      "build_mover_addhandler 0 \"door_kick\" 0 \"EVENT_HANDLER_DOOR_FX\" 0\n"
      "build_properties 0 0 -1 1 0 0 0\n"
      "build_animation_ignore_rba\nbuild_animation_height_rba 2\nbuild_animation_building_managed\n"
      "build_start_animation \"figure.msh\" \"figure_walk.bca\" 1\n"
      "build_animmesh_addhandler \"wave\" \"figure_walk.bca\" 0 10 0\n"
      "build_properties 1 0 0 1 0 0 0\n"
      "build_start_emitter \"smoke.prt\"\nbuild_emitter_flags 13\nbuild_properties 0 3 0 2 0 0 0\n"
      "build_start_soundemitter \"hum\" 1 1 1 10 20\nbuild_sound_flags 1\n"
      "build_omnilight 0 2 0 6 1 0.5 0.2 1 0 0.3\nbuild_omnilight_properties 2\n"
      "build_circle_surfacing 0 0 3\nbuild_rect_surfacing 0 0 4 2 0.5\n"
      "build_roadpoint 0 3 2\nbuild_passablearea 0 -3 1\n"
      "build_start_camerarail 0 2 -3 0\nbuild_camerarail 0 2 3 0\n"
      "build_start_ways 4 0\nbuild_ways_box 0 -2 0 -2 2 3 2\nbuild_ways_group 0\n"
      "build_waypoint 0 0 0 0 0\nbuild_waypoint 1 1 0 0 4\nbuild_waypoint 2 1 0 1 5\n"
      "build_waypoint 3 0 0 1 0\n"
      "build_waylink_start 4 0\nbuild_waylink 0 1\nbuild_waylink 0 3\nbuild_waylink 1 2\n"
      "build_waylink 2 3\nbuild_end_ways\n"
      "build_start_container \"barrel.msh\" 1 0 0\nbuild_end_container \"potion\"\n"
      "build_start_lever \"barrel.msh\"\nbuild_lever_event \"door_open\" 1\nbuild_end_lever\n";
  bool ok = WriteSeed(folder + "/blocks", blocks);
  // The refusals: a ninth state, ways past their counts, links before their start, a rail without
  // a building.
  std::string refusals =
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_camerarail 0 0 0 0\nbuild_find_position\n"
      "build_start_mover \"crate.msh\" 0\n";
  for (int i = 0; i < 9; ++i) refusals += "build_mover_addstate " + std::to_string(i) + " 0 0 0 0 0 1 0\n";
  refusals +=
      "build_waylink 0 1\nbuild_start_ways 0 0\nbuild_start_ways 2 0\nbuild_waypoint 0 0 0 0 0\n"
      "build_waypoint 1 0 0 0 0\nbuild_waypoint 2 0 0 0 0\nbuild_ways_group 300\nbuild_waylink_start 0 0\n"
      "build_waylink 0 1\nbuild_waylink 0 5\nbuild_waylink 1 0\nbuild_waylink 1 1\nbuild_end_ways\n";
  ok &= WriteSeed(folder + "/refusals", refusals);
  // The building's game objects: a character block, a place tag, items on the map and off it,
  // a camera view of no name and a track of no file.
  ok &= WriteSeed(folder + "/game_objects",
                  "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
                  "build_start_character \"villager\"\nbuild_character_name \"Olaf\"\n"
                  "build_character_string \"p=1\"\nbuild_objectflag 6\nbuild_miniboss_chance 0.5\n"
                  "build_properties 1 0 2 1 0.5 0 0\nbuild_end_character\n"
                  "build_place_tag 1 0 2 \"well\"\n"
                  "build_game_item 1 0 2 3 0 0 2 \"sword\"\nbuild_game_item -90 0 2 0 0 0 1 \"sword\"\n"
                  "build_game_camera 0 3 -4 0 0 1 1 0.15 150 1.3333 \"\" 3\n"
                  "build_game_camera 0 3 -4 0 0 1 1 0.15 150 1.3333 \"porch\" 3\n"
                  "build_game_camera_track \"porch\" \"missing.cam\"\n");
  // A building that cannot lie on the map, then more of its commands.
  ok &= WriteSeed(folder + "/not_placed",
                  "build_global_boundingbox -90 0 -90 90 1 90\nbuild_start_zone \"z\"\nbuild_find_position\n"
                  "build_start_mesh \"crate.msh\"\nbuild_properties 0 0 0 1 0 0 0\n");
  // A handler name the table lacks: the fatal error.
  ok &= WriteSeed(
      folder + "/unknown_handler",
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
      "build_start_mover \"crate.msh\" 0\nbuild_mover_addhandler 0 \"e\" 0 \"EVENT_HANDLER_DOORS\" 0\n");
  // A script that runs itself twice, one line ending in CR: the chain meets the nesting limit and
  // the per-input budget of scripts; a script the file table lacks.
  ok &= WriteSeed(folder + "/exec_self",
                  "build_global_boundingbox -1 0 -1 1 1 1\rexec \"fuzz.bld\"\nexec \"fuzz.bld\"\n"
                  "exec \"missing.bld\"\nbuild_find_position\nbuild_start_mesh \"crate.msh\"\n"
                  "build_properties 0 0 0 1 0 0 0\n");

  for (int i = 2; i < argc; ++i) {
    FILE* in = std::fopen(argv[i], "rb");
    if (!in) return 1;
    std::string script;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) script.append(buffer, got);
    std::fclose(in);
    std::string name = argv[i];
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    ok &= WriteSeed(folder + "/demo_" + name, script);
  }
  return ok ? 0 : 1;
}
