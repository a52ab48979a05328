// FrameTextScroll.h -- a long text that moves through its rectangle at a constant speed and wraps
// around (the credits). Main thread only.
#pragma once
#include "ui/FrameTextWidgets.h"

class FrameTextScroll_c : public virtual FrameText_c {
 public:
  FrameTextScroll_c() { m_uDrawKind = 3; }
  // The long text: 4047 characters of its own.
  void SetText(const char* text) override;
  const char* GetText() override { return m_szLongText; }
  // Opens its font unless a scrolling text of the same font left it open.
  void PrepareDraw(FrameObject_c* previous) override;
  void EndDraw() override;
  void Update(double dt) override;

  // Back to the start offset; not finished.
  void ResetScroll();
  // The text has wrapped around at least once since the last reset.
  bool IsFinished() const { return m_bFinished; }

  char m_szLongText[4048] = "";
  float m_fSpeedX = 0.0f, m_fSpeedY = 0.0f, m_fStartX = 0.0f, m_fStartY = 0.0f;
  bool m_bResetPending = true;
  float m_fScrollX = 0.0f, m_fScrollY = 0.0f;
  bool m_bFinished = false;
  bool m_bFontOpen = false;  // PrepareDraw began the font (or found it open)
};
