// FadeValue.cpp -- the linear value fader.
#include "core/FadeValue.h"

// Moves a value linearly to a target: Start fixes the rate and the time left, and Step uses them
// up.
void FadeValueStart(FadeValue* fader, float target, double time) {
  // Written as a negation so that a NaN time also jumps to the target.
  if (!(time > 0.0)) {
    fader->m_dTimeLeft = 0.0;
    fader->m_fValue = target;
    fader->m_fTarget = target;
    return;
  }
  fader->m_dTimeLeft = time;
  fader->m_fTarget = target;
  // From 2 to 10 in 4 seconds gives a rate of 2.
  fader->m_fRate = static_cast<float>((target - fader->m_fValue) / time);
}

void FadeValueRetarget(FadeValue* fader, float target, double time) {
  if (fader->m_fTarget == target && fader->m_dTimeLeft <= time) return;
  FadeValueStart(fader, target, time);
}

bool FadeValueStep(FadeValue* fader, double dt) {
  if (fader->m_dTimeLeft > 0.0) {
    if (dt >= fader->m_dTimeLeft) {
      // Assigning the target drops the rounding error of the earlier steps.
      fader->m_fValue = fader->m_fTarget;
      fader->m_dTimeLeft = 0.0;
    } else {
      fader->m_dTimeLeft -= dt;
      fader->m_fValue = static_cast<float>(fader->m_fValue + fader->m_fRate * dt);
    }
  }
  return fader->m_dTimeLeft > 0.0;
}
