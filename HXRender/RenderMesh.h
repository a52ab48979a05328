// RenderMesh.h -- what the render layer reads of meshes, mesh instances and their lights.
//
// Design: meshes and mesh instances belong to the scene layer, which loads, animates and owns
// them; its Mesh_c and MeshInstance_c derive from the two classes here, which hold the fields the
// draw queue, the mesh drawer and the materials read, and the per-fragment queries on them. The
// scene layer fills the fields; the render layer only reads them, except the copy mask, which the
// draw queue writes. Indices that come from mesh data (materials, mesh parts, bone palettes, split
// buffers) are checked here before they index anything. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"
#include "HXRender/rmode_objects.h"
#include "platform/d3dx/D3DXMath.h"

class RenderVertexBuffer_c;
class RenderIndexBuffer_c;

// Mesh flag bits.
constexpr uint32_t MESH_FLAG_SKINNED = FX_MESH_SKINNED;              // 16-bone palettes per fragment
constexpr uint32_t MESH_FLAG_SPLIT = FX_MESH_SPLIT;                  // each fragment names its vertex buffer
constexpr uint32_t MESH_FLAG_STRIPPED = 0x4;                         // fragments are triangle strips
constexpr uint32_t MESH_FLAG_BONE_MATRICES = FX_MESH_BONE_MATRICES;  // bones uploaded as whole matrices
constexpr uint32_t MESH_FLAG_SCENE_COLOUR = 0x40000000;              // colour follows the scene's scale

constexpr int MESH_PALETTE_SIZE = 16;
constexpr int MESH_LIGHTS = 8;
constexpr int MESH_PARTS = 32;  // one bit per part in the instance masks
constexpr int MESH_MAX_COPIES = 12;

// One drawable run of a mesh's indices with one material and one bone palette (96 bytes).
struct MeshFragment_t {
  int32_t m_iMaterial;      // index into the mesh's material table
  int32_t m_iVertexFormat;  // built-in vertex format
  int32_t m_iIndexOffset;   // first index
  int32_t m_iIndexCount;    // indices of one copy
  int32_t m_iNumVerts;      // end of the vertex range
  float m_vBoxMin[4];
  float m_vBoxMax[4];
  int32_t m_iBaseVertex;
  int32_t m_iVertexBuffer;                // split meshes: the buffer of the fragment
  int32_t m_iSkinVariant;                 // low 3 bits go into the shader key
  uint8_t m_aPalette[MESH_PALETTE_SIZE];  // bone numbers; 0 is the identity
  uint8_t m_aReserved[16];
};
static_assert(sizeof(MeshFragment_t) == 96, "fragment records are 96 bytes");

class RenderMesh_c {
 public:
  bool IsStripped() const { return (m_iFlags & MESH_FLAG_STRIPPED) != 0; }
  bool IsSkinned() const { return (m_iFlags & MESH_FLAG_SKINNED) != 0; }
  // The material of the fragment, or null for an index outside the table.
  FXMaterial_c* GetFragmentMaterial(const MeshFragment_t& fragment) const;
  // The fragments the pass draws: the shadow set in a shadow pass when the mesh has one with its
  // shadow vertex buffer.
  const MeshFragment_t* GetFragments(bool shadowPass, int* count) const;
  // The vertex buffer of a split mesh's fragment, or null for an index outside the array.
  RenderVertexBuffer_c* GetSplitBuffer(int index) const;
  // The declaration usage mask of the mesh's vertex format; 0 for a format outside the table.
  uint32_t GetVertexUsageMask() const;

  uint32_t m_iMeshId = 0;  // 11 bits
  uint32_t m_iFlags = 0;
  float m_fScale = 1.0f;
  float m_vBoundsMin[4] = {};
  float m_vBoundsMax[4] = {};
  int32_t m_iFragmentCount = 0;
  const MeshFragment_t* m_pFragments = nullptr;
  RenderVertexBuffer_c* m_pVertexBuffer = nullptr;   // stream 0
  RenderVertexBuffer_c* m_pVertexBuffer1 = nullptr;  // stream 1 (vertex format 2), or null
  RenderVertexBuffer_c* const* m_ppSplitBuffers = nullptr;
  int32_t m_iSplitBufferCount = 0;
  RenderIndexBuffer_c* m_pIndexBuffer = nullptr;  // 16-bit
  // One material per mesh part, one reference each; patch files and mesh scripts replace them.
  int32_t m_iMaterialCount = 0;
  FXMaterial_c** m_ppMaterials = nullptr;
  int32_t m_iVertexFormat = -1;  // the built-in format of stream 0
  // The shadow pass's own fragments and buffers, used while the shadow vertex buffer exists.
  uint8_t m_bHasShadowFragments = 0;
  int32_t m_iShadowFragmentCount = 0;
  const MeshFragment_t* m_pShadowFragments = nullptr;
  RenderVertexBuffer_c* m_pShadowVertexBuffer = nullptr;
  RenderIndexBuffer_c* m_pShadowIndexBuffer = nullptr;
};

