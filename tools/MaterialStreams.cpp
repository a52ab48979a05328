// MaterialStreams.cpp -- mesh-stream files holding materials in every stored layout.
#include "tools/MaterialStreams.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "HXRender/FXMaterialStream.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "tools/TextureMedia.h"

namespace {

// These are the pictures WriteMaterialStreamTextures makes. The materials built below look their
// files up by these same names, so a name changed here must change in the SetSlotFile calls too.
const char* const kTextures[] = {"wall.tga", "wall_mixed.tga", "water.tga"};

// Finds the parameter by name, then its texture slot. With no slot the call does nothing and
// reports nothing, so a misspelt name passes unnoticed. FileFind runs while the material is being
// built, so the file must be findable by then.
void SetSlotFile(FXMaterial_c* material, const char* param, const char* file) {
  if (FXMap_t* slot = material->GetParamTexture(material->FindParam(param))) slot->m_pFile = FileFind(file);
}

void SetColor(FXMaterial_c* material, const char* param, float r, float g, float b, float a) {
  const float color[4] = {r, g, b, a};
  material->SetColor(param, color);
}

}  // namespace

FXPatchRecord_t MaterialStreamsLegacyRecord() {
  FXPatchRecord_t r;
  std::snprintf(r.m_szName, sizeof(r.m_szName), "%s", "old wall");
  std::snprintf(r.m_szDiffuseTex, sizeof(r.m_szDiffuseTex), "%s", "textures\\wall.tga");
  std::snprintf(r.m_szSpecularTex, sizeof(r.m_szSpecularTex), "%s", "textures\\wall_s.tga");
  std::snprintf(r.m_szBumpTex, sizeof(r.m_szBumpTex), "%s", "textures\\wall_b.tga");
  std::snprintf(r.m_szEnvTex, sizeof(r.m_szEnvTex), "%s", "textures\\sky.tga");
  std::snprintf(r.m_szEnvGlossTex, sizeof(r.m_szEnvGlossTex), "%s", "textures\\gloss.tga");
  r.m_uFlags = 0x412;
  // Luminosity becomes 0.1, 0.2, 0.3, diffuse 0.2, 0.4, 0.6 and specular 0.25, 0.5, 0.75, so
  // swapped channels show up in these three; the environment colour is the same in each channel.
  for (int i = 0; i < 3; ++i) {
    r.m_cLuminosity[i] = 0.1f * static_cast<float>(i + 1);
    r.m_cDiffuse[i] = 0.2f * static_cast<float>(i + 1);
    r.m_cSpecular[i] = 0.25f * static_cast<float>(i + 1);
    r.m_cEnv[i] = 0.3f;
  }
  r.m_fShadowTransp = 0.75f;
  r.m_uAlphaCut = 100;
  r.m_uTransparency = 40;
  r.m_uBlendOp = 1;
  r.m_uSrcBlend = 5;
  r.m_uDestBlend = 6;
  r.m_uLayer = 2;
  r.m_tgDiffuse.m_iType = 0;
  r.m_tgDiffuse.m_fSpeedU = 0.5f;
  r.m_tgDiffuse.m_fSpeedV = -0.25f;
  r.m_tgDiffuse.m_fScaleU = 2.0f;
  r.m_tgDiffuse.m_fScaleV = 3.0f;
  r.m_tgExtra.m_iType = 1;
  r.m_tgExtra.m_fScaleU = 4.0f;
  return r;
}

// The record comes by value, so the caller's copy stays as it was whatever the writer does with
// its own.
bool WriteLegacyMaterialStream(const std::string& path, uint32_t version, FXPatchRecord_t record) {
  Writeable_c out(path.c_str(), version);
  if (!out.Open()) return false;
  FXPatchRecordWriteLegacy(out, record);
  return out.Close();
}

bool WriteMaterialStreamTextures(const std::string& folder) {
  std::error_code error;
  // The error is not looked at here: if the folder cannot be made, the fopen below fails and
  // returns false.
  std::filesystem::create_directories(folder, error);
  uint32_t colour = 0xFF204080;
  for (const char* name : kTextures) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.uColourA = colour;
    // Gives each picture its own colour: 0xFF204080, 0xFF506090, then 0xFF8080A0. The top byte
    // stays 0xFF as long as no lower byte overflows; a sixth name would carry into it.
    colour += 0x00302010;
    std::vector<uint8_t> bytes;
    if (!TextureMediaBuild(spec, &bytes)) return false;
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // a full disk may only show here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) return false;
  }
  return true;
}

