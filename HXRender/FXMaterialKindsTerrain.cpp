// FXMaterialKindsTerrain.cpp -- the terrain's kinds: landscape and landscapeshadow.
//
// The terrain renderer drives both: it creates them, sets their parameters by name, forms their
// shader key itself (bit 3 its geomorph switch, bits 4-5 its clouds, bits 8-9 its point lights
// in groups of four, and the global bits) and uploads its point lights through the landscape's
// named constants. Neither kind reads the apply parameters, and neither takes bones or the mesh
// drawer's point lights.
#include <cstddef>
#include <initializer_list>

#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"

// The kinds have a virtual table but no virtual base: offsetof is exact for their fields.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

using Landscape_c = FXMaterial_Landscape_c;
using LandscapeShadow_c = FXMaterial_LandscapeShadow_c;

// The upper bound of the geomorph polynomial's variable, pi squared.
constexpr float kPiSquared = 9.869605f;

// The thirteen texture slots in declaration order.
FXMap_t Landscape_c::*const kSlots[] = {
    &Landscape_c::texLayer0, &Landscape_c::texLayer1, &Landscape_c::texLayer2, &Landscape_c::texLayer3,
    &Landscape_c::texLayer4, &Landscape_c::texLayer5, &Landscape_c::texClouds, &Landscape_c::texBump0,
    &Landscape_c::texBump1,  &Landscape_c::texBump2,  &Landscape_c::texBump3,  &Landscape_c::texBump4,
    &Landscape_c::texBump5,
};

constexpr FXParamDesc_t Texture(const char* name, uint32_t offset) {
  return FXParam(FX_PARAM_TEXTURE, name, name, offset);
}
constexpr FXParamDesc_t Hidden(int type, const char* name, uint32_t offset) {
  return FXParam(type, name, name, offset, false);
}

const FXParamDesc_t kLandscapeParams[] = {
    Texture("texLayer0", offsetof(Landscape_c, texLayer0)),
    Texture("texLayer1", offsetof(Landscape_c, texLayer1)),
    Texture("texLayer2", offsetof(Landscape_c, texLayer2)),
    Texture("texLayer3", offsetof(Landscape_c, texLayer3)),
    Texture("texLayer4", offsetof(Landscape_c, texLayer4)),
    Texture("texLayer5", offsetof(Landscape_c, texLayer5)),
    Texture("texClouds", offsetof(Landscape_c, texClouds)),
    Texture("texBump0", offsetof(Landscape_c, texBump0)),
    Texture("texBump1", offsetof(Landscape_c, texBump1)),
    Texture("texBump2", offsetof(Landscape_c, texBump2)),
    Texture("texBump3", offsetof(Landscape_c, texBump3)),
    Texture("texBump4", offsetof(Landscape_c, texBump4)),
    Texture("texBump5", offsetof(Landscape_c, texBump5)),
    Hidden(FX_PARAM_FLOAT, "fHeightScale", offsetof(Landscape_c, fHeightScale)),
    Hidden(FX_PARAM_FLOAT, "fShadowTransp", offsetof(Landscape_c, fShadowTransp)),
    Hidden(FX_PARAM_FLOAT, "fCloudsIntensity", offsetof(Landscape_c, fCloudsIntensity)),
    Hidden(FX_PARAM_VECTOR, "vTex0", offsetof(Landscape_c, vTex0)),
    Hidden(FX_PARAM_VECTOR, "vTex1", offsetof(Landscape_c, vTex1)),
    Hidden(FX_PARAM_VECTOR, "vTex2", offsetof(Landscape_c, vTex2)),
    Hidden(FX_PARAM_VECTOR, "vTex3", offsetof(Landscape_c, vTex3)),
    Hidden(FX_PARAM_VECTOR, "vTex4", offsetof(Landscape_c, vTex4)),
    Hidden(FX_PARAM_VECTOR, "vTex5", offsetof(Landscape_c, vTex5)),
    Hidden(FX_PARAM_VECTOR, "vTexClouds", offsetof(Landscape_c, vTexClouds)),
    Hidden(FX_PARAM_VECTOR, "vGeo1", offsetof(Landscape_c, vGeo1)),
    Hidden(FX_PARAM_VECTOR, "vGeo2", offsetof(Landscape_c, vGeo2)),
    Hidden(FX_PARAM_VECTOR, "vGeo3", offsetof(Landscape_c, vGeo3)),
    Hidden(FX_PARAM_VECTOR, "cSpecular", offsetof(Landscape_c, cSpecular)),
    Hidden(FX_PARAM_FLOAT, "fSpecularPower", offsetof(Landscape_c, fSpecularPower)),
};

