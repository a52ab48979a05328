// MakeServerCharacterSeeds.cpp -- writes the server character fuzz target's seeds into a folder
// (tests/corpus/ServerCharacter holds them).
#include <cstdio>

#include "rpg/rpgCharacterTable.h"
#include "tools/CharacterInfoFiles.h"
#include "tools/ServerCharacterFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  const bool written = CharacterInfoTableLoad() && WriteServerCharacterSeeds(argv[1]);
  RpgCharacterTableFree();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
