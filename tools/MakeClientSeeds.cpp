// MakeClientSeeds.cpp -- writes the seed inputs of the game client's and the common server
// layer's fuzz targets into a folder, one subfolder per target (tests/corpus holds them).
#include <cstdio>

#include "net/ModuleGameNet.h"
#include "tools/ClientSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!GetModuleGameNet()->Init()) {
    std::fprintf(stderr, "cannot enter the message catalogue\n");
    return 1;
  }
  const bool written = WriteClientSeeds(argv[1]);
  GetModuleGameNet()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
