// FXMaterialKinds.h -- the material kinds: one class per kind, derived from FXMaterial_c.
//
// Each kind has its typed parameters as fields (in the order of its description record), a
// static description record s_Kind, and two static tables of shader variants: the vertex-shader
// table and the pixel-shader table, five path regions each, indexed by the kind's rule from the
// shading path, the pass and chosen bits of the shader key. The shader-variant builders fill
// the tables (every entry holding its own reference); the kinds only read them. A kind whose
// table has no shader for a draw reports it once and the draw is skipped. The two terrain kinds
// (12 "landscape" and 13 "landscapeshadow") are driven by the terrain renderer, not the draw
// queue: it sets their parameters by name, builds their shader key, uploads its point lights
// through the landscape's named constants and applies them once per pass.
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"

// The common part of every kind's class: construction, the kind's copy, its destructor, the
// five kind operations, its description record and its variant tables. The copy runs the base
// assignment and then assigns the kind's own fields again in field order (texture slots as
// FXMap_t assignment does); the destructor empties the slots in reverse field order.
#define FX_MATERIAL_KIND(Kind, vertexCount, pixelCount)                      \
 public:                                                                     \
  Kind();                                                                    \
  ~Kind() override = default;                                                \
  Kind& operator=(const Kind& other) = default;                              \
  bool BindShaders(int pass, uint32_t key) override;                         \
  void SetPassConstants(int pass) override;                                  \
  void SetObjectConstants(int pass, const FXApplyParams_t& params) override; \
  void BindTextures(int pass) override;                                      \
  FXMaterial_c* Clone() const override;                                      \
  /* The variant builder: both tables and the name in the name hash. */      \
  static void BuildShaders();                                                \
  static const FXKindInfo_t s_Kind;                                          \
  static constexpr int kVertexShaderCount = vertexCount;                     \
  static constexpr int kPixelShaderCount = pixelCount;                       \
  static RenderVertexShader_c* s_apVertexShaders[vertexCount];               \
  static RenderPixelShader_c* s_apPixelShaders[pixelCount];

// 0 "bumpspecular"
class FXMaterial_BumpSpecular_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_BumpSpecular_c, 2560, 20)
  FXMap_t texDiffuse;
  FXMap_t texMixed;     // composite: normal and highlight mask
  FXMap_t texBump;      // composite source
  FXMap_t texSpecular;  // composite source
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgMixed;
};

// 1 "bumpspecularenvbump"
class FXMaterial_BumpSpecularEnvbump_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_BumpSpecularEnvbump_c, 2560, 80)
  FXMap_t texDiffuse;
  FXMap_t texMixed;
  FXMap_t texBump;
  FXMap_t texSpecular;
  FXMap_t texEnv;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgMixed;
};

// 2 "bumpspecularenvmask"
class FXMaterial_BumpSpecularEnvmask_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_BumpSpecularEnvmask_c, 2560, 40)
  FXMap_t texDiffuse;
  FXMap_t texMixed;
  FXMap_t texBump;
  FXMap_t texSpecular;
  FXMap_t texEnv;
  FXMap_t texEnvmask;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgMixed;
};

// 3 "depth": the mesh drawer's depth-pass material.
class FXMaterial_depth_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_depth_c, 160, 10)
  FXMap_t texDiffuse;
  float cColor[4];
};

// 4 "diffuse"
class FXMaterial_Diffuse_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Diffuse_c, 2560, 20)
  FXMap_t texDiffuse;
  float cLuminosity[4];
  float cDiffuse[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
};

// 5 "diffusecolor"
class FXMaterial_DiffuseColor_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseColor_c, 320, 5)
  FXMap_t texDiffuse;
  float cDiffuse[4];
  FXTexGen_t tgDiffuse;
};

// 6 "diffusecolorenvmask"
class FXMaterial_DiffuseColorEnvmask_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseColorEnvmask_c, 40, 5)
  FXMap_t texDiffuse;
  FXMap_t texEnv;
  FXMap_t texEnvmask;
  float cDiffuse[4];
  float cEnv[4];
  FXTexGen_t tgDiffuse;
};

// 7 "diffusedetail"
class FXMaterial_DiffuseDetail_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseDetail_c, 2560, 20)
  FXMap_t texDiffuse;
  FXMap_t texDetail;
  float cLuminosity[4];
  float cDiffuse[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
};

// 8 "diffuseenv"
class FXMaterial_DiffuseEnv_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseEnv_c, 2560, 20)
  FXMap_t texDiffuse;
  FXMap_t texEnv;
  float cLuminosity[4];
  float cDiffuse[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
};

// 9 "diffuseenvbump"
class FXMaterial_DiffuseEnvbump_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseEnvbump_c, 160, 5)
  FXMap_t texEnv;
  FXMap_t texMixed;    // composite: normal and diffuse level
  FXMap_t texBump;     // composite source
  FXMap_t texDiffuse;  // composite source
  float cDiffuse[4];
  float cEnv[4];
  FXTexGen_t tgMixed;
};

