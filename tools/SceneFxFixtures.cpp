// SceneFxFixtures.cpp -- level worlds of scene effects for the effect fuzz target's seeds.
#include "tools/SceneFxFixtures.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "scene/SceneMeshObject.h"
#include "tools/WorldFixtures.h"

// Supplies effect templates as console lines and turns them into small world files. The start
// registers the classes and feeds the text to the console line by line, which must happen before
// an effect can be spawned by template name. The seed writer then builds a fresh one-tile world
// for each seed, makes it the current one, spawns and steps the effects, and writes the world out.
// The current world is shared global state, so it is set before spawning and cleared before the
// world is released.
const char* SceneFxFixtureTemplates() {
  return "fx_new \"pulse\"\n"
         "fx_light_color 1 0.5 0.25 0.1 0.1 0.1\n"
         "fx_light_brightness 1 0.5 0.2 0.2 1 0.5\n"
         "fx_light_range 6 4 0.2 0.2 1 0.5\n"
         "fx_lifetime 3\n"
         "fx_new \"delayed\"\n"
         "fx_delay 0.5\n"
         "fx_light_color 0 1 0 0 0 0\n"
         "fx_new \"slotted\"\n"
         "fx_slot \"STUN\"\n"
         "fx_light_color 1 1 1 0 0 0\n"
         "fx_light_brightness 1 1 0 0 100 0\n"
         "fx_light_range 3 3 0 0 100 0\n"
         "fx_new \"dying\"\n"
         "fx_lifetime 0.5\n"
         "fx_agony 2\n"
         "fx_light_color 1 0 0 0 0 0\n"
         "fx_light_brightness 1 1 0 0 100 0\n"
         "fx_light_range 3 3 0 0 100 0\n"
         "fx_new \"rider\"\n"
         "fx_attach2effect \"pulse\"\n"
         "fx_offset 0 2 0\n"
         "fx_light_color 0 0 1 0 0 0\n";
}

// The slot tests keep a repeated call from registering a class twice. SceneFxInit and the template
// lines run on every call.
void SceneFxFixtureStart() {
  WorldFixtureRegisterClasses();
  if (!g_SceneObjectClasses.GetClassByIndex(20))
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(21))
    new hxObjectClass_SceneFxTemplate_c(21, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(22)) new hxObjectClass_SceneFxMesh_c(22, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(23))
    new SceneObjectClass_Mesh_c("mesh", 23, &g_SceneObjectClasses);
  SceneFxInit();
  const char* text = SceneFxFixtureTemplates();
  while (*text) {
    const char* end = std::strchr(text, '\n');
    // A last line without a newline takes the rest of the text, and the step below then lands on
    // the terminator and ends the loop.
    const size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
    // Holds 255 characters of a line; a longer one would be cut, while the walk still advances by
    // its full length.
    char line[256];
    std::snprintf(line, sizeof line, "%.*s", static_cast<int>(length), text);
    ConsoleExecuteLine(line);
    text += length + (end ? 1 : 0);
  }
}

int SceneFxFixtureWriteSeeds(const std::string& folder) {
  SceneFxFixtureStart();
  struct Seed {
    const char* name;
    std::vector<const char*> templates;
    // Seconds given to one Update, chosen against the templates: 0.2 stays short of the 0.5 delay
    // of "delayed", 0.8 passes it, and 0.7 passes the 0.5 lifetime of "dying".
    double stepped;
  } const seeds[] = {
      {"pulse", {"pulse"}, 0.3},
      {"waiting", {"delayed"}, 0.2},
      {"started", {"delayed", "slotted"}, 0.8},
      {"dying", {"dying"}, 0.7},
      {"chain", {"rider"}, 0.1},
      {"all", {"pulse", "delayed", "slotted", "dying", "rider"}, 0.4},
  };
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = spec.m_iTilesZ = 1;
  spec.m_bHeights = false;
  int written = 0;
  for (const Seed& seed : seeds) {
    TesselWorld_c* world = WorldFixtureBuild(spec);
    // SceneFxNew is given no world, so the one to be written has to be current before the effects
    // are made.
    SetCurrentTesselWorld(world, false);
    for (const char* name : seed.templates)
      if (SceneFx_c* fx = SceneFxNew(name, D3DXVECTOR4(8, 1000, 8, 1), 0.0, nullptr, 0))
        fx->Update(seed.stepped);
    if (WorldFixtureWrite(folder + "/" + seed.name + ".bin", world)) ++written;
    // Cleared before the release, so the global never points at a freed world.
    SetCurrentTesselWorld(nullptr, false);
    world->Release();
  }
  return written;
}
