// MakeSpellBookSeeds.cpp -- writes the spell book fuzz target's seeds into a folder
// (tests/corpus/SpellBook holds them).
#include <cstdio>

#include "tools/SpellBookFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteSpellBookSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