const FXParamDesc_t kLandscapeShadowParams[] = {
    Hidden(FX_PARAM_FLOAT, "fHeightScale", offsetof(LandscapeShadow_c, fHeightScale)),
    Hidden(FX_PARAM_VECTOR, "vGeo1", offsetof(LandscapeShadow_c, vGeo1)),
    Hidden(FX_PARAM_VECTOR, "vGeo2", offsetof(LandscapeShadow_c, vGeo2)),
    Hidden(FX_PARAM_VECTOR, "vGeo3", offsetof(LandscapeShadow_c, vGeo3)),
};

// The twelve point lights of two registers and their twelve ranges, right after the kind's own
// registers: from c34 and c58 on paths 0-1, from c36 and c60 on paths 2-4.
const FXNamedConstant_t kOmniLow[] = {{"g_vOmni", 34, 24}, {"g_vOmniRanges", 58, 3}, {nullptr, -1, -1}};
const FXNamedConstant_t kOmniHigh[] = {{"g_vOmni", 36, 24}, {"g_vOmniRanges", 60, 3}, {nullptr, -1, -1}};
const FXNamedConstant_t kNoOmni[] = {{nullptr, -1, -1}};  // the clouds pass

// Indexed by pass x 5 + path.
const FXNamedConstant_t* const kLandscapeNamedConstants[3 * FX_PATH_COUNT] = {
    kOmniLow, kOmniLow, kOmniHigh, kOmniHigh, kOmniHigh,  // pass 0
    kOmniLow, kOmniLow, nullptr,   nullptr,   nullptr,    // pass 1
    kNoOmni,  kNoOmni,  nullptr,   nullptr,   nullptr,    // pass 2
};

// (0, 1, 2, 1 / height scale): the constants of the vertex programs and the height unit.
FXVec4_t HeightVector(float heightScale) { return {{0.0f, 1.0f, 2.0f, 1.0f / heightScale}}; }
FXVec4_t Vector(const float* v) { return {{v[0], v[1], v[2], v[3]}}; }

}  // namespace

// ---- 12 "landscape" ----------------------------------------------------------------------------

const FXKindInfo_t FXMaterial_Landscape_c::s_Kind = {{3, 3, 1, 1, 1},
                                                     sizeof(kLandscapeParams) / sizeof(kLandscapeParams[0]),
                                                     kLandscapeParams,
                                                     "landscape",
                                                     12,
                                                     0,
                                                     "Geomorph",
                                                     kLandscapeNamedConstants,
                                                     0};
RenderVertexShader_c* FXMaterial_Landscape_c::s_apVertexShaders[640];
RenderPixelShader_c* FXMaterial_Landscape_c::s_apPixelShaders[320];

FXMaterial_Landscape_c::FXMaterial_Landscape_c() : FXMaterial_c(&s_Kind) {
  for (FXMap_t Landscape_c::*slot : kSlots) FXInitSlot(&(this->*slot), FX_MAP_PLAIN);
  fHeightScale = fShadowTransp = fCloudsIntensity = 0.0f;
  for (float* v : {vTex0, vTex1, vTex2, vTex3, vTex4, vTex5, vTexClouds, vGeo1, vGeo2, vGeo3})
    v[0] = v[1] = v[2] = v[3] = 0.0f;
  cSpecular[0] = cSpecular[1] = cSpecular[2] = 1.0f;
  cSpecular[3] = 0.3f;
  fSpecularPower = 4.0f;
}

