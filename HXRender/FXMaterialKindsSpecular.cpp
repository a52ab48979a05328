// FXMaterialKindsSpecular.cpp -- the specular kinds (specular, specularenv, specularenvmask) and
// freeze.
#include <cstddef>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/ShadingPath.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// 256 x path + k0-2 + 8 x k6-9 + 128 x k11 (the one-pass kinds; the two-pass kind adds 256 per
// pass to a path stride of 512), pixel 4 x path + k11-12.
int SpecularKeyIndex(uint32_t key) {
  // The three fields pack without gaps: bits 0-2 give 0-7, bits 6-9 add up to 120 and bit 11 adds
  // 128, so the result stays within 0-255 and fits one block of 256. For example, bits 0-2 = 5,
  // bits 6-9 = 3 and bit 11 set give 5 + 24 + 128 = 157. A wider field here would spill into the
  // next path's or pass's block.
  return static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 9) + 128 * KeyBits(key, 11, 11));
}

// c23-c24 Rows(tgDiffuse), c25-c26 Rows(tgSpecular); pixel S at c0, or cEnv at c0 and S at c1.
void SpecularPassConstants(const FXTexGen_t& diffuse, const FXTexGen_t& specular, float shadowTransp,
                           const float* env) {
  FXSetRegisters(48, 30, 46);
  FXVec4_t rows[4];
  // Each texgen fills two consecutive rows, so the second one starts at rows[2]. The four
  // registers end at c26, just below the object constants that start at c27.
  FXTexGenRows(diffuse, rows[0].v);
  FXTexGenRows(specular, rows[2].v);
  FXVertexConstants(23, rows, 4);
  FXVec4_t pixel[2];
  // The env pointer selects the pixel layout, not just a value. With a colour the shadow vector
  // moves up to c1, so the caller's object constants must then use c2 instead of c1. Both choices
  // have to agree with the bound pixel shader.
  if (env) {
    FXCopyColor(pixel[0].v, env);
    FXGetShadowVector(shadowTransp, pixel[1].v);
    FXPixelConstants(0, pixel, 2);
  } else {
    FXGetShadowVector(shadowTransp, pixel[0].v);
    FXPixelConstants(0, pixel, 1);
  }
}

// c27 = D, c28 = T, c29 = E; pixel P|A at the given register.
void SpecularObjectConstants(const float* luminosity, const float* diffuse, const float* specular,
                             const FXApplyParams_t& params, int pixelRegister) {
  // Array order is register order here: reordering the terms would feed the vertex shader the
  // wrong colours without any error. The object's alpha does not travel with these three but in
  // the w of the pixel constant below.
  FXVec4_t c[3] = {FXTermD(diffuse, params), FXTermT(luminosity, diffuse, params), FXTermE(diffuse, params)};
  FXVertexConstants(27, c, 3);
  FXVec4_t p = FXWithAlpha(FXTermP(specular, params), FXApplyAlpha(params));
  FXPixelConstants(pixelRegister, &p, 1);
}

// Stage 2 is left untouched on purpose of the layout: the specularenv kind adds its environment
// map there after calling this. The shadow map is a global texture, not a slot of the material.
void SpecularTextures(const FXMaterial_c* material, const FXMap_t& specular, const FXMap_t& diffuse) {
  FXBindSlot(material, 1, specular);
  FXBindSlot(material, 3, diffuse);
  FXBindGlobal(material, 0, FXGetShadowMap());
}

