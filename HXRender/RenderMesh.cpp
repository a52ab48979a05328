// RenderMesh.cpp -- the per-fragment queries on meshes and mesh instances.
#include "HXRender/RenderMesh.h"

#include <cstring>

#include "HXRender/rshaders.h"

float g_fSceneColorScale = 1.0f / 255.0f;

namespace {

// The mesh part a material belongs to and the variant it draws, kept in the two words after its
// name.
uint32_t PartOf(const FXMaterial_c* material) { return material->m_aiReserved[0]; }
uint32_t VariantOf(const FXMaterial_c* material) { return material->m_aiReserved[1]; }

}  // namespace

FXMaterial_c* RenderMesh_c::GetFragmentMaterial(const MeshFragment_t& fragment) const {
  if (fragment.m_iMaterial < 0 || fragment.m_iMaterial >= m_iMaterialCount || !m_ppMaterials) return nullptr;
  return m_ppMaterials[fragment.m_iMaterial];
}

const MeshFragment_t* RenderMesh_c::GetFragments(bool shadowPass, int* count) const {
  // The shadow set goes with its own buffers: without them its index ranges mean nothing.
  if (shadowPass && m_bHasShadowFragments && m_pShadowFragments && m_pShadowVertexBuffer) {
    *count = m_iShadowFragmentCount;
    return m_pShadowFragments;
  }
  *count = m_iFragmentCount;
  return m_pFragments;
}

RenderVertexBuffer_c* RenderMesh_c::GetSplitBuffer(int index) const {
  if (index < 0 || index >= m_iSplitBufferCount || !m_ppSplitBuffers) return nullptr;
  return m_ppSplitBuffers[index];
}

uint32_t RenderMesh_c::GetVertexUsageMask() const { return RenderGetVertexFormatUsage(m_iVertexFormat); }

RenderMeshInstance_c::RenderMeshInstance_c(RenderMesh_c* mesh)
    : m_pMesh(mesh), m_uKeyWord(mesh && (mesh->m_iFlags & MESH_FLAG_SPLIT) ? 0 : 0x400) {
  std::memset(m_aPartAlpha, 255, sizeof(m_aPartAlpha));
}

bool RenderMeshInstance_c::IsFragmentVisible(const MeshFragment_t& fragment, bool ignoreMask) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return false;
  uint32_t part = PartOf(material);
  bool known = part < MESH_PARTS;
  if (!ignoreMask && (!known || !(m_uPartMask & (1u << part)))) return false;
  return VariantOf(material) == (known ? m_aPartVariant[part] : 0u);
}

uint32_t RenderMeshInstance_c::GetFragmentAlpha(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return 0;
  uint32_t part = PartOf(material);
  uint64_t partAlpha = part < MESH_PARTS ? m_aPartAlpha[part] : 255u;
  uint64_t alpha = partAlpha * GetOpacity() * material->m_iAlpha / 65025u;
  return alpha > 255u ? 255u : static_cast<uint32_t>(alpha);
}

bool RenderMeshInstance_c::FragmentNeedsBlending(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return false;
  uint32_t part = PartOf(material);
  bool translucent = part < MESH_PARTS && (m_uTranslucentMask & (1u << part));
  return GetOpacity() < 255 || translucent || material->m_iBlend != 0 || material->m_iAlpha != 255;
}

bool RenderMeshInstance_c::FragmentHasAlphaMaterial(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  return material && (material->m_iBlend != 0 || material->m_iAlpha != 255);
}

FXMeshInstanceInfo_t RenderMeshInstance_c::GetMaterialInfo() const {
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

const D3DXMATRIX* RenderMeshInstance_c::GetPaletteMatrix(uint8_t bone) const {
  int held = m_iBoneCount > m_iMatrixCount ? m_iBoneCount : m_iMatrixCount;
  if (bone == 0 || !m_pMatrices || bone >= held) return nullptr;
  return &m_pMatrices[bone];
}
