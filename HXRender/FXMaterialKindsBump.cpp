// FXMaterialKindsBump.cpp -- the bump-mapped kinds: bumpspecular, bumpspecularenvbump,
// bumpspecularenvmask and diffuseenvbump, whose normals come from a composite map.
#include <cstddef>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// The first pass of the bump kinds: c23 V(tgDiffuse), c24 V(tgMixed), c25 U(tgDiffuse),
// c26 U(tgMixed); pixel c0 = S.
void BumpPassConstants(const FXTexGen_t& diffuse, const FXTexGen_t& mixed, float shadowTransp) {
  // Both V rows come before both U rows, unlike FXTexGenRows, which keeps the two rows of one set
  // together. The order is fixed by the registers the shaders read, so swapping rows would mix up
  // the coordinates of the two maps.
  FXVec4_t rows[4];
  FXCopyColor(rows[0].v, diffuse.m_vRowV);
  FXCopyColor(rows[1].v, mixed.m_vRowV);
  FXCopyColor(rows[2].v, diffuse.m_vRowU);
  FXCopyColor(rows[3].v, mixed.m_vRowU);
  FXVertexConstants(23, rows, 4);
  // The shadow vector depends only on the material's shadow transparency, so it is sent with the
  // pass and not again with each object's values.
  FXVec4_t s;
  FXGetShadowVector(shadowTransp, s.v);
  FXPixelConstants(0, &s, 1);
}

// c27 = D, c28 = T; pixel c1 = (cDiffuse x L x C)|A, c2 = P.
void BumpObjectConstants(const float* luminosity, const float* diffuse, const float* specular,
                         const FXApplyParams_t& params) {
  // These two registers follow directly on c23-c26 of BumpPassConstants, so neither upload
  // overwrites the other, and both end below register 30, the omni register these kinds set.
  // Luminosity enters only the second term.
  FXVec4_t c[2] = {FXTermD(diffuse, params), FXTermT(luminosity, diffuse, params)};
  FXVertexConstants(27, c, 2);
  // The upload starts at pixel c1 because c0 holds the shadow vector from BumpPassConstants. The
  // alpha of the first register is replaced by the alpha of the apply parameters.
  FXVec4_t p[2] = {FXWithAlpha(FXTermE(diffuse, params), FXApplyAlpha(params)), FXTermP(specular, params)};
  FXPixelConstants(1, p, 2);
}

// The second pass of the reflecting kinds: c23-c24 Rows(tgMixed) and c25 = cEnv x A.
void ReflectionPassConstants(const FXTexGen_t& mixed) {
  // Only the composite map's coordinates are sent, as this pass does not sample the diffuse map.
  // The rows reuse c23 and c24, which held other values in the first pass, so the constants must
  // be set again whenever the pass changes.
  FXVec4_t rows[2];
  FXTexGenRows(mixed, rows[0].v);
  FXVertexConstants(23, rows, 2);
}

// The reflection colour is scaled by the object's alpha, so a fading object loses its reflection
// along with its surface. It goes to c25, right after the two rows of ReflectionPassConstants.
void ReflectionObjectConstants(const float* env, const FXApplyParams_t& params) {
  FXVec4_t c = FXScale(env, FXApplyAlpha(params));
  FXVertexConstants(25, &c, 1);
}

// Fills texture numbers 0 to 3: two from the material and two shared by the renderer. The source
// maps texBump and texSpecular are not bound, since their content reaches the shader through the
// composite.
void BumpTextures(const FXMaterial_c* material, const FXMap_t& mixed, const FXMap_t& diffuse) {
  FXBindSlot(material, 1, mixed);
  FXBindSlot(material, 3, diffuse);
  FXBindGlobal(material, 0, FXGetShadowMap());
  FXBindGlobal(material, 2, FXGetNormalizationMap());
}

// 512 x path + 256 x pass + k0-2 + 8 x k6-9 + 128 x k11.
int TwoPassVertexIndex(int pass, uint32_t key) {
  // Each pass region has 256 entries: 3 low bits, 4 bits times 8 and one bit times 128, at most 7
  // + 120 + 128 = 255. Path 3, pass 1, k0-2 = 5, k6-9 = 2 and k11 = 1 give 1536 + 256 + 5 + 16 +
  // 128 = 1941. Bit 10 and bit 12 are left out, so keys that differ only there share a vertex
  // shader.
  return 512 * RenderGetShadingPath() + 256 * pass +
         static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 9) + 128 * KeyBits(key, 11, 11));
}

