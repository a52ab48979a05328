// MakeNavGridSeeds.cpp -- writes the seeds of the navigation grid's fuzz targets into a folder, one
// subfolder per target (tests/corpus holds them).
#include <cstdio>

#include "tools/NavGridSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!NavGridWriteSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
