// FXGlobals.h -- the scene-wide values every material kind reads, and their constants.
//
// The world and scene code set the light, the fog, the matrices, the shadow map and two free
// vectors before the draw queue flushes; FXSetGlobalConstants turns them into the per-frame
// vertex-shader constants c0-c14, FXSetObjectConstants uploads the per-object constants of a mesh
// instance, and FXBindTexture binds the kinds' textures with the right addressing and filtering.
// The fog and shadow setters keep the global shader-key word. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"
#include "platform/d3dx/D3DXMath.h"

struct FogParams_t;

// The direction is normalized (a zero direction stays zero); the colours get alpha 1.
void FXSetLight(const float* direction, const float* lightColor, const float* ambientColor,
                float shadowFactor);
const float* FXGetLightDirection();
const float* FXGetLightColor();
const float* FXGetAmbientColor();
float FXGetLightShadowFactor();

// Copies the record (null: the record's defaults) and sets key bits 6-7.
void FXSetFog(const FogParams_t* fog);
const FogParams_t* FXGetFog();

void FXSetViewMatrix(const D3DXMATRIX& view);
void FXSetProjectionMatrix(const D3DXMATRIX& projection);
void FXSetViewProjMatrix(const D3DXMATRIX& viewProjection);
const D3DXMATRIX& FXGetViewMatrix();
const D3DXMATRIX& FXGetProjectionMatrix();
const D3DXMATRIX& FXGetViewProjMatrix();
// V, P and VP to identity (FXInit).
void FXResetMatrices();

void FXSetCameraPosition(float x, float y, float z);
// (x, y, z, 1).
D3DXVECTOR4 FXGetCameraPosition();
void FXSetFramePair(float a, float b);
void FXSetFrameVector(float x, float y, float z, float w);

// The texture is not referenced; the matrix is stored transposed (null: identity).
void FXSetShadowMap(RenderTextureObject_c* texture, const D3DXMATRIX* matrix);
RenderTextureObject_c* FXGetShadowMap();
// 0 off, 1 on, 2 on while drawing into the shadow map.
void FXEnableShadowMap(int mode);
int FXGetShadowMode();

// The global key word: fog bits 6-7 and the shadow bit 11.
uint32_t FXGetGlobalKeyWord();
// The word without bits 0-2, 8-10 and 12, with bit 12 the "r_shadowmap_4sample" setting.
uint32_t FXGetGlobalKeyBits();
// CW, or CCW after FXBeginDraw of a shadow pass in shadow mode 2.
uint32_t FXGetDefaultCullMode();

// Uploads c0-c14 (and pixel c19-c20 with four-sample shadows on paths from 2) and sets the fog
// states; before each flush of the draw lists.
void FXSetGlobalConstants();
// The per-object constants of a mesh instance.
void FXSetObjectConstants(const FXMeshInstanceInfo_t& instance, bool shadowPass);
// The default cull mode and the fog states; right after FXSetGlobalConstants.
void FXBeginDraw(bool shadowPass);

// Address modes the kinds pass.
constexpr uint32_t FX_ADDRESS_WRAP = 1;
constexpr uint32_t FX_ADDRESS_CLAMP = 3;
// Binds a texture (null binds nothing) with the address mode (always clamped for the lookup
// texture), filtered or point-sampled, and the projected coordinates of path 0's shadow lookups.
void FXBindTexture(int stage, RenderTextureObject_c* texture, uint32_t addressMode, bool filtered);

// The three register choices the mesh drawer reads for the part drawn next (-1 for none).
extern int32_t g_iFXBoneRegister;
extern int32_t g_iFXOmniRegister;
extern int32_t g_iFXOmniRangeRegister;

// The light terms of the kinds' constants: the directional light colour, the ambient colour
// and the shadow vector (0, 1, 1 - s, s) with s = shadowTransp x the light's shadow factor x 0.5.
void FXGetShadowVector(float shadowTransp, float* out);