using BS = FXMaterial_BumpSpecular_c;
// The rows follow the field order of the class, and their number, 10, is repeated by hand in
// s_Kind, so a row added or removed here must change that count too. Each offset must belong to a
// field of the type the row states.
const FXParamDesc_t kBumpSpecularParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(BS, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "texMixed", "texMixed", offsetof(BS, texMixed), false),
    FXParam(FX_PARAM_TEXTURE, "Bump map", "texBump", offsetof(BS, texBump)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(BS, texSpecular)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(BS, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(BS, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(BS, cSpecular)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(BS, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(BS, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgMixed", "tgMixed", offsetof(BS, tgMixed)),
};

using BSEB = FXMaterial_BumpSpecularEnvbump_c;
// Twelve rows, matching the count in s_Kind: those of bumpspecular plus texEnv and cEnv, each
// placed after its own group.
const FXParamDesc_t kBumpSpecularEnvbumpParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(BSEB, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "texMixed", "texMixed", offsetof(BSEB, texMixed), false),
    FXParam(FX_PARAM_TEXTURE, "Bump map", "texBump", offsetof(BSEB, texBump)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(BSEB, texSpecular)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(BSEB, texEnv)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(BSEB, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(BSEB, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(BSEB, cSpecular)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(BSEB, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(BSEB, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(BSEB, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgMixed", "tgMixed", offsetof(BSEB, tgMixed)),
};

using BSEM = FXMaterial_BumpSpecularEnvmask_c;
// Thirteen rows, matching the count in s_Kind. The mask map is the one addition to the rows of
// bumpspecularenvbump.
const FXParamDesc_t kBumpSpecularEnvmaskParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(BSEM, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "texMixed", "texMixed", offsetof(BSEM, texMixed), false),
    FXParam(FX_PARAM_TEXTURE, "Bump map", "texBump", offsetof(BSEM, texBump)),
    FXParam(FX_PARAM_TEXTURE, "Specular map", "texSpecular", offsetof(BSEM, texSpecular)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(BSEM, texEnv)),
    FXParam(FX_PARAM_TEXTURE, "Environment mask map", "texEnvmask", offsetof(BSEM, texEnvmask)),
    FXParam(FX_PARAM_COLOR, "cLuminosity", "cLuminosity", offsetof(BSEM, cLuminosity)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(BSEM, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cSpecular", "cSpecular", offsetof(BSEM, cSpecular)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(BSEM, cEnv)),
    FXParam(FX_PARAM_FLOAT, "fShadowTransp", "fShadowTransp", offsetof(BSEM, fShadowTransp)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(BSEM, tgDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgMixed", "tgMixed", offsetof(BSEM, tgMixed)),
};

using DEB = FXMaterial_DiffuseEnvbump_c;
// Seven rows, matching the count in s_Kind. Here the diffuse map is a source of the composite, and
// there is neither luminosity nor shadow transparency.
const FXParamDesc_t kDiffuseEnvbumpParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(DEB, texEnv)),
    FXParam(FX_PARAM_TEXTURE, "texMixed", "texMixed", offsetof(DEB, texMixed), false),
    FXParam(FX_PARAM_TEXTURE, "Bump map", "texBump", offsetof(DEB, texBump)),
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(DEB, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(DEB, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "cEnv", "cEnv", offsetof(DEB, cEnv)),
    FXParam(FX_PARAM_TEXGEN, "tgMixed", "tgMixed", offsetof(DEB, tgMixed)),
};

}  // namespace

// ---- 0 "bumpspecular" --------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_BumpSpecular_c::s_Kind =
    FXKindRecord(1, kBumpSpecularParams, 10, "bumpspecular", 0);
// Five paths of 512 entries each. Static storage starts them all as null, so a bind before
// BuildShaders has filled them fails in FXBindVariant and does not crash.
RenderVertexShader_c* FXMaterial_BumpSpecular_c::s_apVertexShaders[2560];
RenderPixelShader_c* FXMaterial_BumpSpecular_c::s_apPixelShaders[20];

// The base class receives the address of the static record, which the kind's objects share. Slot
// modes matter here: only texMixed is a composite, and the two maps after it are its sources.
FXMaterial_BumpSpecular_c::FXMaterial_BumpSpecular_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texMixed, FX_MAP_COMPOSITE);
  // The packing default differs between the two sources, so each must keep its own constant;
  // exchanging them would give the composite the wrong fallback for each part.
  FXInitSourceSlot(&texBump, FX_PACK_BUMP);
  FXInitSourceSlot(&texSpecular, FX_PACK_SPECULAR);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgMixed);
}

FXMaterial_c* FXMaterial_BumpSpecular_c::Clone() const { return FXCloneKind(*this); }

// 512 x path + k0-2 + 8 x k6-11; pixel 4 x path + k11-12.
bool FXMaterial_BumpSpecular_c::BindShaders(int pass, uint32_t key) {
  // The pass is not used, since this kind draws in one. Path 1 with k0-2 = 3, k6-11 = 10 and k12 =
  // 1 gives vertex 512 + 3 + 80 = 595. There k11 is 0, so k11-12 is 2 and the pixel index is 4 + 2
  // = 6. Bit 11 counts in both indices, which keeps the two shaders matched.
  int path = RenderGetShadingPath();
  int vertex = 512 * path + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 11));
  int pixel = 4 * path + static_cast<int>(KeyBits(key, 11, 12));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, pixel);
}

void FXMaterial_BumpSpecular_c::SetPassConstants(int pass) {
  // A case above 4 lies outside the five paths and uploads nothing. The same test opens the object
  // constants and the textures, so the three steps are skipped together.
  if (FXSinglePassCase(pass) > 4) return;
  // The bone, omni and omni range registers must agree with the vertex shaders of this kind. They
  // lie above c28, the last register the material itself writes.
  FXSetRegisters(48, 30, 46);
  BumpPassConstants(tgDiffuse, tgMixed, fShadowTransp);
}

void FXMaterial_BumpSpecular_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  BumpObjectConstants(cLuminosity, cDiffuse, cSpecular, params);
}

void FXMaterial_BumpSpecular_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  BumpTextures(this, texMixed, texDiffuse);
}

// ---- 1 "bumpspecularenvbump" -------------------------------------------------------------------

const FXKindInfo_t FXMaterial_BumpSpecularEnvbump_c::s_Kind =
    FXKindRecord(2, kBumpSpecularEnvbumpParams, 12, "bumpspecularenvbump", 1, "Modulate EBM with specular");
// Five paths of two passes with 256 entries each, the layout TwoPassVertexIndex computes.
RenderVertexShader_c* FXMaterial_BumpSpecularEnvbump_c::s_apVertexShaders[2560];
// Five paths of two passes with 8 entries each.
RenderPixelShader_c* FXMaterial_BumpSpecularEnvbump_c::s_apPixelShaders[80];

// Beside the composite and its sources, the environment map is a plain slot, bound directly in the
// second pass.
FXMaterial_BumpSpecularEnvbump_c::FXMaterial_BumpSpecularEnvbump_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texMixed, FX_MAP_COMPOSITE);
  FXInitSourceSlot(&texBump, FX_PACK_BUMP);
  FXInitSourceSlot(&texSpecular, FX_PACK_SPECULAR);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgMixed);
}

