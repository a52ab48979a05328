// FMSound.cpp -- the playing-sound base: volume and pitch drawn from the record, the own fade.
#include "sound/FMSound.h"

#include <cmath>

#include "core/MathUtil.h"
#include "core/RandomLcg.h"
#include "sound/ModuleFMSound.h"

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
  m_fVolume = SoundRandomRange(volume - variation, volume + variation);
  m_fVolume = m_fVolume < 0.0f ? 0.0f : m_fVolume > 1.0f ? 1.0f : m_fVolume;
  float frequency = info->GetFrequency();
  float freqVariation = info->GetFrequencyVariation();
  m_fBaseFrequency = SoundRandomRange(frequency - freqVariation, frequency + freqVariation);
  m_fFrequencyScale = m_fBaseFrequency;
}

FMSound_c::~FMSound_c() = default;

void FMSound_c::UpdateFade(double dt) { StepOwnFade(dt); }

void FMSound_c::FadeVolume(float target, double time) { FadeValueRetarget(&m_Fade, target, time); }

bool FMSound_c::IsFading() const { return std::fabs(m_Fade.m_fTarget - m_Fade.m_fValue) > 0.0001f; }

void* FMSound_c::operator new(size_t size) { return SoundPoolAlloc(size); }

void FMSound_c::operator delete(void* block) { SoundPoolFree(block); }
