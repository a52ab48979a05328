// MakeCutSceneMedia.cpp -- writes the demo's camera tracks into the scene folder of a media root.
#include <cstdio>

#include "tools/CutSceneMedia.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MEDIA_FOLDER\n", argv[0]);
    return 2;
  }
  if (!CutSceneMediaWrite(argv[1])) {
    std::fprintf(stderr, "cannot write the camera tracks into %s/scene\n", argv[1]);
    return 1;
  }
  return 0;
}