// 10 "diffuseenvmask"
class FXMaterial_DiffuseEnvmask_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_DiffuseEnvmask_c, 2560, 20)
  FXMap_t texDiffuse;
  FXMap_t texEnv;
  FXMap_t texEnvmask;
  float cLuminosity[4];
  float cDiffuse[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
};

// 11 "freeze"
class FXMaterial_Freeze_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Freeze_c, 320, 5)
  FXMap_t texBase;
  FXMap_t texGloss;
  FXMap_t texEnv;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float cEnv[4];
  float fExtrude;
  FXTexGen_t tgDiffuse;
};

// 12 "landscape": the terrain surface of six blended layers (a normal map each on paths 3-4),
// the clouds, the sun, the shadow map and up to twelve point lights. Paths 0-1 draw layers 0-2,
// layers 3-5 and the clouds in three passes; paths 2-4 draw everything in one.
class FXMaterial_Landscape_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Landscape_c, 640, 320)
  FXMap_t texLayer0;
  FXMap_t texLayer1;
  FXMap_t texLayer2;
  FXMap_t texLayer3;
  FXMap_t texLayer4;
  FXMap_t texLayer5;
  FXMap_t texClouds;
  FXMap_t texBump0;
  FXMap_t texBump1;
  FXMap_t texBump2;
  FXMap_t texBump3;
  FXMap_t texBump4;
  FXMap_t texBump5;
  float fHeightScale;  // stored heights per world unit
  float fShadowTransp;
  float fCloudsIntensity;
  // Texture-coordinate transforms from the ground position: u = x T.x + T.z, v = z T.y + T.w.
  alignas(16) float vTex0[4];
  alignas(16) float vTex1[4];
  alignas(16) float vTex2[4];
  alignas(16) float vTex3[4];
  alignas(16) float vTex4[4];
  alignas(16) float vTex5[4];
  alignas(16) float vTexClouds[4];
  // The geomorph: position scale and offset, the displacement polynomial, its centre and radius.
  alignas(16) float vGeo1[4];
  alignas(16) float vGeo2[4];
  alignas(16) float vGeo3[4];
  alignas(16) float cSpecular[4];  // a vector: w is the highlight left in full shadow
  float fSpecularPower;
};

// 13 "landscapeshadow": the terrain drawn into its shadow map. The geomorph vectors are kept and
// copied but no shader reads them.
class FXMaterial_LandscapeShadow_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_LandscapeShadow_c, 5, 5)
  float fHeightScale;
  alignas(16) float vGeo1[4];
  alignas(16) float vGeo2[4];
  alignas(16) float vGeo3[4];
};

// 14 "scroll"
class FXMaterial_Scroll_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Scroll_c, 320, 5)
  FXMap_t texDiffuse;
  float cDiffuse[4];
  FXTexGen_t tgDiffuse;
  float fTexScale;
};

// 15 "scrollcomposite"
class FXMaterial_ScrollComposite_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_ScrollComposite_c, 320, 5)
  FXMap_t texScroll;
  FXMap_t texDiffuse;
  FXMap_t texEnv;
  float cScroll[4];
  float cDiffuse[4];
  float cEnv[4];
  FXTexGen_t tgScroll;
  float fTexScale;
};

// 16 "scrollmask"
class FXMaterial_ScrollMask_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_ScrollMask_c, 320, 5)
  FXMap_t texDiffuse;
  FXMap_t texAlpha;
  float cDiffuse[4];
  FXTexGen_t tgDiffuse;
};

// 17 "shadow": the mesh drawer's shadow-map material.
class FXMaterial_Shadow_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Shadow_c, 160, 10)
  FXMap_t texDiffuse;
  float cColor[4];
};

// 18 "solid"
class FXMaterial_Solid_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Solid_c, 40, 5)
  FXMap_t texDiffuse;
  float cColor[4];
};

// 19 "specular"
class FXMaterial_Specular_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_Specular_c, 1280, 20)
  FXMap_t texDiffuse;
  FXMap_t texSpecular;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgSpecular;
};

// 20 "specularenv"
class FXMaterial_SpecularEnv_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_SpecularEnv_c, 1280, 20)
  FXMap_t texDiffuse;
  FXMap_t texSpecular;
  FXMap_t texEnv;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgSpecular;
};

// 21 "specularenvmask"
class FXMaterial_SpecularEnvmask_c : public FXMaterial_c {
  FX_MATERIAL_KIND(FXMaterial_SpecularEnvmask_c, 2560, 40)
  FXMap_t texDiffuse;
  FXMap_t texSpecular;
  FXMap_t texEnv;
  FXMap_t texEnvmask;
  float cLuminosity[4];
  float cDiffuse[4];
  float cSpecular[4];
  float cEnv[4];
  float fShadowTransp;
  FXTexGen_t tgDiffuse;
  FXTexGen_t tgSpecular;
};

#undef FX_MATERIAL_KIND

// Empties both tables (releasing each entry) and allows the kind's missing-variant warning again.
void FXClearVariantTables(const FXKindInfo_t* kind, RenderVertexShader_c** vertexShaders, int vertexCount,
                          RenderPixelShader_c** pixelShaders, int pixelCount);
