// rscreen_blur.cpp -- the world's two screen effects, drawn with the immediate-mode drawer over
// the front copy: the zoom blur and the ghost blur.
#include <cmath>
#include <initializer_list>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rscreen_local.h"
#include "HXRender/rshaders.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kPixelShaderZoomBlur = 13;
constexpr int kVertexShaderZoomBlur = 18;
constexpr int kVertexFormatZoomBlur = 14;

float Clamp01(float value) { return value > 1.0f ? 1.0f : value >= 0.0f ? value : 0.0f; }

// Steps shared by both effects: a section with the defaults, a fresh front copy as texture,
// identity transforms, no culling, no depth, every layer's alpha passing the alpha test.
void BeginBlur() {
  DrawBegin();
  DrawSetDefaults();
  ScreenClearFrontCopyDone();
  ScreenCopyFront();
  DrawSetTransform(D3DTS_WORLD, nullptr);
  DrawSetTransform(D3DTS_VIEW, nullptr);
  DrawSetTransform(D3DTS_PROJECTION, nullptr);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
  DrawSetTexture(g_Screen.m_pFrontCopy);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  // The layers fade below the default alpha reference of 127 (every ghost layer starts at 120):
  // with it they would fail the alpha test and never show.
  DrawSetAlphaRef(0.0f);
}

void EndBlur() {
  DrawPrimEnd();
  DrawSetTexture(nullptr);
  DrawSetZFunc(D3DCMP_LESS);
  DrawSetZWrite(true);
  DrawEnd();
}

// Six vertices of a quad from (x0, y0) with (u0, v0) to (x1, y1) with (u1, v1), in the order
// (x0, y0), (x1, y0), (x1, y1), (x0, y0), (x1, y1), (x0, y1).
void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, float z) {
  const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                               {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (const float* c : corners) {
    DrawTexCoord(c[2], c[3]);
    DrawVertex3(c[0], c[1], z);
  }
}

uint32_t LayerAlpha(float peak, float fade) { return static_cast<uint32_t>(std::lround(peak * fade)); }

}  // namespace

void ScreenSetZoomBlurParams(const float* vector, float a, float b) {
  for (int i = 0; i < 3; ++i) g_Screen.m_vZoomVector[i] = vector[i];
  g_Screen.m_fZoomA = Clamp01(a);
  g_Screen.m_fZoomB = Clamp01(b);
}

void ScreenZoomBlur(int layers, const float* rectangle) {
  const ScreenState_t& s = g_Screen;
  BeginBlur();
  DrawSetKeepVertexFormat(true);
  RenderBindBuiltinPixelShader(kPixelShaderZoomBlur);
  RenderBindBuiltinVertexShader(kVertexShaderZoomBlur);
  RenderSetVertexFormat(kVertexFormatZoomBlur);
  const float vc0[4] = {s.m_vZoomVector[0], s.m_vZoomVector[1], s.m_vZoomVector[2], 0.0f};
  RenderSetVertexShaderConstants(0, vc0, 1);
  // The levels b / 4 .. a stretched to 0 .. 1; with a = b / 4 that range is empty and the levels
  // stay as they are, rather than dividing by zero.
  float range = s.m_fZoomA - 0.25f * s.m_fZoomB;
  float pc0[4] = {0.0f, 0.0f, 0.0f, 0.125f};
  if (range != 0.0f) {
    pc0[3] = 0.125f / range;
    pc0[2] = 0.25f * s.m_fZoomB * pc0[3];
  }
  RenderSetPixelShaderConstants(0, pc0, 1);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  const float left = rectangle[0], top = rectangle[1], right = rectangle[2], bottom = rectangle[3];
  for (int i = 0; i < layers; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(layers);
    float f = 1.0f - t;
    DrawColorAlphaRGB(LayerAlpha(255.0f, f), 0xFFFFFF);
    float l = left * (1.0f - t), tp = top * (1.0f - t);
    float r = right + (1.0f - right) * t, b = bottom + (1.0f - bottom) * t;
    Quad(-1.0f, -1.0f, 1.0f, 1.0f, l, b, r, tp, 0.0f);
  }
  EndBlur();
}

void ScreenGhostBlur(int layers, float dx, float dy, float scale) {
  int width, height;
  ScreenGetSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  BeginBlur();
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, w, 0.0f, h, -1.0f, 1.0f);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  const float left = Clamp01(dx / w), top = Clamp01(dy / h);
  const float right = Clamp01((w + dx) / w), bottom = Clamp01((h + dy) / h);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  for (int i = 0; i < layers; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(layers);
    float f = 1.0f - t;
    DrawColorAlphaRGB(LayerAlpha(120.0f, f), 0xFFFFFF);
    for (float sign : {-1.0f, 1.0f}) {
      float x = sign * t * scale * dx;
      float y = sign * t * scale * dy;
      Quad(x, y, x + w, y + h, left, bottom, right, top, 0.5f);
    }
  }
  EndBlur();
}
