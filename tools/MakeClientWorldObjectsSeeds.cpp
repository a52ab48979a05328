// MakeClientWorldObjectsSeeds.cpp -- writes the seeds of the world objects fuzz target into a
// folder: the client's stored scene objects, events objects and building handlers
// (ClientWorldObjectFixtures.h) and the server's game state with its map objects
// (ServerWorldObjectFixtures.h), each through the classes' own writers.
//
// Usage: make_client_world_objects_seeds <folder>.
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/SerializerNumbering.h"
#include "tools/ClientWorldObjectFixtures.h"
#include "tools/ServerWorldObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_client_world_objects_seeds <folder>\n");
    return 2;
  }
  const std::string media = (std::filesystem::temp_directory_path() /
                             ("client_world_object_media_" + std::to_string(::getpid())))
                                .string();
  // The objects are numbered in the order they are written, so every run writes the same bytes.
  SerializerNumberInOrder(true);
  const bool written = ClientWorldObjectFixturesStart(media) && ServerWorldObjectFixturesStart() &&
                       WriteClientWorldObjectFixtures(argv[1]) &&
                       WriteServerWorldObjectFixtures(argv[1], WORLD_FORM_SERVER_STATE);
  std::filesystem::remove_all(media);
  if (!written) {
    std::fprintf(stderr, "make_client_world_objects_seeds: cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