using SP = FXMaterial_Specular_c;
// Each entry ties a parameter name to a byte offset in the class, so the type tag must match the
// field at that offset. The kind record passes the entry count as a literal 8, which has to change
// together with this table.
const FXParamDesc_t kSpecularParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(SP, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(SP, texSpecular)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(SP, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(SP, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(SP, cSpecular)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(SP, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(SP, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgSpecular", "tgSpecular", offsetof(SP, tgSpecular)),
};

using SPE = FXMaterial_SpecularEnv_c;
// The specular set plus texEnv and cEnv, ten entries, matching the literal 10 in the kind record.
// Offsets are taken from this class and cannot be shared with the specular table, even where the
// names are the same.
const FXParamDesc_t kSpecularEnvParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(SPE, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(SPE, texSpecular)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(SPE, texEnv)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(SPE, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(SPE, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(SPE, cSpecular)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(SPE, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(SPE, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(SPE, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgSpecular", "tgSpecular", offsetof(SPE, tgSpecular)),
};

using SPEM = FXMaterial_SpecularEnvmask_c;
// Adds texEnvmask to the specularenv set; the literal 11 in the kind record counts these entries.
const FXParamDesc_t kSpecularEnvmaskParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(SPEM, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(SPEM, texSpecular)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(SPEM, texEnv)),
    FXParam(FX_PARAM_TEXTURE, "Environment mask map", "texEnvmask", offsetof(SPEM, texEnvmask)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(SPEM, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(SPEM, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(SPEM, cSpecular)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(SPEM, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(SPEM, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(SPEM, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgSpecular", "tgSpecular", offsetof(SPEM, tgSpecular)),
};

using FR = FXMaterial_Freeze_c;
// The texture shown as the diffuse map is stored in texBase here, unlike in the specular kinds.
// fExtrude is the one parameter with a range, and the constructor's 0.05 lies inside it. The kind
// record counts nine entries.
const FXParamDesc_t kFreezeParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texBase", offsetof(FR, texBase)),
    FXParam(FX_PARAM_TEXTURE, "Gloss map", "texGloss", offsetof(FR, texGloss)),
    FXParam(FX_PARAM_TEXTURE, "Env map", "texEnv", offsetof(FR, texEnv)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(FR, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(FR, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(FR, cSpecular)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(FR, cEnv)),
    FXParamRange("fExtrude", "fExtrude", offsetof(FR, fExtrude), -0.02f, 0.1f),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(FR, tgDiffuse)),
};

}  // namespace

// ---- 19 "specular" -----------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Specular_c::s_Kind = FXKindRecord(1, kSpecularParams, 8, "specular", 19);
// Static, so all materials of this kind share one table, which starts out as null pointers. The
// size is 5 paths x 256 key combinations; path 4 with key index 255 reaches 1279, the last entry.
RenderVertexShader_c* FXMaterial_Specular_c::s_apVertexShaders[1280];
// 5 paths x 4 values of key bits 11-12.
RenderPixelShader_c* FXMaterial_Specular_c::s_apPixelShaders[20];

// Gives every field listed in kSpecularParams a starting value. A parameter added to the table
// needs its initialisation here as well.
FXMaterial_Specular_c::FXMaterial_Specular_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texSpecular, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgSpecular);
}

// Passing *this hands the helper the concrete type, which is why each kind overrides Clone itself.
FXMaterial_c* FXMaterial_Specular_c::Clone() const { return FXCloneKind(*this); }

// The pass does not enter the index, as this kind has one pass. Bit 11 selects in both tables, bit
// 12 only in the pixel table. On path 2 with key index 157 and bit 12 clear, the vertex index is
// 512 + 157 = 669 and the pixel index 8 + 1 = 9.
bool FXMaterial_Specular_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, 256 * path + SpecularKeyIndex(key),
                       s_apPixelShaders, kPixelShaderCount,
                       4 * path + static_cast<int>(KeyBits(key, 11, 12)));
}

void FXMaterial_Specular_c::SetPassConstants(int pass) {
  // Cases 0-4 go on; a higher one returns before touching a register. The object constants and
  // textures use the same test, so a pass is either set up by all three or by none.
  if (FXSinglePassCase(pass) > 4) return;
  SpecularPassConstants(tgDiffuse, tgSpecular, fShadowTransp, nullptr);
}

void FXMaterial_Specular_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Pixel register 1, because the pass constants without an environment colour occupy only c0.
  SpecularObjectConstants(cLuminosity, cDiffuse, cSpecular, params, 1);
}

void FXMaterial_Specular_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  SpecularTextures(this, texSpecular, texDiffuse);
}

// ---- 20 "specularenv" --------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_SpecularEnv_c::s_Kind =
    FXKindRecord(1, kSpecularEnvParams, 10, "specularenv", 20);
// Same layout and sizes as the specular kind, but separate tables, since the same index stands for
// a different shader.
RenderVertexShader_c* FXMaterial_SpecularEnv_c::s_apVertexShaders[1280];
RenderPixelShader_c* FXMaterial_SpecularEnv_c::s_apPixelShaders[20];

FXMaterial_SpecularEnv_c::FXMaterial_SpecularEnv_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texSpecular, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgSpecular);
}

FXMaterial_c* FXMaterial_SpecularEnv_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_SpecularEnv_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, 256 * path + SpecularKeyIndex(key),
                       s_apPixelShaders, kPixelShaderCount,
                       4 * path + static_cast<int>(KeyBits(key, 11, 12)));
}

void FXMaterial_SpecularEnv_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // Passing cEnv switches the pixel layout: the colour takes c0 and the shadow vector c1.
  SpecularPassConstants(tgDiffuse, tgSpecular, fShadowTransp, cEnv);
}

void FXMaterial_SpecularEnv_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Pixel register 2 follows from that layout; register 1 would overwrite the shadow vector.
  SpecularObjectConstants(cLuminosity, cDiffuse, cSpecular, params, 2);
}

void FXMaterial_SpecularEnv_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  SpecularTextures(this, texSpecular, texDiffuse);
  // Fills the stage that SpecularTextures leaves free between the specular and diffuse maps.
  FXBindSlot(this, 2, texEnv);
}

