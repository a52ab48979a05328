// VariantMeshSupport.h -- the skinned test meshes the kinds' pictures are drawn with: grids of
// packed vertices on one or two bones, their bone palette and object constants, a white draw item
// and a camera before the origin.
#pragma once
#include <cstdint>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "platform/d3dx/D3DXMath.h"

namespace test {

// Vertex format 5: a skinned mesh vertex. Positions are stored times kMeshScale, texture
// coordinates times 2048; bone offsets (already times 3) and weights are colours whose first bone
// is blue.
struct SkinnedVertex_t {
  int16_t x, y, z, w;
  uint32_t normal;
  int16_t u, v;
  uint32_t offsets;
  uint32_t weights;
};
constexpr float kMeshScale = 256.0f;

struct Mesh_t {
  std::vector<SkinnedVertex_t> vertices;
  std::vector<uint16_t> indices;
};

// An A8R8G8B8 colour from its bytes, and a value 0-1 as a byte.
uint32_t Bytes(int a, int r, int g, int b);
uint8_t Unit(float v);

// A grid of n x n cells over [x0, x1] x [y0, y1] at depth z, facing -z, with texture coordinates
// 0-2 across; bone 0 holds the left edge, bone 1 the right one, blended linearly between (with
// `bones` 1, bone 0 alone).
Mesh_t Grid(int n, float x0, float x1, float y0, float y1, float z, int bones);
void DrawMesh(const Mesh_t& mesh);
// The triangles of a grid of n x n cells whose (n + 1) x (n + 1) vertices go row by row, two a
// cell, appended to `indices`.
void GridIndices(int n, std::vector<uint16_t>* indices);

// The bone palette at c48 as the mesh drawer uploads it: three registers a bone, the rows of its
// 3 x 4 matrix.
void UploadBones(const std::vector<D3DXMATRIX>& bones);
// Per-object constants of a skinned mesh at the origin with its position scale.
void ObjectConstants(bool shadowPass);
// A draw item of white colour and full opacity.
FXApplyParams_t White();
// A camera at (0, 0, -3) looking at the origin.
void Camera();

}  // namespace test
