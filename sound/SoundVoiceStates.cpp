// SoundVoiceStates.cpp -- the mixer's per-place sound state: growth, storing a listed sound's
// record, unlisting and the derived flags.
#include "sound/SoundVoiceStates.h"

// The flag array is pushed last and gives Count(), so all twelve arrays must grow together here to
// keep one index valid in each. With 8 places held, asking for place 8 adds a run and makes 16; a
// place already held adds nothing.
void SoundVoiceStates_c::Cover(int place) {
  while (Count() <= place) {
    for (int k = 0; k < 8; ++k) {
      m_afFadeValue.Push(0.0f);
      m_afFadeRate.Push(0.0f);
      m_afFadeTarget.Push(0.0f);
      m_adFadeTimeLeft.Push(0.0);
      m_afOwnVolume.Push(0.0f);
      m_afVolumeScale.Push(0.0f);
      m_aiVoiceVolume.Push(0);
      m_aiProduct.Push(0);
      m_afGroupProduct.Push(0.0f);
      m_aiVolumeGroup.Push(-1);
      m_aiDuckingGroup.Push(-1);
      m_auFlags.Push(0);
    }
  }
}

// Lists the place only if the state's flags carry the listed bit. Product and group entries are
// left as they were.
void SoundVoiceStates_c::Store(int place, const SoundVoiceState_t& state) {
  SetFade(place, state.m_Fade);
  m_afOwnVolume[place] = state.m_fOwnVolume;
  m_afVolumeScale[place] = state.m_fVolumeScale;
  m_aiVoiceVolume[place] = state.m_iVoiceVolume;
  m_auFlags[place] = state.m_uFlags;
  // SetFade refreshed against the place's previous flags, so the derived bits must be worked out
  // again from the new ones.
  Refresh(place);
}

SoundVoiceState_t SoundVoiceStates_c::Load(int place) const {
  SoundVoiceState_t state;
  state.m_Fade = GetFade(place);
  state.m_fOwnVolume = m_afOwnVolume[place];
  state.m_fVolumeScale = m_afVolumeScale[place];
  state.m_iVoiceVolume = m_aiVoiceVolume[place];
  // Drops the derived bits and those that hold only while listed: 0x87 comes back as 0x04.
  state.m_uFlags =
      static_cast<uint8_t>(m_auFlags[place] & kSoundStateOwnFlags & ~SOUND_STATE_LISTED & ~SOUND_STATE_WAVE);
  return state;
}

void SoundVoiceStates_c::Clear(int place) {
  SetFade(place, {0.0f, 0.0f, 0.0f, 0.0});
  m_afOwnVolume[place] = 0.0f;
  m_afVolumeScale[place] = 0.0f;
  m_aiVoiceVolume[place] = 0;
  m_aiProduct[place] = 0;
  m_afGroupProduct[place] = 0.0f;
  m_aiVolumeGroup[place] = -1;
  m_aiDuckingGroup[place] = -1;
  // Comes after SetFade, whose refresh could still derive bits from the old flags.
  m_auFlags[place] = 0;
}

void SoundVoiceStates_c::SetFade(int place, const FadeValue& fade) {
  m_afFadeValue[place] = fade.m_fValue;
  m_afFadeRate[place] = fade.m_fRate;
  m_afFadeTarget[place] = fade.m_fTarget;
  m_adFadeTimeLeft[place] = fade.m_dTimeLeft;
  Refresh(place);
}

void SoundVoiceStates_c::ChangeFlags(int place, uint8_t set, uint8_t clear) {
  // A bit in both masks ends up cleared.
  m_auFlags[place] = static_cast<uint8_t>((m_auFlags[place] | set) & ~clear);
  Refresh(place);
}

void SoundVoiceStates_c::Refresh(int place) {
  // Starting from the own flags discards stale derived bits, and an unlisted place gets none. A
  // listed, mixer-owned wave (0x07) with 0.5 left to fade becomes 0x87, but paused (0x27) it stays
  // 0x27; a non-wave 0x05 becomes 0xC5.
  uint8_t flags = m_auFlags[place] & kSoundStateOwnFlags;
  if (flags & SOUND_STATE_LISTED) {
    bool wave = flags & SOUND_STATE_WAVE;
    if ((!wave && (flags & SOUND_STATE_MIXER_OWNED)) || (flags & SOUND_STATE_RELEASE_AFTER_FADE_OUT))
      flags |= SOUND_STATE_SCALAR;
    if (!wave || (m_adFadeTimeLeft[place] > 0.0 && !(flags & SOUND_STATE_PAUSED))) flags |= SOUND_STATE_STEP;
  }
  m_auFlags[place] = flags;
}

void SoundVoiceStates_c::StepFade(int place, double dt) {
  FadeValue fade = GetFade(place);
  FadeValueStep(&fade, dt);
  // Writing back through SetFade drops a wave's step bit once no fade time is left.
  SetFade(place, fade);
}
