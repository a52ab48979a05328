// FMSoundStream.h -- streams: a file the library streams, opened without blocking, so that every
// command given before it is ready waits in a queue of 16 (later ones are lost).
#pragma once
#include "sound/FMSound.h"

struct FSOUND_STREAM;

class FMSound_Stream_c : public FMSound_c {
 public:
  enum Command_e : int32_t {
    STREAM_VOLUME = 0,
    STREAM_STOP = 1,
    STREAM_PLAY = 2,
    STREAM_UNPAUSE = 3,
    STREAM_PAUSE = 4,
    STREAM_LOOP = 5,
    STREAM_FREQUENCY = 6,
  };
  static constexpr int kQueueSize = 16;
  struct Command_t {
    int32_t m_iOp;
    float m_fValue;
    uint8_t m_bFlag;
    uint8_t m_bUsed;
  };

  FMSound_Stream_c(SoundInfoTable_c* info, FSOUND_STREAM* stream);
  // A stream still opening goes to the mixer's stream-close hook, or without one is waited for
  // and closed here; any other is stopped and closed.
  ~FMSound_Stream_c() override;
  void SetLoop(bool loop) override;
  bool IsLooped() override;
  void SetVolume(float volume) override;
  void SetFrequencyScale(float factor) override;
  bool IsPlaying() override;
  void Stop() override;
  void SetPaused(bool paused) override;
  double GetLength() override;
  double GetPosition() override;
  void UpdateFade(double dt) override;
  void Prepare() override;
  void Start() override;
  virtual void OnVoiceStarted();

  bool IsReady() const { return m_bReady != 0; }
  int GetVoice() const { return m_iVoice; }
  FSOUND_STREAM* GetStream() const { return m_pStream; }

 protected:
  void Queue(int32_t op, float value, bool flag);
  void Run(const Command_t& command);
  bool HasQueued() const;

  int32_t m_iVoice = -1;
  Command_t m_aQueue[kQueueSize] = {};
  int32_t m_iWrite = 0;
  int32_t m_iRead = 0;
  uint8_t m_bReady;
  FSOUND_STREAM* m_pStream;
  uint8_t m_bLooped;
};

class FMSound_Stream3d_c : public FMSound_Stream_c {
 public:
  FMSound_Stream3d_c(SoundInfoTable_c* info, FSOUND_STREAM* stream);
  void SetPosition3D(const float* position, const float* velocity) override;
  void SetMinMaxDistance(float minimum, float maximum) override;
  void OnVoiceStarted() override;

 protected:
  float m_afPosition[3] = {};
  float m_afVelocity[3] = {};
  float m_fMinDistance = 0.0f;  // 0 until distances are given
  float m_fMaxDistance = 0.0f;
};

// What a stream deleted while it still opens is handed to (the mixer closes it later); null
// while there is no mixer.
using SoundStreamCloseHook_t = void (*)(FSOUND_STREAM* stream);
void SoundSetStreamCloseHook(SoundStreamCloseHook_t hook);
// Waits until the stream's open has ended, then closes it.
void SoundWaitAndCloseStream(FSOUND_STREAM* stream);
