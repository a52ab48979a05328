// FloatingTextBoxes.cpp -- the floating texts' boxes and the bubble frame.
#include "gameui/FloatingTextBoxes.h"

#include <cmath>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "core/MemoryPool.h"
#include "core/Report.h"
#include "gameui/FloatingText.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/FramePictures.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr uint32_t kWordBreak = 16;
// Includes the kWordBreak bit (0x10), so bubbles are always laid out wrapped.
constexpr uint32_t kBubbleJustification = 0x115;
constexpr float kBubbleWidth = 0.3f;
StaticMemoryPool_c* g_pBoxPool = nullptr;
}  // namespace

void FloatingTextBoxesUsePool(StaticMemoryPool_c* pool) { g_pBoxPool = pool; }

// Inherited by the bubble and world-point boxes, so size may be that of a larger derived class.
// FloatingTextBoxesUsePool must have set a pool before the first box is made.
void* FrameTextBox_c::operator new(size_t size) {
  if (!g_pBoxPool) FatalError("FrameTextBox_c: no pool to take a text box from");
  return g_pBoxPool->Alloc(static_cast<int>(size));
}

void FrameTextBox_c::operator delete(void* item) {
  if (!item) return;
  // The pool has to stay set until the last box is deleted, since a delete without one is fatal
  // too.
  if (!g_pBoxPool || !g_pBoxPool->Free(item)) FatalError("Not a StaticMemoryPool_T pointer");
}

FrameTextBox_c::FrameTextBox_c() {
  m_uJustification = 0x100;
  m_szText[0] = '\0';
}

void FrameTextBox_c::SetText(const char* text) {
  FrameText_c::SetText(text);
  float width = 0.0f, height = 0.0f;
  MeasureText(&width, &height, false);
  SetSize(width + 0.005f, height + 0.005f);
}

// A held box still drifts and sways but does not age. With 3 s remaining and a fade-out of 0.5 s,
// the closing fade starts once 2.5 s have passed.
bool FrameTextBox_c::Step(double dt) {
  m_fDrift += static_cast<float>(m_fSpeed * dt);
  // The phase comes from the distance drifted, not from time, so a box with speed 0 does not sway.
  // With a wavelength of 0.1, a drift of 0.05 gives sin(pi/2), the full amplitude. The wavelength
  // test also prevents a division by zero.
  if (m_fSwayWavelength != 0.0f && m_fSwayAmplitude != 0.0f)
    m_fSway = std::sin(m_fDrift * kPi / m_fSwayWavelength) * m_fSwayAmplitude;
  if (m_bHold) return true;
  m_dRemaining -= dt;
  // m_bFading lets the fade start only once; otherwise each later step would start it anew.
  if (m_dRemaining <= m_fFadeOut && !m_bFading) {
    m_bFading = true;
    // The fade gets only the time that is left, so it ends with the box: if a long step leaves 0.3
    // s of a 0.5 s fade-out, it runs for 0.3 s.
    double time = m_dRemaining < 0.0 ? 0.0 : m_dRemaining;
    if (time > m_fFadeOut) time = m_fFadeOut;
    FadeValueStart(&m_Opacity, 0.0f, time);
  }
  return m_dRemaining > 0.0;
}

void FrameTextBox_c::GetRect(float* rect) {
  if (m_iMode == 7) {
    for (int i = 0; i < 4; ++i) rect[i] = kSubtitleBand[i];
    return;
  }
  // The resting place, without the drift and sway that Update adds when drawing.
  rect[0] = m_fX0;
  rect[1] = m_fY0;
  rect[2] = m_fX0 + m_fW;
  rect[3] = m_fY0 + m_fH;
}

void FrameTextBox_c::SetFadeTimes(float fadeIn, float fadeOut) {
  FrameActivator_c::SetFadeTimes(fadeIn, fadeOut);
  m_fFadeOut = fadeOut;
  if (fadeIn > 0.0f)
    FadeValueRetarget(&m_Opacity, 1.0f, fadeIn);
  else
    FadeValueStart(&m_Opacity, 1.0f, 0.0);
}

// Starts no fade itself: the next Step finds the time at the fade-out limit and does so. With 5 s
// left and a fade-out of 0.5 s, 0.5 s remain; a box with less left keeps its time.
void FrameTextBox_c::CutShort() {
  m_bHold = false;
  if (m_dRemaining > m_fFadeOut) m_dRemaining = m_fFadeOut;
}

void FrameTextBox_c::StepFade(double dt) {
  FadeValueStep(&m_Opacity, dt);
  float opacity = m_Opacity.m_fValue * 255.0f;
  // Clamped before the cast, as the value has to fit the colour's alpha byte; 0.5 gives 127.
  opacity = opacity < 0.0f ? 0.0f : (opacity > 255.0f ? 255.0f : opacity);
  m_uOpacity = static_cast<uint32_t>(opacity);
  SetAlphaByte(m_uOpacity);
}

