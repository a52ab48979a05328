// MeshInstance.h -- the per-object, drawable copy of a shared mesh: its bone (or copy) matrices,
// world bounds and collision spheres, part visibility, variants and alphas, opacity and lights.
//
// Design: an instance is made only by MeshInstanceCreate, from two pools of this file: the
// instance pool (pages of the configured instance count) and the array pool "meshinstdata", whose
// groups hold the matrix and sphere arrays; with an instance count of 0 both come from the general
// allocator. The instance holds one reference on its mesh. Matrix 0 is the world transform; a
// skinned mesh's further matrices are its bones' skin matrices in model space, an instanced one's
// twelve matrices are the copies' world transforms. World spheres are computed when asked for,
// once per transform. The last Release returns the instance to its pool; the pools live from the
// mesh system's start to the render layer's shutdown, and no instance outlives them. Main thread.
#pragma once
#include <cstdint>

#include "HXRender/RenderMesh.h"
#include "collision/BoundingVolumes.h"
#include "core/String.h"

class Animation_c;
class Mesh_c;

// MeshInstanceCreate's own flag; 1 and 2 are the mesh loader's.
constexpr uint32_t MESH_INSTANCE_INSTANCED = 4;

class MeshInstance_c : public RenderMeshInstance_c {
 public:
  // Takes a reference on the mesh; matrices identity, bounds from the mesh under matrix 0.
  MeshInstance_c(Mesh_c* mesh, bool instanced);
  // Releases the mesh and returns the arrays.
  ~MeshInstance_c() override;
  // Drops the mesh at the final shutdown, while it still exists (every render object is destroyed
  // then whatever its count).
  void Unload() override;
  // The destructor, then the memory back to the instance pool.
  void Destroy() override;

  Mesh_c* GetMesh() const;

  // Matrix 0 = the matrix (identity for null); world sphere and box follow.
  void SetTransform(const D3DXMATRIX* matrix);
  // Poses the bones from the animation (bind pose for none) and takes its box as the local box;
  // nothing without a skeleton or in instanced mode.
  void UpdatePalette(const Animation_c* animation);
  // Matrix i; the matrices in use grow to i + 1 and bit i joins the matrix mask. An index outside
  // the matrices held is ignored.
  void SetBoneMatrix(int i, const D3DXMATRIX& matrix);
  // Null for an index outside the matrices held.
  D3DXMATRIX* GetBoneMatrix(int i);
  int GetBoneCount() const;
  int GetMatrixCapacity() const { return m_iBoneCount; }

  const BoundingBox_t& GetBounds() const { return m_WorldBox; }
  const BoundingSphere_t* GetBoundingSphere() const { return &m_WorldSphere; }
  const BoundingBox_t& GetMeshBounds() const;
  const BoundingBox_t& GetLocalBounds() const;
  // The mesh box under matrix i (an index outside the matrices gives matrix 0's).
  BoundingBox_t* GetInstanceBounds(BoundingBox_t* out, int i) const;
  // The box around every fragment vertex under matrix 0.
  void ComputeExactBounds();

  // Part mask = the mesh's part mask AND the mask.
  void SetPartMask(uint32_t mask);
  uint32_t GetPartMask() const { return m_uPartMask; }
  int GetPartVariantCount(int part) const;
  // Parts outside the part table are ignored.
  void SetPartVariant(int part, int variant);
  // Alpha clamped to [0, 1], times 255; the translucent bit follows.
  void SetPartAlpha(int part, float alpha);
  void SetPartAlphaByName(const char* name, float alpha);
  // The opacity byte = opacity clamped to [0, 1], times 255.
  void SetAlpha(float opacity);

  // The world collision spheres (null and 0 without any).
  const BoundingSphere_t* GetAttackSpheres(int* count);
  const BoundingSphere_t* GetReceiveSpheres(int* count);
  const BoundingSphere_t* GetAllSpheres(int* count);
  const BoundingSphere_t* GetSpheresOfKind(int kind, int* count);

  // The world matrix of an attach point (one shared matrix, overwritten by the next call), or null
  // for a point without a bone, outside 0-8 or naming a bone past the matrices.
  const D3DXMATRIX* GetAttachTransform(int attach);
  // Its translation, or the world box's centre without one.
  D3DXVECTOR4* GetAttachPosition(D3DXVECTOR4* out, int attach);
  // The attach point under matrix 0 alone; false without a bone.
  bool GetAttachRestTransform(int attach, D3DXMATRIX* out) const;

  // The index at a position of the mesh's index buffer.
  uint16_t GetVertexIndex(int position) const;
  // The model-space position and normal of the vertex at an index position, blended by the bones;
  // zero for a position no fragment holds.
  D3DXVECTOR4* GetVertexPosition(D3DXVECTOR4* out, int position) const;
  D3DXVECTOR4* GetVertexNormal(D3DXVECTOR4* out, int position) const;

  // At most 8 lights; the key word's light field counts groups of four.
  void SetLights(int count, const RenderMeshLight_t* const* lights);

  const char* GetMeshName() const;
  String256_c& GetMeshBaseName(String256_c& out) const;

 private:
  void UpdateSpheres();
  // count spheres from the first, brought up to date; null and 0 for none.
  const BoundingSphere_t* SphereRange(int first, int count, int* out);
  // The fragment holding an index position, or null.
  const MeshFragment_t* FragmentAt(int position) const;
  // The blend of the bones that weigh on a vertex.
  D3DXMATRIX BlendMatrix(const MeshFragment_t& fragment, const uint8_t* vertex) const;
  bool ReadVertex(int position, const MeshFragment_t** fragment, const uint8_t** vertex) const;

  BoundingSphere_t m_WorldSphere;
  BoundingBox_t m_WorldBox;
  const BoundingBox_t* m_pLocalBox = nullptr;
  BoundingSphere_t* m_pSpheres = nullptr;
  uint8_t m_uState = 0;  // bit 0: the world spheres are up to date
};

// A new instance of the named mesh (flags 1 and 2 go to MeshLock; 4 asks for the instanced mode,
// which needs a mesh with 12 copies), or null.
MeshInstance_c* MeshInstanceCreate(const char* name, uint32_t flags);

// Makes both pools from the configured instance count and group table (RenderSetMeshInstancePool-
// Config); with a count of 0 none is made.
void MeshInstancePoolsInit();
// Clears and frees both pools.
void MeshInstancePoolsShutdown();
// Whether the pools exist, and the instances they hold.
bool MeshInstancePoolsActive();
int MeshInstanceGetLiveCount();
