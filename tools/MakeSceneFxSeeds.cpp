// MakeSceneFxSeeds.cpp -- writes the seeds of the effect stream's fuzz target.
//
// make_scene_fx_seeds FOLDER writes FOLDER/<seed>.bin, level worlds holding effects
// (tests/corpus/SceneFx/ in the repository).
#include <cstdio>
#include <string>

#include "core/ConsoleCoreCommands.h"
#include "tools/SceneFxFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  ConsoleRegisterCoreCommands();
  const int written = SceneFxFixtureWriteSeeds(argv[1]);
  std::printf("%d seeds in %s\n", written, argv[1]);
  return written > 0 ? 0 : 1;
}
