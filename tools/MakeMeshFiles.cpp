// MakeMeshFiles.cpp -- writes the demo meshes, their scripts and "meshparts.rpg" into the meshes
// folder of a media root whose textures folder holds the textures they name; with --seeds, the
// mesh reader's fuzz seeds into a folder.
#include <cstdio>
#include <string>

#include "core/FileSystem.h"
#include "tools/MeshFiles.h"

int main(int argc, char** argv) {
  const bool seeds = argc >= 2 && std::string(argv[1]) == "--seeds";
  if (argc < 2 || (seeds && argc < 3)) {
    std::fprintf(stderr, "usage: %s MEDIA_FOLDER | --seeds FOLDER\n", argv[0]);
    return 2;
  }
  if (seeds) {
    if (MeshFilesWriteSeeds(argv[2])) return 0;
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[2]);
    return 1;
  }
  const std::string media = argv[1];
  // The materials name their textures by the file table's entries.
  if (!FileAddSearchPath((media + "/textures").c_str(), false, false)) {
    std::fprintf(stderr, "no textures folder in %s\n", media.c_str());
    return 1;
  }
  if (!MeshFilesWriteMedia(media + "/meshes")) {
    std::fprintf(stderr, "cannot write the meshes into %s/meshes\n", media.c_str());
    return 1;
  }
  return 0;
}
