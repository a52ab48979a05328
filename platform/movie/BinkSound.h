// BinkSound.h -- where a movie's sound goes: the output interface and the null output.
//
// The sound library hands its output object to the movie calls as the parameter of
// BinkSetSoundSystem (BinkOpenDirectSound, object); that object implements BinkSoundOutput_i.
// Until then every movie's sound goes to the null output, which plays nothing and counts what
// it was given.
#pragma once
#include <cstdint>

class BinkSoundOutput_i {
 public:
  virtual ~BinkSoundOutput_i() = default;
  // A movie's track starts: its rate and channel count. The result names the track in the
  // calls below (null when the output takes no more tracks).
  virtual void* OpenTrack(uint32_t rate, uint32_t channels) = 0;
  // Interleaved 16-bit samples of the track, frames * channels values; volume 32768 is as
  // recorded.
  virtual void WriteTrack(void* track, const int16_t* samples, uint32_t frames, int32_t volume) = 0;
  virtual void PauseTrack(void* track, bool paused) = 0;
  virtual void CloseTrack(void* track) = 0;
};

class BinkNullSoundOutput_c : public BinkSoundOutput_i {
 public:
  void* OpenTrack(uint32_t rate, uint32_t channels) override;
  void WriteTrack(void* track, const int16_t* samples, uint32_t frames, int32_t volume) override;
  void PauseTrack(void* track, bool paused) override {}
  void CloseTrack(void* track) override;

  // What it was given since the last reset: sample frames, tracks opened and still open, and
  // the volume and rate of the last write and track.
  uint64_t m_uFrames = 0;
  uint32_t m_uTracksOpened = 0;
  uint32_t m_uTracksOpen = 0;
  int32_t m_iLastVolume = 0;
  uint32_t m_uLastRate = 0;
  uint32_t m_uLastChannels = 0;
};

// The null output every movie uses until a sound system is chosen.
BinkNullSoundOutput_c* BinkGetNullSoundOutput();
// The output movies opened now would use.
BinkSoundOutput_i* BinkGetSoundOutput();
// Goes back to the null output and clears its counts (for tests and shutdown).
void BinkResetSoundSystem();
