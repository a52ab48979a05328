// TesselLandscape.cpp -- the landscape table and its texture objects.
#include "HXWorld/TesselLandscape.h"

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/File.h"
#include "core/Path.h"

namespace {
// From this shading path on a landscape texture has its blended companion.
constexpr int kMixedShadingPath = 3;
}  // namespace

TesselTextureObject_t::~TesselTextureObject_t() {
  RenderObjectRelease(m_pTexture);
  RenderObjectRelease(m_pMixedTexture);
}

void TesselTextureObject_t::SetTexture(RenderTextureObject_c* texture) {
  RenderObjectRelease(m_pTexture);
  RenderObjectRelease(m_pMixedTexture);
  m_pTexture = texture;
  // Cleared before the early returns below, so that a texture without a companion leaves no
  // released pointer for the destructor to release again.
  m_pMixedTexture = nullptr;
  if (!texture || RenderGetShadingPath() < kMixedShadingPath) return;
  // GetFileName reads m_pTexture, so the new texture must be in place by now. A path ending in
  // grass.dds asks for the same path ending in grass_mixed.dds.
  String256_c name(GetFileName());
  if (!name.Get()[0]) return;
  String256_c base, folder;
  PathGetBaseName(name.Get(), base);
  PathGetFolder(name.Get(), folder);
  folder.Append(base.Get());
  folder.Append("_mixed.dds");
  m_pMixedTexture = RenderTextureLoad(folder.Get(), false, D3DPOOL_MANAGED);
}

const char* TesselTextureObject_t::GetFileName() const {
  return m_pTexture && m_pTexture->GetFile() ? m_pTexture->GetFile()->GetName() : "";
}

int32_t TesselLandscape_c::AddTexture(TesselTextureObject_t* object) { return m_Textures.Push(object); }

TesselTextureObject_t* TesselLandscape_c::GetTexture(int32_t index) const {
  return index >= 0 && index < m_Textures.Count() ? m_Textures[index] : nullptr;
}

void TesselLandscape_c::Clear() {
  // An object the table holds twice is deleted once.
  for (int i = 0; i < m_Textures.Count(); ++i) {
    bool earlier = false;
    // Only addresses are compared, since the earlier entries are deleted already. With A, B, A the
    // third entry matches the first and is skipped; the list is freed after the loop because this
    // search still reads it.
    for (int j = 0; j < i && !earlier; ++j) earlier = m_Textures[j] == m_Textures[i];
    if (!earlier) delete m_Textures[i];
  }
  m_Textures.Free();
}
