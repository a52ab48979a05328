// MakePlaceTagTableSeeds.cpp -- writes the place-tag table reader's fuzz seeds into a folder
// (tests/corpus/PlaceTagTable holds them).
#include <cstdio>

#include "tools/PlaceTagTableFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WritePlaceTagTableSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
