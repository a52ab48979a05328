// MakeCharacterSeeds.cpp -- writes the character, order and client-state seeds of the client's and
// the game server's packet fuzz targets into a folder, one subfolder per target (tests/corpus
// holds them).
#include <cstdio>

#include "net/ModuleGameNet.h"
#include "tools/CharacterSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!GetModuleGameNet()->Init()) {
    std::fprintf(stderr, "cannot enter the message catalogue\n");
    return 1;
  }
  const bool written = WriteCharacterSeeds(argv[1]);
  GetModuleGameNet()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
