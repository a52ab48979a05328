// MakeCharacterFixtures.cpp -- writes the stored-character fixtures (the seeds of their fuzz
// target) into a folder.
#include <cstdio>

#include "tools/CharacterFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteCharacterFixtures(argv[1])) {
    std::fprintf(stderr, "cannot write the character fixtures\n");
    return 1;
  }
  return 0;
}
