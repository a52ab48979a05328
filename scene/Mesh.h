// Mesh.h -- meshes: the shared, reference-counted render resources behind every drawn thing, their
// file, their cache by file name and the mesh scripts that clone and patch them.
//
// Design: a Mesh_c holds its materials, its fragments (one draw call each), one vertex buffer (or
// one per vertex block of a tiled mesh), one 16-bit index buffer, optional shadow geometry, an
// optional skeleton, bounds, nine attach points, static collision spheres and covering boxes per
// mesh part. MeshLock finds a mesh by name in the cache (keyed by the file record's bare name) or
// reads it; a name ending in ".hxc" runs a mesh script instead, which clones another mesh and
// patches the clone, and is never cached. The cache holds no reference: the one a load returns is
// the caller's, and the last Release destroys the mesh, which leaves the cache then. A clone
// shares its parent's buffers (counted) and arrays (flag 0x20), and its skeleton (flag 0x40) until
// a patch gives it its own copy; it holds a reference on the parent. Every count and index of a
// mesh file is checked before it sizes or indexes anything: a damaged file is a failed load. Main
// thread only; the cache, the current-mesh-name buffer and the vertex walk are globals.
#pragma once
#include <cstdint>

#include "HXRender/RenderMesh.h"
#include "collision/BoundingVolumes.h"
#include "core/BitArray.h"
#include "core/PointerArray.h"
#include "core/String.h"

class ColMesh_t;
class File_c;
class Serializeable_c;
class Skeleton_c;
struct SkeletonBone_t;

constexpr uint32_t kMeshFileVersion = 0x00040008;

// Mesh flags beyond those the render layer names (RenderMesh.h).
constexpr uint32_t MESH_FLAG_TILED = MESH_FLAG_SPLIT;              // 0x2: one vertex buffer per block
constexpr uint32_t MESH_FLAG_INSTANCED = MESH_FLAG_BONE_MATRICES;  // 0x8: 12 copies of everything
constexpr uint32_t MESH_FLAG_PART_VARIANTS = 0x10;                 // a part has several variants
constexpr uint32_t MESH_FLAG_SHARED_ARRAYS = 0x20;                 // a clone's arrays are its parent's
constexpr uint32_t MESH_FLAG_SHARED_SKELETON = 0x40;
constexpr uint32_t MESH_FLAG_SMALL = 0x80;         // box under 2.0 in x and z
constexpr uint32_t MESH_FLAG_TABLE_BOXES = 0x100;  // covering boxes from the part box table
constexpr uint32_t MESH_FLAG_HAS_SCALE = 0x20000000;
constexpr uint32_t MESH_FLAG_WANTS_INSTANCING = 0x80000000;
// The flags a mesh computes itself; a file's header never sets them.
constexpr uint32_t MESH_FLAGS_COMPUTED = MESH_FLAG_PART_VARIANTS | MESH_FLAG_SHARED_ARRAYS |
                                         MESH_FLAG_SHARED_SKELETON | MESH_FLAG_SMALL | MESH_FLAG_TABLE_BOXES;

// MeshLoad's flags (MeshInstanceCreate adds 4, its own).
constexpr uint32_t MESH_LOAD_FATAL = 1;
constexpr uint32_t MESH_LOAD_PRIVATE = 2;

constexpr int MESH_ATTACH_POINTS = 9;
constexpr int MESH_MAX_IDS = 2048;
// 12 copies of a vertex must fit 16-bit indices.
constexpr int MESH_MAX_INSTANCED_VERTICES = 65536 / MESH_MAX_COPIES;

// An attach point (32 bytes in files): skinned meshes name a bone (0: none); unskinned ones store 1
// when a transform is set. The matrix is scale, then yaw-pitch-roll, then the translation.
struct MeshAttachPoint_t {
  uint32_t m_uBone;
  float m_vPosition[3];
  float m_vAngles[3];  // yaw, pitch, roll in radians
  float m_fScale;
};
static_assert(sizeof(MeshAttachPoint_t) == 32, "attach records are a file layout");

