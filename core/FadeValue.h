// FadeValue.h -- a value that moves linearly to a target over a time.
#pragma once

struct FadeValue {
  float m_fValue;
  float m_fRate;  // per second
  float m_fTarget;
  double m_dTimeLeft;  // seconds
};

// A time not above 0 jumps to the target at once; otherwise the value heads for the target at
// the rate that reaches it when the time runs out.
void FadeValueStart(FadeValue* fader, float target, double time);

// As FadeValueStart, except that a fader already heading for the same target, due no later than
// the new time, is left as it is.
void FadeValueRetarget(FadeValue* fader, float target, double time);

// Moves the value on by dt; a dt that reaches the time left lands exactly on the target. True
// while the fade goes on.
bool FadeValueStep(FadeValue* fader, double dt);
