// MakeActorFixtures.cpp -- writes the stored-actor fixtures (the seeds of their fuzz target) into
// a folder.
#include <cstdio>

#include "tools/ActorFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  if (!WriteActorFixtures(argv[1])) {
    std::fprintf(stderr, "cannot write the actor fixtures\n");
    return 1;
  }
  return 0;
}