FXMaterial_c* FXMaterial_BumpSpecularEnvbump_c::Clone() const { return FXCloneKind(*this); }

// Pixel 16 x path + 8 x pass + k3 + 2 x k11-12: the option bit picks the modulated reflection.
bool FXMaterial_BumpSpecularEnvbump_c::BindShaders(int pass, uint32_t key) {
  // Path 2, pass 1, k3 = 1 and k11-12 = 2 give 32 + 8 + 1 + 4 = 45. The option bit changes the
  // pixel shader only; TwoPassVertexIndex ignores it.
  int pixel = 16 * RenderGetShadingPath() + 8 * pass +
              static_cast<int>(KeyBits(key, 3, 3) + 2 * KeyBits(key, 11, 12));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, TwoPassVertexIndex(pass, key),
                       s_apPixelShaders, kPixelShaderCount, pixel);
}

void FXMaterial_BumpSpecularEnvbump_c::SetPassConstants(int pass) {
  // Cases 0 to 9 stand for five paths of two passes: an even case is the surface pass, an odd one
  // the reflection pass. All three setup methods must split them alike, or a shader would meet the
  // other pass's data.
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  // Set before the split, so both passes use the same bone and light registers although their
  // material constants differ.
  FXSetRegisters(48, 30, 46);
  if (index % 2 == 0) {
    BumpPassConstants(tgDiffuse, tgMixed, fShadowTransp);
  } else {
    ReflectionPassConstants(tgMixed);
  }
}

