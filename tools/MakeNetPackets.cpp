// MakeNetPackets.cpp -- writes the seed inputs of the networking fuzz targets into a folder, one
// subfolder per target (tests/corpus holds them).
#include <cstdio>

#include "net/ModuleGameNet.h"
#include "tools/NetPackets.h"
#include "tools/NetTestMessages.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!GetModuleGameNet()->Init() || !NetTestMessagesRegister()) {
    std::fprintf(stderr, "cannot enter the test messages\n");
    return 1;
  }
  const bool written = WriteNetSeeds(argv[1]);
  GetModuleGameNet()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
