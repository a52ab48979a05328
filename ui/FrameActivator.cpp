// FrameActivator.cpp -- activation fades and the alpha byte.
#include "ui/FrameActivator.h"

// Runs the activation state machine: Activate and SetAlpha start or redirect a timed fade, and
// Update steps it, reports its end through Notify and writes the result into the top byte of the
// colour. The fade runs between 0 and opacity / 255, so the opacity sets the brightest point and
// the state sets the direction. Without FRAME_FADING the state still changes, but the alpha byte
// is simply the opacity.
void FrameActivator_c::Activate(bool on, bool notify) {
  bool rising = m_uState == FRAME_STATE_ACTIVE || m_uState == FRAME_STATE_ACTIVATING;
  if (on == rising) return;
  float full = static_cast<float>(m_uOpacity) / 255.0f;
  if (on) {
    // Only the remaining share of the time is used: with opacity 255, the fade at 0.25 and an
    // activation time of 2, (1 - 0.25) * 2 gives 1.5. Opacity 0 would divide by zero, so it takes
    // no time.
    double time = full > 0.0f ? (1.0 - m_Fade.m_fValue / full) * m_fActivationTime : 0.0;
    FadeValueStart(&m_Fade, full, time);
    if (notify) Notify(FRAME_STATE_ACTIVATING);
    m_uState = FRAME_STATE_ACTIVATING;
  } else {
    double time = m_uOpacity > 0 ? (m_Fade.m_fValue / full) * m_fDeactivationTime : 0.0;
    FadeValueStart(&m_Fade, 0.0f, time);
    if (notify) Notify(FRAME_STATE_DEACTIVATING);
    m_uState = FRAME_STATE_DEACTIVATING;
  }
}

bool FrameActivator_c::IsActive() {
  if (HasFlag(FRAME_HIDDEN)) return false;
  return m_uState == FRAME_STATE_ACTIVE || m_uState == FRAME_STATE_ACTIVATING;
}

void FrameActivator_c::Update(double dt) {
  if (m_uState == FRAME_STATE_ACTIVATING || m_uState == FRAME_STATE_DEACTIVATING) {
    if (!FadeValueStep(&m_Fade, dt)) {
      bool activated = m_uState == FRAME_STATE_ACTIVATING;
      if (!HasFlag(FRAME_ALPHA_FOLLOWS)) SetAlphaByte(activated ? m_uOpacity & 0xFF : 0);
      if (activated) {
        // Notify runs while m_uState still says activating; the new state is stored after it
        // returns.
        Notify(FRAME_STATE_ACTIVE);
        m_uState = FRAME_STATE_ACTIVE;
      } else {
        Notify(FRAME_STATE_INACTIVE);
        m_uState = FRAME_STATE_INACTIVE;
      }
    }
  }
  if (!HasFlag(FRAME_FADING)) {
    SetAlphaByte(m_uOpacity & 0xFF);
  } else if (HasFlag(FRAME_ALPHA_FOLLOWS)) {
    float alpha = m_Fade.m_fValue * 255.0f;
    // The negated test also turns a NaN into 0 before the integer cast.
    if (!(alpha > 0.0f)) alpha = 0.0f;
    if (alpha > 255.0f) alpha = 255.0f;
    SetAlphaByte(static_cast<uint32_t>(alpha));
  }
}

void FrameActivator_c::Reset() {
  m_uState = FRAME_STATE_INACTIVE;
  m_Fade.m_fValue = 0.0f;
  m_Fade.m_fTarget = 0.0f;
  m_Fade.m_dTimeLeft = 0.0;
}

void FrameActivator_c::SetFlag(uint32_t bits, bool on) {
  if (on)
    m_uFlags |= bits;
  else
    m_uFlags &= ~bits;
}

void FrameActivator_c::SetAlpha(int opacity) {
  m_uOpacity = static_cast<uint32_t>(opacity);
  float full = static_cast<float>(opacity) / 255.0f;
  if (!HasFlag(FRAME_FADING)) {
    m_Fade.m_fValue = full;
    m_Fade.m_fTarget = full;
    m_Fade.m_dTimeLeft = 0.0;
    return;
  }
  switch (m_uState) {
    case FRAME_STATE_ACTIVE:
      FadeValueStart(&m_Fade, full, 0.0);
      SetAlphaByte(m_uOpacity & 0xFF);
      break;
    case FRAME_STATE_INACTIVE:
      FadeValueStart(&m_Fade, 0.0f, 0.0);
      SetAlphaByte(0);
      break;
    case FRAME_STATE_ACTIVATING:
      FadeValueRetarget(&m_Fade, full, m_fActivationTime);
      break;
    default:
      FadeValueRetarget(&m_Fade, full, m_fDeactivationTime);
      break;
  }
}
