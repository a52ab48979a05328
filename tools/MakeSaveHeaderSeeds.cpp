// MakeSaveHeaderSeeds.cpp -- writes the seed inputs of the save header reader's fuzz target into a
// folder's "SaveHeader" subfolder (tests/corpus holds them).
#include <cstdio>

#include "tools/SaveHeaderSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteSaveHeaderSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
