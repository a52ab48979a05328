// RenderMesh.cpp -- the per-fragment queries on meshes and mesh instances.
#include "HXRender/RenderMesh.h"

#include <cstring>

#include "HXRender/rshaders.h"

// Answers what is asked about a single mesh fragment: its vertex buffer, its opacity, whether its
// material is translucent and which bone matrix a palette entry means. Indices are checked against
// their tables before use.
float g_fSceneColorScale = 1.0f / 255.0f;

RenderVertexBuffer_c* RenderMesh_c::GetSplitBuffer(int index) const {
  if (index < 0 || index >= m_iSplitBufferCount || !m_ppSplitBuffers) return nullptr;
  return m_ppSplitBuffers[index];
}

uint32_t RenderMesh_c::GetVertexUsageMask() const { return RenderGetVertexFormatUsage(m_iVertexFormat); }

RenderMeshInstance_c::RenderMeshInstance_c(RenderMesh_c* mesh)
    : m_pMesh(mesh), m_uKeyWord(mesh && (mesh->m_iFlags & MESH_FLAG_SPLIT) ? 0 : 0x400) {
  std::memset(m_aPartAlpha, 255, sizeof(m_aPartAlpha));
}

uint32_t RenderMeshInstance_c::GetFragmentAlpha(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  if (!material) return 0;
  uint32_t part = RenderMaterialPart(material);
  // A part number outside the table counts as fully opaque.
  uint64_t partAlpha = part < MESH_PARTS ? m_aPartAlpha[part] : 255u;
  // Dividing by 65025 (255 x 255) brings the product of three 0-255 factors back to that range:
  // 128 x 128 x 255 gives 64.
  uint64_t alpha = partAlpha * GetOpacity() * material->m_iAlpha / 65025u;
  return alpha > 255u ? 255u : static_cast<uint32_t>(alpha);
}

bool RenderMeshInstance_c::FragmentHasAlphaMaterial(const MeshFragment_t& fragment) const {
  const FXMaterial_c* material = m_pMesh->GetFragmentMaterial(fragment);
  return material && (material->m_iBlend != 0 || material->m_iAlpha != 255);
}

const D3DXMATRIX* RenderMeshInstance_c::GetPaletteMatrix(uint8_t bone) const {
  int held = m_iBoneCount > m_iMatrixCount ? m_iBoneCount : m_iMatrixCount;
  if (bone == 0 || !m_pMatrices || bone >= held) return nullptr;
  return &m_pMatrices[bone];
}
