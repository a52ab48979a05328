// CollisionMeshes.h -- ".cms" collision-mesh files made from triangle soups, for the tests, the
// benchmarks and the demo media.
//
// A soup becomes one part: a plane-partition tree whose nodes split their triangles by an
// axis-aligned plane through the median centroid. Triangles lying in the plane are the node's
// own run; those reaching across it (or into a band of kCollisionMeshSplitBand around it) go to
// the node's middle subtree; the rest to front and back. Small sets become leaves. Node spheres
// and, in 2.2, the six bounds planes enclose the subtree with a small margin. The file is written
// record for record through the engine's stream writer and the engine's ".cms" records, so tests
// can also write files whose records they changed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/D3DXMath.h"
#include "scene/ColMeshFile.h"

class ColMesh_t;

constexpr float kCollisionMeshSplitBand = 0.01f;
constexpr float kCollisionMeshBoundsMargin = 0.01f;

struct CollisionSoup_t {
  std::vector<D3DXVECTOR3> vertices;
  std::vector<std::array<uint16_t, 3>> triangles;

  // Appends the other soup's triangles with their own vertices.
  void Append(const CollisionSoup_t& other);
};

// A box with its faces outward (12 triangles).
CollisionSoup_t CollisionSoupBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max);
// A room: the box's faces inward, so that a sphere inside meets them from the front.
CollisionSoup_t CollisionSoupRoom(const D3DXVECTOR3& min, const D3DXVECTOR3& max);
// A slope rising along +x from (x0, y0) to (x1, y1) over z0..z1, facing up (2 triangles).
CollisionSoup_t CollisionSoupRamp(float x0, float x1, float y0, float y1, float z0, float z1);
// A wall of the given thickness along x from x0 to x1 at z, from y0 to y1: a thin box.
CollisionSoup_t CollisionSoupWall(float x0, float x1, float z, float y0, float y1, float thickness);
// A terrain of cellsX x cellsZ unit cells facing up, heights from a seeded sum of waves.
CollisionSoup_t CollisionSoupTerrain(int cellsX, int cellsZ, uint32_t seed);
// Random triangles of edges up to `size` inside the cube [-extent, extent]^3.
CollisionSoup_t CollisionSoupRandom(int count, float extent, float size, uint32_t seed);

struct CollisionMeshFilePart_t {
  ColMeshPartHeader_t header;
  std::vector<ColMeshTriangle_t> triangles;  // in run order
  std::vector<ColMeshNodeRecord_t> nodes;    // node 0 is the root
  std::vector<std::array<float, 3>> vertices;
};

// The records of a file, in the order they are written.
struct CollisionMeshFile_t {
  uint32_t version = kColMeshVersion;
  uint32_t triangleCount = 0;  // from 2.1
  std::vector<CollisionMeshFilePart_t> parts;
  uint8_t hasTriangleData = 0;        // from 2.1
  std::vector<uint8_t> triangleData;  // 8 bytes per triangle
  float vectors[2][4] = {};           // 2.2
};

// The tree of one part: nodes of at most leafSize triangles in their leaves; bounds planes only
// for version 2.2.
CollisionMeshFilePart_t CollisionMeshBuildPart(uint32_t partIndex, const CollisionSoup_t& soup,
                                               uint32_t version, int leafSize = 8);
// A file of the version with one part per (index, soup), the total count and, from 2.1, when
// asked, 8 bytes of data per triangle; in 2.2 the vectors are the mesh's bounds.
CollisionMeshFile_t CollisionMeshBuild(uint32_t version,
                                       const std::vector<std::pair<uint32_t, CollisionSoup_t>>& parts,
                                       bool triangleData = false);
// Writes the records as they stand; false when the stream fails.
bool CollisionMeshWrite(const std::string& path, const CollisionMeshFile_t& file);
// Writes the file at the path, reads it back through the engine's reader (not cached) and removes
// it; null when either fails.
ColMesh_t* CollisionMeshReadBack(const std::string& path, const CollisionMeshFile_t& file);
