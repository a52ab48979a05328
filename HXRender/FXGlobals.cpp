// FXGlobals.cpp -- the materials' scene-wide values, per-frame and per-object constants.
#include "HXRender/FXGlobals.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "HXRender/FogParams.h"
#include "core/ModuleQrnConfig.h"

// Holds one record of scene state (light, fog, matrices, shadow map, key word) that the setters
// fill and the upload functions pack into shader registers. Setters change only the record; the
// device sees nothing until FXSetGlobalConstants, FXBeginDraw, FXSetObjectConstants or
// FXBindTexture runs. Setting the view or the projection recomputes their product, so a product
// set directly lasts until either is set again. The shadow pass reads that product per object, and
// per-object uploads replace c8 of the frame block, so the frame constants go up first.
int32_t g_iFXBoneRegister = -1;
int32_t g_iFXOmniRegister = -1;
int32_t g_iFXOmniRangeRegister = -1;

namespace {

constexpr uint32_t kKeyFogMask = 0xC0;
constexpr uint32_t kKeyShadow = 0x800;
constexpr uint32_t kKeyShadowFilter = 0x1000;

struct FXGlobals_t {
  float m_vLightDirection[4];
  float m_vLightColor[4];
  float m_vAmbientColor[4];
  float m_fShadowFactor;
  FogParams_t m_Fog;
  D3DXMATRIX m_View;
  D3DXMATRIX m_Projection;
  D3DXMATRIX m_ViewProjection;
  float m_vCamera[3];
  float m_vFramePair[2];
  float m_vFrameVector[4];
  RenderTextureObject_c* m_pShadowMap;
  D3DXMATRIX m_ShadowMatrix;  // stored transposed
  int32_t m_iShadowMode;
  // Written by each FXBeginDraw, so the choice made for a shadow pass lasts until the next call.
  uint32_t m_iCullMode;
  uint32_t m_iKeyWord;
};

FXGlobals_t MakeDefaults() {
  // Zeroes everything first, then replaces what zero would spoil: a zero matrix would collapse
  // every point, while identity leaves it alone.
  FXGlobals_t g = {};
  FogParamsReset(&g.m_Fog);
  D3DXMatrixIdentity(&g.m_View);
  D3DXMatrixIdentity(&g.m_Projection);
  D3DXMatrixIdentity(&g.m_ViewProjection);
  D3DXMatrixIdentity(&g.m_ShadowMatrix);
  g.m_iCullMode = D3DCULL_CW;
  g.m_iKeyWord = 0x40;  // fog mode 0
  return g;
}

FXGlobals_t g = MakeDefaults();

// One store for the register: the upload that reads it back right after takes it from that store
// (four single stores could not feed its wider load).
void SetVector(float* out, float x, float y, float z, float w) {
  _mm_storeu_ps(out, _mm_setr_ps(x, y, z, w));
}

void UpdateShadowBit() {
  g.m_iKeyWord &= ~kKeyShadow;
  // Needs both a mode and a map. Each of the two setters stores its half and then calls this, so
  // they may come in either order.
  if (g.m_iShadowMode != 0 && g.m_pShadowMap) g.m_iKeyWord |= kKeyShadow;
}

void SetFogStates() {
  if (g.m_Fog.m_uMode != 0) {
    RenderSetRenderState(D3DRS_FOGENABLE, TRUE);
    // The colour is written only with fog on; with fog off that state is left as it was.
    RenderSetRenderState(D3DRS_FOGCOLOR, g.m_Fog.m_uColour);
  } else {
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  }
}

// The scale-bias matrix S: unit-cube coordinates [0, 1] to [-1, 1].
const D3DXMATRIX& ScaleBias() {
  // The scale is on the diagonal and the offset in the last row, as row vectors need: 0.25 becomes
  // 0.25 x 2 - 1 = -0.5. Used as the left factor of a product, it acts before the other matrix.
  static const D3DXMATRIX s = [] {
    D3DXMATRIX m = {};
    m._11 = 2.0f;
    m._22 = 2.0f;
    m._33 = 2.0f;
    m._41 = -1.0f;
    m._42 = -1.0f;
    m._43 = -1.0f;
    m._44 = 1.0f;
    return m;
  }();
  return s;
}

// M without its translation. A row at a time: the multiply that reads it right after loads whole
// rows, which single stores into them could not feed.
D3DXMATRIX WithoutTranslation(const D3DXMATRIX& m) {
  // The all-ones lanes keep x, y and z bit for bit; the zero lane clears w.
  const __m128 keepXYZ = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  D3DXMATRIX r;
  for (int row = 0; row < 3; ++row) _mm_storeu_ps(r.m[row], _mm_and_ps(_mm_loadu_ps(m.m[row]), keepXYZ));
  _mm_storeu_ps(r.m[3], _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
  return r;
}

// Four registers: one column of the matrix each.
void Transposed(const D3DXMATRIX& m, float* out) {
  // All four rows are read before the first store, so the output may overlap the matrix. Neither
  // needs 16-byte alignment.
  __m128 r0 = _mm_loadu_ps(m.m[0]), r1 = _mm_loadu_ps(m.m[1]), r2 = _mm_loadu_ps(m.m[2]),
         r3 = _mm_loadu_ps(m.m[3]);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_storeu_ps(out, r0);
  _mm_storeu_ps(out + 4, r1);
  _mm_storeu_ps(out + 8, r2);
  _mm_storeu_ps(out + 12, r3);
}

// a x b as D3DXMatrixMultiply computes it, each element the same four products summed in the same
// order, a row at a time: every instance bound multiplies at least once.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  const __m128 b0 = _mm_loadu_ps(b.m[0]), b1 = _mm_loadu_ps(b.m[1]), b2 = _mm_loadu_ps(b.m[2]),
               b3 = _mm_loadu_ps(b.m[3]);
  D3DXMATRIX out;
  for (int row = 0; row < 4; ++row) {
    // A result row is the sum of b's rows weighted by the elements of a's row: a row (0, 0, 0, 1)
    // gives b's last row.
    __m128 sum = _mm_mul_ps(_mm_set1_ps(a.m[row][0]), b0);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[row][1]), b1));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[row][2]), b2));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[row][3]), b3));
    _mm_storeu_ps(out.m[row], sum);
  }
  return out;
}

