// AdsrEnvelope.cpp -- the envelope's stages, its value and the stretching of its sustain.
#include "scene/AdsrEnvelope.h"

#include <cfloat>
#include <cmath>

#include "core/FloatToInt.h"
#include "core/MathUtil.h"

namespace {

// From (x0, y0) to (x1, y1) at x, clamped between the levels; the span narrowed to float, a step
// when it is 0. An infinite span (or distance) holds y0.
float Interpolate(double x, double x0, double x1, float y0, float y1) {
  const float span = DoubleToFloat(x1 - x0);
  if (span == 0.0f) return x < x0 ? y0 : y1;
  const float y = y0 + DoubleToFloat(x - x0) * (y1 - y0) / span;
  if (!std::isfinite(y)) return y0;
  return FloatClamp(y, FloatMin(y0, y1), FloatMax(y0, y1));
}

}  // namespace

void AdsrEnvelope_t::SetTimes(double attack, double decay, double sustain, double release) {
  m_dAttackEnd = attack;
  m_dDecayEnd = attack + decay;
  m_dSustainEnd = m_dDecayEnd + sustain;
  m_dReleaseEnd = m_dSustainEnd + release;
}

int32_t AdsrEnvelope_t::GetStage() const {
  if (m_dTime < 0.0 || m_dTime >= m_dReleaseEnd) return STAGE_OFF;
  if (m_dTime < m_dAttackEnd) return STAGE_ATTACK;
  if (m_dTime < m_dDecayEnd) return STAGE_DECAY;
  if (m_dTime < m_dSustainEnd) return STAGE_SUSTAIN;
  return STAGE_RELEASE;
}

float AdsrEnvelope_t::GetValue() const {
  const double t = m_dTime;
  if (t < 0.0 || t >= m_dReleaseEnd) return 0.0f;
  if (t < m_dAttackEnd) return Interpolate(t, 0.0, m_dAttackEnd, 0.0f, m_fPeak);
  if (t < m_dDecayEnd) return Interpolate(t, m_dAttackEnd, m_dDecayEnd, m_fPeak, m_fSustainLevel);
  if (t >= m_dSustainEnd) return Interpolate(t, m_dSustainEnd, m_dReleaseEnd, m_fSustainLevel, 0.0f);
  return m_fSustainLevel;
}

bool AdsrEnvelope_t::StretchSustain(double total) {
  const double attack = m_dAttackEnd;
  const double decay = m_dDecayEnd - m_dAttackEnd;
  const double release = m_dReleaseEnd - m_dSustainEnd;
  const double sustain = total - attack - decay - release;
  if (sustain < 0.0) return false;
  m_dSustainEnd = m_dDecayEnd + sustain;
  m_dReleaseEnd = m_dSustainEnd + release;
  return true;
}

AdsrEnvelope_t AdsrEnvelopeForever() {
  AdsrEnvelope_t envelope(0.0f, 1.0f);
  envelope.SetTimes(0.0, 0.0, DBL_MAX, 0.0);
  return envelope;
}