// A bone box record: 64 bytes and a word, read and kept.
struct MeshBoneBox_t {
  uint8_t m_aData[64];
  uint32_t m_uValue;
};

// The kinds of static collision spheres, in their order in the sphere array.
enum MeshSphereKind_e {
  MESH_SPHERE_ATTACKERS = 0,
  MESH_SPHERE_ATTACKER_RECEIVERS = 1,
  MESH_SPHERE_RECEIVERS = 2
};

// The optional sections of a mesh file, in their order.
enum MeshSection_e {
  MESH_SECTION_SHADOW = 0,
  MESH_SECTION_ATTACH,
  MESH_SECTION_SPHERES,
  MESH_SECTION_COVERING
};
constexpr int MESH_SECTION_COUNT = 4;

// The optional sections a writer writes, in this order (a writer for test files may choose any).
struct MeshWriteSections_t {
  int m_aiOrder[MESH_SECTION_COUNT];
  int m_iCount;
};

class Mesh_c : public RenderObject_c, public RenderMesh_c {
 public:
  // One reference, an id from the id set, the attach points' defaults, scale 512, no geometry.
  Mesh_c();
  // Frees its id bit (when it took one), unloads, frees what it owns, leaves the cache when the
  // cache holds it, and drops its collision mesh.
  ~Mesh_c() override;

  void DeviceLost() override {}
  void DeviceFound() override {}
  // Releases every material, every vertex and index buffer, the visibility matrix and the parent.
  void Unload() override;

  // The mesh file body in the stream's direction (the file record is kept when reading). False
  // when the stream failed or the data is not a sound mesh; a failed mesh is only destroyed. A
  // writer writes the optional sections by the file's rule: shadow geometry for unskinned meshes
  // from 4.5 that have both shadow buffers, the nine attach points, and the covering boxes when
  // the mesh has some; or those the list names.
  bool Serialize(Serializeable_c& stream, File_c* file, const MeshWriteSections_t* sections = nullptr);

  // The file record's name, or "".
  const char* GetName() const;
  // The name without folder and extension.
  String256_c& GetBaseName(String256_c& out) const;
  // "collision_" + the base name + ".cms".
  String256_c& GetCollisionFileName(String256_c& out) const;
  const BoundingSphere_t* GetStaticSpheres(int* count) const;
  // The sphere counts per kind (attackers, attacker-receivers, receivers) and the total.
  const uint8_t* GetStaticSphereCounts() const { return m_aSphereCounts; }
  // The box count of a part and its boxes; 0 and null for none or a part above the part mask.
  int GetCoveringBoxes(int part, const BoundingBox_t** boxes) const;
  int GetPartVariantCount(int part) const;
  uint32_t GetPartMask() const { return m_uPartMask; }
  // Releases the material in the slot and stores the new one with a reference of its own.
  void SetMaterial(int index, FXMaterial_c* material);
  // The skeleton's bone, or null without a skeleton or for an index outside it.
  const SkeletonBone_t* GetBone(int index) const;
  const Skeleton_c* GetSkeleton() const { return m_pSkeleton; }
  int GetBoneCount() const { return m_iBoneCount; }
  const BoundingSphere_t& GetBoundingSphere() const { return m_Sphere; }
  const BoundingBox_t& GetBox() const { return m_Box; }
  const MeshAttachPoint_t& GetAttachPoint(int i) const { return m_aAttach[i]; }
  File_c* GetFile() const { return m_pFile; }
  void SetFile(File_c* file) { m_pFile = file; }
  Mesh_c* GetParent() const { return m_pParent; }
  bool HasCollisionFile() const { return m_bCollisionFile != 0; }
  BitMatrix_c& GetTileVisibility() { return m_TileVisibility; }
  // The tile value a tiled fragment carries (kept in the fragment's reserved bytes).
  static uint32_t GetFragmentTileValue(const MeshFragment_t& fragment);
  static void SetFragmentTileValue(MeshFragment_t& fragment, uint32_t value);
  int GetBoneBoxCount() const { return m_iBoneBoxCount; }
  const MeshBoneBox_t* GetBoneBoxes() const { return m_pBoneBoxes; }
  int GetShadowVertexCount() const { return m_iShadowVertexCount; }
  int GetShadowIndexCount() const { return m_iShadowIndexCount; }
  // The 16-bit index at a position of the index buffer (0 outside it).
  uint16_t GetIndex(int position) const;
  // The vertex that a vertex buffer holds at a number, or null: the block buffer of a tiled
  // fragment's block, else the mesh's buffer (numbers count from the buffer's start).
  const uint8_t* GetVertex(const MeshFragment_t& fragment, int number) const;
  // Into the cache under the file record's name, unless the cache holds another mesh there.
  void EnterCache();
  // The collision mesh of "collision_" + base name + ".cms" for a mesh whose file marks one,
  // loaded on first use and kept (null when there is none or it does not load).
  ColMesh_t* GetDefaultCollisionMesh();

