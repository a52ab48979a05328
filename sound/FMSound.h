// FMSound.h -- the base of playing sounds: the record played, the pitch, the volume drawn from the
// record's variation, the own fade and the marks the mixer reads.
//
// The mixer (SoundMixer.h) makes every sound from its record and deletes it: on ReleaseSound,
// after it stops when it carries the auto-release mark, once its faded volume falls below 0.001
// when it carries the release-after-fade-out mark, or in bulk when it is mixer-owned. Members of
// a sound array are not mixer-owned: their array drives their volume and releases them. Sounds
// come from the sound module's pool (ModuleFMSound.h). Derived classes release their library
// objects in their destructors. Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "sound/SoundTables.h"
#include "sound/SoundVoiceStates.h"

// The largest float: the length of a looped sound.
constexpr double kSoundEndless = 3.4028234663852886e38;

class FMSound_c {
 public:
  explicit FMSound_c(SoundInfoTable_c* info);
  FMSound_c(const FMSound_c&) = delete;
  FMSound_c& operator=(const FMSound_c&) = delete;
  virtual ~FMSound_c();
  virtual void SetPosition3D(const float* position, const float* velocity) {}
  virtual void SetMinMaxDistance(float minimum, float maximum) {}
  virtual void SetLoop(bool loop) = 0;
  virtual bool IsLooped() = 0;
  virtual void SetVolume(float volume) = 0;
  // Frequency scale = base frequency x factor.
  virtual void SetFrequencyScale(float factor) { m_fFrequencyScale = m_fBaseFrequency * factor; }
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
  virtual void SetPaused(bool paused) { SetPausedFlag(paused); }
  virtual void SetTimeScale(float scale) {}
  virtual double GetLength() = 0;
  virtual double GetPosition() = 0;
  // Steps the own fade unless paused.
  virtual void UpdateFade(double dt);
  void StepOwnFade(double dt);
  virtual void Prepare() = 0;
  virtual void Start() = 0;

  // A time not above 0 sets the fade at once; a running fade to the same target due no later
  // than the new time goes on.
  void FadeVolume(float target, double time);
  void SetAutoRelease() { ChangeFlags(SOUND_STATE_AUTO_RELEASE, 0); }
  void SetReleaseAfterFadeOut() { ChangeFlags(SOUND_STATE_RELEASE_AFTER_FADE_OUT, 0); }
  void ClearMixerOwned() { ChangeFlags(0, SOUND_STATE_MIXER_OWNED); }
  bool IsAutoRelease() const { return (Flags() & SOUND_STATE_AUTO_RELEASE) != 0; }
  bool IsReleaseAfterFadeOut() const { return (Flags() & SOUND_STATE_RELEASE_AFTER_FADE_OUT) != 0; }
  bool IsMixerOwned() const { return (Flags() & SOUND_STATE_MIXER_OWNED) != 0; }
  bool CountsTowardsLimit() const { return m_bCountsTowardsLimit != 0; }
  bool IsPaused() const { return (Flags() & SOUND_STATE_PAUSED) != 0; }
  float GetFadedVolume() const {
    return m_pStates ? m_pStates->m_afOwnVolume[m_iPlace] * m_pStates->m_afFadeValue[m_iPlace]
                     : m_Own.m_fOwnVolume * m_Own.m_Fade.m_fValue;
  }
  // A factor the mixer applies on top of the faded volume (an emitter's volume scale); 1.
  void SetVolumeScale(float scale) {
    if (m_pStates)
      m_pStates->m_afVolumeScale[m_iPlace] = scale;
    else
      m_Own.m_fVolumeScale = scale;
  }
  float GetVolumeScale() const {
    return m_pStates ? m_pStates->m_afVolumeScale[m_iPlace] : m_Own.m_fVolumeScale;
  }
  bool IsFading() const;
  bool IsFadingOut() const { return IsFading() && GetFade().m_fValue > GetFade().m_fTarget; }
  FadeValue GetFade() const { return m_pStates ? m_pStates->GetFade(m_iPlace) : m_Own.m_Fade; }
  float GetOwnVolume() const { return m_pStates ? m_pStates->m_afOwnVolume[m_iPlace] : m_Own.m_fOwnVolume; }
  float GetFrequencyScale() const { return m_fFrequencyScale; }
  float GetBaseFrequency() const { return m_fBaseFrequency; }
  // The 0..255 step the sound's voice was last given, -1 before the first.
  int32_t GetVoiceVolume() const {
    return m_pStates ? m_pStates->m_aiVoiceVolume[m_iPlace] : m_Own.m_iVoiceVolume;
  }

  // The mixer's side of listing: from here on the record lives at the place in the arrays
  // (the own record is copied there), until Unlist copies it back.
  void ListInStates(SoundVoiceStates_c* states, int place, bool wave);
  void UnlistFromStates();
  int GetListPlace() const { return m_pStates ? m_iPlace : -1; }
  SoundInfoTable_c* GetInfo() const { return m_pInfo; }
  SoundSlot_t* GetSlot() const { return m_pInfo ? m_pInfo->GetSlot() : nullptr; }
  int GetDuckingGroup() const { return m_pInfo ? m_pInfo->GetDuckingGroup() : -1; }
  int GetVolumeGroup() const { return m_pInfo ? m_pInfo->GetVolumeGroup() : -1; }
  bool IsAlwaysPlay() const { return GetSlot() && GetSlot()->IsAlwaysPlay(); }

  // Every sound comes from the sound module's pool.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 protected:
  uint8_t Flags() const { return m_pStates ? m_pStates->m_auFlags[m_iPlace] : m_Own.m_uFlags; }
  void ChangeFlags(uint8_t set, uint8_t clear);
  void SetPausedFlag(bool paused) {
    ChangeFlags(paused ? SOUND_STATE_PAUSED : 0, paused ? 0 : SOUND_STATE_PAUSED);
  }
  void SetFade(const FadeValue& fade);
  void SetVoiceVolumeGiven(int32_t value) {
    if (m_pStates)
      m_pStates->m_aiVoiceVolume[m_iPlace] = value;
    else
      m_Own.m_iVoiceVolume = value;
  }

  SoundInfoTable_c* m_pInfo;
  SoundVoiceStates_c* m_pStates = nullptr;  // the mixer's arrays while listed
  int32_t m_iPlace = -1;
  uint8_t m_bCountsTowardsLimit = 1;
  float m_fFrequencyScale;
  float m_fBaseFrequency;
  SoundVoiceState_t m_Own;  // the state while unlisted
};

// A draw between the bounds from the sound module's generator.
float SoundRandomRange(float low, float high);
// The next raw value of the sound module's generator.
uint32_t SoundRandomNext();
// The library frequency of a voice: the default frequency times the scale, halves rounded away
// from zero, at least 1 Hz.
int SoundVoiceFrequency(int defaultFrequency, float scale);
