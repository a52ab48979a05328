// MakeMeshObjectFixtures.cpp -- writes the stored mesh-object fixtures (the seeds of their fuzz
// target) into a folder, with the media they name in a scratch folder beside them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/MeshObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string media = (std::filesystem::temp_directory_path() / "mesh_object_fixture_media").string();
  if (!MeshObjectFixturesStart(media) || !WriteMeshObjectFixtures(argv[1])) {
    std::fprintf(stderr, "cannot write the mesh object fixtures\n");
    return 1;
  }
  std::filesystem::remove_all(media);
  return 0;
}
