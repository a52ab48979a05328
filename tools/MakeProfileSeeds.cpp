// MakeProfileSeeds.cpp -- writes the seed inputs of the profile fuzz targets into a folder, one
// subfolder per target (tests/corpus holds them).
#include <cstdio>

#include "tools/ProfileFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteProfileSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
