// AdsrEnvelope.h -- the attack, decay, sustain and release curve of effects and decals: four
// cumulative end times, a peak and a sustain level, and the current time that the owner advances
// by the frame time. A plain record, copied by value.
#pragma once
#include <cstdint>

struct AdsrEnvelope_t {
  // Stages of GetStage.
  enum Stage_e : int32_t {
    STAGE_OFF = 0,
    STAGE_ATTACK = 1,
    STAGE_DECAY = 2,
    STAGE_SUSTAIN = 3,
    STAGE_RELEASE = 4
  };

  AdsrEnvelope_t() = default;
  // The defaults with the two levels given.
  AdsrEnvelope_t(float peak, float sustainLevel) : m_fPeak(peak), m_fSustainLevel(sustainLevel) {}

  // Peak 1, sustain level 0.5, every end 1.0, time 0: an attack of one second, then nothing.
  void Reset() { *this = AdsrEnvelope_t(); }
  void SetLevels(float peak, float sustainLevel) {
    m_fPeak = peak;
    m_fSustainLevel = sustainLevel;
  }
  // Spans in seconds; the ends are their running sums.
  void SetTimes(double attack, double decay, double sustain, double release);
  void Rewind() { m_dTime = 0.0; }
  void Advance(double dt) { m_dTime += dt; }
  void Copy(const AdsrEnvelope_t& source) { *this = source; }

  // STAGE_OFF before time 0 and from the release end on.
  int32_t GetStage() const;
  // The level now. The times are narrowed to float (a span beyond the float range becomes
  // infinite, and a stage that long holds its starting level).
  float GetValue() const;
  // Makes the envelope last total seconds by changing the sustain span alone; false, nothing
  // changed, when the other three spans are already longer.
  bool StretchSustain(double total);

  float m_fPeak = 1.0f;
  float m_fSustainLevel = 0.5f;
  double m_dAttackEnd = 1.0;
  double m_dDecayEnd = 1.0;
  double m_dSustainEnd = 1.0;
  double m_dReleaseEnd = 1.0;
  double m_dTime = 0.0;
};

// Levels (0, 1) and spans (0, 0, largest double, 0): 1.0 from time 0 for as long as its owner
// lives, the default of the effects' volume, fade and scale envelopes.
AdsrEnvelope_t AdsrEnvelopeForever();
