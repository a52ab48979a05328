// FSoundTrack.cpp -- the DirectSound output's object for movies: each movie track plays on one of
// the layer's voices, its samples queued as they are decoded.
#include <algorithm>
#include <vector>

#include "platform/movie/BinkSound.h"
#include "platform/sound/FSoundLocal.h"

namespace fsound {

// Gives each movie track a reserved voice and queues every block of samples the movie writes as
// one OpenAL buffer. Played buffers are collected on the next write and used again, so the pool
// grows only while the movie runs ahead. The voice is held by handle; once it is gone, writes do
// nothing, but the track object stays valid until CloseTrack deletes it.
struct Track_t {
  int m_iVoice = -1;
  int m_iRate = 0;
  int m_iChannels = 0;
  bool m_bPaused = false;
  std::vector<ALuint> m_Buffers;  // every buffer of the track
  std::vector<ALuint> m_Free;     // those not queued
};

namespace {

// More queued than this and the movie is ahead of what plays: its writes are dropped.
constexpr size_t kMaxQueued = 64;

std::vector<Track_t*> g_Tracks;

// Null once the voice was released or serves another sound.
Voice_t* TrackVoice(Track_t* track) {
  Voice_t* voice = VoiceOf(track->m_iVoice);
  return voice && voice->m_eKind == VOICE_TRACK && voice->m_pTrack == track ? voice : nullptr;
}

// The voice must be released before this, since OpenAL won't delete buffers that are still queued.
void DropBuffers(Track_t* track) {
  if (!track->m_Buffers.empty() && Lib().m_pContext)
    alDeleteBuffers(static_cast<ALsizei>(track->m_Buffers.size()), track->m_Buffers.data());
  track->m_Buffers.clear();
  track->m_Free.clear();
}

class TrackOutput_c : public BinkSoundOutput_i {
 public:
  void* OpenTrack(uint32_t rate, uint32_t channels) override {
    if (!Lib().m_bInitialised || rate == 0 || rate > 192000 || channels < 1 || channels > 2) return nullptr;
    Voice_t* voice = TakeVoice(255);
    if (!voice) return nullptr;
    auto* track = new Track_t;
    track->m_iRate = static_cast<int>(rate);
    track->m_iChannels = static_cast<int>(channels);
    voice->m_eKind = VOICE_TRACK;
    voice->m_pTrack = track;
    voice->m_bReserved = true;  // never taken by another sound while the movie plays
    voice->m_iPriority = 255;
    voice->m_iBaseRate = track->m_iRate;
    voice->m_iFrequency = track->m_iRate;
    voice->m_uMode = FSOUND_2D;
    // Comes after the voice's fields are set, as the source is set up from them.
    SetupSource(voice);
    track->m_iVoice = HandleOf(*voice);
    g_Tracks.push_back(track);
    return track;
  }

  void WriteTrack(void* handle, const int16_t* samples, uint32_t frames, int32_t volume) override {
    auto* track = static_cast<Track_t*>(handle);
    Voice_t* voice = track ? TrackVoice(track) : nullptr;
    if (!voice || !samples || frames == 0) return;
    ALuint source = voice->m_uSource;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      if (buffer) track->m_Free.push_back(buffer);
    }
    // Buffers not in the free list are queued. With 64 made and none free the write is dropped;
    // with one free, 63 are queued and it goes ahead.
    if (track->m_Buffers.size() - track->m_Free.size() >= kMaxQueued) return;
    ALuint buffer = 0;
    if (!track->m_Free.empty()) {
      buffer = track->m_Free.back();
      track->m_Free.pop_back();
    } else {
      alGetError();
      alGenBuffers(1, &buffer);
      if (alGetError() != AL_NO_ERROR) return;
      // Not added to m_Free, so it counts as queued from here on.
      track->m_Buffers.push_back(buffer);
    }
    size_t count = static_cast<size_t>(frames) * track->m_iChannels;
    std::vector<int16_t> scaled(count);
    // A volume of 32768 leaves samples unchanged: 20000 at 16384 becomes 10000, while at 65536 it
    // would be 40000 and is clamped to 32767.
    for (size_t i = 0; i < count; ++i)
      scaled[i] =
          static_cast<int16_t>(std::clamp<int64_t>(int64_t(samples[i]) * volume / 32768, -32768, 32767));
    alBufferData(buffer, PcmFormat(track->m_iChannels), scaled.data(),
                 static_cast<ALsizei>(count * sizeof(int16_t)), track->m_iRate);
    alSourceQueueBuffers(source, 1, &buffer);
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Starts the source on the first write and again after it ran dry. While paused, data only
    // gathers in the queue.
    if (!track->m_bPaused && state != AL_PLAYING) {
      alSourcePlay(source);
      voice->m_bStarted = true;
    }
  }

  void PauseTrack(void* handle, bool paused) override {
    auto* track = static_cast<Track_t*>(handle);
    if (!track) return;
    // Kept in the track as well, because WriteTrack consults it before starting the source.
    track->m_bPaused = paused;
    Voice_t* voice = TrackVoice(track);
    if (!voice) return;
    voice->m_bPaused = paused;
    if (paused)
      alSourcePause(voice->m_uSource);
    else
      alSourcePlay(voice->m_uSource);
  }

  void CloseTrack(void* handle) override {
    auto* track = static_cast<Track_t*>(handle);
    if (!track) return;
    if (Voice_t* voice = TrackVoice(track)) {
      voice->m_bReserved = false;
      ReleaseVoice(voice);
    }
    // Needed even when the voice is already gone, since the buffers belong to the track.
    DropBuffers(track);
    g_Tracks.erase(std::remove(g_Tracks.begin(), g_Tracks.end(), track), g_Tracks.end());
    delete track;
  }
};

TrackOutput_c g_TrackOutput;

}  // namespace

// The cast to the interface comes first because a void pointer keeps no type: the receiver must
// cast back to exactly BinkSoundOutput_i.
void* TrackOutput() { return static_cast<BinkSoundOutput_i*>(&g_TrackOutput); }

void TrackVoiceReleased(Track_t* track) {
  if (track) track->m_iVoice = -1;
}

// Frees voices and buffers but keeps the track objects, as the movie still holds their handles. A
// later CloseTrack finds empty lists and only deletes the object.
void TracksCloseAll() {
  for (Track_t* track : g_Tracks) {
    if (Voice_t* voice = TrackVoice(track)) {
      voice->m_bReserved = false;
      ReleaseVoice(voice);
    }
    DropBuffers(track);
  }
}

}  // namespace fsound
