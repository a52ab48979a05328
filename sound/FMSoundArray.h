// FMSoundArray.h -- sound arrays: a playlist of other records played one after another, with
// fades and random pauses, in the array's own time.
//
// Members are made through the mixer and listed there (so they count towards their slots), but
// are not mixer-owned: the array gives them its volume and releases them.
#pragma once
#include "sound/FMSound.h"

class FMSound_SoundArray_c : public FMSound_c {
 public:
  struct Place_t {
    FMSound_c* m_pMember;
    int32_t m_iEntry;
  };

  FMSound_SoundArray_c(SoundInfoTable_c* info, SoundArray_t* array);
  ~FMSound_SoundArray_c() override;
  void SetLoop(bool loop) override { m_bLooped = loop; }
  bool IsLooped() override { return m_bLooped != 0; }
  void SetVolume(float volume) override;
  void SetFrequencyScale(float factor) override;
  bool IsPlaying() override { return !m_bFinished; }
  void Stop() override;
  void SetPaused(bool paused) override;
  void SetTimeScale(float scale) override;
  // Looped: endless. Otherwise the time its playlist takes as the records tell it (the initial
  // delay, then each place's pause, which counts the member's own length where the entry says
  // so), and never 0: a length of 0 is a stream still opening, which an array holding this one
  // as its member would wait for without end.
  double GetLength() override;
  double GetPosition() override { return 0.0; }
  void UpdateFade(double dt) override;
  void Prepare() override {}
  void Start() override { SetPausedFlag(false); }
  virtual void SetupMember(FMSound_c* member) {}

  // Whether a member plays a record of an instance (those go when the map unloads).
  bool HoldsInstanceMember() const;
  const Place_t& GetPlace(int index) const { return m_aPlaces[index]; }
  int GetPlaylistPosition() const { return m_iPosition; }
  double GetNextStart() const { return m_dNextStart; }

 protected:
  void BuildPlaylist();
  void StartNext(int position);
  void Schedule(FMSound_c* member);
  void ReleasePlace(Place_t& place);
  // The scale the array's time runs by: time scale x frequency scale.
  float TimeDivisor() const { return m_fTimeScale * m_fFrequencyScale; }

  Place_t m_aPlaces[kSoundArrayEntries] = {};
  int32_t m_iPlaylistLength;
  int32_t m_iPosition = -1;
  double m_dNextStart;
  double m_dElapsed = 0.0;
  float m_fTimeScale = 1.0f;
  float m_fArrayVolume = 1.0f;
  SoundArray_t* m_pArray;
  uint8_t m_bFinished = 0;
  uint8_t m_bWaitingForLength = 0;
  uint8_t m_bLooped;
};

class FMSound_SoundArray3d_c : public FMSound_SoundArray_c {
 public:
  FMSound_SoundArray3d_c(SoundInfoTable_c* info, SoundArray_t* array);
  void SetPosition3D(const float* position, const float* velocity) override;
  void SetMinMaxDistance(float minimum, float maximum) override;
  void SetupMember(FMSound_c* member) override;

 protected:
  float m_afPosition[3] = {};
  float m_afVelocity[3] = {};
  float m_fMinDistance;
  float m_fMaxDistance;
};
