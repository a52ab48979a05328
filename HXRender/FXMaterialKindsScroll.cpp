// FXMaterialKindsScroll.cpp -- the unlit scrolling kinds: scroll, scrollcomposite and scrollmask.
#include <cstddef>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/ShadingPath.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// 64 x path + k0-2 + 8 x k6-7 + 32 x k10; pixel: the path.
bool BindScrollVariant(const FXKindInfo_t* kind, RenderVertexShader_c* const* vertexShaders, int vertexCount,
                       RenderPixelShader_c* const* pixelShaders, int pixelCount, uint32_t key) {
  int path = RenderGetShadingPath();
  // Each path owns 64 entries, filled without gaps by 0-7, 0-24 in steps of 8, and 32 for bit 10.
  // With path 4 and all these bits set the index is 256 + 7 + 24 + 32 = 319, the last entry of the
  // 320 in each table.
  int vertex =
      64 * path + static_cast<int>(KeyBits(key, 0, 2) + 8 * KeyBits(key, 6, 7) + 32 * KeyBits(key, 10, 10));
  // The path alone picks the pixel shader, so the key changes only the vertex side.
  return FXBindVariant(kind, vertexShaders, vertexCount, vertex, pixelShaders, pixelCount, path);
}

// c23-c24 = Rows(tg) x scale.
void ScrollRows(const FXTexGen_t& texgen, float scale) {
  FXSetRegisters(48, -1, -1);
  FXVec4_t rows[2];
  // The scale is applied while the rows are built, so the shader gets finished rows and needs no
  // constant for the scale itself.
  FXTexGenRows(texgen, rows[0].v, scale);
  FXVertexConstants(23, rows, 2);
}

// A colour with the apply alpha (no object colour) into a pixel register.
void ColorWithAlpha(int reg, const float* color, const FXApplyParams_t& params) {
  // The apply parameters contribute only the alpha here; callers choose the register so that it
  // does not collide with their pass constants.
  FXVec4_t c = FXWithAlpha(color, FXApplyAlpha(params));
  FXPixelConstants(reg, &c, 1);
}

using SC = FXMaterial_Scroll_c;
// Four rows, matching the count in the kind record. The scale uses the range form, with 0.1 and 10
// as its bounds, and the constructor's 1.0 lies inside them.
const FXParamDesc_t kScrollParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(SC, texDiffuse)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(SC, cDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(SC, tgDiffuse)),
    FXParamRange("Texture scale", "fTexScale", offsetof(SC, fTexScale), 0.1f, 10.0f),
};

using SCC = FXMaterial_ScrollComposite_c;
// Eight rows. There is a single texgen and a single scale, and both act on the scroll map; the
// diffuse and environment maps have no transform among the parameters.
const FXParamDesc_t kScrollCompositeParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Scroll map", "texScroll", offsetof(SCC, texScroll)),
    FXParam(FX_PARAM_TEXTURE, "Diffuse+alpha map", "texDiffuse", offsetof(SCC, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Environment map", "texEnv", offsetof(SCC, texEnv)),
    FXParam(FX_PARAM_COLOR, "Scroll color", "cScroll", offsetof(SCC, cScroll)),
    FXParam(FX_PARAM_COLOR, "Diffuse color", "cDiffuse", offsetof(SCC, cDiffuse)),
    FXParam(FX_PARAM_COLOR, "Environment color", "cEnv", offsetof(SCC, cEnv)),
    FXParam(FX_PARAM_TEXGEN, "tgScroll", "tgScroll", offsetof(SCC, tgScroll)),
    FXParamRange("Texture scale", "fTexScale", offsetof(SCC, fTexScale), 0.1f, 10.0f),
};

using SCM = FXMaterial_ScrollMask_c;
// No scale parameter here, which is why the pass constants use a fixed 1.0.
const FXParamDesc_t kScrollMaskParams[] = {
    FXParam(FX_PARAM_TEXTURE, "Diffuse map", "texDiffuse", offsetof(SCM, texDiffuse)),
    FXParam(FX_PARAM_TEXTURE, "Alpha map", "texAlpha", offsetof(SCM, texAlpha)),
    FXParam(FX_PARAM_COLOR, "cDiffuse", "cDiffuse", offsetof(SCM, cDiffuse)),
    FXParam(FX_PARAM_TEXGEN, "tgDiffuse", "tgDiffuse", offsetof(SCM, tgDiffuse)),
};

}  // namespace

// ---- 14 "scroll" -------------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Scroll_c::s_Kind = FXKindRecord(1, kScrollParams, 4, "scroll", 14);
// Five paths times the 64 variants of BindScrollVariant; the other two scrolling kinds have tables
// of the same size.
RenderVertexShader_c* FXMaterial_Scroll_c::s_apVertexShaders[320];
RenderPixelShader_c* FXMaterial_Scroll_c::s_apPixelShaders[5];

FXMaterial_Scroll_c::FXMaterial_Scroll_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitColor(cDiffuse);
  FXTexGenInit(&tgDiffuse);
  // A scale of 1 leaves the texgen rows as they are.
  fTexScale = 1.0f;
}

