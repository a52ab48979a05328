// FrameButton.cpp -- buttons, check boxes and sliders.
#include "ui/FrameButtons.h"

#include <algorithm>

#include "HXRender/rdraw.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {
// Draws buttons, check boxes and sliders and handles presses on them, on top of the picture class.
// Each may own a second picture, m_pOver, which is drawn in a primitive list of its own. The
// drawing order gives the look: a button puts the over picture beneath its own, a slider puts it
// on top as the thumb, and a check box draws one or the other. For a slider, OnClick and
// OnMouseEvent only switch the drag on and off, while Update reads the cursor and moves the value.
float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// Opens a list with the texture; the blend states are the object's own.
void OpenList(RenderTextureObject_c* texture) {
  DrawSetTexture(texture);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
}
}  // namespace

FrameButton_c::FrameButton_c() {
  m_uDrawKind = 9;
  m_uFlags |= FRAME_FADING;
  // Without a factory, or when it returns something that is not a FramePicture_c, m_pOver stays
  // null, so code that uses the over picture has to test it.
  FrameObject_c* over = g_pfnFrameObjectFactory ? g_pfnFrameObjectFactory("picture") : nullptr;
  m_pOver = over ? dynamic_cast<FramePicture_c*>(over) : nullptr;
  if (over && !m_pOver) delete over;
}

FrameButton_c::~FrameButton_c() { delete m_pOver; }

bool FrameButton_c::OnClick(int mouseCode) {
  FrameObject_c::OnClick(mouseCode);
  return mouseCode == FRAME_MOUSE_LEFT_DOWN;
}

void FrameButton_c::LoadResources() {
  if (m_pOver) m_pOver->LoadResources();
  FramePicture_c::LoadResources();
}

void FrameButton_c::ReleaseResources() {
  if (m_pOver) m_pOver->ReleaseResources();
  FramePicture_c::ReleaseResources();
}

void FrameButton_c::EndDraw() { DrawEnd(); }

void FrameButton_c::ApplyProperties() {
  FrameObject_c::ApplyProperties();
  if (!m_pOver) return;
  m_pOver->m_fX0 = m_fX0;
  m_pOver->m_fY0 = m_fY0;
  m_pOver->m_fW = m_fW;
  m_pOver->m_fH = m_fH;
  m_pOver->m_fAngle = m_fAngle;
  m_pOver->m_bFitRotation = m_bFitRotation;
}

void FrameButton_c::DrawOver(double dt, bool takeButtonLook) {
  if (!m_pOver) return;
  // The button draws at its frame's origin while the over picture keeps what ApplyProperties
  // gave it: it takes the button's rectangle of this draw.
  m_pOver->m_fX0 = m_fX0;
  m_pOver->m_fY0 = m_fY0;
  m_pOver->m_fW = m_fW;
  m_pOver->m_fH = m_fH;
  if (takeButtonLook) {
    m_pOver->SetVerticalRange(m_fTop, m_fBottom);
    m_pOver->SetVisibleRange(m_fLeft, m_fRight);
    m_pOver->SetColor(m_uColor);
    m_pOver->SetAlpha(static_cast<int>(m_uOpacity));
  }
  OpenList(m_pOver->GetTexture());
  m_pOver->Update(dt);
  DrawPrimEnd();
}

void FrameButton_c::DrawOwn(double dt) {
  OpenList(m_pTexture);
  DrawPicture(dt, m_fTu0, m_fTv0, m_fTu1, m_fTv1);
  DrawPrimEnd();
}

void FrameButton_c::Update(double dt) {
  // Drawn first, so that the button's own picture, whose alpha is driven by activation, fades in
  // over it.
  DrawOver(dt, true);
  DrawOwn(dt);
}

FrameCheckBox_c::FrameCheckBox_c() {
  m_uDrawKind = 14;
  m_uFlags &= ~FRAME_FADING;
}

bool FrameCheckBox_c::OnClick(int mouseCode) {
  FrameObject_c::OnClick(mouseCode);
  if (mouseCode != FRAME_MOUSE_LEFT_DOWN || m_bDisabled) return false;
  m_bChecked = !m_bChecked;
  return true;
}

