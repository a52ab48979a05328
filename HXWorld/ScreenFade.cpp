// ScreenFade.cpp -- the screen fade and the cinema bars.
#include "HXWorld/ScreenFade.h"

#include <algorithm>
#include <cmath>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "core/FadeValue.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Holds the fade, cinema bars, tint and colour effect as separate timed values. Requests only set
// where a value is heading; the two update functions move them, and ScreenOverlayDraw turns the
// current fade, bars and tint into coloured bands. The colour effect is stepped here but not drawn
// here.
uint32_t g_uFadeColour = 0;
FadeValue g_Fade = {};
FadeValue g_Bars = {};
uint32_t g_uBarShows = 0;
// The tint's alpha, red, green and blue, each 0 .. 1, and the second colour effect.
FadeValue g_aTint[4] = {};
FadeValue g_ColourEffect = {};

uint32_t Byte(float value) {
  return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A rectangle over the full width of the unit screen, from y0 up to y1, as two triangles.
void Band(float y0, float y1) {
  const float corners[6][2] = {{-0.5f, y0}, {0.5f, y0}, {0.5f, y1}, {-0.5f, y0}, {0.5f, y1}, {-0.5f, y1}};
  for (const auto& c : corners) DrawVertex3(c[0], c[1], 0.0f);
}

}  // namespace

void ScreenFadeTo(uint32_t colour, float target, double duration) {
  // The colour switches at once, even in the middle of a fade; only the opacity moves over time.
  g_uFadeColour = colour;
  FadeValueRetarget(&g_Fade, target, duration);
}

float ScreenFadeGetOpacity() { return g_Fade.m_fValue; }

void LetterboxShow(float height, double duration) {
  if (height > 0.0f) {
    ++g_uBarShows;
    FadeValueRetarget(&g_Bars, height, duration);
    return;
  }
  // The test keeps a surplus hide from wrapping the unsigned count. After two shows and one hide
  // the bars stay at the height of the latest show.
  if (g_uBarShows > 0) --g_uBarShows;
  if (g_uBarShows == 0) FadeValueRetarget(&g_Bars, 0.0f, duration);
}

float LetterboxGetHeight() { return g_Bars.m_fValue; }

void ScreenSetTint(uint32_t colour, double seconds) {
  // Channel 0 takes the top byte (shift 24, alpha) and channel 3 the lowest (shift 0, blue);
  // ScreenGetTint packs them in the same order.
  for (int i = 0; i < 4; ++i)
    FadeValueStart(&g_aTint[i], static_cast<float>((colour >> (24 - 8 * i)) & 0xFFu) / 255.0f, seconds);
}

uint32_t ScreenGetTint() {
  uint32_t colour = 0;
  for (const FadeValue& channel : g_aTint) colour = (colour << 8) | Byte(channel.m_fValue);
  return colour;
}

void ScreenSetColourEffect(float value, double seconds) { FadeValueStart(&g_ColourEffect, value, seconds); }
float ScreenGetColourEffect() { return g_ColourEffect.m_fValue; }

void ScreenTintUpdate(double dt) {
  for (FadeValue& channel : g_aTint) FadeValueStep(&channel, dt);
  FadeValueStep(&g_ColourEffect, dt);
}

void ScreenFadeUpdate(double dt) {
  FadeValueStep(&g_Fade, dt);
  FadeValueStep(&g_Bars, dt);
}

void ScreenFadeReset() {
  // Without this, shows left open would keep the bars from retracting later. The tint and the
  // colour effect are not touched.
  g_uBarShows = 0;
  FadeValueStart(&g_Bars, 0.0f, 0.0);
  FadeValueStart(&g_Fade, 0.0f, 0.0);
}

void ScreenOverlayDraw() {
  const float opacity = std::clamp(g_Fade.m_fValue, 0.0f, 1.0f);
  // At the limit of 0.5 the two bars meet in the middle of the screen.
  const float h = std::clamp(g_Bars.m_fValue, 0.0f, 0.5f);
  const uint32_t tint = ScreenGetTint();
  if (!(opacity > 0.0f) && !(h > 0.0f) && (tint >> 24) == 0) return;
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX projection;
  // A 1 x 1 view centred on the origin, so the screen spans -0.5 to 0.5 both ways, as Band
  // expects.
  D3DXMatrixOrthoLH(&projection, 1.0f, 1.0f, 0.0f, 1.0f);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  RenderSetRenderState(D3DRS_ZENABLE, FALSE);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  if (tint >> 24) {
    DrawColorAlphaRGB(tint >> 24, tint);
    Band(-0.5f, 0.5f);
  }
  if (h > 0.0f) {
    const uint32_t black = 0xFF000000u;
    DrawColor(&black);
    // For h 0.1 the bars cover -0.5 to -0.4 and 0.4 to 0.5, leaving -0.4 to 0.4 for the fade.
    Band(-0.5f, h - 0.5f);
    Band(0.5f - h, 0.5f);
  }
  if (opacity > 0.0f) {
    DrawColorAlphaRGB(static_cast<uint32_t>(std::lround(opacity * 255.0f)), g_uFadeColour);
    Band(h - 0.5f, 0.5f - h);
  }
  DrawPrimEnd();
  RenderSetRenderState(D3DRS_ZENABLE, TRUE);
  DrawEnd();
}
