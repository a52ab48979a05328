// FrameTextScroll.cpp -- the scrolling text.
#include "ui/FrameTextScroll.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rmode_states.h"
#include "ui/FontText.h"
#include "ui/FrameEngine.h"

void FrameTextScroll_c::SetText(const char* text) {
  std::snprintf(m_szLongText, sizeof(m_szLongText), "%s", text ? text : "");
}

void FrameTextScroll_c::PrepareDraw(FrameObject_c* previous) {
  FrameObject_c::PrepareDraw(previous);
  FrameTextScroll_c* before = previous ? dynamic_cast<FrameTextScroll_c*>(previous) : nullptr;
  // A simple text of the same font ended its font in the base step (it is of another kind): the
  // font is begun again here, unlike after a scrolling text, which left it open.
  if (before && std::strcmp(before->m_szFont, m_szFont) == 0) {
    m_bFontOpen = before->m_bFontOpen;
    return;
  }
  if (before && before->m_bFontOpen) FontEnd2D();
  m_bFontOpen = FontBegin2D(m_szFont, true);
}

void FrameTextScroll_c::EndDraw() {
  // The scissor goes before the font's section ends: the section keeps the states it ends with
  // for the next one, which would draw clipped to this text's rectangle.
  if (!(m_uJustification & JF_NOCLIP)) RenderSetScissorRect(nullptr);
  if (m_bFontOpen) FontEnd2D();
  m_bFontOpen = false;
}

void FrameTextScroll_c::ResetScroll() {
  m_bFinished = false;
  m_fScrollX = std::fabs(m_fW) * m_fStartX;
  m_fScrollY = std::fabs(m_fH) * m_fStartY;
}

void FrameTextScroll_c::Update(double dt) {
  FrameObject_c::Update(dt);
  SetBlendStates();
  FontRect_t rect = Rect();
  if (!(m_uJustification & JF_NOCLIP)) {
    RECT scissor = FrameScissorRect(rect);
    RenderSetScissorRect(&scissor);
  }
  if (m_bResetPending) {
    ResetScroll();
    m_bResetPending = false;
  }
  rect.x0 += m_fScrollX;
  rect.x1 += m_fScrollX;
  rect.y0 += m_fScrollY;
  rect.y1 += m_fScrollY;
  FontDrawTextInRect(&rect, m_uColor, GetText(), m_uJustification | JF_NOCLIP, m_fKerning, m_fLineSpacing);
  m_fScrollX += static_cast<float>(m_fSpeedX * dt);
  m_fScrollY += static_cast<float>(m_fSpeedY * dt);
  float tw = 0.0f, th = 0.0f;
  MeasureText(&tw, &th, false);
  float limitX = std::fmax(std::fabs(m_fW), tw), limitY = std::fmax(std::fabs(m_fH), th);
  if (m_fScrollX > limitX || m_fScrollX < -limitX) {
    m_fScrollX = m_fScrollX > limitX ? -limitX : limitX;
    m_bFinished = true;
  }
  if (m_fScrollY > limitY || m_fScrollY < -limitY) {
    m_fScrollY = m_fScrollY > limitY ? -limitY : limitY;
    m_bFinished = true;
  }
}
