// ColMesh.h -- collision meshes: the triangle soups that meshes, actors and scatters collide
// with, split into up to seven parts, each with its vertices and a plane-partition tree; their
// cache by file name and the four tree queries.
//
// A mesh is loaded from its ".cms" file (ColMeshFile.h) by ColMeshLoad, shared through the cache
// of ModuleGeom_c and destroyed by its last Release, which takes it out of the cache. Meshes are
// read only once loaded. The queries run in the mesh's own frame over the parts of a part mask,
// in part order 0-6. Main thread only (the queries are not re-entrant: they share no state, but
// their callers' collision state is one query at a time).
//
// Every part's tree was checked at load: links are a tree of bounded depth, runs and indices lie
// within their arrays. A part that the file ended in before it was whole keeps its nodes without
// links, so it answers no query.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "collision/Intersection.h"
#include "core/Memory.h"
#include "core/String.h"
#include "scene/ColMeshFile.h"

static_assert(sizeof(ColMeshTriangle_t) == sizeof(SweepTriangle_t),
              "a run's triangles are swept as they are");

constexpr int kColMeshGroupSize = 8;   // triangles per sweep group
constexpr int kColMeshMaxDepth = 256;  // deeper trees are refused at load
constexpr float kColMeshRayLength = 1000.0f;
constexpr uint16_t kColMeshNoTriangle = 0xFFFF;

// Eight (or, last in a run, fewer) triangles of a node swept together.
struct ColMeshGroup_t {
  uint32_t sharedCorners;   // bit 3t + k: corner k of triangle t is a vertex an earlier triangle has
  uint32_t sharedEdges;     // bit 3t + k: edge k (a-b, b-c, c-a) an earlier triangle has
  BoundingSphere_t sphere;  // of the group's corners
};

struct ColMeshNode_t {
  D3DXVECTOR4 plane;        // normal and d: the signed distance of p is normal . p + d
  BoundingSphere_t sphere;  // of everything below the node
  ColMeshNode_t* front;
  ColMeshNode_t* back;
  ColMeshNode_t* middle;           // visited by every query after the others
  const ColMeshTriangle_t* first;  // the run; its length is first->m_uLast + 1
  ColMeshGroup_t* groups;          // one per 8 triangles of the run
  D3DXVECTOR4 bounds[6];           // outward planes (version 2.2), all zero otherwise
};

struct ColMeshPart_t {
  ColMeshTriangle_t* triangles;  // within the mesh's array
  uint32_t triangleCount;
  ColMeshNode_t* nodes;  // node 0 is the root
  uint32_t nodeCount;
  float (*vertices)[3];
  uint32_t vertexCount;
};

class ColMesh_t : public ComObject_c {
 public:
  // Takes its entry out of the cache when the cache holds this mesh under its name.
  ~ColMesh_t() override;

  String256_c name;  // the file it came from, the cache key
  uint32_t triangleCount = 0;
  ColMeshTriangle_t* triangles = nullptr;  // all parts', part after part
  uint8_t* triangleData = nullptr;         // 8 bytes per triangle, or null; kept, never read
  D3DXVECTOR4 vectors[2] = {};             // version 2.2; kept, never read
  ColMeshPart_t* parts[kColMeshPartCount] = {};
};

// A query's answer in the mesh's frame: the contact, its normal and the hit triangle's index in
// the mesh's triangle array (0xFFFF when none, or past 65,534).
struct alignas(16) ColMeshCandidate_t {
  D3DXVECTOR4 point;
  D3DXVECTOR4 normal;
  uint16_t triangle;
};

// The cached mesh of the name with one more reference, or the file read into a new cached mesh
// with one reference. A null name gives a new empty mesh, an empty name null; so do a missing
// file, a file of a newer minor version and a file whose records are not a valid mesh. A file of
// another major version ends the program.
ColMesh_t* ColMeshLoad(const char* name);
// The same over an opened reading stream, not cached; null for a file that is not a valid mesh.
ColMesh_t* ColMeshRead(Serializeable_c& stream);

// The nearest triangle along the first 1000 units of the ray (unit direction), either face.
bool ColMeshRayCast(ColMeshCandidate_t* candidate, const GeomRay_t* ray, const ColMesh_t* mesh,
                    uint32_t partMask);
// The first contact of the sphere moved by the motion.
bool ColMeshSweepSphere(ColMeshCandidate_t* candidate, const BoundingSphere_t* sphere,
                        const D3DXVECTOR4* motion, const ColMesh_t* mesh, uint32_t partMask);
// Whether any triangle meets the box; stops at the first.
bool ColMeshTestBox(const BoundingBox_t* box, const ColMesh_t* mesh, uint32_t partMask);
// As ColMeshTestBox for a box in a frame of its own: the matrices take points from that frame to
// the mesh's and back.
bool ColMeshTestTurnedBox(const BoundingBox_t* box, const D3DXMATRIX* toMesh, const D3DXMATRIX* toBox,
                          const ColMesh_t* mesh, uint32_t partMask);
// The longest push-out of the sphere over the triangles it touches, written when longer than 0;
// without a push record, whether it touches any (stopping at the first).
bool ColMeshTestSphere(const BoundingSphere_t* sphere, const ColMesh_t* mesh, uint32_t partMask,
                       D3DXVECTOR4* push);
