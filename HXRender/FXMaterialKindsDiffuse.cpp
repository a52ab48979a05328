// FXMaterialKindsDiffuse.cpp -- the diffuse kinds: diffuse, diffusedetail, diffuseenv,
// diffuseenvmask, diffusecolor and diffusecolorenvmask.
#include <cstddef>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/ShadingPath.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// The lit diffuse kinds share their shader index: path x 512 + k0-2 + 8 x k6-11, pixel
// path x 4 + k11-12.
int LitVertexIndex(uint32_t key) {
  // The low term spans 0 to 511: bits 0-2 give 0-7, and bits 6-11 give 0-63 times 8. Each path
  // therefore owns a block of 512, and the blocks do not overlap. With path 2, bits 0-2 equal to 5
  // and bits 6-11 equal to 3, the index is 1024 + 5 + 24 = 1053. Bits 3-5 take no part, so keys
  // that differ only there get the same vertex shader.
  return 512 * RenderGetShadingPath() + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 11));
}
int LitPixelIndex(uint32_t key) {
  // Bits 11-12 give 0-3, so path 3 with the value 2 lands on 12 + 2 = 14. Bit 11 also belongs to
  // the vertex index, where it is worth 8 x 32 = 256, so changing it moves both shaders of the
  // pair.
  return 4 * RenderGetShadingPath() + static_cast<int>(KeyBits(key, 11, 12));
}

// Pass constants of diffuse and diffusedetail: c23-c24 Rows(tgDiffuse), pixel c0 = S.
void LitPassConstants(const FXTexGen_t& texgen, float shadowTransp, bool withEnv, const float* env) {
  FXSetRegisters(48, 30, 46);
  FXVec4_t rows[2];
  // The rows are written through a pointer to the first float, so the array must hold both vectors
  // back to back; the upload then puts them in c23 and c24.
  FXTexGenRows(texgen, rows[0].v);
  FXVertexConstants(23, rows, 2);
  FXVec4_t pixel[2];
  // The environment colour takes c0 when there is one and pushes the shadow vector up to c1. The
  // caller's object constants must follow this layout: the alpha goes to c1 without an environment
  // and to c2 with one, otherwise it would overwrite the shadow vector or miss its register. env
  // is read only in this branch, which is why the other kinds can pass null.
  if (withEnv) {
    FXCopyColor(pixel[0].v, env);
    FXGetShadowVector(shadowTransp, pixel[1].v);
    FXPixelConstants(0, pixel, 2);
  } else {
    FXGetShadowVector(shadowTransp, pixel[0].v);
    FXPixelConstants(0, pixel, 1);
  }
}

// Object constants: c25 = D, c26 = T, c27 = E; pixel Z|A at the given register.
void LitObjectConstants(const float* luminosity, const float* diffuse, const FXApplyParams_t& params,
                        int alphaRegister) {
  // One upload fills consecutive registers from c25, so the order of the initialiser decides which
  // term the shader finds where. The block starts just past the texture rows in c23-c24, and
  // updating an object leaves those rows in place.
  FXVec4_t c[3] = {FXTermD(diffuse, params), FXTermT(luminosity, diffuse, params), FXTermE(diffuse, params)};
  FXVertexConstants(25, c, 3);
  // Only the fourth component carries a value; the colour part is zero.
  FXVec4_t alpha = {{0.0f, 0.0f, 0.0f, FXApplyAlpha(params)}};
  FXPixelConstants(alphaRegister, &alpha, 1);
}

// Each row ties a parameter name to the byte offset of its field. The number of rows is repeated
// by hand in the FXKindRecord call of the kind, here 5, so adding or removing a row means changing
// both places.
const FXParamDesc_t kDiffuseParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_Diffuse_c, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(FXMaterial_Diffuse_c, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_Diffuse_c, cDiffuse)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(FXMaterial_Diffuse_c, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_Diffuse_c, tgDiffuse)),
};

