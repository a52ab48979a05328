// MakeSpellCatalogueFixture.cpp -- writes the spells table of every tech name of the pages' tables.
#include <cstdio>

#include "tools/SpellCatalogueFixture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SPELLS_CSV\n", argv[0]);
    return 2;
  }
  if (!WriteSpellCatalogueFixture(argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
