// MakeClientSpellObjectSeeds.cpp -- writes the seeds of the client spell objects' fuzz target.
//
// make_client_spell_object_seeds FOLDER writes FOLDER/<seed>.bin, level worlds holding attached
// effects, projectiles and stunts (tests/corpus/ClientSpellObjects/ in the repository).
#include <cstdio>

#include "core/SerializerNumbering.h"
#include "tools/ClientSpellObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // The objects are numbered in the order they are written, so every run writes the same bytes.
  SerializerNumberInOrder(true);
  const int written = ClientSpellObjectFixtureWriteSeeds(argv[1]);
  SerializerNumberInOrder(false);
  std::printf("%d seeds in %s\n", written, argv[1]);
  return written > 0 ? 0 : 1;
}