// The diffuse parameters plus the detail map, which makes six rows. The detail map has no colour
// or texgen of its own here.
const FXParamDesc_t kDiffuseDetailParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_DiffuseDetail_c, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Detail map", "texDetail", offsetof(FXMaterial_DiffuseDetail_c, texDetail)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(FXMaterial_DiffuseDetail_c, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_DiffuseDetail_c, cDiffuse)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp",
            offsetof(FXMaterial_DiffuseDetail_c, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_DiffuseDetail_c, tgDiffuse)),
};

// Seven rows: the diffuse set plus the environment map and its colour cEnv, which ends up in pixel
// c0.
const FXParamDesc_t kDiffuseEnvParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_DiffuseEnv_c, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(FXMaterial_DiffuseEnv_c, texEnv)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(FXMaterial_DiffuseEnv_c, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_DiffuseEnv_c, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(FXMaterial_DiffuseEnv_c, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp",
            offsetof(FXMaterial_DiffuseEnv_c, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_DiffuseEnv_c, tgDiffuse)),
};

// Eight rows, one more than the unmasked environment kind: the mask is a texture of its own and
// adds no colour.
const FXParamDesc_t kDiffuseEnvmaskParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_DiffuseEnvmask_c, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(FXMaterial_DiffuseEnvmask_c, texEnv)),
    FXParam(FX_PARAM_TEXTURE, "Environment mask map", "texEnvmask",
            offsetof(FXMaterial_DiffuseEnvmask_c, texEnvmask)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(FXMaterial_DiffuseEnvmask_c, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_DiffuseEnvmask_c, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(FXMaterial_DiffuseEnvmask_c, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp",
            offsetof(FXMaterial_DiffuseEnvmask_c, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_DiffuseEnvmask_c, tgDiffuse)),
};

// Only three rows, since this kind has neither a luminosity nor a shadow strength; its constant
// methods upload correspondingly less.
const FXParamDesc_t kDiffuseColorParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(FXMaterial_DiffuseColor_c, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_DiffuseColor_c, cDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_DiffuseColor_c, tgDiffuse)),
};

// Six rows: the masked environment set without cLuminosity and fShadowTransp.
const FXParamDesc_t kDiffuseColorEnvmaskParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse",
            offsetof(FXMaterial_DiffuseColorEnvmask_c, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv",
            offsetof(FXMaterial_DiffuseColorEnvmask_c, texEnv)),
    FXParam(FX_PARAM_TEXTURE, "Environment mask map", "texEnvmask",
            offsetof(FXMaterial_DiffuseColorEnvmask_c, texEnvmask)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FXMaterial_DiffuseColorEnvmask_c, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(FXMaterial_DiffuseColorEnvmask_c, cEnv)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FXMaterial_DiffuseColorEnvmask_c, tgDiffuse)),
};

}  // namespace

// ---- 4 "diffuse" -------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Diffuse_c::s_Kind = FXKindRecord(1, kDiffuseParams, 5, "diffuse", 4);
// Five paths times the 512 variants that LitVertexIndex can address. Widening a key field there
// means enlarging this table as well. The entries start out null, as static storage does.
RenderVertexShader_c* FXMaterial_Diffuse_c::s_apVertexShaders[2560];
// Five paths times the four values of key bits 11-12.
RenderPixelShader_c* FXMaterial_Diffuse_c::s_apPixelShaders[20];

// The base gets the address of the static kind record, which outlives every instance. The body
// then gives each parameter field a starting value, so a new material holds no indeterminate
// parameters.
FXMaterial_Diffuse_c::FXMaterial_Diffuse_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
}