void FrameTextBox_c::Update(double dt) {
  FrameObject_c::Update(dt);
  StepFade(dt);
  SetBlendStates();
  if (m_iMode == 7) {
    FontRect_t band = {kSubtitleBand[0], kSubtitleBand[1], kSubtitleBand[2], kSubtitleBand[3]};
    FontDrawTextInRect(&band, m_uColor, GetText(), m_uJustification | kWordBreak | JF_JUSTIFY, m_fKerning,
                       m_fLineSpacing);
    return;
  }
  // Sway moves the text sideways, drift moves it vertically.
  const float x = m_fX0 + m_fSway, y = m_fY0 + m_fDrift;
  if (!(m_uJustification & kWordBreak)) {
    FontDrawText(x, y, m_uColor, GetText(), m_uJustification, m_fKerning, m_fLineSpacing);
    return;
  }
  FontRect_t rect = {x, y, x + m_fW, y + m_fH};
  FontDrawTextInRect(&rect, m_uColor, GetText(), m_uJustification, m_fKerning, m_fLineSpacing);
}

void FrameTextBoxRect_c::SetText(const char* text) {
  FrameText_c::SetText(text);
  m_uJustification = kBubbleJustification;
  float width = kBubbleWidth, height = 5.0f;
  // The limits are set first so that the wrapped measurement has a width to break at and ample
  // height; the box then shrinks to the measured extent.
  SetSize(width, height);
  MeasureText(&width, &height, true);
  SetSize(width, height);
}

bool FrameTextBoxRect_c::Step(double dt) {
  // The bubble's fade advances here and not in its Update, which only reapplies the alpha.
  // Stepping it in both would run the fade twice a frame.
  StepFade(dt);
  return FrameTextBox_c::Step(dt);
}

// The anchor is the bottom centre: at (0.5, 0.4) a bubble of 0.2 by 0.1 covers x 0.4 to 0.6 and y
// 0.3 to 0.4.
void FrameTextBoxRect_c::GetRect(float* rect) {
  rect[0] = m_fX0 - m_fW * 0.5f;
  rect[1] = m_fY0 - m_fH;
  rect[2] = m_fX0 + m_fW * 0.5f;
  rect[3] = m_fY0;
}

void FrameTextBoxRect_c::Update(double dt) {
  FrameObject_c::Update(dt);
  SetAlphaByte(m_uOpacity);
  SetBlendStates();
  // Laid out in the bubble's width with the same bottom centre.
  FontRect_t rect = {m_fX0 - kBubbleWidth * 0.5f, m_fY0 - m_fH, m_fX0 + kBubbleWidth * 0.5f, m_fY0};
  FontDrawTextInRect(&rect, m_uColor, GetText(), m_uJustification, m_fKerning, m_fLineSpacing);
}

void FrameTextBoxPos_c::SetWorldPos(const float* position) {
  for (int i = 0; i < 3; ++i) m_afWorldPos[i] = position[i];
}

void FrameTextBoxPos_c::GetWorldPos(float* position) const {
  for (int i = 0; i < 3; ++i) position[i] = m_afWorldPos[i];
}

FrameNPCChat_c::~FrameNPCChat_c() { FloatingTextFrameGone(this); }

void FrameNPCChat_c::Render(double dt) {
  if (!IsVisible()) return;
  FrameObject_c* first = GetFirstObject();
  if (first && g_pD3DDevice) {
    FrameBeginFlatDraw();
    // All quads go out in one batch, so the first object's blend settings serve for every bubble.
    DrawSetBlendOp(first->m_uBlendOp);
    DrawSetBlendFunc(first->m_uSrcBlend, first->m_uDestBlend);
    DrawSetTexture(nullptr);
    DrawPrimBegin(D3DPT_TRIANGLELIST);
    for (FrameObject_c* o = first; o; o = o->Next()) {
      auto* bubble = dynamic_cast<FrameTextBox_c*>(o);
      if (!bubble || !o->IsShown()) continue;
      float r[4];
      bubble->GetRect(r);
      // The quad fades with its text but stays translucent: opacity 200 gives 130, opacity 60
      // stays 60. The colour bits are left 0, which is black.
      const uint32_t alpha = bubble->GetOpacity() < 130 ? bubble->GetOpacity() : 130;
      const uint32_t colour = alpha << 24;
      DrawReserve(6);
      DrawColor(&colour);
      const float x0 = r[0] - 0.005f, x1 = r[2] + 0.005f;
      DrawVertex3(x0, r[1], 0.0f);
      DrawVertex3(x1, r[1], 0.0f);
      DrawVertex3(x1, r[3], 0.0f);
      DrawVertex3(x1, r[3], 0.0f);
      DrawVertex3(x0, r[3], 0.0f);
      DrawVertex3(x0, r[1], 0.0f);
    }
    DrawPrimEnd();
    DrawEnd();
  }
  // Called after the quads so that the texts are drawn over them, and also when there was nothing
  // to draw a quad for.
  Frame_c::Render(dt);
}
