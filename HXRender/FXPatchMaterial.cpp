// FXPatchMaterial.cpp -- materials built from patch records: the kind chosen by which of the
// record's textures exist, then the record's colours, texgens, textures and states.
#include <cstring>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/FileSystem.h"
#include "core/Report.h"

namespace {

enum PatchKind_e {
  KIND_BUMPSPECULAR = 0,
  KIND_BUMPSPECULARENVBUMP = 1,
  KIND_BUMPSPECULARENVMASK = 2,
  KIND_DIFFUSE = 4,
  KIND_DIFFUSEENV = 8,
  KIND_DIFFUSEENVMASK = 10,
  KIND_SPECULAR = 19,
  KIND_SPECULARENV = 20,
  KIND_SPECULARENVMASK = 21,
};

// An environment colour this dark reflects nothing: the environment kinds are not chosen.
constexpr float kFXEnvThreshold = 0.0625f;

bool Exists(const char* name) { return name[0] != 0 && FileExists(name); }

// Where two sets of normals (the tangent frame) come with the vertices, bump maps can be used.
bool HasTangentFrame(uint32_t usageMask) {
  uint32_t tangents = RenderDeclUsageBit(D3DDECLUSAGE_NORMAL, 1) | RenderDeclUsageBit(D3DDECLUSAGE_NORMAL, 2);
  return (usageMask & tangents) == tangents;
}

int ChooseKind(const FXPatchRecord_t& record, uint32_t usageMask) {
  bool bump = Exists(record.m_szBumpTex) && HasTangentFrame(usageMask);
  bool specular = Exists(record.m_szSpecularTex);
  bool env = Exists(record.m_szEnvTex) &&
             (record.m_cEnv[0] >= kFXEnvThreshold || record.m_cEnv[1] >= kFXEnvThreshold ||
              record.m_cEnv[2] >= kFXEnvThreshold);
  bool gloss = env && Exists(record.m_szEnvGlossTex) && (record.m_uFlags & kFXPatchFlagEnvMask) != 0;
  if (bump && specular)
    return gloss ? KIND_BUMPSPECULARENVMASK : env ? KIND_BUMPSPECULARENVBUMP : KIND_BUMPSPECULAR;
  if (bump) {
    Warning("no material %s%s%s yet, mesh '%s', diffuse texture '%s'", "Bump", "",
            gloss ? "Envmask"
            : env ? "Envbump"
                  : "",
            g_pFXLoadingMeshName ? g_pFXLoadingMeshName : "", record.m_szDiffuseTex);
    return KIND_DIFFUSE;
  }
  if (specular) return gloss ? KIND_SPECULARENVMASK : env ? KIND_SPECULARENV : KIND_SPECULAR;
  return gloss ? KIND_DIFFUSEENVMASK : env ? KIND_DIFFUSEENV : KIND_DIFFUSE;
}

// The record's transparency as an opacity; transparencies past 255 are fully transparent.
uint32_t OpacityOf(uint32_t transparency) { return transparency >= 255 ? 0 : 255 - transparency; }

}  // namespace

FXMaterial_c* FXMaterialFromRecord(const FXPatchRecord_t& record, uint32_t usageMask) {
  FXMaterial_c* material = FXMaterialNew(ChooseKind(record, usageMask));
  if (!material) return nullptr;

  material->SetColor("cLuminosity", record.m_cLuminosity);
  material->SetColor("cDiffuse", record.m_cDiffuse);
  material->SetColor("cSpecular", record.m_cSpecular);
  material->SetColor("cEnv", record.m_cEnv);
  material->SetFloat("fShadowTransp", record.m_fShadowTransp);
  material->SetTexGen("tgDiffuse", record.m_tgDiffuse);
  material->SetTexGen("tgSpecular", record.m_tgExtra);
  material->SetTexGen("tgMixed", record.m_tgExtra);
  // Plain and composite slots take the loaded texture; a composite source is left empty (the
  // hooks run once, below).
  auto setFile = [material](const char* name, const char* file) {
    material->SetTextureFileAt(material->FindParam(name), file, false);
  };
  setFile("texDiffuse", record.m_szDiffuseTex);
  setFile("texSpecular", record.m_szSpecularTex);
  setFile("texBump", record.m_szBumpTex);
  setFile("texEnv", record.m_szEnvTex);
  setFile("texEnvmask", record.m_szEnvGlossTex);

  material->SetFlags(record.m_uFlags);
  std::memcpy(material->m_szName, record.m_szName, sizeof(material->m_szName));
  material->m_szName[sizeof(material->m_szName) - 1] = 0;

  material->m_iBlend = static_cast<uint32_t>(FXBlendModeFromRecord(record));
  material->m_iLayer = record.m_uLayer;
  material->m_iAlpha = OpacityOf(record.m_uTransparency);
  material->m_iAlphaCut = record.m_uAlphaCut;
  if (record.m_uFlags & FX_FLAG_ALPHA_ANIM) {
    // The record animates the transparency, the material its opacity.
    material->m_AlphaGen.m_fMin = 1.0f - record.m_fTranspMax;
    material->m_AlphaGen.m_fMax = 1.0f - record.m_fTranspMin;
    material->m_AlphaGen.m_fNoise = record.m_fTranspNoise;
    material->m_AlphaGen.m_fPeriodMin = record.m_fTranspPeriodMin;
    material->m_AlphaGen.m_fPeriodMax = record.m_fTranspPeriodMax;
  }
  material->RunCompositeHooks();
  return material;
}