// The helper is handed the object as its concrete type, which the base class alone could not
// supply; each kind therefore has its own override.
FXMaterial_c* FXMaterial_Diffuse_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_Diffuse_c::BindShaders(int pass, uint32_t key) {
  // Both tables travel with their sizes next to the computed index, and the result of the binding
  // goes back to the caller unchanged. The pass number plays no part in choosing the variant; the
  // path and the key decide it.
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, LitVertexIndex(key), s_apPixelShaders,
                       kPixelShaderCount, LitPixelIndex(key));
}

void FXMaterial_Diffuse_c::SetPassConstants(int pass) {
  // Cases 0 to 4 are drawn, matching the five path blocks of the shader tables. For a higher case
  // nothing is uploaded and the registers keep what they held. The object constants and the
  // textures use the same test, so a pass is either set up by all three or by none.
  if (FXSinglePassCase(pass) > 4) return;
  // Without an environment the shadow vector sits in pixel c0, which leaves c1 for the object's
  // alpha.
  LitPassConstants(tgDiffuse, fShadowTransp, false, nullptr);
}

void FXMaterial_Diffuse_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Register 1 is the first one free after the shadow vector that the pass constants put in c0.
  LitObjectConstants(cLuminosity, cDiffuse, params, 1);
}

void FXMaterial_Diffuse_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The lit kinds keep the diffuse map on stage 3 and the shadow map on stage 0. Stages 1 and 2
  // stay free here; the richer kinds use them for their extra maps.
  FXBindSlot(this, 3, texDiffuse);
  // The shadow map is not a parameter of the material, so it is fetched at bind time and not read
  // from a slot.
  FXBindGlobal(this, 0, FXGetShadowMap());
}

// ---- 7 "diffusedetail" -------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseDetail_c::s_Kind =
    FXKindRecord(1, kDiffuseDetailParams, 6, "diffusedetail", 7);
// The same sizes as for the plain diffuse kind, because both use the same two index functions. The
// tables are separate, so one index can stand for different shaders in each kind.
RenderVertexShader_c* FXMaterial_DiffuseDetail_c::s_apVertexShaders[2560];
RenderPixelShader_c* FXMaterial_DiffuseDetail_c::s_apPixelShaders[20];

FXMaterial_DiffuseDetail_c::FXMaterial_DiffuseDetail_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  // The detail map starts with the same plain default as the diffuse map.
  FXInitSlot(&texDetail, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_DiffuseDetail_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_DiffuseDetail_c::BindShaders(int pass, uint32_t key) {
  // The key is decoded just as for plain diffuse; only the kind record and the tables differ. A
  // change to the shared index functions thus affects all four lit kinds at once.
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, LitVertexIndex(key), s_apPixelShaders,
                       kPixelShaderCount, LitPixelIndex(key));
}

void FXMaterial_DiffuseDetail_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The detail map needs no constants of its own, so the register layout equals that of plain
  // diffuse.
  LitPassConstants(tgDiffuse, fShadowTransp, false, nullptr);
}

void FXMaterial_DiffuseDetail_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Alpha goes to c1, because no environment colour shifts the shadow vector out of c0.
  LitObjectConstants(cLuminosity, cDiffuse, params, 1);
}

void FXMaterial_DiffuseDetail_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // Stage 1 is the only difference from the textures of plain diffuse. The masked environment kind
  // puts its mask on this same stage, so what stage 1 means depends on the kind whose shaders are
  // bound.
  FXBindSlot(this, 1, texDetail);
  FXBindSlot(this, 3, texDiffuse);
  FXBindGlobal(this, 0, FXGetShadowMap());
}

// ---- 8 "diffuseenv" ----------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseEnv_c::s_Kind = FXKindRecord(1, kDiffuseEnvParams, 7, "diffuseenv", 8);
// Sized for the shared lit indices: 5 x 512 vertex variants.
RenderVertexShader_c* FXMaterial_DiffuseEnv_c::s_apVertexShaders[2560];
RenderPixelShader_c* FXMaterial_DiffuseEnv_c::s_apPixelShaders[20];