  // The walk over a fragment's vertices in index order: a start call (next false) points at the
  // vertex its first index names, each next call at the following one; after the last index, or
  // for a fragment outside the mesh, null. One walk at a time.
  const uint8_t* NextFragmentVertex(int fragment, bool next);

  // Cloning, part variants, covering boxes and instancing.
  void CloneFrom(Mesh_c* parent);
  void AssignPartVariants();
  void BuildCoveringBoxes();
  // Replaces the main (or the shadow) buffers by 12 copies; false, nothing changed, without both
  // buffers or above 5461 vertices. A main buffer of another type code than 0x300 or 0x200 is fatal.
  bool BuildInstances(bool shadow);

  // What mesh scripts patch. A skeleton given is the mesh's own from then on.
  void SetSkeleton(Skeleton_c* skeleton);
  // Bone index's flags (every bone's for a negative index) = kept upper-body bit | the others of
  // the new flags; nothing for an index at or past the bone count.
  void PatchBoneFlags(int index, uint32_t flags);
  // False, nothing changed, for a count outside 0-255 or a total past 255; else a new array of
  // empty spheres.
  bool SetStaticSphereCounts(int attackers, int attackerReceivers, int receivers);
  // False for an index past the total.
  bool SetStaticSphere(int index, const BoundingSphere_t& sphere);
  // False for a record number outside 0-8.
  bool SetAttachPoint(int index, const MeshAttachPoint_t& point);

  // What the mesh builders of the tools use; buffers are taken over with their reference.
  void SetMaterialCount(int count);
  void SetFragments(const MeshFragment_t* fragments, int count);
  void SetBuffers(RenderVertexBuffer_c* vertices, int vertexCount, RenderIndexBuffer_c* indices,
                  int indexCount);
  void AddTileBuffer(RenderVertexBuffer_c* buffer);
  void SetShadowGeometry(RenderVertexBuffer_c* vertices, RenderIndexBuffer_c* indices,
                         const MeshFragment_t* fragments, int count);
  void SetBoneBoxes(const MeshBoneBox_t* boxes, int count);
  // Part counts and boxes of a part table (boxes null: the storage is left for the caller).
  void SetCoveringBoxes(int parts, const uint32_t* counts, const BoundingBox_t* boxes);

 private:
  void FreeGeometryArrays();
  void SetFragmentCount(int count);
  void ComputeBounds();
  void UpdateSphereFromBox();
  void DropShadowGeometry();
  bool TransferHeader(Serializeable_c& stream);
  bool TransferMaterials(Serializeable_c& stream);
  bool TransferFragments(Serializeable_c& stream);
  bool TransferVertices(Serializeable_c& stream);
  bool TransferIndices(Serializeable_c& stream);
  bool TransferBoneBoxes(Serializeable_c& stream);
  bool TransferOptionalSections(Serializeable_c& stream, const MeshWriteSections_t* sections);
  bool TransferSection(Serializeable_c& stream, int section);
  bool TransferShadowGeometry(Serializeable_c& stream);
  bool TransferAttachPoints(Serializeable_c& stream);
  bool TransferStaticSpheres(Serializeable_c& stream);
  bool TransferCoveringBoxes(Serializeable_c& stream);
  bool CheckIndices() const;
  bool CheckShadowGeometry() const;

