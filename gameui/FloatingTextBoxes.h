// FloatingTextBoxes.h -- the text boxes of the floating texts: a text that drifts, sways, fades in
// and out and lives for its display time; the bubble that stands on its anchor; the text at a
// world point; and the bubble frame that draws a dark quad under each bubble.
//
// Boxes come from the floating-text set's pool: deleting one returns it there, and one the pool
// does not hold is fatal ("Not a StaticMemoryPool_T pointer"). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/FadeValue.h"
#include "ui/Frame.h"
#include "ui/FrameTextWidgets.h"

class StaticMemoryPool_c;

// The band of the dialogue's subtitles.
constexpr float kSubtitleBand[4] = {0.1f, 0.841f, 0.9f, 1.0f};

class FrameTextBox_c : public virtual FrameText_c {
 public:
  FrameTextBox_c();
  static void* operator new(size_t size);
  static void operator delete(void* item);

  // The text, measured without a width limit; the size is its extent and 0.005 more each way.
  void SetText(const char* text) override;
  // One step of its life: the drift and sway move on and the time runs down, the closing fade
  // starting at the fade-out time. False once the time is out.
  virtual bool Step(double dt);
  virtual void GetRect(float* rect);
  virtual void SetWorldPos(const float* position) {}
  virtual void GetWorldPos(float* position) const { position[0] = position[1] = position[2] = 0.0f; }
  // Fades in over the time from the current opacity (at once for a time not above 0); the
  // fade-out time is kept.
  void SetFadeTimes(float fadeIn, float fadeOut);
  // No longer held; at most the fade-out time left.
  void CutShort();
  // Drawn by the frame engine: the fade moves on and the text is drawn at its drifted place.
  void Update(double dt) override;
  float GetOpacity01() const { return m_Opacity.m_fValue; }
  // The fade stepped and applied to the colour's alpha and the opacity (as drawing does).
  void StepFade(double dt);

  double m_dTotalTime = 0.0, m_dRemaining = 0.0;
  bool m_bHold = false;
  bool m_bFading = false;
  float m_fDrift = 0.0f, m_fSway = 0.0f;
  float m_fSpeed = 0.0f, m_fSwayAmplitude = 0.0f, m_fSwayWavelength = 1.0f;
  int32_t m_iMode = 8;
  int32_t m_iOwnerId = -1;
  float m_fFadeOut = 0.0f;
  FadeValue m_Opacity = {0.0f, 0.0f, 0.0f, 0.0};
};

// A bubble: wrapped within 0.3, standing on its anchor.
class FrameTextBoxRect_c : public virtual FrameTextBox_c {
 public:
  void SetText(const char* text) override;
  bool Step(double dt) override;
  void GetRect(float* rect) override;
  void Update(double dt) override;
};

class FrameTextBoxPos_c : public virtual FrameTextBox_c {
 public:
  void SetWorldPos(const float* position) override;
  void GetWorldPos(float* position) const override;
  float m_afWorldPos[3] = {};
};

// The bubble frame: a dark quad under each shown bubble, then the bubbles.
class FrameNPCChat_c : public Frame_c {
 public:
  FrameNPCChat_c() = default;
  ~FrameNPCChat_c() override;
  void Render(double dt) override;
};

// The pool the boxes come from while the set exists.
void FloatingTextBoxesUsePool(StaticMemoryPool_c* pool);