void FXMaterial_BumpSpecularEnvbump_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  // The surface pass fills c27-c28 and pixel c1-c2, the reflection pass c25 alone, each matching
  // the pass constants of its own case.
  if (index % 2 == 0) {
    BumpObjectConstants(cLuminosity, cDiffuse, cSpecular, params);
  } else {
    ReflectionObjectConstants(cEnv, params);
  }
}

void FXMaterial_BumpSpecularEnvbump_c::BindTextures(int pass) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  if (index % 2 == 0) {
    BumpTextures(this, texMixed, texDiffuse);
  } else {
    // The composite takes numbers 0, 1 and 2 and the environment map 3, which replaces all four
    // textures of the first pass, the shadow map and the normalization map included.
    FXBindSlot(this, 1, texMixed);
    FXBindSlot(this, 3, texEnv);
    FXBindSlot(this, 0, texMixed);
    FXBindSlot(this, 2, texMixed);
  }
}

// ---- 2 "bumpspecularenvmask" -------------------------------------------------------------------

const FXKindInfo_t FXMaterial_BumpSpecularEnvmask_c::s_Kind =
    FXKindRecord(2, kBumpSpecularEnvmaskParams, 13, "bumpspecularenvmask", 2);
RenderVertexShader_c* FXMaterial_BumpSpecularEnvmask_c::s_apVertexShaders[2560];
// Five paths of two passes with 4 entries each; there is no option bit as in bumpspecularenvbump,
// which needs twice as many.
RenderPixelShader_c* FXMaterial_BumpSpecularEnvmask_c::s_apPixelShaders[40];

// The environment map and its mask are both plain slots, so the mask is a texture of its own and
// no part of the composite.
FXMaterial_BumpSpecularEnvmask_c::FXMaterial_BumpSpecularEnvmask_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texMixed, FX_MAP_COMPOSITE);
  FXInitSourceSlot(&texBump, FX_PACK_BUMP);
  FXInitSourceSlot(&texSpecular, FX_PACK_SPECULAR);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitSlot(&texEnvmask, FX_MAP_PLAIN);
  FXInitColor(cLuminosity);
  FXInitColor(cDiffuse);
  FXInitColor(cSpecular);
  FXInitColor(cEnv);
  fShadowTransp = 0.0f;
  FXTexGenInit(&tgDiffuse);
  FXTexGenInit(&tgMixed);
}

FXMaterial_c* FXMaterial_BumpSpecularEnvmask_c::Clone() const { return FXCloneKind(*this); }

// Pixel 8 x path + 4 x pass + k11-12.
bool FXMaterial_BumpSpecularEnvmask_c::BindShaders(int pass, uint32_t key) {
  // The largest index, path 4, pass 1 and k11-12 = 3, is 32 + 4 + 3 = 39, the last entry of the
  // table. A pass above 1 would run into the next path's region.
  int pixel = 8 * RenderGetShadingPath() + 4 * pass + static_cast<int>(KeyBits(key, 11, 12));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, TwoPassVertexIndex(pass, key),
                       s_apPixelShaders, kPixelShaderCount, pixel);
}

void FXMaterial_BumpSpecularEnvmask_c::SetPassConstants(int pass) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  FXSetRegisters(48, 30, 46);
  if (index % 2 == 0) {
    BumpPassConstants(tgDiffuse, tgMixed, fShadowTransp);
  } else {
    // The reflection uses the coordinates of tgMixed, so the mask has no coordinate set of its own
    // and follows the composite map's.
    ReflectionPassConstants(tgMixed);
  }
}

