// MakeItemStreamSeeds.cpp -- writes the item stream fuzz target's seeds into a folder
// (tests/corpus/ItemStream holds them).
#include <cstdio>

#include "tools/ItemStreamFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteItemStreamSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
