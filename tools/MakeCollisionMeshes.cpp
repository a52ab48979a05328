// MakeCollisionMeshes.cpp -- writes the demo media's collision meshes (".cms", version 2.2) into a
// folder: a box, a ramp, a wall and a room.
#include <cstdio>
#include <string>

#include "tools/CollisionMeshes.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  struct Mesh_t {
    const char* name;
    CollisionSoup_t soup;
  } meshes[] = {
      {"box.cms", CollisionSoupBox(D3DXVECTOR3(-0.5f, 0.0f, -0.5f), D3DXVECTOR3(0.5f, 1.0f, 0.5f))},
      {"ramp.cms", CollisionSoupRamp(0.0f, 4.0f, 0.0f, 1.0f, -1.0f, 1.0f)},
      {"wall.cms", CollisionSoupWall(-2.0f, 2.0f, 0.0f, 0.0f, 2.5f, 0.25f)},
      {"room.cms", CollisionSoupRoom(D3DXVECTOR3(-4.0f, 0.0f, -4.0f), D3DXVECTOR3(4.0f, 3.0f, 4.0f))},
  };
  for (const Mesh_t& mesh : meshes) {
    CollisionMeshFile_t file = CollisionMeshBuild(kColMeshVersion, {{0, mesh.soup}});
    if (!CollisionMeshWrite(folder + "/" + mesh.name, file)) {
      std::fprintf(stderr, "cannot write %s\n", mesh.name);
      return 1;
    }
  }
  return 0;
}