// transpose(S x R(M)) with the translation of M (w = 1) in the fourth register.
void RigidForm(const D3DXMATRIX& m, float* out) {
  // The transpose leaves (0, 0, 0, 1) in the fourth register, which the translation then
  // overwrites, so the two steps cannot be swapped. For an identity matrix the first register is
  // (2, 0, 0, -1).
  Transposed(Multiply(ScaleBias(), WithoutTranslation(m)), out);
  SetVector(out + 12, m._41, m._42, m._43, 1.0f);
}

void Scaled(float* registers, int count, float factor) {
  const __m128 by = _mm_set1_ps(factor);
  for (int i = 0; i < count; ++i)
    _mm_storeu_ps(registers + 4 * i, _mm_mul_ps(_mm_loadu_ps(registers + 4 * i), by));
}

// A scale of 0 (or not a number) would divide by zero: such a mesh counts as unscaled.
float SafeScale(float scale) { return scale != 0.0f && std::isfinite(scale) ? scale : 1.0f; }

}  // namespace

// ---- The light ---------------------------------------------------------------------------------

void FXSetLight(const float* direction, const float* lightColor, const float* ambientColor,
                float shadowFactor) {
  float length =
      std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  // A zero direction has no length to divide by: it stays zero (the light then shines nowhere).
  float scale = length > 0.0f && std::isfinite(length) ? 1.0f / length : 0.0f;
  // A direction (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8). The fourth component is
  // kept unscaled; FXSetGlobalConstants sends 0.5 in its place.
  SetVector(g.m_vLightDirection, direction[0] * scale, direction[1] * scale, direction[2] * scale,
            direction[3]);
  SetVector(g.m_vLightColor, lightColor[0], lightColor[1], lightColor[2], 1.0f);
  SetVector(g.m_vAmbientColor, ambientColor[0], ambientColor[1], ambientColor[2], 1.0f);
  g.m_fShadowFactor = shadowFactor;
}

const float* FXGetLightDirection() { return g.m_vLightDirection; }
const float* FXGetLightColor() { return g.m_vLightColor; }
const float* FXGetAmbientColor() { return g.m_vAmbientColor; }
float FXGetLightShadowFactor() { return g.m_fShadowFactor; }

void FXGetShadowVector(float shadowTransp, float* out) {
  // With shadowTransp 0.8 and a shadow factor of 0.5, s is 0.2 and the vector (0, 1, 0.8, 0.2);
  // the last two add up to 1.
  float s = shadowTransp * g.m_fShadowFactor * 0.5f;
  SetVector(out, 0.0f, 1.0f, 1.0f - s, s);
}

// ---- Fog ---------------------------------------------------------------------------------------

