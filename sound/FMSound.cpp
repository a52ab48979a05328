// FMSound.cpp -- the playing-sound base: volume and pitch drawn from the record, the own fade.
#include "sound/FMSound.h"

#include <cmath>

#include "core/MathUtil.h"
#include "core/RandomLcg.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"

// Holds what all playing sounds share: random draws from the sound module's generator, volume and
// pitch picked at construction, and the fade. A sound's mixer-visible state lives in its own
// record until ListInStates moves it into the mixer's arrays, and UnlistFromStates brings it back.
// Setters and getters test m_pStates to pick the current home, so the state must not be accessed
// around them.
float SoundRandomRange(float low, float high) {
  return RandomLcgFloatRange(GetSoundRandom().State(), low, high);
}

uint32_t SoundRandomNext() { return GetSoundRandom().Next(); }

int SoundVoiceFrequency(int defaultFrequency, float scale) {
  int frequency = RoundToInt(static_cast<float>(defaultFrequency) * scale);
  return frequency < 1 ? 1 : frequency;
}

FMSound_c::FMSound_c(SoundInfoTable_c* info) : m_pInfo(info) {
  float volume = info->GetVolume();
  float variation = info->GetVolumeVariation();
  // A volume of 0.9 with variation 0.2 draws from 0.7 to 1.1, and a result above 1 is cut to 1.
  // The frequency draw below is not limited.
  float own = SoundRandomRange(volume - variation, volume + variation);
  m_Own.m_fOwnVolume = own < 0.0f ? 0.0f : own > 1.0f ? 1.0f : own;
  float frequency = info->GetFrequency();
  float freqVariation = info->GetFrequencyVariation();
  m_fBaseFrequency = SoundRandomRange(frequency - freqVariation, frequency + freqVariation);
  m_fFrequencyScale = m_fBaseFrequency;
}

// A sound deleted while listed (its mixer deletes through ReleaseSound) leaves no place behind.
FMSound_c::~FMSound_c() {
  if (m_pStates)
    if (SoundMixer_c* mixer = GetSoundMixer()) mixer->Forget(this);
}

void FMSound_c::UpdateFade(double dt) { StepOwnFade(dt); }

void FMSound_c::StepOwnFade(double dt) {
  FadeValue fade = GetFade();
  // Written as a negated comparison so that a NaN time also counts as no fade. A paused sound
  // keeps its remaining fade time.
  if (IsPaused() || !(fade.m_dTimeLeft > 0.0)) return;
  FadeValueStep(&fade, dt);
  SetFade(fade);
}

void FMSound_c::FadeVolume(float target, double time) {
  FadeValue fade = GetFade();
  FadeValueRetarget(&fade, target, time);
  SetFade(fade);
}

bool FMSound_c::IsFading() const {
  FadeValue fade = GetFade();
  // Judged by the distance to the target, not by the time left, with a small tolerance for
  // rounding.
  return std::fabs(fade.m_fTarget - fade.m_fValue) > 0.0001f;
}

void FMSound_c::SetFade(const FadeValue& fade) {
  if (m_pStates)
    m_pStates->SetFade(m_iPlace, fade);
  else
    m_Own.m_Fade = fade;
}

void FMSound_c::ChangeFlags(uint8_t set, uint8_t clear) {
  // Bits are set before they are cleared, so in the own record a bit named in both ends up clear.
  if (m_pStates)
    m_pStates->ChangeFlags(m_iPlace, set, clear);
  else
    m_Own.m_uFlags = static_cast<uint8_t>((m_Own.m_uFlags | set) & ~clear);
}

void FMSound_c::ListInStates(SoundVoiceStates_c* states, int place, bool wave) {
  SoundVoiceState_t state = m_Own;
  state.m_uFlags = static_cast<uint8_t>(state.m_uFlags | SOUND_STATE_LISTED | (wave ? SOUND_STATE_WAVE : 0));
  // The state is stored before m_pStates is set, since from then on every accessor reads the
  // arrays.
  states->Store(place, state);
  m_pStates = states;
  m_iPlace = place;
}

void FMSound_c::UnlistFromStates() {
  if (!m_pStates) return;
  // Copied back before the place is cleared, or the current volume, fade and flags would be lost.
  m_Own = m_pStates->Load(m_iPlace);
  m_pStates->Clear(m_iPlace);
  m_pStates = nullptr;
  m_iPlace = -1;
}

void* FMSound_c::operator new(size_t size) { return SoundPoolAlloc(size); }

void FMSound_c::operator delete(void* block) { SoundPoolFree(block); }
