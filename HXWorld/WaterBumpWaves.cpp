// WaterBumpWaves.cpp -- the water's animated bump map: sixteen travelling waves with whole cycle
// counts across a 256 x 256 target (so it tiles), replaced one at a time by fading out and in,
// summed through a cosine lookup texture in four additive passes.
#include <cmath>

#include "HXRender/FXGlobals.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "HXWorld/Water_local.h"
#include "platform/crt/CrtRandom.h"

// Animates a tiling bump map from a set of waves kept in module state. The state must be set up
// first, since making a wave reads its ranges from there. Each update advances the phases, moves
// one wave along its fade, and then draws the waves in groups of four into the bump target, adding
// each group to the last. Where a converted target exists, a final pass redraws the result into
// it.
WaterTexWave_t g_aWaterWaves[kWaterWaves];
WaterTexState_t g_WaterTexState;

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kQuadDrawText = "g_pD3DDevice->DrawPrimitive ( D3DPT_TRIANGLESTRIP, 0, 2 )";
const char* const kWaterSource = "HXWorld\\wwater";
constexpr int kQuadDrawLine = 412;

double Random() { return crt::rand() / 32767.0; }

struct QuadVertex_t {
  float x, y, z, u, v;
};

void DrawQuad() {
  if (!g_pD3DDevice) return;
  const HRESULT result = g_pD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  if (result != D3D_OK) RenderDXCallFailed(kQuadDrawText, kWaterSource, kQuadDrawLine, result);
}

}  // namespace

void WaterInitTexWave(int i) {
  const WaterTexState_t& s = g_WaterTexState;
  WaterTexWave_t& w = g_aWaterWaves[i];
  const double theta = s.m_fAngleDeviation * (2.0 * Random() - 1.0) * kPi / 180.0;
  const double minL = s.m_fMinLength * 256.0 / s.m_fRippleScale,
               maxL = s.m_fMaxLength * 256.0 / s.m_fRippleScale;
  // Spreads the lengths evenly by index: wave 0 gets minL and wave 15 gets maxL.
  const double l = minL + (maxL - minL) * i / (kWaterWaves - 1.0);
  const double reps = 256.0 / l;
  // Whole cycle counts make the wave meet itself at the target's edges. A length of 64 gives 4
  // cycles, shared between x and z by the angle.
  w.kx = static_cast<float>(std::round(reps * std::sin(theta)));
  w.kz = static_cast<float>(std::round(reps * std::cos(theta)));
  // Rounding has changed the direction and the length, so both are derived again from the counts:
  // 3 and 4 give k = 0.2, a length of 51.2 and a direction of (0.6, 0.8).
  const double k = 1.0 / std::sqrt(double(w.kx) * w.kx + double(w.kz) * w.kz);
  w.length = static_cast<float>(256.0 * k);
  w.dirX = static_cast<float>(w.kx * k);
  w.dirZ = static_cast<float>(w.kz * k);
  w.phase = static_cast<float>(Random());
  w.fade = 1.0f;
  // The rate falls with the square root of the length, as for waves in deep water: four times as
  // long runs half as fast, before the random deviation.
  w.speed = static_cast<float>((1.0 / std::sqrt(w.length / (2.0 * kPi * s.m_fGravity))) / 3.0 *
                               (1.0 + s.m_fSpeedDeviation * (2.0 * Random() - 1.0)));
}

void WaterInitWaves() {
  // Must come before the loop, because WaterInitTexWave reads its ranges from this state.
  g_WaterTexState = WaterTexState_t();
  for (int i = 0; i < kWaterWaves; ++i) WaterInitTexWave(i);
}

void WaterAdvanceWaves(float dt) {
  WaterTexState_t& s = g_WaterTexState;
  for (int i = 0; i < kWaterWaves; ++i) {
    WaterTexWave_t& w = g_aWaterWaves[i];
    if (i == s.m_iTransIndex) {
      // One wave fades at a time. Under a negative rate it sinks below 0, is replaced while it
      // adds nothing, and the rate turns. Once it has risen past 1 the rate turns again and the
      // next index takes over.
      w.fade += s.m_fTransRate * dt;
      if (w.fade < 0.0f) {
        WaterInitTexWave(i);
        // WaterInitTexWave leaves the fade at 1, so it is set back to 0 here; otherwise the new
        // wave would appear at full strength.
        w.fade = 0.0f;
        s.m_fTransRate = -s.m_fTransRate;
      } else if (w.fade > 1.0f) {
        w.fade = 1.0f;
        s.m_fTransRate = -s.m_fTransRate;
        s.m_iTransIndex = (s.m_iTransIndex + 1) % kWaterWaves;
      }
    }
    const float p = w.phase - w.speed * dt;
    // Keeps only the fraction, sign included, so the phase stays small however long the game runs:
    // 0.2 less 1.3 is -1.1 and becomes -0.1.
    w.phase = p - std::trunc(p);
  }
}

