// MeshInstancing.cpp -- twelve copies of a small static mesh in one vertex and one index buffer, so
// that twelve placements draw in one call.
#include <cstring>

#include "HXRender/rmode_buffers.h"
#include "core/Report.h"
#include "scene/Mesh.h"
#include "scene/MeshVertexFormat.h"

// Replaces the drawing or the shadow buffers of a mesh by buffers holding its geometry once per
// copy. Vertices are duplicated first, each tagged with its copy's transform register, then every
// fragment's indices are written copy after copy with the vertex numbers shifted. The fragments
// are rewritten in place to point at the new runs, and the old buffers are released last. Each
// return of false comes before anything is changed, so a refused mesh still draws as before.
bool Mesh_c::BuildInstances(bool shadow) {
  RenderVertexBuffer_c*& vertices = shadow ? m_pShadowVertexBuffer : m_pVertexBuffer;
  RenderIndexBuffer_c*& indices = shadow ? m_pShadowIndexBuffer : m_pIndexBuffer;
  if (!vertices || !indices) return false;
  const int n = vertices->GetItemCount();
  // Copy k's indices are its vertices' numbers plus k x n: twelve copies must fit 16 bits.
  if (n > MESH_MAX_INSTANCED_VERTICES) return false;
  int stride = 12;
  uint32_t typeCode = vfmtGet(MESH_SHADOW_FORMAT)->m_uTypeCode;
  if (!shadow) {
    const MeshVertexFormat_t* format = vfmtGet(m_iVertexFormat);
    typeCode = format ? format->m_uTypeCode : 0;
    if (typeCode == 0x300)
      stride = 24;
    else if (typeCode == 0x200)
      stride = 16;
    else
      FatalError("Unsupported vertex format when building instances");
  }
  // The copy loop steps by this stride through the source, so an item size that differs would cut
  // vertices apart.
  if (vertices->GetItemSize() != stride) return false;

  RenderVertexBuffer_c* copies =
      RenderCreateVertexBuffer(n * MESH_MAX_COPIES, stride, typeCode, false, false);
  auto* to = static_cast<uint8_t*>(copies->Lock(0, n * MESH_MAX_COPIES, 0));
  const uint8_t* from = vertices->GetSystemCopy();
  for (int k = 0; k < MESH_MAX_COPIES; ++k) {
    // The fourth component names the first of the copy's four transform registers.
    const int16_t w = static_cast<int16_t>(4 * k);
    for (int v = 0; v < n; ++v) {
      uint8_t* vertex = to + (static_cast<size_t>(k) * n + v) * stride;
      std::memcpy(vertex, from + static_cast<size_t>(v) * stride, static_cast<size_t>(stride));
      // Bytes 6 and 7, the fourth 16-bit value, lose what the source held there; copy 2 gets 8.
      std::memcpy(vertex + 6, &w, 2);
    }
  }
  copies->Unlock();

  MeshFragment_t* fragments = shadow ? m_pOwnShadowFragments : m_pOwnFragments;
  const int fragmentCount = shadow ? m_iShadowFragmentCount : m_iFragmentCount;
  const bool strips = IsStripped();
  auto runLength = [strips](const MeshFragment_t& f) {
    // Two leading indices, one trailing, and a second trailing one for even counts: 5 indices
    // become 8 and 6 become 10. The length is thus even, so every copy starts at an even position
    // and keeps its winding.
    return strips ? f.m_iIndexCount + 3 + (f.m_iIndexCount % 2 == 0 ? 1 : 0) : f.m_iIndexCount;
  };
  int total = 0;
  for (int i = 0; i < fragmentCount; ++i) total += runLength(fragments[i]) * MESH_MAX_COPIES;
  RenderIndexBuffer_c* runs = RenderCreateIndexBuffer(total > 0 ? total : 1, false);
  auto* out = static_cast<uint16_t*>(runs->Lock(0, total > 0 ? total : 1, 0));
  const auto* in = reinterpret_cast<const uint16_t*>(indices->GetSystemCopy());
  const int inCount = indices->GetItemCount();
  auto indexAt = [&](int position) -> uint16_t {
    return position >= 0 && position < inCount ? in[position] : 0;
  };
  int at = 0;
  for (int i = 0; i < fragmentCount; ++i) {
    MeshFragment_t& f = fragments[i];
    const int start = at;
    const int length = runLength(f);
    for (int k = 0; k < MESH_MAX_COPIES; ++k) {
      const uint16_t offset = static_cast<uint16_t>(n * k);
      const uint16_t first = static_cast<uint16_t>(indexAt(f.m_iIndexOffset) + offset);
      const uint16_t last = static_cast<uint16_t>(indexAt(f.m_iIndexOffset + f.m_iIndexCount - 1) + offset);
      // Strips join the copies through degenerate triangles.
      if (strips) {
        out[at++] = first;
        out[at++] = first;
      }
      for (int j = 0; j < f.m_iIndexCount; ++j)
        out[at++] = static_cast<uint16_t>(indexAt(f.m_iIndexOffset + j) + offset);
      if (strips) {
        out[at++] = last;
        if (f.m_iIndexCount % 2 == 0) out[at++] = last;
      }
    }
    // The offset is where the twelve runs start, but the count is that of one copy.
    f.m_iIndexOffset = start;
    f.m_iIndexCount = length;
  }
  runs->Unlock();

  // Both names are references to the mesh's members, and the old system copies were read until
  // here, so the release has to come after the loops.
  RenderObjectRelease(vertices);
  RenderObjectRelease(indices);
  vertices = copies;
  indices = runs;
  if (shadow) {
    m_iShadowVertexCount = n * MESH_MAX_COPIES;
    m_iShadowIndexCount = total;
  } else {
    // Counts one copy's indices, joining ones included, whereas the shadow count above covers all
    // copies.
    m_iIndexCount = total / MESH_MAX_COPIES;
  }
  return true;
}
