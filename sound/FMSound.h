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
  virtual void SetPaused(bool paused) { m_bPaused = paused; }
  virtual void SetTimeScale(float scale) {}
  virtual double GetLength() = 0;
  virtual double GetPosition() = 0;
  // Steps the own fade unless paused.
  virtual void UpdateFade(double dt);
  // UpdateFade of this class, without the virtual call: the mixer's pass over its waves, most of
  // which are not fading.
  void StepOwnFade(double dt) {
    if (!m_bPaused && m_Fade.m_dTimeLeft > 0.0) FadeValueStep(&m_Fade, dt);
  }
  virtual void Prepare() = 0;
  virtual void Start() = 0;

  // A time not above 0 sets the fade at once; a running fade to the same target due no later
  // than the new time goes on.
  void FadeVolume(float target, double time);
  void SetAutoRelease() { m_bAutoRelease = 1; }
  void SetReleaseAfterFadeOut() { m_bReleaseAfterFadeOut = 1; }
  void ClearMixerOwned() { m_bMixerOwned = 0; }
  bool IsAutoRelease() const { return m_bAutoRelease != 0; }
  bool IsReleaseAfterFadeOut() const { return m_bReleaseAfterFadeOut != 0; }
  bool IsMixerOwned() const { return m_bMixerOwned != 0; }
  bool CountsTowardsLimit() const { return m_bCountsTowardsLimit != 0; }
  bool IsPaused() const { return m_bPaused != 0; }
  float GetFadedVolume() const { return m_fVolume * m_Fade.m_fValue; }
  // A factor the mixer applies on top of the faded volume (an emitter's volume scale); 1.
  void SetVolumeScale(float scale) { m_fVolumeScale = scale; }
  float GetVolumeScale() const { return m_fVolumeScale; }
  bool IsFading() const;
  bool IsFadingOut() const { return IsFading() && m_Fade.m_fValue > m_Fade.m_fTarget; }
  const FadeValue& GetFade() const { return m_Fade; }
  float GetOwnVolume() const { return m_fVolume; }
  float GetFrequencyScale() const { return m_fFrequencyScale; }
  float GetBaseFrequency() const { return m_fBaseFrequency; }
  SoundInfoTable_c* GetInfo() const { return m_pInfo; }
  SoundSlot_t* GetSlot() const { return m_pInfo ? m_pInfo->GetSlot() : nullptr; }
  int GetDuckingGroup() const { return m_pInfo ? m_pInfo->GetDuckingGroup() : -1; }
  int GetVolumeGroup() const { return m_pInfo ? m_pInfo->GetVolumeGroup() : -1; }
  bool IsAlwaysPlay() const { return GetSlot() && GetSlot()->IsAlwaysPlay(); }

  // Every sound comes from the sound module's pool.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 protected:
  SoundInfoTable_c* m_pInfo;
  uint8_t m_bCountsTowardsLimit = 1;
  uint8_t m_bPaused = 0;
  float m_fFrequencyScale;
  uint8_t m_bMixerOwned = 1;
  uint8_t m_bAutoRelease = 0;
  uint8_t m_bReleaseAfterFadeOut = 0;
  FadeValue m_Fade = {1.0f, 0.0f, 1.0f, 0.0};
  float m_fVolume;
  float m_fBaseFrequency;
  float m_fVolumeScale = 1.0f;
};

// A draw between the bounds from the sound module's generator.
float SoundRandomRange(float low, float high);
// The next raw value of the sound module's generator.
uint32_t SoundRandomNext();
// The library frequency of a voice: the default frequency times the scale, halves rounded away
// from zero, at least 1 Hz.
int SoundVoiceFrequency(int defaultFrequency, float scale);