// A point light as the mesh drawer reads it.
struct RenderMeshLight_t {
  float m_vPosition[3];
  float m_fFar;
  float m_fNear;      // far - near is the range
  uint32_t m_uColor;  // red in bits 16-23
  float m_fIntensity;
};

class RenderMeshInstance_c : public RenderObject_c {
 public:
  // Key word 0x400, or 0 for a mesh with split buffers; opaque white; every part enabled.
  explicit RenderMeshInstance_c(RenderMesh_c* mesh);

  void DeviceLost() override {}
  void DeviceFound() override {}

  uint32_t GetOpacity() const { return m_uColor >> 24; }
  // False when the mask counts and the fragment's part is not enabled; otherwise whether the
  // material's variant is the one the instance selected for that part.
  bool IsFragmentVisible(const MeshFragment_t& fragment, bool ignoreMask) const;
  // Part alpha x opacity x material opacity / 65025, truncated.
  uint32_t GetFragmentAlpha(const MeshFragment_t& fragment) const;
  bool FragmentNeedsBlending(const MeshFragment_t& fragment) const;
  bool FragmentHasAlphaMaterial(const MeshFragment_t& fragment) const;
  // What the materials read of the instance.
  FXMeshInstanceInfo_t GetMaterialInfo() const;
  // The bone matrix of a palette entry: entry 0 and bones the instance lacks give null (identity).
  const D3DXMATRIX* GetPaletteMatrix(uint8_t bone) const;

  RenderMesh_c* m_pMesh;
  uint32_t m_uKeyWord;
  uint32_t m_uColor = 0xFFFFFFFFu;    // ARGB; the alpha byte is the opacity
  D3DXMATRIX* m_pMatrices = nullptr;  // matrix 0 is the world matrix; skinned: one per bone
  int32_t m_iBoneCount = 0;           // matrices held (0: as many as are in use)
  int32_t m_iMatrixCount = 1;         // matrices in use: one, or one per drawn copy
  uint32_t m_uBoneMask = 0;
  const RenderMeshLight_t* m_apLights[MESH_LIGHTS] = {};
  uint8_t m_bInstanced = 0;  // holds 12 matrices, one per copy
  uint32_t m_uCopyMask = 0;  // bit i: copy i in view (written by the draw queue)
  uint32_t m_uPartMask = 0xFFFFFFFFu;
  uint32_t m_uTranslucentMask = 0;
  uint8_t m_aPartAlpha[MESH_PARTS];
  uint8_t m_aPartVariant[MESH_PARTS] = {};
};

// The scene colour scale of meshes whose colour follows the scene brightness; the lighting
// update sets it every frame.
extern float g_fSceneColorScale;

// ---- The queries every queued fragment asks, inline -----------------------------------------------

// The mesh part a material belongs to and the variant it draws, kept in the two words after its
// name.
inline uint32_t RenderMaterialPart(const FXMaterial_c* material) { return material->m_aiReserved[0]; }
inline uint32_t RenderMaterialVariant(const FXMaterial_c* material) { return material->m_aiReserved[1]; }

inline FXMaterial_c* RenderMesh_c::GetFragmentMaterial(const MeshFragment_t& fragment) const {
  if (fragment.m_iMaterial < 0 || fragment.m_iMaterial >= m_iMaterialCount || !m_ppMaterials) return nullptr;
  return m_ppMaterials[fragment.m_iMaterial];
}

inline const MeshFragment_t* RenderMesh_c::GetFragments(bool shadowPass, int* count) const {
  // The shadow set goes with its own buffers: without them its index ranges mean nothing.
  if (shadowPass && m_bHasShadowFragments && m_pShadowFragments && m_pShadowVertexBuffer) {
    *count = m_iShadowFragmentCount;
    return m_pShadowFragments;
  }
  *count = m_iFragmentCount;
  return m_pFragments;
}

inline bool RenderMeshInstance_c::IsFragmentVisible(const MeshFragment_t& fragment, bool ignoreMask) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return false;
  uint32_t part = RenderMaterialPart(material);
  bool known = part < MESH_PARTS;
  if (!ignoreMask && (!known || !(m_uPartMask & (1u << part)))) return false;
  return RenderMaterialVariant(material) == (known ? m_aPartVariant[part] : 0u);
}

inline bool RenderMeshInstance_c::FragmentNeedsBlending(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return false;
  uint32_t part = RenderMaterialPart(material);
  bool translucent = part < MESH_PARTS && (m_uTranslucentMask & (1u << part));
  return GetOpacity() < 255 || translucent || material->m_iBlend != 0 || material->m_iAlpha != 255;
}

inline FXMeshInstanceInfo_t RenderMeshInstance_c::GetMaterialInfo() const {
  FXMeshInstanceInfo_t info;
  info.m_iKeyWord = m_uKeyWord;
  info.m_iMeshFlags = m_pMesh->m_iFlags;
  info.m_fMeshScale = m_pMesh->m_fScale;
  info.m_pMatrices = m_pMatrices;
  int count = m_iBoneCount > m_iMatrixCount ? m_iBoneCount : m_iMatrixCount;
  info.m_iMatrixCount = m_pMatrices ? count : 0;
  info.m_iBoneMask = m_uBoneMask;
  return info;
}
