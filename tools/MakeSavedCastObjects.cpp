// MakeSavedCastObjects.cpp -- writes the saved projectiles, stunts, attached effects, game effects
// and pools (the seeds of their fuzz target) into a folder.
#include <cstdio>

#include "tools/SavedCastObjects.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  if (!SavedCastObjectsStart() || !WriteSavedCastObjects(argv[1])) {
    std::fprintf(stderr, "cannot write the saved cast objects\n");
    return 1;
  }
  return 0;
}
