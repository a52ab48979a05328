// SoundVoiceStates.h -- the per-sound state the mixer's update reads and writes, kept as arrays by
// list place.
//
// A sound holds its own record (SoundVoiceState_t) until the mixer lists it; from then until it is
// deleted the record lives at its list place in the mixer's arrays, which the update walks in
// order, and the sound's accessors read and write it there. The arrays are longer than the list
// by up to seven places: their length is a multiple of eight, the extra places unlisted, so that
// the update tests eight places' flags with one load. An unlisted place holds flags 0 and a
// volume of 0 given to its voice already, which is what its factors give. Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "core/PointerArray.h"

enum SoundStateFlag_e : uint8_t {
  SOUND_STATE_LISTED = 0x01,
  SOUND_STATE_WAVE = 0x02,  // a plain wave: the update steps its fade and gives its voice volume itself
  SOUND_STATE_MIXER_OWNED = 0x04,
  SOUND_STATE_AUTO_RELEASE = 0x08,
  SOUND_STATE_RELEASE_AFTER_FADE_OUT = 0x10,
  SOUND_STATE_PAUSED = 0x20,
  // Derived from the others by Refresh. A listed sound whose volume pass takes more than its
  // voice's compare: a mixer-owned sound that is no wave (its SetVolume is virtual), or one
  // released once faded out.
  SOUND_STATE_SCALAR = 0x40,
  // A listed sound the update steps: any that is no wave (its UpdateFade is virtual), or a
  // wave that is fading and not paused.
  SOUND_STATE_STEP = 0x80,
};

// The flags a sound's setters own; the derived ones follow them.
constexpr uint8_t kSoundStateOwnFlags = 0x3F;

struct SoundVoiceState_t {
  FadeValue m_Fade = {1.0f, 0.0f, 1.0f, 0.0};
  float m_fOwnVolume = 1.0f;
  float m_fVolumeScale = 1.0f;
  int32_t m_iVoiceVolume = -1;  // the 0..255 step the voice was last given, -1 before the first
  uint8_t m_uFlags = SOUND_STATE_MIXER_OWNED;
};

class SoundVoiceStates_c {
 public:
  // Grows the arrays, in whole runs of eight unlisted places, until they hold the place.
  void Cover(int place);
  int Count() const { return m_auFlags.Count(); }

  void Store(int place, const SoundVoiceState_t& state);
  SoundVoiceState_t Load(int place) const;
  // Makes the place unlisted.
  void Clear(int place);
  FadeValue GetFade(int place) const {
    return {m_afFadeValue[place], m_afFadeRate[place], m_afFadeTarget[place], m_adFadeTimeLeft[place]};
  }
  void SetFade(int place, const FadeValue& fade);
  // Sets and clears own flags, then refreshes the derived ones.
  void ChangeFlags(int place, uint8_t set, uint8_t clear);
  void Refresh(int place);
  // Steps the fade of a wave the update steps (FadeValueStep on the arrays).
  void StepFade(int place, double dt);

  GrowArray_T<float, 64> m_afFadeValue;
  GrowArray_T<float, 64> m_afFadeRate;
  GrowArray_T<float, 64> m_afFadeTarget;
  GrowArray_T<double, 64> m_adFadeTimeLeft;
  GrowArray_T<float, 64> m_afOwnVolume;
  GrowArray_T<float, 64> m_afVolumeScale;
  GrowArray_T<int32_t, 64> m_aiVoiceVolume;
  // Where the place's factor master x volume group x ducking group stands in the mixer's table
  // of group products; 0 ("none", "none") while unlisted.
  GrowArray_T<int32_t, 64> m_aiProduct;
  // That factor, as the table has it now (the update refreshes it when the table changes).
  GrowArray_T<float, 64> m_afGroupProduct;
  GrowArray_T<int16_t, 64> m_aiVolumeGroup;
  GrowArray_T<int16_t, 64> m_aiDuckingGroup;
  GrowArray_T<uint8_t, 64> m_auFlags;
};