void FrameCheckBox_c::Update(double dt) {
  if (m_bChecked) {
    // The box's own fade stands still while it shows its checked look.
    DrawOver(dt, false);
    return;
  }
  DrawOwn(dt);
}

FrameSlider_c::FrameSlider_c() {
  m_uDrawKind = 6;
  m_uFlags &= ~FRAME_FADING;
}

bool FrameSlider_c::OnClick(int mouseCode) {
  // Returns before the base class sees the press, so no drag starts either.
  if (m_bDisabled) return true;
  FrameObject_c::OnClick(mouseCode);
  if (mouseCode != FRAME_MOUSE_LEFT_DOWN) return true;
  m_fDragOffsetX = m_fDragOffsetY = 0.0f;
  if (g_pMouse && m_pOver) {
    int px = 0, py = 0;
    g_pMouse->GetCursorPos(&px, &py);
    if (m_pOver->HitTest(px, py)) {
      float x, y;
      FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &x, &y);
      // Keeps the grabbed point under the pointer: with the thumb's centre at 0.50 and the pointer
      // at 0.52 the offset is -0.02, which Update adds to the pointer to get the centre back. A
      // press outside the thumb leaves the offset at 0.
      m_fDragOffsetX = m_pOver->m_fX0 + m_pOver->m_fW / 2 - x;
      m_fDragOffsetY = m_pOver->m_fY0 + m_pOver->m_fH / 2 - y;
    }
  }
  m_bDragging = true;
  return true;
}

void FrameSlider_c::OnMouseEvent(int mouseCode) {
  if (mouseCode == FRAME_MOUSE_LEFT_UP) m_bDragging = false;
}

void FrameSlider_c::SetValue(float value) { m_fValue = Clamp(value, m_fMinimum, m_fMaximum); }

float FrameSlider_c::GetTrackShare() const {
  if (m_fMaximum == m_fMinimum) return 0.0f;
  return Clamp((m_fValue - m_fMinimum) / (m_fMaximum - m_fMinimum), 0.0f, 1.0f);
}

void FrameSlider_c::Update(double dt) {
  // The margin is a share of the size, cut from both ends: width 0.5 and margin 0.1 leave a track
  // of 0.4 that starts 0.05 in.
  float trackW = m_fW * (1.0f - 2.0f * m_fMargin), trackH = m_fH * (1.0f - 2.0f * m_fMargin);
  if (m_bDragging && g_pMouse) {
    int px = 0, py = 0;
    g_pMouse->GetCursorPos(&px, &py);
    float x, y;
    FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &x, &y);
    x += m_fDragOffsetX;
    y += m_fDragOffsetY;
    float along = m_bVertical ? y - m_fY0 - m_fH * m_fMargin : x - m_fX0 - m_fW * m_fMargin;
    float track = m_bVertical ? trackH : trackW;
    // A track of no length puts the value at its start.
    float t = track != 0.0f ? Clamp(along / track, 0.0f, 1.0f) : 0.0f;
    // With a range of 0 to 10, a pointer a quarter of the way along the track gives 2.5.
    m_fValue = m_fMinimum + (m_fMaximum - m_fMinimum) * t;
  }
  DrawOwn(dt);
  if (!m_pOver) return;
  float t = GetTrackShare();
  float cx, cy;
  if (m_bVertical) {
    cx = m_fX0 + m_fW / 2;
    cy = m_fY0 + m_fH * m_fMargin + t * trackH;
  } else {
    cx = m_fX0 + m_fW * m_fMargin + t * trackW;
    cy = m_fY0 + m_fH / 2;
  }
  // OnClick hit-tests the over picture, so a press is judged against the thumb as placed here.
  m_pOver->m_fX0 = cx - m_fThumbW / 2;
  m_pOver->m_fW = m_fThumbW;
  m_pOver->m_fY0 = cy - m_fThumbH / 2;
  m_pOver->m_fH = m_fThumbH;
  OpenList(m_pOver->GetTexture());
  m_pOver->Update(dt);
  DrawPrimEnd();
}
