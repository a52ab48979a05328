// FXMaterialKindsOverride.cpp -- the kinds the mesh drawer draws in place of a part's own
// material: depth, shadow and solid (one flat colour).
#include <cstddef>

#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// depth and shadow: 32 x path + k0-3 + 16 x k10; pixel 2 x path + k3 (the cut-out variants).
bool BindCutoutVariant(const FXKindInfo_t* kind, RenderVertexShader_c* const* vertexShaders, int vertexCount,
                       RenderPixelShader_c* const* pixelShaders, int pixelCount, uint32_t key) {
  int path = RenderGetShadingPath();
  // Bits 0-3 give 0-15 and bit 10 adds 16, so each path has 32 entries. With path 2, bits 0-3
  // equal to 9 and bit 10 set, the index is 64 + 9 + 16 = 89.
  int vertex = 32 * path + static_cast<int>(KeyBits(key, 0, 3) + 16 * KeyBits(key, 10, 10));
  // Bit 3 is counted in both indices, which keeps the cut-out vertex shader paired with the
  // cut-out pixel shader. The example above has bit 3 set, so its pixel index is 4 + 1 = 5.
  int pixel = 2 * path + static_cast<int>(KeyBits(key, 3, 3));
  return FXBindVariant(kind, vertexShaders, vertexCount, vertex, pixelShaders, pixelCount, pixel);
}

// (0, 0, 0, alpha cut / 255), the cut taken as a signed integer.
FXVec4_t AlphaCutVector(uint32_t alphaCut) {
  // A cut of 128 gives about 0.502. Because of the signed step, a cut of 0xFFFFFFFF counts as -1
  // and gives about -0.004, where an unsigned conversion would give a huge value.
  return {{0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int32_t>(alphaCut)) / 255.0f}};
}

// Two rows, the number also given in the kind record. The colour row passes an extra false that
// the texture row leaves at its default.
const FXParamDesc_t kDepthParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_depth_c, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cColor", "cColor", offsetof(FXMaterial_depth_c, cColor), false),
};

const FXParamDesc_t kShadowParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_Shadow_c, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cColor", "cColor", offsetof(FXMaterial_Shadow_c, cColor), false),
};

// The same two parameters as depth and shadow, but with offsets into this class: the tables cannot
// be shared between kinds.
const FXParamDesc_t kSolidParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_Solid_c, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cColor", "cColor", offsetof(FXMaterial_Solid_c, cColor), false),
};

}  // namespace

// ---- 3 "depth" ---------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_depth_c::s_Kind = FXKindRecord(1, kDepthParams, 2, "depth", 3, "");
// Five paths times the 32 variants of BindCutoutVariant.
RenderVertexShader_c* FXMaterial_depth_c::s_apVertexShaders[160];
// Two pixel shaders for each path, without and with the cut-out.
RenderPixelShader_c* FXMaterial_depth_c::s_apPixelShaders[10];

FXMaterial_depth_c::FXMaterial_depth_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cColor);
}

FXMaterial_c* FXMaterial_depth_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_depth_c::BindShaders(int pass, uint32_t key) {
  // Depth and shadow share the index arithmetic but each brings its own record and tables, so the
  // shared function has no state to keep apart.
  return BindCutoutVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, s_apPixelShaders,
                           kPixelShaderCount, key);
}

void FXMaterial_depth_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXSetRegisters(48, -1, -1);
  // The cut is read from the material when the pass is set up, so a later change to it reaches the
  // shader only with the next call.
  FXVec4_t cut = AlphaCutVector(m_iAlphaCut);
  FXPixelConstants(0, &cut, 1);
}

// Nothing depends on the object: neither a colour nor the apply alpha enters this kind.
void FXMaterial_depth_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {}

void FXMaterial_depth_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The diffuse map sits on stage 0 in the override kinds, not on stage 3 as in the lit ones.
  FXBindSlot(this, 0, texDiffuse);
}

// ---- 17 "shadow" -------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Shadow_c::s_Kind = FXKindRecord(1, kShadowParams, 2, "shadow", 17, "");
// The same layout as for depth, as both kinds go through the same index function.
RenderVertexShader_c* FXMaterial_Shadow_c::s_apVertexShaders[160];
RenderPixelShader_c* FXMaterial_Shadow_c::s_apPixelShaders[10];

FXMaterial_Shadow_c::FXMaterial_Shadow_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cColor);
}

FXMaterial_c* FXMaterial_Shadow_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_Shadow_c::BindShaders(int pass, uint32_t key) {
  return BindCutoutVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, s_apPixelShaders,
                           kPixelShaderCount, key);
}

// Paths 0 and 1: c0 = cColor; paths 2-4: c0 = (0, 0, 0, alpha cut / 255).
void FXMaterial_Shadow_c::SetPassConstants(int pass) {
  int index = FXSinglePassCase(pass);
  if (index > 4) return;
  FXSetRegisters(48, -1, -1);
  FXVec4_t c0;
  // c0 has two meanings depending on the path, so the shaders of paths 0 and 1 must read it as a
  // colour and those of paths 2 to 4 as the alpha cut. Both branches fill the whole vector before
  // the upload.
  if (index <= 1) {
    FXCopyColor(c0.v, cColor);
  } else {
    c0 = AlphaCutVector(m_iAlphaCut);
  }
  FXPixelConstants(0, &c0, 1);
}

// Empty because c0 is settled for the whole pass; the apply alpha does not fade a shadow.
void FXMaterial_Shadow_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {}

// Path 1 reads the depth back through the lookup texture on stage 1.
void FXMaterial_Shadow_c::BindTextures(int pass) {
  int index = FXSinglePassCase(pass);
  if (index > 4) return;
  // On the other paths stage 1 is left as it was, not cleared.
  if (index == 1) FXBindGlobal(this, 1, FXGetLookupTexture());
  FXBindSlot(this, 0, texDiffuse);
}

// ---- 18 "solid" --------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Solid_c::s_Kind = FXKindRecord(1, kSolidParams, 2, "solid", 18);
// Five paths times the eight values of key bits 0-2.
RenderVertexShader_c* FXMaterial_Solid_c::s_apVertexShaders[40];
RenderPixelShader_c* FXMaterial_Solid_c::s_apPixelShaders[5];

FXMaterial_Solid_c::FXMaterial_Solid_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cColor);
}

FXMaterial_c* FXMaterial_Solid_c::Clone() const { return FXCloneKind(*this); }

// 8 x path + k0-2; pixel: the path.
bool FXMaterial_Solid_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  // Path 3 with bits 0-2 equal to 6 gives 24 + 6 = 30. Bit 3 is not decoded, so this kind has no
  // separate cut-out variant.
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount,
                       8 * path + static_cast<int>(KeyBits(key, 0, 2)), s_apPixelShaders, kPixelShaderCount,
                       path);
}

void FXMaterial_Solid_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXSetRegisters(48, -1, -1);
  FXVec4_t c0;
  // The colour is the only pixel constant, and it is the same for every object drawn in the pass.
  FXCopyColor(c0.v, cColor);
  FXPixelConstants(0, &c0, 1);
}

// The apply parameters are ignored, so neither an object's colour nor its alpha changes the flat
// colour.
void FXMaterial_Solid_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {}

void FXMaterial_Solid_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXBindSlot(this, 0, texDiffuse);
}
