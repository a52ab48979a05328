// MakeCharacterRecordSeeds.cpp -- writes the character records fuzz target's seeds into a folder
// (tests/corpus/CharacterRecords holds them).
#include <cstdio>

#include "rpg/QuestTables.h"
#include "tools/CharacterRecordFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  CharacterRecordTablesFill();
  const bool written = WriteCharacterRecordSeeds(argv[1]);
  QuestTablesFree();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
