// PulseFader.h -- a value that rises to a target over half its period and falls back to its rest
// value over a quarter: the flash of the HUD's highlights.
#pragma once

struct PulseFader_t {
  float m_fValue = 0.0f;
  float m_fRate = 0.0f;  // per second
  float m_fTarget = 0.0f;
  double m_dTimeLeft = 0.0;
  float m_fRest = 0.0f;  // the value the pulse falls back to
  double m_dPeriod = 0.0;
};

// With half the period above 0 the value heads for the target over that half and the period is
// kept; otherwise it takes the target at once.
void PulseFaderStart(PulseFader_t* fader, double period, float target);
// Moves the value on by dt; once it lands on a target other than the rest value it heads back to
// the rest value over half of the kept period's half. True while it moves.
bool PulseFaderStep(PulseFader_t* fader, double dt);