void FXMaterial_BumpSpecularEnvmask_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  if (index % 2 == 0) {
    BumpObjectConstants(cLuminosity, cDiffuse, cSpecular, params);
  } else {
    ReflectionObjectConstants(cEnv, params);
  }
}

void FXMaterial_BumpSpecularEnvmask_c::BindTextures(int pass) {
  int index = FXTwoPassCase(pass);
  if (index > 9) return;
  if (index % 2 == 0) {
    BumpTextures(this, texMixed, texDiffuse);
  } else {
    // Only numbers 0 and 1 are set for this pass; 2 and 3 are not touched here and nothing may
    // rely on their content.
    FXBindSlot(this, 1, texEnvmask);
    FXBindSlot(this, 0, texEnv);
  }
}

// ---- 9 "diffuseenvbump" ------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_DiffuseEnvbump_c::s_Kind =
    FXKindRecord(1, kDiffuseEnvbumpParams, 7, "diffuseenvbump", 9);
// Five paths of 32 entries, with a single pixel shader for each path in the table below.
RenderVertexShader_c* FXMaterial_DiffuseEnvbump_c::s_apVertexShaders[160];
RenderPixelShader_c* FXMaterial_DiffuseEnvbump_c::s_apPixelShaders[5];

FXMaterial_DiffuseEnvbump_c::FXMaterial_DiffuseEnvbump_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitSlot(&texMixed, FX_MAP_COMPOSITE);
  FXInitSourceSlot(&texBump, FX_PACK_BUMP);
  // The diffuse map takes the source role that the specular map has in the other bump kinds, hence
  // the specular packing default.
  FXInitSourceSlot(&texDiffuse, FX_PACK_SPECULAR);
  FXInitColor(cDiffuse);
  FXInitColor(cEnv);
  FXTexGenInit(&tgMixed);
}

FXMaterial_c* FXMaterial_DiffuseEnvbump_c::Clone() const { return FXCloneKind(*this); }

// 32 x path + k0-2 + 8 x k6-7; pixel: the path.
bool FXMaterial_DiffuseEnvbump_c::BindShaders(int pass, uint32_t key) {
  // Path 2 with k0-2 = 4 and k6-7 = 3 gives 64 + 4 + 24 = 92. The pixel index is the path alone,
  // so no key bit can change the pixel shader.
  int path = RenderGetShadingPath();
  int vertex = 32 * path + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 7));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, path);
}

// c23 V(tgMixed), c24 = cEnv, c25 U(tgMixed).
void FXMaterial_DiffuseEnvbump_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // Only the bone register is given. The omni registers get -1, which also replaces the 30 and 46
  // another bump kind may have left in the globals.
  FXSetRegisters(48, -1, -1);
  // The environment colour sits between the V and U rows, so FXTexGenRows, which writes them side
  // by side, does not fit. It is sent per pass and is not scaled by the object's alpha, unlike in
  // the two-pass kinds.
  FXVec4_t c[3];
  FXCopyColor(c[0].v, tgMixed.m_vRowV);
  FXCopyColor(c[1].v, cEnv);
  FXCopyColor(c[2].v, tgMixed.m_vRowU);
  FXVertexConstants(23, c, 3);
}

void FXMaterial_DiffuseEnvbump_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // The alpha of the diffuse term is replaced by the object's own, and the result goes to c26,
  // directly after the three pass registers.
  FXVec4_t c = FXWithAlpha(FXTermD(cDiffuse, params), FXApplyAlpha(params));
  FXVertexConstants(26, &c, 1);
}

void FXMaterial_DiffuseEnvbump_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The same arrangement as the reflection pass of bumpspecularenvbump, with no shadow or
  // normalization map. The sources texBump and texDiffuse are not bound, as the composite already
  // carries them.
  FXBindSlot(this, 1, texMixed);
  FXBindSlot(this, 3, texEnv);
  FXBindSlot(this, 0, texMixed);
  FXBindSlot(this, 2, texMixed);
}
