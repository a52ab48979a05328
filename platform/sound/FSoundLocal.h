// FSoundLocal.h -- the sound-library stand-in's own state, shared by its files.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/sound/FSound.h"

// Decoded 16-bit PCM, interleaved, in a block of the library's memory callbacks.
struct FSoundPcm_t {
  int16_t* m_pData = nullptr;
  uint32_t m_uFrames = 0;
  int m_iChannels = 0;
  int m_iRate = 0;
};

struct FSOUND_SAMPLE {
  FSoundPcm_t m_Pcm;
  unsigned int m_uMode = 0;
  int m_iFrequency = 0;
  int m_iVolume = 255;
  int m_iPan = 128;
  int m_iPriority = 128;
  ALuint m_uBuffer = 0;    // made on the first play of an open output
  bool m_bStream = false;  // the format record of a stream, not freed on its own
};

namespace fsound {

constexpr int kMaxVoices = 256;
constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 4096;

enum VoiceKind_e : uint8_t { VOICE_FREE, VOICE_SAMPLE, VOICE_STREAM, VOICE_TRACK };

struct Track_t;

struct Voice_t {
  ALuint m_uSource = 0;
  uint32_t m_uGeneration = 0;
  VoiceKind_e m_eKind = VOICE_FREE;
  FSOUND_SAMPLE* m_pSample = nullptr;
  FSOUND_STREAM* m_pStream = nullptr;
  Track_t* m_pTrack = nullptr;
  bool m_bPaused = false;
  bool m_bStarted = false;  // alSourcePlay has been called since the play
  bool m_bReserved = false;
  bool m_b3D = false;
  int m_iPriority = 128;
  int m_iVolume = 255;
  int m_iFrequency = 44100;
  int m_iBaseRate = 44100;  // the rate of the data the voice plays
  unsigned int m_uMode = 0;
  float m_afPosition[3] = {};
  float m_afVelocity[3] = {};
  float m_fMinDistance = 1.0f;
  float m_fMaxDistance = 1000000000.0f;
};

struct Library_t {
  int m_iOutput = FSOUND_OUTPUT_NOSOUND;
  int m_iDriver = 0;
  int m_iMixer = 0;
  bool m_bInitialised = false;
  bool m_bLoopback = false;
  bool m_bManualRender = false;  // a test renders the loopback device itself
  int m_iMixRate = 44100;
  int m_iVoiceCount = 0;
  unsigned int m_uInitFlags = 0;
  float m_fDistanceFactor = 1.0f;
  float m_fRolloffFactor = 1.0f;
  ALCdevice* m_pDevice = nullptr;
  ALCcontext* m_pContext = nullptr;
  void* m_pOutputHandle = nullptr;
  double m_dLastRender = 0.0;   // clock of the last render of an unheard loopback output
  float m_afListener[12] = {};  // the listener last handed to OpenAL
  bool m_bListenerSet = false;
  Voice_t m_aVoices[kMaxVoices];
  std::vector<FSOUND_SAMPLE*> m_Samples;  // every sample alive, for their buffers at close
  std::vector<FSOUND_STREAM*> m_Streams;  // every stream alive
};

Library_t& Lib();

// The memory callbacks (the heap until the caller sets its own).
void* Alloc(size_t size);
void Free(void* block);

// The file callbacks.
void* FileOpen(const char* name);
void FileClose(void* handle);
int FileRead(void* buffer, int size, void* handle);
int FileSeek(void* handle, int position, int mode);
int FileTell(void* handle);

// Decodes ".ogg" or ".wav" bytes; with mono every channel is mixed into one. False for bytes of
// neither kind or a broken file.
bool DecodeSample(const uint8_t* data, size_t size, bool mono, FSoundPcm_t* out);
void FreePcm(FSoundPcm_t* pcm);
ALenum PcmFormat(int channels);

// The voice of a handle whose generation still holds, or null.
Voice_t* VoiceOf(int channel);
// The same, and only while the voice is given to a sound. Setters use this: a voice that ran out
// a moment ago takes a setting harmlessly, and no OpenAL state is asked for.
Voice_t* VoiceInUse(int channel);
int HandleOf(const Voice_t& voice);
// A voice for a new sound of the priority: a free one or the one it may take; null when none.
Voice_t* TakeVoice(int priority);
// Stops the voice's source, detaches its data and frees it (the generation stays).
void ReleaseVoice(Voice_t* voice);
// Whether the voice still plays; a voice that has run out is freed here.
bool VoiceAlive(Voice_t* voice);
// Source settings a new voice starts from: 2D on the listener or 3D at its position.
void SetupSource(Voice_t* voice);
void ApplyPosition(const Voice_t& voice);
void ApplyFrequency(const Voice_t& voice);

// Stream refill of FSOUND_Update; whether the voice's stream is through.
void RefillStreams();
bool StreamFinished(FSOUND_STREAM* stream);
void StreamForgetBuffers(FSOUND_STREAM* stream);

// The movie output on the layer's voices.
void* TrackOutput();
void TracksCloseAll();
void TrackVoiceReleased(Track_t* track);

// The time-stamp of FSOUND_Update's renders, in seconds.
double ClockSeconds();
bool RenderLoopback(float* stereo, int frames);

}  // namespace fsound
