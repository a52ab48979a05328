// FXMaterialKinds_local.h -- what the kinds' files share: descriptor building, the variant lookup
// and the terms of the kinds' constants.
#pragma once
#include <cstddef>
#include <cstdint>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialKinds.h"

// A descriptor with the ranges 0 to 1.
constexpr FXParamDesc_t FXParam(int type, const char* caption, const char* name, uint32_t offset,
                                bool exposed = true) {
  return {type, caption, name, offset, static_cast<uint8_t>(exposed ? 1 : 0), {0, 0, 0, 0}, {1, 1, 1, 1}};
}
// A float descriptor with its own range (other components 0).
constexpr FXParamDesc_t FXParamRange(const char* caption, const char* name, uint32_t offset, float min,
                                     float max) {
  return {FX_PARAM_FLOAT, caption, name, offset, 1, {min, 0, 0, 0}, {max, 0, 0, 0}};
}

// Slot defaults: a plain or composite slot holds the default texture with a new reference; a
// composite source names "fxdefault.tga", feeds parameter 1 and carries its channel bytes.
void FXInitSlot(FXMap_t* slot, uint32_t mode);
void FXInitSourceSlot(FXMap_t* slot, uint32_t packDefault);
constexpr uint32_t FX_PACK_BUMP = 0xFF020100u;      // bytes 0, 1, 2, 255
constexpr uint32_t FX_PACK_SPECULAR = 0xFF03FFFFu;  // bytes 255, 255, 3, 255

void FXInitColor(float* color);  // 0.6 in all four components

// Binds entries vsIndex and psIndex of the kind's tables. An index outside a table or an empty
// entry gives one warning for the kind (until its tables are built again), binds nothing and
// returns false.
bool FXBindVariant(const FXKindInfo_t* kind, RenderVertexShader_c* const* vertexShaders, int vertexCount,
                   int vertexIndex, RenderPixelShader_c* const* pixelShaders, int pixelCount, int pixelIndex);
// Bits a to b of the key as a number.
inline uint32_t KeyBits(uint32_t key, int a, int b) { return (key >> a) & ((1u << (b - a + 1)) - 1u); }

// The shading path, 0 when there is none (the tables then have no entry to bind anyway).
int FXCurrentPath();
// The combined case index of the constant and texture operations.
inline int FXSinglePassCase(int pass) { return FXCurrentPath() + pass; }
inline int FXTwoPassCase(int pass) { return 2 * FXCurrentPath() + pass; }

void FXSetRegisters(int32_t bones, int32_t omni, int32_t omniRange);

// Four-float arithmetic of the constant tables.
struct FXVec4_t {
  float v[4];
};
inline FXVec4_t FXMul(const float* a, const float* b) {
  return {{a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}};
}
inline FXVec4_t FXMul(const FXVec4_t& a, const float* b) { return FXMul(a.v, b); }
inline FXVec4_t FXAdd(const float* a, const FXVec4_t& b) {
  return {{a[0] + b.v[0], a[1] + b.v[1], a[2] + b.v[2], a[3] + b.v[3]}};
}
inline FXVec4_t FXScale(const float* a, float s) { return {{a[0] * s, a[1] * s, a[2] * s, a[3] * s}}; }
// X|A: the first three components of x with a as the fourth.
inline FXVec4_t FXWithAlpha(const float* x, float a) { return {{x[0], x[1], x[2], a}}; }
inline FXVec4_t FXWithAlpha(const FXVec4_t& x, float a) { return FXWithAlpha(x.v, a); }

// A: the apply alpha as an unsigned integer over 255.
inline float FXApplyAlpha(const FXApplyParams_t& params) {
  return static_cast<float>(params.m_iAlpha) / 255.0f;
}
// D = cDiffuse x C; T = (cLuminosity + M x cDiffuse) x C; E = L x cDiffuse x C; P = cSpecular x L x C.
inline FXVec4_t FXTermD(const float* diffuse, const FXApplyParams_t& p) { return FXMul(diffuse, p.m_vColor); }
inline FXVec4_t FXTermT(const float* luminosity, const float* diffuse, const FXApplyParams_t& p) {
  return FXMul(FXAdd(luminosity, FXMul(FXGetAmbientColor(), diffuse)), p.m_vColor);
}
inline FXVec4_t FXTermE(const float* diffuse, const FXApplyParams_t& p) {
  return FXMul(FXMul(FXGetLightColor(), diffuse), p.m_vColor);
}
inline FXVec4_t FXTermP(const float* specular, const FXApplyParams_t& p) {
  return FXMul(FXMul(specular, FXGetLightColor()), p.m_vColor);
}

// Rows(tg): row V, then row U.
void FXTexGenRows(const FXTexGen_t& texgen, float* out, float scale = 1.0f);

// Vertex and pixel uploads of whole registers.
void FXVertexConstants(int start, const FXVec4_t* registers, int count);
void FXPixelConstants(int start, const FXVec4_t* registers, int count);

// The kinds' texture binding with the material's address mode and filtering.
inline void FXBindSlot(const FXMaterial_c* material, int stage, const FXMap_t& slot) {
  FXBindTexture(stage, slot.m_pTexture, material->GetAddressMode(), material->IsFiltered());
}
inline void FXBindGlobal(const FXMaterial_c* material, int stage, RenderTextureObject_c* texture) {
  FXBindTexture(stage, texture, material->GetAddressMode(), material->IsFiltered());
}

inline void FXCopyColor(float* to, const float* from) {
  for (int i = 0; i < 4; ++i) to[i] = from[i];
}

// A new material of the kind, constructed and then assigned from the source.
template <typename Kind_t>
FXMaterial_c* FXCloneKind(const Kind_t& source) {
  Kind_t* material = new Kind_t;
  *material = source;
  return material;
}

// The kind's description record.
constexpr FXKindInfo_t FXKindRecord(int passes, const FXParamDesc_t* params, int paramCount, const char* name,
                                    int kind, const char* optionCaption = nullptr) {
  return {
      {passes, passes, passes, passes, passes}, paramCount, params, name, kind, 0, optionCaption, nullptr, 0};
}