FXMaterial_DiffuseEnv_c::FXMaterial_DiffuseEnv_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  // cEnv is initialised like the other colours, so it has a defined value before any parameter is
  // set.
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_DiffuseEnv_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_DiffuseEnv_c::BindShaders(int pass, uint32_t key) {
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, LitVertexIndex(key), s_apPixelShaders,
                       kPixelShaderCount, LitPixelIndex(key));
}

void FXMaterial_DiffuseEnv_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The flag and the colour belong together: true makes the shared function read cEnv into c0 and
  // move the shadow vector to c1.
  LitPassConstants(tgDiffuse, fShadowTransp, true, cEnv);
}

void FXMaterial_DiffuseEnv_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Alpha uses c2 because c0 and c1 are already taken by the environment colour and the shadow
  // vector. Passing 1 here would overwrite the shadow vector with each object.
  LitObjectConstants(cLuminosity, cDiffuse, params, 2);
}

void FXMaterial_DiffuseEnv_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXBindSlot(this, 3, texDiffuse);
  FXBindGlobal(this, 0, FXGetShadowMap());
  // The environment map takes stage 2 in every kind of this family that has one.
  FXBindSlot(this, 2, texEnv);
}

// ---- 10 "diffuseenvmask" -----------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseEnvmask_c::s_Kind =
    FXKindRecord(1, kDiffuseEnvmaskParams, 8, "diffuseenvmask", 10);
// The mask adds no key bits: the tables are as large as those of the unmasked kind and are indexed
// in the same way.
RenderVertexShader_c* FXMaterial_DiffuseEnvmask_c::s_apVertexShaders[2560];
RenderPixelShader_c* FXMaterial_DiffuseEnvmask_c::s_apPixelShaders[20];

FXMaterial_DiffuseEnvmask_c::FXMaterial_DiffuseEnvmask_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  // Three slots are set up here, one for each texture row of the parameter table.
  FXInitSlot(&texEnvmask, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_DiffuseEnvmask_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_DiffuseEnvmask_c::BindShaders(int pass, uint32_t key) {
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, LitVertexIndex(key), s_apPixelShaders,
                       kPixelShaderCount, LitPixelIndex(key));
}

void FXMaterial_DiffuseEnvmask_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The mask comes in as a texture only, so the constants match those of the unmasked environment
  // kind.
  LitPassConstants(tgDiffuse, fShadowTransp, true, cEnv);
}

void FXMaterial_DiffuseEnvmask_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Register 2 again, to stay clear of the two pixel constants set for the pass.
  LitObjectConstants(cLuminosity, cDiffuse, params, 2);
}

void FXMaterial_DiffuseEnvmask_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // Together with the shadow map this kind fills stages 0 to 3 completely.
  FXBindSlot(this, 1, texEnvmask);
  FXBindSlot(this, 3, texDiffuse);
  FXBindGlobal(this, 0, FXGetShadowMap());
  FXBindSlot(this, 2, texEnv);
}

// ---- 5 "diffusecolor" --------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseColor_c::s_Kind =
    FXKindRecord(1, kDiffuseColorParams, 3, "diffusecolor", 5);
// Five paths times 64 variants, since this kind decodes fewer key bits than the lit ones.
RenderVertexShader_c* FXMaterial_DiffuseColor_c::s_apVertexShaders[320];
// One pixel shader for each path; no key bit selects among them.
RenderPixelShader_c* FXMaterial_DiffuseColor_c::s_apPixelShaders[5];

FXMaterial_DiffuseColor_c::FXMaterial_DiffuseColor_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cDiffuse);
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_DiffuseColor_c::Clone() const { return FXCloneKind(*this); }

// path x 64 + k0-2 + 8 x k6-7 + 32 x k10; pixel: the path.
bool FXMaterial_DiffuseColor_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  // The three fields fill 0 to 63 without gaps: up to 7, then 8 x 3 = 24, then 32 for bit 10. With
  // path 1, bits 0-2 equal to 3, bits 6-7 equal to 2 and bit 10 set, the index is 64 + 3 + 16 + 32
  // = 115.
  int vertex =
      64 * path + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 7) + 32 * KeyBits(key, 10, 10));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, path);
}

