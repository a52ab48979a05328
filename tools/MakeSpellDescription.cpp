// MakeSpellDescription.cpp -- writes the spell description fuzz target's seeds into a folder.
#include <cstdio>

#include "tools/SpellDescription.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteSpellDescriptionSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
