// PulseFader.cpp -- the HUD's highlight pulses.
#include "gameui/PulseFader.h"

// Runs a pulse as two linear ramps on one fader: the start sets the rate and the time left, and
// the step spends them, then starts the fall back to the rest value itself.
void PulseFaderStart(PulseFader_t* fader, double period, float target) {
  const double half = period * 0.5;
  fader->m_fTarget = target;
  if (half > 0.0) {
    fader->m_fRate = static_cast<float>((target - fader->m_fValue) / half);
    fader->m_dTimeLeft = half;
    fader->m_dPeriod = period;
  } else {
    fader->m_fValue = target;
    fader->m_fRate = 0.0f;
    fader->m_dTimeLeft = 0.0;
  }
}

bool PulseFaderStep(PulseFader_t* fader, double dt) {
  if (!(fader->m_dTimeLeft > 0.0)) return false;
  if (dt < fader->m_dTimeLeft) {
    fader->m_dTimeLeft -= dt;
    fader->m_fValue += static_cast<float>(fader->m_fRate * dt);
    return true;
  }
  fader->m_fValue = fader->m_fTarget;
  fader->m_dTimeLeft = 0.0;
  // A period of 2 rises for 1 s, passes 1 here and falls for 0.5 s.
  if (fader->m_fTarget != fader->m_fRest) PulseFaderStart(fader, fader->m_dPeriod * 0.5, fader->m_fRest);
  return fader->m_dTimeLeft > 0.0;
}