uint32_t WaterCosineTexel(int i) {
  const double a = 2.0 * kPi * i / 255.0;
  // The sine factor makes the cosine lopsided, and the result stays inside a byte. Texel 0 is 0.75
  // x 255.999, cut to 191, and goes into red and green.
  const auto v = static_cast<uint32_t>((std::cos(a) * (std::sin(a) * 0.5 + 0.5) * 0.5 + 0.5) * 255.999);
  return 0xFF0000FFu | v << 16 | v << 8;
}

void WaterCreateBumpResources() {
  uint32_t texels[256];
  for (int i = 0; i < 256; ++i) texels[i] = WaterCosineTexel(i);
  g_Water.m_pCosine = RenderCreateTexture(256, 1, D3DFMT_X8R8G8B8, texels, D3DPOOL_MANAGED, 0, 1);
  g_Water.m_pQuad = RenderCreateVertexBuffer(4, sizeof(QuadVertex_t), D3DFVF_XYZ | D3DFVF_TEX1, false, false);
  if (auto* quad = static_cast<QuadVertex_t*>(g_Water.m_pQuad->Lock(0, 4, 0))) {
    // Half a texel of the 256-wide target, which lines pixel centres up with texel centres under
    // Direct3D 9.
    constexpr float e = 1.0f / 512.0f;
    const QuadVertex_t corners[4] = {
        {-1, 1, 0.5f, e, 1 + e}, {1, 1, 0.5f, 1 + e, 1 + e}, {-1, -1, 0.5f, e, e}, {1, -1, 0.5f, 1 + e, e}};
    for (int i = 0; i < 4; ++i) quad[i] = corners[i];
    g_Water.m_pQuad->Unlock();
  }
  g_Water.m_pBumpTarget = RenderCreateRenderTarget(256, 256, D3DFMT_X8R8G8B8, false, false);
  if (RenderGetShadingPath() == 0)
    g_Water.m_pBumpConverted = RenderCreateRenderTarget(256, 256, D3DFMT_X8R8G8B8, false, false);
}

void WaterUpdateBumpMap(float dt) {
  WaterAdvanceWaves(dt);
  // Checked after the waves have advanced, so their motion goes on even without a target.
  if (!g_Water.m_pBumpTarget || !g_Water.m_pQuad) return;
  RenderSetRenderTarget(g_Water.m_pBumpTarget, nullptr);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  RenderSetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (int stage = 0; stage < 4; ++stage) FXBindTexture(stage, g_Water.m_pCosine, FX_ADDRESS_WRAP, true);
  g_Water.m_pQuad->Bind(0, 0);
  RenderSetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  RenderBindBuiltinVertexShader(kWaterVsBump);
  RenderBindBuiltinPixelShader(kWaterPsBump);
  RenderBeginScene();
  for (int g = 0; g < 4; ++g) {
    float vertex[4][4], pixel[5][4];
    for (int j = 0; j < 4; ++j) {
      const WaterTexWave_t& w = g_aWaterWaves[4 * g + j];
      const float v[4] = {w.kx, w.kz, 0.0f, w.phase};
      // The direction weights carry the fade, so a wave at fade 0 leaves no trace in the sum.
      const float p[4] = {w.dirX * w.fade / 4.0f, w.dirZ * w.fade / 4.0f, 1.0f, 1.0f};
      for (int k = 0; k < 4; ++k) {
        vertex[j][k] = v[k];
        pixel[j][k] = p[k];
      }
    }
    const float bias[4] = {0.125f, 0.125f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k) pixel[4][k] = bias[k];
    RenderSetVertexShaderConstants(0, vertex[0], 4);
    RenderSetPixelShaderConstants(0, pixel[0], 5);
    // The first group is drawn with blending off and replaces the last frame's map, so no clear is
    // needed. The later groups are added to it.
    if (g == 1) {
      RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
      RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    DrawQuad();
  }
  RenderEndScene();
  if (g_Water.m_pBumpConverted) {
    RenderSetRenderTarget(g_Water.m_pBumpConverted, nullptr);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    FXBindTexture(0, g_Water.m_pBumpTarget, FX_ADDRESS_WRAP, true);
    RenderBindBuiltinVertexShader(kWaterVsBumpBX2);
    RenderBindBuiltinPixelShader(kWaterPsBumpBX2);
    RenderBeginScene();
    DrawQuad();
    RenderEndScene();
  }
  // Blending and depth states are put back, but the render target and cull mode are not: the
  // caller binds its own afterwards.
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}