void FXSetFog(const FogParams_t* fog) {
  if (fog) {
    g.m_Fog = *fog;
  } else {
    FogParamsReset(&g.m_Fog);
  }
  // Both fog bits are cleared before one is chosen: mode 5 sets 0x80, mode 4 neither, any other
  // mode 0x40. Without the clearing, a change from mode 5 to mode 1 would leave 0xC0.
  g.m_iKeyWord &= ~kKeyFogMask;
  if (g.m_Fog.m_uMode == 5) {
    g.m_iKeyWord |= 0x80;
  } else if (g.m_Fog.m_uMode != 4) {
    g.m_iKeyWord |= 0x40;
  }
}

const FogParams_t* FXGetFog() { return &g.m_Fog; }

// ---- Matrices and the camera -------------------------------------------------------------------

void FXSetViewMatrix(const D3DXMATRIX& view) {
  g.m_View = view;
  g.m_ViewProjection = Multiply(g.m_View, g.m_Projection);
  D3DXMATRIX inverse;
  // The last row of the inverse view is the view-space origin in world space, which is the camera.
  // It replaces a position given earlier through FXSetCameraPosition. A singular view has no
  // inverse, and the previous position then stays.
  if (D3DXMatrixInverse(&inverse, nullptr, &view))
    SetVector(g.m_vCamera, inverse._41, inverse._42, inverse._43, 0.0f);
}

void FXSetProjectionMatrix(const D3DXMATRIX& projection) {
  g.m_Projection = projection;
  // The view is the left factor because row vectors pass through it before the projection.
  g.m_ViewProjection = Multiply(g.m_View, g.m_Projection);
}

// View and projection are left alone, so the three matrix getters need not agree afterwards.
void FXSetViewProjMatrix(const D3DXMATRIX& viewProjection) { g.m_ViewProjection = viewProjection; }

const D3DXMATRIX& FXGetViewMatrix() { return g.m_View; }
const D3DXMATRIX& FXGetProjectionMatrix() { return g.m_Projection; }
const D3DXMATRIX& FXGetViewProjMatrix() { return g.m_ViewProjection; }

// The camera position is not touched.
void FXResetMatrices() {
  D3DXMatrixIdentity(&g.m_View);
  D3DXMatrixIdentity(&g.m_Projection);
  D3DXMatrixIdentity(&g.m_ViewProjection);
}

void FXSetCameraPosition(float x, float y, float z) {
  g.m_vCamera[0] = x;
  g.m_vCamera[1] = y;
  g.m_vCamera[2] = z;
}

D3DXVECTOR4 FXGetCameraPosition() {
  return D3DXVECTOR4(g.m_vCamera[0], g.m_vCamera[1], g.m_vCamera[2], 1.0f);
}

void FXSetFramePair(float a, float b) {
  g.m_vFramePair[0] = a;
  g.m_vFramePair[1] = b;
}

void FXSetFrameVector(float x, float y, float z, float w) { SetVector(g.m_vFrameVector, x, y, z, w); }

// ---- The shadow map ----------------------------------------------------------------------------

void FXSetShadowMap(RenderTextureObject_c* texture, const D3DXMATRIX* matrix) {
  g.m_pShadowMap = texture;
  if (matrix) {
    // Transposed once here, so that FXSetGlobalConstants can copy it to c4-c7 as it is.
    D3DXMatrixTranspose(&g.m_ShadowMatrix, matrix);
  } else {
    D3DXMatrixIdentity(&g.m_ShadowMatrix);
  }
  UpdateShadowBit();
}

RenderTextureObject_c* FXGetShadowMap() { return g.m_pShadowMap; }

void FXEnableShadowMap(int mode) {
  g.m_iShadowMode = mode;
  UpdateShadowBit();
}

int FXGetShadowMode() { return g.m_iShadowMode; }

uint32_t FXGetGlobalKeyWord() { return g.m_iKeyWord; }

uint32_t FXGetGlobalKeyBits() {
  // The filter bit comes from the setting at each call, not from the stored word, so a changed
  // setting shows in the next key. A word of 0x840 gives 0x1840 with the setting on.
  uint32_t bits = g.m_iKeyWord & ~(0x7u | 0x700u | kKeyShadowFilter);
  if (g_EngineSettings.m_bRShadowmap4sample) bits |= kKeyShadowFilter;
  return bits;
}

uint32_t FXGetDefaultCullMode() { return g.m_iCullMode; }

// ---- Constants ---------------------------------------------------------------------------------

