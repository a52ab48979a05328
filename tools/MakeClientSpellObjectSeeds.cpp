// MakeClientSpellObjectSeeds.cpp -- writes the seeds of the client spell objects' fuzz target.
//
// make_client_spell_object_seeds FOLDER writes FOLDER/<seed>.bin, level worlds holding attached
// effects, projectiles and stunts (tests/corpus/ClientSpellObjects/ in the repository).
#include <cstdio>

#include "tools/ClientSpellObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const int written = ClientSpellObjectFixtureWriteSeeds(argv[1]);
  std::printf("%d seeds in %s\n", written, argv[1]);
  return written > 0 ? 0 : 1;
}
