// BackgroundFader.h -- the full-screen background fader: a window of the interface whose filled
// rectangle darkens what lies behind it, its opacity 0..255 moving over a time towards a target.
//
// One fader for the program, a window of the frame list made by the interface module's start
// from "mqbackground_fader.ui" (its filled rectangle "filledrect"; without the layout, the window
// draws a black rectangle over the screen of its own). The frame engine's pass moves it while it
// is shown; at 0 it hides itself. The timed screen effects and the dialogue window fade it; a
// window that must stay above it brings itself to the front after the fade. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

class FrameFilledRect_c;

// A whole-number value moving at a whole-number rate a second.
struct IntFader_t {
  int32_t m_iValue;
  int32_t m_iRate;
  int32_t m_iTarget;
  double m_dTimeLeft;
};

// While time is left it counts down and the value moves by rate x dt (cut); a dt that covers the
// time left lands on the target.
void IntFaderStep(IntFader_t* fader, double dt);

class UIBackgroundFader_c : public UIFrame_i {
 public:
  UIBackgroundFader_c();
  explicit UIBackgroundFader_c(UIFrameEmpty_t);
  ~UIBackgroundFader_c() override;

  // The target (clamped to 0..255) is stored; a time above 0 gives the rate (target - value) /
  // time cut to a whole number a second, otherwise the value jumps to it. A non-zero target shows
  // the fader; a target of 0 with a time of exactly 0 hides it at once.
  void FadeTo(int32_t target, double time);
  // The fade moves on and the rectangle takes the value as its opacity; at 0 the fader hides.
  // While the item tooltips were on as it showed, they stay on only below an opacity of 201.
  void Update(double dt) override;
  // Showing keeps the item-tooltip switch; hiding gives it back.
  void OnShow() override;
  void OnHide() override;
  // No fade, hidden.
  void Reset();
  int32_t GetOpacity() const { return m_Fader.m_iValue; }

  IntFader_t m_Fader = {0, 0, 0, 0.0};
  FrameFilledRect_c* m_pRect = nullptr;
  bool m_bSavedTooltips = false;  // the item-tooltip switch as the fader showed

 private:
  void Bind();
};

// Makes the fader window (again, when one was made before), hidden: the interface module's start.
UIBackgroundFader_c* BackgroundFaderCreate();
// The fader window, or null before the interface's start (and after its frames are gone).
UIBackgroundFader_c* GetBackgroundFader();
