// MakeSceneFixtures.cpp -- writes the stored scene-object and bit-matrix fixtures (the seeds of
// their fuzz targets) and the demo's scene scripts.
#include <cstdio>
#include <filesystem>
#include <string>

#include "scene/SceneLight.h"
#include "tools/SceneFixtures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER MEDIA_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string corpus = argv[1];
  const std::string scripts = std::string(argv[2]) + "/scene";
  // Missing parents are created too and existing folders are accepted, so a repeated run gets past
  // this step.
  for (const std::string& folder :
       {corpus + "/SceneObject", corpus + "/BitMatrix", corpus + "/PvsScript", scripts})
    std::filesystem::create_directories(folder);
  // Declared ahead of the lights and destroyed only when main returns, so the class outlives them.
  SceneObjectClass_Light_c lightClass(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  SceneFixtureLights_t lights = SceneFixtureMakeLights();
  bool written = WriteSceneObjectFixture(corpus + "/SceneObject/lights.bin", lights);
  // The lights are freed whether or not their file was written; the result waits in the flag.
  SceneFixtureFreeLights(lights);
  // Once a write fails, the short-circuit skips the later ones, while files already written stay.
  written = written && WriteBitMatrixFixture(corpus + "/BitMatrix/matrix.bin");
  written = written && WriteDemoSceneScripts(scripts) && WriteDemoSceneScripts(corpus + "/PvsScript");
  if (!written) {
    std::fprintf(stderr, "cannot write the scene fixtures\n");
    return 1;
  }
  return 0;
}