// Returns null if the material cannot be made; otherwise the caller must release it, as
// WriteMaterialStream does.
FXMaterial_c* MaterialStreamsBumpSpecular() {
  FXMaterial_c* m = FXMaterialNew(0);
  if (!m) return nullptr;
  std::snprintf(m->m_szName, sizeof(m->m_szName), "%s", "mossy wall");
  m->m_iAlphaCut = 90;
  m->m_iBlend = 3;
  m->m_iLayer = 1;
  m->m_aiReserved[0] = 7;
  m->m_aiReserved[1] = 9;
  m->m_iAlpha = 200;
  m->m_AlphaGen = {0.25f, 0.75f, 0.1f, 0.5f, 1.5f, 0.3f, 0.8f};
  m->SetFlags(FX_FLAG_CASTS_SHADOWS | FX_FLAG_TEXGEN_ANIM | FX_FLAG_ALPHA_ANIM | FX_FLAG_CLAMP);
  SetSlotFile(m, "texDiffuse", "wall.tga");
  SetSlotFile(m, "texMixed", "wall_mixed.tga");
  SetColor(m, "cLuminosity", 0.1f, 0.2f, 0.3f, 1.0f);
  SetColor(m, "cDiffuse", 0.9f, 0.8f, 0.7f, 0.5f);
  SetColor(m, "cSpecular", 0.4f, 0.5f, 0.6f, 1.0f);
  m->SetFloat("fShadowTransp", 0.35f);
  // The speeds and scales match those of the legacy record's m_tgDiffuse.
  FXTexGen_t scroll{};
  scroll.m_fTime = 1.5f;
  scroll.m_vRowU[0] = 2.0f;
  scroll.m_iType = 0;
  scroll.m_fSpeedU = 0.5f;
  scroll.m_fSpeedV = -0.25f;
  scroll.m_fScaleU = 2.0f;
  scroll.m_fScaleV = 3.0f;
  m->SetTexGen("tgDiffuse", scroll);
  FXTexGen_t rotate{};
  rotate.m_iType = 1;
  rotate.m_fScaleU = rotate.m_fScaleV = 1.0f;
  rotate.m_fRotCenterU = 0.5f;
  rotate.m_fRotCenterV = 0.25f;
  rotate.m_fRotSpeed = 1.25f;
  m->SetTexGen("tgMixed", rotate);
  return m;
}

FXMaterial_c* MaterialStreamsScroll() {
  FXMaterial_c* m = FXMaterialNew(14);
  if (!m) return nullptr;
  std::snprintf(m->m_szName, sizeof(m->m_szName), "%s", "river");
  m->m_iBlend = 2;
  m->SetFlags(FX_FLAG_TWO_SIDED);
  SetSlotFile(m, "texDiffuse", "water.tga");
  SetColor(m, "cDiffuse", 0.2f, 0.4f, 1.0f, 0.75f);
  FXTexGen_t flow{};
  flow.m_fSpeedV = 0.125f;
  flow.m_fScaleU = flow.m_fScaleV = 4.0f;
  m->SetTexGen("tgDiffuse", flow);
  m->SetFloat("fTexScale", 2.5f);
  return m;
}

bool WriteMaterialStream(const std::string& path, uint32_t version) {
  FXMaterial_c* materials[] = {MaterialStreamsBumpSpecular(), MaterialStreamsScroll()};
  bool ok = materials[0] && materials[1];
  Writeable_c out(path.c_str(), version);
  ok = out.Open() && ok;
  // Taken by reference because FXMaterialTransfer works on the pointer itself. It returns true on
  // failure, hence the negation, and the first failure skips the remaining materials.
  for (FXMaterial_c*& material : materials)
    if (ok) ok = !FXMaterialTransfer(out, material);
  // Marks the stream as failed before Close, which otherwise could not know that a material was
  // missing.
  if (!ok) out.SetError();
  // Close comes before ok in the condition so that it runs even after a failure.
  ok = out.Close() && ok;
  // Runs on success and failure alike, so an entry may be null here if its material could not be
  // made.
  for (FXMaterial_c* material : materials) RenderObjectRelease(material);
  return ok;
}