void FXSetGlobalConstants() {
  // Mirrors c0-c14 in order, so that one call uploads the whole block.
  float c[15][4];
  Transposed(g.m_ViewProjection, c[0]);
  std::memcpy(c[4], &g.m_ShadowMatrix, sizeof(float) * 16);
  // FXSetObjectConstants later replaces this register with one that differs only in the third
  // value, the inverse mesh scale.
  SetVector(c[8], 0.0f, 1.0f, 1.0f / 512.0f, 2.0f);
  SetVector(c[9], g.m_vLightDirection[0], g.m_vLightDirection[1], g.m_vLightDirection[2], 0.5f);
  SetVector(c[10], g.m_vLightColor[0], g.m_vLightColor[1], g.m_vLightColor[2], 255.001f);
  SetVector(c[11], g.m_vCamera[0], g.m_vCamera[1], g.m_vCamera[2], 1.0f / 2048.0f);
  FogParamsGetShaderConstantsTo(&g.m_Fog, c[12]);
  // A fog range of 0 has no squared-distance term (it would divide by zero).
  float r = g.m_Fog.m_fExtra;
  // A range of 100 gives -1 / 10000 = -0.0001.
  SetVector(c[13], r != 0.0f ? -1.0f / (r * r) : 0.0f, 1.0f, g.m_vFramePair[0], g.m_vFramePair[1]);
  std::memcpy(c[14], g.m_vFrameVector, sizeof(float) * 4);
  RenderSetVertexShaderConstants(0, c[0], 15);
  SetFogStates();
  if (g_EngineSettings.m_bRShadowmap4sample && RenderGetShadingPath() >= 2) {
    int size = GetShadowMapSize();
    // Guards the division. A size of 1024 sends 1/1024 in c19 and 1024 in c20; when the block is
    // skipped, this function leaves both registers alone.
    if (size > 0) {
      float s = static_cast<float>(size);
      float p[2][4];
      SetVector(p[0], 1.0f / s, 0.0f, 1.0f / s, 0.0f);
      SetVector(p[1], s, 0.0f, 0.0f, 0.5f);
      RenderSetPixelShaderConstants(19, p[0], 2);
    }
  }
}

