// FMSoundWave.h -- waves: a shared sample played on one voice, in 2D or 3D.
#pragma once
#include "core/FloatToInt.h"
#include "sound/FMSample.h"
#include "sound/FMSound.h"

class FMSound_Wave_c : public FMSound_c {
 public:
  FMSound_Wave_c(SoundInfoTable_c* info, FMSample_c* sample);
  ~FMSound_Wave_c() override;
  void SetLoop(bool loop) override;
  bool IsLooped() override;
  void SetVolume(float volume) override;
  void SetFrequencyScale(float factor) override;
  // The voice plays, or the sound is paused; never once its sample is gone.
  bool IsPlaying() override;
  void Stop() override;
  void SetPaused(bool paused) override;
  // 0 once the sample is gone.
  double GetLength() override;
  double GetPosition() override;
  // Plays the sample paused on a free voice, reserved for "always_play" slots.
  void Prepare() override;
  void Start() override;

  int GetVoice() const { return m_iVoice; }
  // The voice hears of a volume only when its 0..255 step changes: most frames give it the same.
  void SetVoiceVolume(float volume) {
    int32_t value = FloatToInt(volume * 255.0f);
    value = value < 0 ? 0 : value > 255 ? 255 : value;
    if (value != GetVoiceVolume()) GiveVoiceVolume(value);
  }
  // Hands the voice a 0..255 step (the mixer's pass compares the steps itself).
  void GiveVoiceVolume(int32_t value);
  FMSample_c* GetSample() const { return FMSampleResolve(m_Sample); }

 protected:
  int32_t m_iVoice = -1;
  FMSampleHandle_t m_Sample;
};

class FMSound_Wave3d_c : public FMSound_Wave_c {
 public:
  using FMSound_Wave_c::FMSound_Wave_c;
  void SetPosition3D(const float* position, const float* velocity) override;
  void SetMinMaxDistance(float minimum, float maximum) override;
  void Prepare() override;
};