FXMaterial_c* FXMaterial_Landscape_c::Clone() const { return FXCloneKind(*this); }

// Vertex 128 x path + 32 x pass + k3 + 2 x k6-9 (the option bit, the fog field, the point-light
// groups); pixel 64 x path + 16 x pass + k4-5 + 4 x k11-12 (the clouds, shadow and filter bits).
bool FXMaterial_Landscape_c::BindShaders(int pass, uint32_t key) {
  const int path = RenderGetShadingPath();
  const int vertex = 128 * path + 32 * pass + static_cast<int>(KeyBits(key, 3, 3) + 2 * KeyBits(key, 6, 9));
  const int pixel = 64 * path + 16 * pass + static_cast<int>(KeyBits(key, 4, 5) + 4 * KeyBits(key, 11, 12));
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, vertex, s_apPixelShaders,
                       kPixelShaderCount, pixel);
}

// Cases 4 x path + pass: 0-1 and 4-5 the layer passes of paths 0-1, 2 and 6 their clouds pass, 8
// path 2, 12 and 16 paths 3-4; the pass slots without a pass set nothing. The texture vectors do
// not follow the layer order in the registers; path 2 puts the sun at c28 and moves the rest up.
void FXMaterial_Landscape_c::SetPassConstants(int pass) {
  const int index = 4 * FXCurrentPath() + pass;
  const float* sun = FXGetLightColor();
  const float* ambient = FXGetAmbientColor();
  const FXVec4_t L = FXWithAlpha(sun, 1.0f);
  const FXVec4_t M = FXWithAlpha(ambient, kPiSquared);
  const FXVec4_t K = HeightVector(fHeightScale);
  switch (index) {
    case 0:
    case 1:
    case 4:
    case 5: {
      FXSetRegisters(-1, -1, -1);
      const FXVec4_t vertex[] = {Vector(vGeo2),
                                 Vector(vTex1),
                                 M,
                                 Vector(vTex5),
                                 K,
                                 Vector(vTex4),
                                 Vector(vTex0),
                                 Vector(vTex3),
                                 Vector(vGeo1),
                                 Vector(vTex2),
                                 Vector(vGeo3)};
      FXVertexConstants(23, vertex, 11);
      const FXVec4_t pixel[] = {
          {{1.0f, 0.0f, 0.0f, 0.0f}}, {{0.0f, 1.0f, 1.0f - fShadowTransp, fShadowTransp}}, L};
      FXPixelConstants(0, pixel, 3);
      return;
    }
    case 2:
    case 6: {
      FXSetRegisters(-1, -1, -1);
      const FXVec4_t vertex[] = {Vector(vGeo2),      Vector(vGeo1),
                                 Vector(vTexClouds), K,
                                 Vector(vGeo3),      {{fCloudsIntensity, kPiSquared, 0.0f, 0.0f}}};
      FXVertexConstants(23, vertex, 6);
      return;
    }
    case 8: {
      FXSetRegisters(-1, -1, -1);
      const FXVec4_t vertex[] = {Vector(vGeo2),
                                 Vector(vTex1),
                                 M,
                                 Vector(vTex5),
                                 K,
                                 L,
                                 Vector(vTex4),
                                 Vector(vTex0),
                                 Vector(vTex3),
                                 Vector(vGeo1),
                                 Vector(vTexClouds),
                                 Vector(vTex2),
                                 Vector(vGeo3)};
      FXVertexConstants(23, vertex, 13);
      const FXVec4_t pixel = {{fShadowTransp, 1.0f - fShadowTransp, fCloudsIntensity, 0.0f}};
      FXPixelConstants(0, &pixel, 1);
      return;
    }
    case 12:
    case 16: {
      FXSetRegisters(-1, -1, -1);
      const FXVec4_t vertex[] = {Vector(vGeo2),
                                 Vector(vTex1),
                                 M,
                                 Vector(vTex5),
                                 K,
                                 Vector(vTex4),
                                 Vector(vTex0),
                                 Vector(vTex3),
                                 Vector(vGeo1),
                                 Vector(vTexClouds),
                                 Vector(vTex2),
                                 Vector(vGeo3),
                                 {{0.0f, 1.0f, 0.5f, 0.0f}}};
      FXVertexConstants(23, vertex, 13);
      const FXVec4_t pixel[] = {Vector(cSpecular),
                                {{fShadowTransp, 1.0f - fShadowTransp, 1.0f - cSpecular[3], cSpecular[3]}},
                                {{0.0f, 1.0f, 2.0f, fSpecularPower}},
                                FXWithAlpha(sun, fCloudsIntensity)};
      FXPixelConstants(0, pixel, 4);
      return;
    }
    default:
      return;
  }
}

