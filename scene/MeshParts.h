// MeshParts.h -- the mesh-part table ("meshparts.rpg") and the part box table.
//
// Parts name pieces of building meshes: entry 0 is "default", the others come from the table in
// row order, each with the collision kinds of its "colparts" field; a part's index is its place and
// its mask bit 1 << index. The mesh code holds at most 32 parts: further rows are warned of and
// left out. A material whose name starts with a part's name belongs to that part, and materials of
// one part with different names are its switchable variants. "patch_box" lines add covering boxes
// to the part box table (128 slots, one list per part index), which every mesh loaded later takes
// for the parts its materials belong to. Both tables live from the mesh system's start to its
// stop. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"

constexpr int MESH_PART_TABLE_MAX = 32;
constexpr int MESH_PART_BOX_SLOTS = 128;

// Collision kinds of a part.
enum MeshPartKind_e : uint32_t {
  MESH_PART_ROOF = 1,
  MESH_PART_INDOOR = 2,
  MESH_PART_OUTDOOR = 4,
  MESH_PART_FLOOR_INDOOR = 8,
  MESH_PART_FLOOR_OUTDOOR = 16,
  MESH_PART_TRANSPARENT = 32,
  MESH_PART_LANDSCAPE = 64,
};

// The table with "default" (outdoor, floor_outdoor) and then the rows of "meshparts.rpg"; an
// unknown collision kind warns "Unknown colmesh part name '%s' in meshparts.rpg" and is skipped.
void MeshPartTableLoad();
// Frees both tables.
void MeshPartTablesFree();

int MeshPartGetCount();
// The entry whose name equals the text byte for byte, or -1.
int MeshPartFindIndex(const char* name);
const char* MeshPartGetName(int index);
// 1 << index, or 0 for an unknown name.
uint32_t MeshPartMask(const char* name);
// The OR of the collision kinds of the entries whose bits are set.
uint32_t MeshPartCollisionFlags(uint32_t mask);

// Appends a box to the list of a part (a part index outside the slots is ignored).
void MeshPartAddBox(int part, const BoundingBox_t& box);
// The boxes the table holds for a part, or 0 and null.
int MeshPartGetBoxes(int part, const BoundingBox_t** boxes);
