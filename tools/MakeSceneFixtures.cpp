// MakeSceneFixtures.cpp -- writes the stored scene-object fixture into a folder (the seeds of the
// scene-object fuzz target).
#include <cstdio>
#include <string>

#include "scene/SceneLight.h"
#include "tools/SceneFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  SceneObjectClass_Light_c lightClass(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  SceneFixtureLights_t lights = SceneFixtureMakeLights();
  const bool written = WriteSceneObjectFixture(folder + "/lights.bin", lights);
  SceneFixtureFreeLights(lights);
  if (!written) {
    std::fprintf(stderr, "cannot write %s/lights.bin\n", folder.c_str());
    return 1;
  }
  return 0;
}
