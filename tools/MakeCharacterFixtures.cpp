// MakeCharacterFixtures.cpp -- writes the stored-character fixtures (the seeds of their fuzz
// target) into a folder and, given the demo media's folder, the demo's stored Mullog into it.
//
// make_character_fixtures CORPUS_FOLDER [MEDIA_FOLDER]
#include <cstdio>

#include "game/DemoMullogSteps.h"
#include "tools/CharacterFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MEDIA_FOLDER]\n", argv[0]);
    return 2;
  }
  if (!WriteCharacterFixtures(argv[1])) {
    std::fprintf(stderr, "cannot write the character fixtures\n");
    return 1;
  }
  if (argc == 3 && !WriteDemoMullog(argv[2])) {
    std::fprintf(stderr, "cannot write %s into %s\n", kDemoMullogFile, argv[2]);
    return 1;
  }
  return 0;
}