FXMaterial_c* FXMaterial_Scroll_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_Scroll_c::BindShaders(int pass, uint32_t key) {
  // All three scrolling kinds hand their own record and tables to one shared function, so a change
  // to the key layout there needs matching shaders in all of them.
  return BindScrollVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, s_apPixelShaders,
                           kPixelShaderCount, key);
}

void FXMaterial_Scroll_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // No pixel constant is set for the pass, which leaves c0 free for the object's colour.
  ScrollRows(tgDiffuse, fTexScale);
}

void FXMaterial_Scroll_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // The colour is uploaded with the object and not with the pass, because its fourth component
  // carries the apply alpha and that can differ from object to object.
  ColorWithAlpha(0, cDiffuse, params);
}

// The colour at the moving coordinates (stage 0), the alpha at the mesh's own (stage 1).
void FXMaterial_Scroll_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // One slot is bound to two stages on purpose: the shader samples the same map at two sets of
  // coordinates. Dropping either line would leave that stage with whatever was bound before.
  FXBindSlot(this, 1, texDiffuse);
  FXBindSlot(this, 0, texDiffuse);
}

// ---- 15 "scrollcomposite" ----------------------------------------------------------------------

const FXKindInfo_t FXMaterial_ScrollComposite_c::s_Kind =
    FXKindRecord(1, kScrollCompositeParams, 8, "scrollcomposite", 15);
RenderVertexShader_c* FXMaterial_ScrollComposite_c::s_apVertexShaders[320];
RenderPixelShader_c* FXMaterial_ScrollComposite_c::s_apPixelShaders[5];

FXMaterial_ScrollComposite_c::FXMaterial_ScrollComposite_c() : FXMaterial_c(&s_Kind) {
  // Each texture, colour and texgen of the table gets its default here, so the material is
  // complete before any parameter is set.
  FXInitSlot(&texScroll, FX_MAP_PLAIN);
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  FXInitSlot(&texEnv, FX_MAP_PLAIN);
  FXInitColor(cScroll);
  FXInitColor(cDiffuse);
  FXInitColor(cEnv);
  FXTexGenInit(&tgScroll);
  fTexScale = 1.0f;
}

FXMaterial_c* FXMaterial_ScrollComposite_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_ScrollComposite_c::BindShaders(int pass, uint32_t key) {
  return BindScrollVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, s_apPixelShaders,
                           kPixelShaderCount, key);
}

void FXMaterial_ScrollComposite_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // Only the scroll map moves, so its texgen supplies the rows in c23-c24.
  ScrollRows(tgScroll, fTexScale);
  FXVec4_t pixel[2];
  FXCopyColor(pixel[0].v, cDiffuse);
  FXCopyColor(pixel[1].v, cEnv);
  // The two fixed colours take c0 and c1 in this order, and c2 stays free for the scroll colour.
  FXPixelConstants(0, pixel, 2);
}

void FXMaterial_ScrollComposite_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // The scroll colour carries the apply alpha and goes to c2, just past the two pass colours. A
  // lower register would overwrite one of them with each object.
  ColorWithAlpha(2, cScroll, params);
}

void FXMaterial_ScrollComposite_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The moving map is on stage 0 and the diffuse map, which also holds the alpha, on stage 1, the
  // same split as in the plain scrolling kind. The environment map takes stage 2.
  FXBindSlot(this, 1, texDiffuse);
  FXBindSlot(this, 0, texScroll);
  FXBindSlot(this, 2, texEnv);
}

// ---- 16 "scrollmask" ---------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_ScrollMask_c::s_Kind = FXKindRecord(1, kScrollMaskParams, 4, "scrollmask", 16);
// Sized like the tables of the other scrolling kinds, since the index comes from the same
// function.
RenderVertexShader_c* FXMaterial_ScrollMask_c::s_apVertexShaders[320];
RenderPixelShader_c* FXMaterial_ScrollMask_c::s_apPixelShaders[5];

FXMaterial_ScrollMask_c::FXMaterial_ScrollMask_c() : FXMaterial_c(&s_Kind) {
  FXInitSlot(&texDiffuse, FX_MAP_PLAIN);
  // The alpha has its own slot here, where the plain scrolling kind reads it from the diffuse map.
  FXInitSlot(&texAlpha, FX_MAP_PLAIN);
  FXInitColor(cDiffuse);
  FXTexGenInit(&tgDiffuse);
}

FXMaterial_c* FXMaterial_ScrollMask_c::Clone() const { return FXCloneKind(*this); }

bool FXMaterial_ScrollMask_c::BindShaders(int pass, uint32_t key) {
  return BindScrollVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, s_apPixelShaders,
                           kPixelShaderCount, key);
}

void FXMaterial_ScrollMask_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The factor 1.0 keeps the rows unscaled, so the texgen alone decides the coordinates.
  ScrollRows(tgDiffuse, 1.0f);
}

void FXMaterial_ScrollMask_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {
  if (FXSinglePassCase(pass) > 4) return;
  // Register 0 is free, because the pass sets vertex constants only.
  ColorWithAlpha(0, cDiffuse, params);
}

void FXMaterial_ScrollMask_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  // The separate alpha map takes the place on stage 1 where the plain scrolling kind binds its
  // diffuse map a second time; the scrolling colour stays on stage 0.
  FXBindSlot(this, 1, texAlpha);
  FXBindSlot(this, 0, texDiffuse);
}
