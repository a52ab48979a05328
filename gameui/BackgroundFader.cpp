// BackgroundFader.cpp -- the full-screen background fader.
#include "gameui/BackgroundFader.h"

namespace {
UIBackgroundFader_c g_BackgroundFader;
}  // namespace

void IntFaderStep(IntFader_t* fader, double dt) {
  if (!(fader->m_dTimeLeft > 0.0)) return;
  if (!(dt < fader->m_dTimeLeft)) {
    fader->m_iValue = fader->m_iTarget;
    fader->m_dTimeLeft = 0.0;
    return;
  }
  fader->m_dTimeLeft -= dt;
  fader->m_iValue += static_cast<int32_t>(fader->m_iRate * dt);
}

void UIBackgroundFader_c::FadeTo(int32_t target, double time) {
  target = target < 0 ? 0 : (target > 255 ? 255 : target);
  m_Fader.m_iTarget = target;
  if (time > 0.0) {
    m_Fader.m_iRate = static_cast<int32_t>((target - m_Fader.m_iValue) / time);
    m_Fader.m_dTimeLeft = time;
  } else {
    m_Fader.m_iValue = target;
    m_Fader.m_dTimeLeft = 0.0;
  }
  if (target != 0)
    m_bVisible = true;
  else if (time == 0.0)
    m_bVisible = false;
}

void UIBackgroundFader_c::Update(double dt) {
  if (!m_bVisible) return;
  IntFaderStep(&m_Fader, dt);
  if (m_Fader.m_iValue <= 0) m_bVisible = false;
}

UIBackgroundFader_c* GetBackgroundFader() { return &g_BackgroundFader; }
