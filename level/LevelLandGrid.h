// LevelLandGrid.h -- the land grid of a level being generated: small meshes of one kind placed in
// one square of 16 x 16 land cells are gathered into instanced meshes of up to 12 copies, so that
// many of them draw as one object.
//
// One grid at a time, alive only while the landscape is generated, sized by the land description
// (width / 16 columns of height / 16 buckets). Its functions live in the namespace level, apart
// from the world's cell grid. Main thread only.
#pragma once

#include "platform/d3dx/D3DXMath.h"

class Mesh_c;

namespace level {
// The copies an instanced mesh of the grid takes.
constexpr int kLandGridCopies = 12;
// Meshes of this many vertices or more are placed one by one.
constexpr int kLandGridMeshVertices = 400;

// Frees the grid there is, then makes every bucket empty.
void LandGridCreate();
// Lets go of every bucket's instanced meshes (the world keeps those it holds) and of the grid.
void LandGridFree();
bool LandGridExists();
// Whether the grid takes copies of the mesh: an instanced mesh below 400 vertices, while the grid
// exists.
bool LandGridAccepts(const Mesh_c* mesh);
// A copy of the mesh at the placement matrix, in the bucket under the matrix's x and z: the first
// instanced mesh of that name there with room takes it, otherwise a new one is made, put in the
// bucket and added to the world. With snap the copy stands on the land. Nothing outside the grid
// or without one.
void LandGridAddObject(const char* meshName, const D3DXMATRIX& placement, bool snap);
// The instanced meshes of bucket (column, row), for the tests; 0 outside.
int LandGridBucketCount(int column, int row);
}  // namespace level
