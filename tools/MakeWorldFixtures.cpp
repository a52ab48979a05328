// MakeWorldFixtures.cpp -- writes small level worlds into a folder (the seeds of the world reader's
// fuzz target): an empty one, one of untouched land, and textured worlds with lights, one of them in
// a stream of the first version, which holds no road flags, one whose patches' stored flag words
// say they were removed and tagged.
#include <cstdio>
#include <string>

#include "HXWorld/TesselWorld.h"
#include "tools/WorldFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  WorldFixtureRegisterClasses();
  struct Fixture_t {
    const char* name;
    WorldFixtureSpec_t spec;
    uint32_t version = kWorldStreamVersion;
  } fixtures[] = {
      {"empty.bin", {1, 1, false, 0, 0, false}},
      {"untouched.bin", {2, 1, false, 0, 0, true}},
      {"textured.bin", {2, 2, true, 3, 2, true}},
      {"lights.bin", {3, 2, true, 1, 6, true}},
      {"textured-1.0.bin", {2, 2, true, 3, 2, true}, 0x00010000},
      // Lit patches whose stored flag words say removed and tagged, as a damaged file has them.
      {"lit-removed-flags.bin", {2, 2, true, 1, 4, true, 0x1003}},
  };
  for (const Fixture_t& fixture : fixtures) {
    TesselWorld_c* world = WorldFixtureBuild(fixture.spec);
    const bool written =
        WorldFixtureWrite(folder + "/" + fixture.name, world, fixture.version, fixture.spec.m_uPatchFlags);
    world->Release();
    if (!written) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), fixture.name);
      return 1;
    }
  }
  return 0;
}
