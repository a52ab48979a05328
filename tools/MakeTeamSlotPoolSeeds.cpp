// MakeTeamSlotPoolSeeds.cpp -- writes the team slot pool reader's fuzz seeds into a folder
// (tests/corpus/TeamSlotPool holds them).
#include <cstdio>

#include "tools/TeamSlotPoolFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteTeamSlotPoolSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
