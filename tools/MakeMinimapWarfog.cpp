// MakeMinimapWarfog.cpp -- writes the fog of war's reveal brush "minimap_warfog.bin" of the demo
// media.
//
// make_minimap_warfog FOLDER writes FOLDER/minimap_warfog.bin (media/ in the repository).
#include <cstdio>
#include <string>

#include "tools/MinimapMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/minimap_warfog.bin";
  if (!MinimapWarfogWrite(path, MinimapWarfogBitmap())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
