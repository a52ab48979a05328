// FXMaterialTextures.cpp -- materials' texture slots and texture loading by name.

#include <string>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/File.h"
#include "core/Report.h"
#include "core/StrNoCase.h"

// Gives material slots their textures and keeps the reference counts balanced. A file name goes
// through FXLockTexture, which tries two names and falls back to the default texture. Slots add a
// reference to what they take and release what they held.
const char* g_pFXLoadingMeshName = "";

namespace {

// Adds a reference, so the caller can release the result like its own; null when no default
// texture exists.
RenderTextureObject_c* DefaultTexture() {
  RenderTextureObject_c* texture = FXGetDefaultTexture();
  if (texture) texture->AddRef();
  return texture;
}

}  // namespace

void FXMap_t::Reset() {
  m_pFile = nullptr;
  RenderObjectRelease(m_pTexture);
  m_pTexture = nullptr;
  m_iPackDefault = 0;
}

FXMap_t& FXMap_t::operator=(const FXMap_t& source) {
  // The new texture is referenced first: the source may hold the only other reference to the
  // texture this slot releases (or be this slot).
  RenderTextureObject_c* texture = source.m_pTexture;
  File_c* file = source.m_pFile;
  if (texture) texture->AddRef();
  Reset();
  m_pTexture = texture;
  m_pFile = file;
  return *this;
}

void FXMap_t::SetTexture(RenderTextureObject_c* texture) {
  // Referencing first keeps the texture alive when the slot is given the one it already holds.
  if (texture) texture->AddRef();
  RenderObjectRelease(m_pTexture);
  m_pTexture = texture;
}

const char* FXMap_t::GetFileName() const {
  // The slot's own file wins, so a slot without a texture can still report a name.
  if (m_pFile) return m_pFile->GetName();
  if (m_pTexture && m_pTexture->GetFile()) return m_pTexture->GetFile()->GetName();
  return "";
}

RenderTextureObject_c* FXLockTexture(const char* fileName) {
  if (!fileName || StrEqualNoCase(fileName, "none")) return DefaultTexture();
  // For "wall.tga" this tries "dxt_wall.tga" first, then the plain name.
  std::string dxtName = std::string("dxt_") + fileName;
  if (RenderTextureObject_c* texture = RenderTextureLoad(dxtName.c_str(), false, D3DPOOL_DEFAULT))
    return texture;
  if (RenderTextureObject_c* texture = RenderTextureLoad(fileName, false, D3DPOOL_DEFAULT)) return texture;
  Warning("FXLockTexture(): failed to lock texture '%s', mesh '%s'", fileName,
          g_pFXLoadingMeshName ? g_pFXLoadingMeshName : "");
  return DefaultTexture();
}
