// BackgroundFader.h -- the full-screen background fader: an opacity 0..255 that moves over a time
// towards its target, shown while it is above 0.
//
// One fader for the program, stepped by the user-interface module's update. The timed screen
// effects, the rest window and the dialogue window fade it. Main thread only.
#pragma once
#include <cstdint>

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

class UIBackgroundFader_c {
 public:
  // The target (clamped to 0..255) is stored; a time above 0 gives the rate (target - value) /
  // time cut to a whole number a second, otherwise the value jumps to it. A non-zero target shows
  // the fader; a target of 0 at once hides it.
  void FadeTo(int32_t target, double time);
  // The fade moves on; at 0 the fader hides.
  void Update(double dt);
  // No fade, hidden.
  void Reset() { *this = UIBackgroundFader_c(); }
  int32_t GetOpacity() const { return m_Fader.m_iValue; }
  bool IsVisible() const { return m_bVisible; }

  IntFader_t m_Fader = {0, 0, 0, 0.0};
  bool m_bVisible = false;
};

UIBackgroundFader_c* GetBackgroundFader();
