// MakeDialogSeeds.cpp -- writes the dialogue file fuzz target's seeds into a folder and, when a
// second folder is given, the demo's dialogue "demo_smith.dmb" into it (the media folder).
#include <cstdio>
#include <string>

#include "core/StateMachine.h"
#include "tools/DialogFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER [MEDIA_FOLDER]\n", argv[0]);
    return 2;
  }
  if (!WriteDialogSeeds(argv[1])) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  if (argc >= 3) {
    StateMachine_c* demo = DialogFilesDemo();
    const bool written = DialogFilesWrite(std::string(argv[2]) + "/demo_smith.dmb", demo);
    delete demo;
    if (!written) {
      std::fprintf(stderr, "cannot write the demo dialogue into %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
