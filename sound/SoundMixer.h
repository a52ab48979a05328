// SoundMixer.h -- the mixer: every sound the game plays is created, started and released here.
//
// The mixer lists the sounds it manages; a released sound leaves a null entry that the next
// started sound reuses. Once a frame Update steps the volume-group faders and the ducking
// faders, deletes finished one-shots, gives every mixer-owned sound its volume (master x volume
// group x ducking group x its own faded volume x its volume scale), deletes sounds faded out for release,
// hands the listener to the library and closes streams whose open ended after their sound was deleted. The
// one mixer lives from the sound module's Init to its Shutdown (GetSoundMixer). Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "core/PointerArray.h"
#include "sound/FMSound.h"

struct FSOUND_STREAM;

struct SoundDuckingState_t {
  uint8_t m_bActive;
  FadeValue m_Fader;
};

class SoundMixer_c {
 public:
  SoundMixer_c();
  ~SoundMixer_c();
  SoundMixer_c(const SoundMixer_c&) = delete;
  SoundMixer_c& operator=(const SoundMixer_c&) = delete;

  // The prepared, unlisted sound of the record, or null when refused: no record or slot, the
  // sound module switched off, the slot full, or its sample, file or array missing.
  FMSound_c* CreateSound(SoundInfoTable_c* info);
  FMSound_c* CreateSoundByName(const char* name);
  void StartSound(FMSound_c* sound, bool oneShot);
  FMSound_c* PlaySound(SoundInfoTable_c* info, bool oneShot);
  FMSound_c* PlaySoundByName(const char* name, bool oneShot);
  void ReleaseSound(FMSound_c* sound);
  // Takes a sound deleted behind the mixer's back off the list.
  void Forget(FMSound_c* sound);
  void DeleteSounds(bool onlyAutoRelease);
  void SetPaused(bool pause);
  // 1 for a name that is no volume group.
  float GetSlotVolume(const char* group);
  void SetSlotVolume(const char* group, float value, double time);
  void SetMasterVolume(float volume) { m_fMasterVolume = volume; }
  float GetMasterVolume() const { return m_fMasterVolume; }
  void SetListener(const float* position, const float* forward, const float* up, const float* velocity);
  const float* GetListenerPosition() const { return m_afListenerPosition; }
  const float* GetListenerForward() const { return m_afListenerForward; }
  void Update(double dt);
  void ApplyVolume(FMSound_c* sound);
  // The stream-close hook: a stream whose sound went while it still opened.
  void DeferStreamClose(FSOUND_STREAM* stream);
  // Waits for every deferred stream's open and closes it (shutdown).
  void CloseDeferredStreams();
  // Releases the listed sounds that play instance records (their records are about to go).
  void ReleaseSoundsOfInstances();

  int GetListLength() const { return m_Sounds.Count(); }
  FMSound_c* GetListed(int index) const { return m_Sounds[index]; }
  int GetPauseDepth() const { return m_iPauseDepth; }
  int GetDeferredStreamCount() const { return m_StreamsToClose.Count(); }
  int GetGroupFaderCount() const { return m_GroupFaders.Count(); }
  int GetDuckingStateCount() const { return m_DuckingStates.Count(); }
  const FadeValue& GetGroupFader(int index) const { return m_GroupFaders[index]; }
  const SoundDuckingState_t& GetDuckingState(int index) const { return m_DuckingStates[index]; }

 private:
  // The state arrays follow the tables' counts, which a reload may change; new ones start at 1.
  void SyncGroupCounts();
  int CountInSlot(const SoundSlot_t* slot) const;
  // Steps the ducking faders towards the factors of the groups made active this frame.
  void UpdateDucking(double dt);
  void DeleteAt(int index);
  // The fader factors of a sound's groups; 1 for a sound in no group.
  float GroupFactor(int group) const;
  float DuckingFactor(int group) const;
  void AssignHardwareVoices();
  // Lists the sound at the index: its state moves to the place in m_States.
  void ListAt(int index, FMSound_c* sound);
  // Takes the sound at the index off the list (its state goes back to it).
  void Unlist(int index);
  // Appends a free place to the list.
  void GrowList();
  // The product master x volume group x ducking group of every pair of groups, "none" first.
  void FillGroupProducts();
  // Where the groups' product of a listed place stands in m_GroupProducts for the current counts.
  int ProductIndex(int volumeGroup, int duckingGroup) const;
  // Deletes the finished one-shots.
  void ReleaseFinished();
  // Steps every place marked for a step: waves' fades here, other sounds' UpdateFade.
  void StepFades(double dt);
  // Forms every listed sound's volume and gives it: waves' voices on a changed step, other
  // mixer-owned sounds through SetVolume; then releases the sounds faded out.
  void GiveVolumes();

  GrowArray_T<FMSound_c*, 32> m_Sounds;
  SoundVoiceStates_c m_States;  // beside m_Sounds, place for place
  // How many listed sounds each ducking group holds, by the group index they were listed with.
  GrowArray_T<int32_t, 16> m_DuckingListed;
  GrowArray_T<float, 64> m_GroupProducts;
  int32_t m_iProductVolumeGroups = -1;  // the counts m_States' product indexes were formed for
  int32_t m_iProductDuckingGroups = -1;
  float m_fProductsMaster = 0.0f;  // the master volume of the table
  uint8_t m_bProductsDirty = 1;    // a fader's value changed since the table was formed
  GrowArray_T<int32_t, 64> m_VolumeRuns;
  GrowArray_T<float, 16> m_DuckingTargets;  // UpdateDucking's targets, group for group  // the volume pass's
                                            // runs of four that take more
  GrowArray_T<SoundDuckingState_t, 16> m_DuckingStates;
  GrowArray_T<FadeValue, 16> m_GroupFaders;
  int32_t m_iHardware2D = 0;
  int32_t m_iHardware3D = 0;
  int32_t m_iPauseDepth = 0;
  float m_fMasterVolume;
  float m_afListenerPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float m_afListenerVelocity[3] = {0.0f, 0.0f, 0.0f};
  float m_afListenerForward[3] = {0.0f, 0.0f, 1.0f};
  float m_afListenerUp[3] = {0.0f, 1.0f, 0.0f};
  GrowArray_T<FSOUND_STREAM*, 128> m_StreamsToClose;
};

// The mixer, or null while the sound module is not started.
SoundMixer_c* GetSoundMixer();