// ---- 21 "specularenvmask" ----------------------------------------------------------------------

const FXKindInfo_t FXMaterial_SpecularEnvmask_c::s_Kind =
    FXKindRecord(2, kSpecularEnvmaskParams, 11, "specularenvmask", 21);
// Twice the specular size, for two passes: 5 paths x 2 passes x 256 key combinations.
RenderVertexShader_c* FXMaterial_SpecularEnvmask_c::s_apVertexShaders[2560];
RenderPixelShader_c* FXMaterial_SpecularEnvmask_c::s_apPixelShaders[40];

FXMaterial_SpecularEnvmask_c::FXMaterial_SpecularEnvmask_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texSpecular, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitSlot(&texEnvmask, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgSpecular);
}

FXMaterial_c* FXMaterial_SpecularEnvmask_c::Clone() const { return FXCloneKind(*this); }

// 512 x path + 256 x pass + the key bits; pixel 8 x path + 4 x pass + k11-12.
bool FXMaterial_SpecularEnvmask_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  // The pass picks the upper or lower half of a path's block. Path 1, pass 1 and key index 157
  // give 512 + 256 + 157 = 925; with bits 11-12 = 1 the pixel index is 8 + 4 + 1 = 13. The largest
  // values, 2559 and 39, are the last entries of the tables.
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount,
                       512 * path + 256 * pass + SpecularKeyIndex(key), s_apPixelShaders, kPixelShaderCount,
                       8 * path + 4 * pass + static_cast<int>(KeyBits(key, 11, 12)));
}

void FXMaterial_SpecularEnvmask_c::SetPassConstants(int pass) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  // The ten cases alternate between the two passes. Even ones reuse the plain specular setup
  // without an environment colour, odd ones draw the masked environment with a register layout of
  // their own.
  if (index % 2 == 0) {
    SpecularPassConstants(tgDiffuse, tgSpecular, fShadowTransp, nullptr);
    return;
  }
  FXSetRegisters(48, 30, 46);
  FXVec4_t rows[2];
  // Only the specular texgen is uploaded for the environment pass; tgDiffuse plays no part in it.
  // Two rows end at c24, which leaves c25 for the object's environment colour.
  FXTexGenRows(tgSpecular, rows[0].v);
  FXVertexConstants(23, rows, 2);
}

