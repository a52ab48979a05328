// MakeReplicateSeeds.cpp -- writes the seed inputs of the replication and key file fuzz targets into
// a folder, one subfolder per target (tests/corpus holds them).
#include <cstdio>

#include "net/ModuleCrypt.h"
#include "tools/ReplicateSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!GetModuleCrypt()->Init()) {
    std::fprintf(stderr, "cannot start the crypto module\n");
    return 1;
  }
  const bool written = WriteReplicateSeeds(argv[1]);
  GetModuleCrypt()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