// Chooses between two layouts: with FX_MESH_BONE_MATRICES the selected bones go up from c48,
// otherwise the first matrix fills c15-c22. An instance without matrices gets neither, but c8 is
// brought up to date in every case.
void FXSetObjectConstants(const FXMeshInstanceInfo_t& instance, bool shadowPass) {
  float scale = SafeScale(instance.m_fMeshScale);
  int path = RenderGetShadingPath();
  if (instance.m_iMeshFlags & FX_MESH_BONE_MATRICES) {
    // At most 32 bones, four registers each, from c48.
    float staging[32 * 4][4];
    int written = 0;
    // Bones whose mask bit is clear take no registers, so the others close up: with mask 1011
    // (binary) and four matrices, bone 3 lands in the third slot, c56-c59. The limit of 32 keeps
    // both the shift and the staging array in range.
    for (int bone = 0; bone < 32 && bone < instance.m_iMatrixCount; ++bone) {
      if (!(instance.m_iBoneMask & (1u << bone))) continue;
      const D3DXMATRIX& b = instance.m_pMatrices[bone];
      float* out = staging[written * 4];
      if (shadowPass) {
        D3DXMATRIX sb = Multiply(ScaleBias(), b);
        // Below path 2 the view-projection is folded into each bone here; from path 2 on the bone
        // goes up without it.
        Transposed(path >= 2 ? sb : Multiply(sb, g.m_ViewProjection), out);
      } else {
        RigidForm(b, out);
      }
      ++written;
    }
    if (written > 0) RenderSetVertexShaderConstants(48, staging[0], written * 4);
  } else if (instance.m_iMatrixCount > 0) {
    const D3DXMATRIX& w = instance.m_pMatrices[0];
    // Goes up as c15-c22. The first four registers hold the world form; the last four hold the
    // normal rows or, in the shadow pass, the whole transform through the current view-projection.
    float c[8][4];
    // S x R(W) serves both the rigid form and, outside the shadow pass, the normal rows.
    const bool rigidForm = !(instance.m_iMeshFlags & (FX_MESH_SKINNED | FX_MESH_SPLIT));
    const D3DXMATRIX r = WithoutTranslation(w);
    D3DXMATRIX sr;
    // Skipped only for a skinned or split mesh in the shadow pass, where no later branch reads sr;
    // a new use of sr must widen this test.
    if (rigidForm || !shadowPass) sr = Multiply(ScaleBias(), r);
    if (shadowPass) {
      Transposed(Multiply(Multiply(ScaleBias(), w), g.m_ViewProjection), c[4]);
      // A mesh scale of 4 multiplies all sixteen values by 0.25. The transformed x, y, z and w
      // shrink alike, so the point after the division by w is the same.
      Scaled(c[4], 4, 1.0f / scale);
    } else {
      Transposed(sr, c[4]);
    }
    if (!rigidForm) {
      Transposed(w, c[0]);
    } else {
      // Outside the shadow pass its first three registers are the normal rows before their scaling.
      if (shadowPass) {
        Transposed(sr, c[0]);
      } else {
        // Has to run before c[4] is scaled below, or these rows would lose the world matrix's own
        // scale.
        for (int i = 0; i < 3; ++i) _mm_storeu_ps(c[i], _mm_loadu_ps(c[4 + i]));
      }
      // Replaces the fourth register as RigidForm does; in the shadow pass it has to follow the
      // transpose, which writes that register too.
      SetVector(c[3], w._41, w._42, w._43, 1.0f);
    }
    if (!shadowPass) {
      // Only the first row is measured, so the result has unit rows when the scale is uniform: a
      // row (3, 0, 0) multiplies the registers by 1/3. A zero or non-finite length leaves them
      // unscaled.
      float length = std::sqrt(r._11 * r._11 + r._12 * r._12 + r._13 * r._13 + r._14 * r._14);
      if (length > 0.0f && std::isfinite(length)) Scaled(c[4], 4, 1.0f / length);
    }
    RenderSetVertexShaderConstants(15, c[0], 8);
  }
  // The same for every instance of the meshes of one scale: most binds find it held.
  const __m128 c8 = _mm_setr_ps(0.0f, 1.0f, 1.0f / scale, 2.0f);
  const float* held = RenderGetVertexShaderShadow() + 4 * 8;
  // 0xF means all four lanes are equal, and the upload is skipped. FXSetGlobalConstants leaves
  // 1/512 in the third lane, so the first instance after it uploads unless its scale is 512.
  if (_mm_movemask_ps(_mm_cmpeq_ps(c8, _mm_loadu_ps(held))) != 0xF) {
    float registers[4];
    _mm_storeu_ps(registers, c8);
    RenderSetVertexShaderConstants(8, registers, 1);
  }
}

void FXBeginDraw(bool shadowPass) {
  // Both conditions are needed for CCW. The mode is only stored here, for FXGetDefaultCullMode to
  // hand out; no cull state is set.
  g.m_iCullMode = shadowPass && g.m_iShadowMode == 2 ? D3DCULL_CCW : D3DCULL_CW;
  SetFogStates();
}

// ---- Textures ----------------------------------------------------------------------------------

void FXBindTexture(int stage, RenderTextureObject_c* texture, uint32_t addressMode, bool filtered) {
  if (!texture || stage < 0 || stage >= RENDER_STAGE_COUNT) return;
  texture->Bind(stage);
  uint32_t address = texture == FXGetLookupTexture() ? FX_ADDRESS_CLAMP : addressMode;
  RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, address);
  RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, address);
  RenderSetSamplerState(stage, D3DSAMP_ADDRESSW, address);
  int path = RenderGetShadingPath();
  bool isShadowMap = texture == g.m_pShadowMap;
  // Overrules the caller's choice for the shadow map: it is filtered only on path 0 with the
  // four-sample setting and point-sampled otherwise.
  if (isShadowMap) filtered = path == 0 && g_EngineSettings.m_bRShadowmap4sample;
  if (filtered) {
    RenderSetTextureFilter(stage, g_EngineSettings.m_iRFilter);
  } else {
    RenderSetPointFilter(stage);
  }
  bool projected = false;
  if (path == 0) {
    // On path 0 the front-buffer copy is projected like the shadow map. The two pointers are
    // compared as their common base, RenderObject_c.
    RenderTarget_c* frontCopy = ScreenGetSurface(SCREEN_FRONT_COPY);
    projected = isShadowMap || (frontCopy && static_cast<RenderObject_c*>(frontCopy) == texture);
  }
  // Written on every bind, with 0 for ordinary textures, so that a stage does not keep the
  // projection of the texture bound before.
  RenderSetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS,
                             projected ? D3DTTFF_COUNT4 | D3DTTFF_PROJECTED : 0);
}
