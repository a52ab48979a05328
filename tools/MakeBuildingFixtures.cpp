// MakeBuildingFixtures.cpp -- writes small buildings into a folder (the seeds of the building
// reader's fuzz target): none, plain zones, zones with rails and a long chain.
#include <cstdio>
#include <string>

#include "tools/BuildingFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  BuildingFixtureRegisterClass();
  if (BuildingFixtureWriteSeeds(argv[1])) return 0;
  std::fprintf(stderr, "cannot write the buildings into %s\n", argv[1]);
  return 1;
}
