// MakeClientWorldObjectsSeeds.cpp -- writes the seeds of the client world objects fuzz target
// (stored movers and items, ClientWorldObjectFixtures.h) into a folder.
//
// Usage: make_client_world_objects_seeds <folder>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/ClientWorldObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_client_world_objects_seeds <folder>\n");
    return 2;
  }
  const std::string media = (std::filesystem::temp_directory_path() / "client_world_object_media").string();
  const bool written = ClientWorldObjectFixturesStart(media) && WriteClientWorldObjectFixtures(argv[1]);
  std::filesystem::remove_all(media);
  if (!written) {
    std::fprintf(stderr, "make_client_world_objects_seeds: cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
