// MakeCollisionMeshes.cpp -- writes the demo media's collision meshes (".cms", version 2.2) into a
// folder: a box, a ramp, a wall and a room; and the demo landscape's wall (part 1, which the
// navigation grid draws) and the floor of its house (part 3, a building's floor).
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
    uint32_t part;
    CollisionSoup_t soup;
  } meshes[] = {
      {"box.cms", 0, CollisionSoupBox(D3DXVECTOR3(-0.5f, 0.0f, -0.5f), D3DXVECTOR3(0.5f, 1.0f, 0.5f))},
      {"ramp.cms", 0, CollisionSoupRamp(0.0f, 4.0f, 0.0f, 1.0f, -1.0f, 1.0f)},
      {"wall.cms", 0, CollisionSoupWall(-2.0f, 2.0f, 0.0f, 0.0f, 2.5f, 0.25f)},
      {"room.cms", 0, CollisionSoupRoom(D3DXVECTOR3(-4.0f, 0.0f, -4.0f), D3DXVECTOR3(4.0f, 3.0f, 4.0f))},
      // One fence of the demo's wall: 3 units along x, as its mesh.
      {"demo_wall.cms", 1, CollisionSoupWall(-1.5f, 1.5f, 0.0f, 0.0f, 1.0f, 0.3f)},
      // The house's floor under its walls, level with the ground it stands on.
      {"house_floor.cms", 3,
       CollisionSoupBox(D3DXVECTOR3(-1.5f, -0.3f, -1.0f), D3DXVECTOR3(1.5f, 0.05f, 1.0f))},
  };
  for (const Mesh_t& mesh : meshes) {
    CollisionMeshFile_t file = CollisionMeshBuild(kColMeshVersion, {{mesh.part, mesh.soup}});
    if (!CollisionMeshWrite(folder + "/" + mesh.name, file)) {
      std::fprintf(stderr, "cannot write %s\n", mesh.name);
      return 1;
    }
  }
  return 0;
}