 public:
  int32_t m_iBoneCount = 0;
  int32_t m_iVertexCount = 0;  // per copy
  int32_t m_iTriangleCount = 0;
  int32_t m_iIndexCount = 0;  // per copy
  BoundingBox_t m_Box;
  BoundingSphere_t m_Sphere;
  MeshAttachPoint_t m_aAttach[MESH_ATTACH_POINTS];
  uint32_t m_auTileHeader[3] = {};

 private:
  Skeleton_c* m_pSkeleton = nullptr;
  uint8_t m_bCollisionFile = 0;
  uint8_t* m_pPartVariantCounts = nullptr;  // one per part table entry
  int32_t m_iPartVariantEntries = 0;
  uint32_t m_uPartMask = 0;
  uint8_t m_aSphereCounts[4] = {};  // attackers, attacker-receivers, receivers, total
  BoundingSphere_t* m_pStaticSpheres = nullptr;
  int32_t m_iBoneBoxCount = 0;
  MeshBoneBox_t* m_pBoneBoxes = nullptr;
  // Covering boxes: counts and first box per part, parts 0 up to the highest of the part mask.
  int32_t m_iCoveringPartCount = 0;
  uint32_t* m_pCoveringCounts = nullptr;
  BoundingBox_t** m_ppCoveringBoxes = nullptr;
  BoundingBox_t* m_pCoveringStorage = nullptr;
  // What a clone shares with its parent is not its own; what a patch gave it is.
  bool m_bOwnsSpheres = false;
  bool m_bOwnsVariantCounts = false;
  bool m_bOwnsCovering = false;
  bool m_bOwnsBoneBoxes = false;
  bool m_bHoldsId = false;
  int32_t m_iShadowVertexCount = 0;
  int32_t m_iShadowIndexCount = 0;
  MeshFragment_t* m_pOwnFragments = nullptr;
  MeshFragment_t* m_pOwnShadowFragments = nullptr;
  GrowArray_T<RenderVertexBuffer_c*, 4> m_TileBuffers;
  BitMatrix_c m_TileVisibility;
  File_c* m_pFile = nullptr;
  Mesh_c* m_pParent = nullptr;
  ColMesh_t* m_pCollisionMesh = nullptr;
  bool m_bCollisionMeshLoaded = false;
  String64_c m_szCacheKey;
};

// The mesh of the name with a new reference, or null: copies the name into the current-mesh-name
// buffer (read by the texture loader's warning), then MeshLoad.
Mesh_c* MeshLock(const char* name, uint32_t flags);
// The cached mesh, a mesh script's mesh or a newly read mesh; null for a missing or damaged file
// or a script that yields no mesh, which with MESH_LOAD_FATAL ends the program ("Can't lock mesh
// '%s'."). MESH_LOAD_PRIVATE gives a clone of a mesh that was cached or made by a script.
Mesh_c* MeshLoad(const char* name, uint32_t flags);
// The cached mesh of a file name (the file record's bare name), without a new reference.
Mesh_c* MeshCacheFind(const char* fileName);
// The meshes alive now (they hold ids or share id 0).
int MeshGetLiveCount();

// The matrix of an attach record: scale, yaw-pitch-roll rotation, translation.
D3DXMATRIX* AttachPointMatrix(D3DXMATRIX* out, const MeshAttachPoint_t& point);
// The yaw, pitch and roll of a rotation matrix (row vectors).
void MatrixToYawPitchRoll(const D3DXMATRIX& m, float* yaw, float* pitch, float* roll);