void FXMaterial_SpecularEnvmask_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  if (index % 2 == 0) {
    SpecularObjectConstants(cLuminosity, cDiffuse, cSpecular, params, 1);
    return;
  }
  // The environment colour is scaled by the object's alpha, so it depends on the apply parameters
  // and cannot be set with the pass constants: a component of 0.8 at alpha 0.25 becomes 0.2. It
  // goes to c25, where the even pass keeps a row of tgSpecular, so an even pass that follows needs
  // its pass constants set again.
  FXVec4_t c = FXScale(cEnv, FXApplyAlpha(params));
  FXVertexConstants(25, &c, 1);
}

void FXMaterial_SpecularEnvmask_c::BindTextures(int pass) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  if (index % 2 == 0) {
    SpecularTextures(this, texSpecular, texDiffuse);
  } else {
    // The environment pass reuses stages 0 and 1, which the even pass gives to the shadow map and
    // the specular map. Textures must therefore be bound again for each pass.
    FXBindSlot(this, 1, texEnvmask);
    FXBindSlot(this, 0, texEnv);
  }
}

// ---- 11 "freeze" -------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Freeze_c::s_Kind = FXKindRecord(1, kFreezeParams, 9, "freeze", 11);
// 5 paths x 64 key combinations; the pixel table below needs just one entry per path.
RenderVertexShader_c* FXMaterial_Freeze_c::s_apVertexShaders[320];
RenderPixelShader_c* FXMaterial_Freeze_c::s_apPixelShaders[5];

FXMaterial_Freeze_c::FXMaterial_Freeze_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texBase, FX_MAP_PLAIN);
  FXInitSlot(&texGloss, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  FXInitColor(cEnv);
  fExtrude = 0.05f;
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_Freeze_c::Clone() const { return FXCloneKind(*this); }

// 64 x path + k0-2 + 8 x k6-7 + 32 x k10; pixel: the path.
bool FXMaterial_Freeze_c::BindShaders(int pass, uint32_t key) {
  int path = RenderGetShadingPath();
  int vertex =
      64 * path + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 7) + 32 * KeyBits(key, 10, 10));
  // Key bits 8-9 and 11-12 are not read, so keys that differ only there share one shader pair. On
  // path 3 with bits 0-2 = 2, bits 6-7 = 1 and bit 10 set, the vertex index is 192 + 2 + 8 + 32 =
  // 234 and the pixel index is 3.
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, path);
}

// c23 = cLuminosity + M x cDiffuse, c24-c25 Rows(tgDiffuse), c26 = (fExtrude, 0, 0, 0),
// c27 = cSpecular x L, c28 = L x cDiffuse; pixel c0 = cEnv. No object colour enters.
void FXMaterial_Freeze_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXSetRegisters(48, -1, -1);
  FXVec4_t c[6];
  // The ambient part is folded in on the CPU: luminosity 0.1, ambient 0.5 and diffuse 0.4 give 0.1
  // + 0.5 x 0.4 = 0.3.
  c[0] = FXAdd(cLuminosity, FXMul(FXGetAmbientColor(), cDiffuse));
  // Fills c[1] and c[2], which is why the next assignment is to c[3].
  FXTexGenRows(tgDiffuse, c[1].v);
  c[3] = {{fExtrude, 0.0f, 0.0f, 0.0f}};
  c[4] = FXMul(cSpecular, FXGetLightColor());
  c[5] = FXMul(FXGetLightColor(), cDiffuse);
  FXVertexConstants(23, c, 6);
  FXVec4_t env;
  FXCopyColor(env.v, cEnv);
  FXPixelConstants(0, &env, 1);
}

void FXMaterial_Freeze_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Alpha is the only apply parameter this kind uses. It sits in w with the colour part zero, in
  // pixel c1, next to the environment colour in c0.
  FXVec4_t alpha = {{0.0f, 0.0f, 0.0f, FXApplyAlpha(params)}};
  FXPixelConstants(1, &alpha, 1);
}

void FXMaterial_Freeze_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // No shadow map is bound, in line with the kind having no fShadowTransp parameter; stage 0 holds
  // the base texture instead.
  FXBindSlot(this, 1, texGloss);
  FXBindSlot(this, 0, texBase);
  FXBindSlot(this, 2, texEnv);
}