// The terrain reads nothing of the apply parameters.
void FXMaterial_Landscape_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {}

void FXMaterial_Landscape_c::BindTextures(int pass) {
  const int index = 4 * FXCurrentPath() + pass;
  RenderTextureObject_c* shadowMap = FXGetShadowMap();
  switch (index) {
    case 0:
    case 1:
    case 4:
    case 5: {
      const int first = (index & 1) ? 3 : 0;  // pass 1 draws layers 3-5
      for (int stage = 0; stage < 3; ++stage) FXBindSlot(this, stage, this->*kSlots[first + stage]);
      FXBindGlobal(this, 3, shadowMap);
      return;
    }
    case 2:
    case 6:
      FXBindSlot(this, 0, texClouds);
      FXBindGlobal(this, 3, shadowMap);
      return;
    case 8:
    case 12:
    case 16:
      for (int stage = 0; stage < 7; ++stage) FXBindSlot(this, stage, this->*kSlots[stage]);
      FXBindGlobal(this, 7, shadowMap);
      if (index == 8) return;
      for (int stage = 8; stage < 14; ++stage) FXBindSlot(this, stage, this->*kSlots[stage - 1]);
      return;
    default:
      return;
  }
}

// ---- 13 "landscapeshadow" ----------------------------------------------------------------------

const FXKindInfo_t FXMaterial_LandscapeShadow_c::s_Kind =
    FXKindRecord(1, kLandscapeShadowParams, 4, "landscapeshadow", 13);
RenderVertexShader_c* FXMaterial_LandscapeShadow_c::s_apVertexShaders[5];
RenderPixelShader_c* FXMaterial_LandscapeShadow_c::s_apPixelShaders[5];

FXMaterial_LandscapeShadow_c::FXMaterial_LandscapeShadow_c() : FXMaterial_c(&s_Kind) {
  fHeightScale = 0.0f;
  for (float* v : {vGeo1, vGeo2, vGeo3}) v[0] = v[1] = v[2] = v[3] = 0.0f;
}

FXMaterial_c* FXMaterial_LandscapeShadow_c::Clone() const { return FXCloneKind(*this); }

// One pair per path, whatever the pass and the key.
bool FXMaterial_LandscapeShadow_c::BindShaders(int pass, uint32_t key) {
  const int path = RenderGetShadingPath();
  return FXBindVariant(&s_Kind, s_apVertexShaders, kVertexShaderCount, path, s_apPixelShaders,
                       kPixelShaderCount, path);
}

// Only the height unit reaches a register: the geomorph vectors stay in the material.
void FXMaterial_LandscapeShadow_c::SetPassConstants(int pass) {
  if (FXSinglePassCase(pass) > 4) return;
  FXSetRegisters(-1, -1, -1);
  const FXVec4_t K = HeightVector(fHeightScale);
  FXVertexConstants(23, &K, 1);
}

void FXMaterial_LandscapeShadow_c::SetObjectConstants(int pass, const FXApplyParams_t& params) {}

// Path 1 writes the depth through the lookup texture on stage 0.
void FXMaterial_LandscapeShadow_c::BindTextures(int pass) {
  if (FXSinglePassCase(pass) == 1) FXBindGlobal(this, 0, FXGetLookupTexture());
}
