// MakeLandHeightMaps.cpp -- writes height-map files: "seeds FOLDER" the fuzz target's seeds, "demo
// FILE WIDTH HEIGHT" the demo field of that many cells.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/LandHeightMaps.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "seeds") == 0) {
    if (LandHeightMapWriteSeeds(argv[2])) return 0;
    std::fprintf(stderr, "cannot write the height-map seeds into %s\n", argv[2]);
    return 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "demo") == 0) {
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
      std::fprintf(stderr, "a demo field of %s x %s cells cannot be made\n", argv[3], argv[4]);
      return 2;
    }
    if (LandHeightMapWrite(argv[2], LandHeightMapDemo(width, height))) return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(stderr, "usage: %s seeds FOLDER | demo FILE WIDTH HEIGHT\n", argv[0]);
  return 2;
}