void FXMaterial_DiffuseColor_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // No shadow vector or environment colour follows, so this kind uploads no pixel constants at
  // all, neither here nor for the object.
  FXSetRegisters(48, -1, -1);
  FXVec4_t rows[2];
  FXTexGenRows(tgDiffuse, rows[0].v);
  FXVertexConstants(23, rows, 2);
}

void FXMaterial_DiffuseColor_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // The apply alpha travels in the fourth component of the diffuse term in vertex c25, where the
  // other kinds of this family use a separate pixel register. Replacing this vector by the bare
  // term would lose the fade of the object.
  FXVec4_t c = FXWithAlpha(FXTermD(cDiffuse, params), FXApplyAlpha(params));
  FXVertexConstants(25, &c, 1);
}

void FXMaterial_DiffuseColor_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The diffuse map keeps stage 3 even though it is the only texture; no shadow map is bound.
  FXBindSlot(this, 3, texDiffuse);
}

// ---- 6 "diffusecolorenvmask" -------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseColorEnvmask_c::s_Kind =
    FXKindRecord(1, kDiffuseColorEnvmaskParams, 6, "diffusecolorenvmask", 6);
// Five paths times eight variants: bits 0-2 do not count for this kind.
RenderVertexShader_c* FXMaterial_DiffuseColorEnvmask_c::s_apVertexShaders[40];
RenderPixelShader_c* FXMaterial_DiffuseColorEnvmask_c::s_apPixelShaders[5];

// Neither a luminosity nor a shadow strength is set up, since the kind has no such parameters.
FXMaterial_DiffuseColorEnvmask_c::FXMaterial_DiffuseColorEnvmask_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitSlot(&texEnvmask, FX_MAP_PLAIN);
  FXInitColor(cDiffuse);
  FXInitColor(cEnv);
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_DiffuseColorEnvmask_c::Clone() const { return FXCloneKind(*this); }

// path x 8 + k6-7 + 4 x k10; pixel: the path.
bool FXMaterial_DiffuseColorEnvmask_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  // Bits 6-7 give 0-3 and bit 10 adds 4, so each path uses eight entries. Path 1 with bits 6-7
  // equal to 2 and bit 10 set gives 8 + 2 + 4 = 14.
  int vertex = 8 * path + static_cast<int>(KeyBits(key, 6, 7) + 4 * KeyBits(key, 10, 10));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, path);
}

void FXMaterial_DiffuseColorEnvmask_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXSetRegisters(-1, -1, -1);
  FXVec4_t rows[2];
  FXTexGenRows(tgDiffuse, rows[0].v);
  FXVertexConstants(23, rows, 2);
  FXVec4_t env;
  FXCopyColor(env.v, cEnv);
  // The environment colour fills c0 for the pass; the object's alpha goes to c1, so the two
  // uploads do not disturb each other.
  FXPixelConstants(0, &env, 1);
}

void FXMaterial_DiffuseColorEnvmask_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Only the diffuse term is needed, so c26 and c27 are not written, unlike in the lit kinds.
  FXVec4_t c = FXTermD(cDiffuse, params);
  FXVertexConstants(25, &c, 1);
  FXVec4_t alpha = {{0.0f, 0.0f, 0.0f, FXApplyAlpha(params)}};
  // c1 directly follows the environment colour, as there is no shadow vector in between.
  FXPixelConstants(1, &alpha, 1);
}

void FXMaterial_DiffuseColorEnvmask_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The stages match those of the lit masked kind, except that stage 0 gets no shadow map.
  FXBindSlot(this, 1, texEnvmask);
  FXBindSlot(this, 3, texDiffuse);
  FXBindSlot(this, 2, texEnv);
}
