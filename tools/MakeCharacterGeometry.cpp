// MakeCharacterGeometry.cpp -- writes the demo media's "characters_geometry.bin" and the seeds of
// the geometry fuzz target.
//
// make_character_geometry MEDIA_FOLDER [SEED_FOLDER] writes MEDIA_FOLDER/characters_geometry.bin
// (media/ in the repository) and, given a seed folder, the seeds (tests/corpus/CharacterGeometry).
#include <cstdio>
#include <string>

#include "tools/CharacterGeometryFiles.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s MEDIA_FOLDER [SEED_FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/characters_geometry.bin";
  if (!CharacterGeometryWrite(path, CharacterGeometryDemoRecords())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  if (argc == 3 && !WriteCharacterGeometrySeeds(argv[2])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
