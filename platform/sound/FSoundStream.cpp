// FSoundStream.cpp -- Ogg streams read through the file callbacks, opened on a thread of their own
// when asked not to block, and refilled four buffers deep by the library update.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "platform/sound/FSoundControl.h"
#include "platform/sound/FSoundLocal.h"

// Plays long Ogg files piece by piece: the file callbacks feed libvorbisfile, Decode fills a block
// of frames, FillBuffer hands it to an OpenAL buffer, and RefillStreams puts played buffers back
// in the queue with new data. A stream is opened either in the caller's thread or on its own, and
// until the open state leaves -2 its decoder and format belong to the opening thread. State 0
// means ready and -3 failed; playing, stopping and the queries check for 0 first. The stream holds
// its voice by handle, since the voice can be taken away at any time.
struct FSOUND_STREAM {
  void* m_pFile = nullptr;
  OggVorbis_File m_Vorbis;
  // Set as soon as the decoder opens, even if the format is then refused, so it tells whether
  // ov_clear is due.
  bool m_bVorbisOpen = false;
  std::atomic<int> m_iOpenState{-2};
  std::thread m_Thread;
  unsigned int m_uMode = 0;
  FSOUND_SAMPLE m_Sample;     // the format played (3D streams in one channel), once open
  int m_iDecodeChannels = 0;  // the file's channels
  int64_t m_iTotalFrames = 0;
  int64_t m_iPlayedFrames = 0;  // frames of the buffers played through, since the play
  bool m_bEnd = false;          // the decoder has nothing more to give
  int m_iVoice = -1;
  // All zero until the first play; the first entry alone tells whether the set exists.
  ALuint m_auBuffers[fsound::kStreamBuffers] = {};
  // Frames last put in each buffer. The final one of a stream is usually short, so played time
  // can't assume full buffers.
  int m_aiBufferFrames[fsound::kStreamBuffers] = {};
};

namespace fsound {
namespace {

// Guards g_bHoldOpens, which keeps open threads waiting before they touch their file.
std::mutex g_HoldLock;
std::condition_variable g_HoldChanged;
bool g_bHoldOpens = false;

// Returns whole items, not bytes, as fread does. A failed read gives 0. The request is capped
// because FileRead takes an int.
size_t StreamRead(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0 || count == 0) return 0;
  size_t bytes = size * count;
  if (bytes > 0x7FFFFFFF) bytes = 0x7FFFFFFF;
  int got = FileRead(buffer, static_cast<int>(bytes), static_cast<FSOUND_STREAM*>(source)->m_pFile);
  return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
  if (offset < INT32_MIN || offset > INT32_MAX) return -1;
  return FileSeek(static_cast<FSOUND_STREAM*>(source)->m_pFile, static_cast<int>(offset), whence) == 0 ? 0
                                                                                                       : -1;
}

long StreamTell(void* source) { return FileTell(static_cast<FSOUND_STREAM*>(source)->m_pFile); }

// Reads the headers; the open state's final value. Runs on the open thread or in the open call.
int OpenVorbis(FSOUND_STREAM* stream) {
  // There is no close callback, so ov_clear leaves the file open and the stream's owner must call
  // FileClose afterwards.
  ov_callbacks callbacks = {StreamRead, StreamSeek, nullptr, StreamTell};
  if (ov_open_callbacks(stream, &stream->m_Vorbis, nullptr, 0, callbacks) != 0) return -3;
  stream->m_bVorbisOpen = true;
  vorbis_info* info = ov_info(&stream->m_Vorbis, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > 192000) return -3;
  // An unknown length comes back negative and is kept as 0, which the time queries must allow for.
  ogg_int64_t total = ov_pcm_total(&stream->m_Vorbis, -1);
  stream->m_iTotalFrames = total > 0 ? total : 0;
  FSOUND_SAMPLE& sample = stream->m_Sample;
  sample.m_bStream = true;
  stream->m_iDecodeChannels = info->channels;
  // A stream is 3D unless one of the 2D flags is set. A stereo file then has 2 decode channels but
  // 1 played channel.
  bool is3D = !(stream->m_uMode & (FSOUND_2D | FSOUND_HW2D));
  sample.m_Pcm.m_iChannels = is3D ? 1 : info->channels;
  sample.m_Pcm.m_iRate = static_cast<int>(info->rate);
  sample.m_Pcm.m_uFrames = static_cast<uint32_t>(std::min<int64_t>(stream->m_iTotalFrames, UINT32_MAX));
  sample.m_iFrequency = static_cast<int>(info->rate);
  sample.m_uMode = stream->m_uMode;
  return 0;
}

void OpenThread(FSOUND_STREAM* stream) {
  {
    std::unique_lock<std::mutex> lock(g_HoldLock);
    g_HoldChanged.wait(lock, [] { return !g_bHoldOpens; });
  }
  // The release store comes last and pairs with the acquire load in FSOUND_Stream_GetOpenState:
  // whoever reads 0 also sees every field OpenVorbis wrote.
  stream->m_iOpenState.store(OpenVorbis(stream), std::memory_order_release);
}

// Decodes up to one buffer of frames; at the end a looped stream starts again.
int Decode(FSOUND_STREAM* stream, int16_t* out) {
  int channels = stream->m_iDecodeChannels;
  // In bytes: 4096 frames of stereo are 4096 * 2 * 2 = 16384. ov_read usually gives far less per
  // call, hence the loop.
  int want = kStreamBufferFrames * channels * static_cast<int>(sizeof(int16_t));
  int got = 0;
  bool restarted = false;
  while (got < want && !stream->m_bEnd) {
    int section = 0;
    long n = ov_read(&stream->m_Vorbis, reinterpret_cast<char*>(out) + got, want - got, 0, 2, 1, &section);
    // A hole is a gap in the data, not the end; decoding goes on behind it.
    if (n == OV_HOLE) continue;
    if (n > 0) {
      got += static_cast<int>(n);
      restarted = false;
      continue;
    }
    // The end, or an error: a looped stream starts over once, unless it gave nothing since.
    if (n == 0 && (stream->m_uMode & FSOUND_LOOP_NORMAL) && !restarted &&
        ov_pcm_seek(&stream->m_Vorbis, 0) == 0) {
      restarted = true;
      continue;
    }
    // Reached at the end without a loop, on an error, or when a restart yielded no data, which
    // would otherwise spin forever.
    stream->m_bEnd = true;
  }
  return got / (channels * static_cast<int>(sizeof(int16_t)));
}

// False means that nothing was decoded and the slot must not be queued; a partly filled buffer
// still counts as success.
bool FillBuffer(FSOUND_STREAM* stream, int slot) {
  static thread_local std::vector<int16_t> pcm;
  // Room for two channels, the most OpenVorbis accepts, even when the result is mono.
  pcm.resize(static_cast<size_t>(kStreamBufferFrames) * 2);
  int frames = Decode(stream, pcm.data());
  if (frames <= 0) return false;
  const FSoundPcm_t& format = stream->m_Sample.m_Pcm;
  if (format.m_iChannels < stream->m_iDecodeChannels) {
    // A 3D stream plays its file's two channels as one.
    for (int f = 0; f < frames; ++f) pcm[f] = static_cast<int16_t>((pcm[f * 2] + pcm[f * 2 + 1]) / 2);
  }
  alBufferData(stream->m_auBuffers[slot], PcmFormat(format.m_iChannels), pcm.data(),
               frames * format.m_iChannels * static_cast<ALsizei>(sizeof(int16_t)), format.m_iRate);
  stream->m_aiBufferFrames[slot] = frames;
  return true;
}

int SlotOf(FSOUND_STREAM* stream, ALuint buffer) {
  for (int i = 0; i < kStreamBuffers; ++i)
    if (stream->m_auBuffers[i] == buffer) return i;
  return -1;
}

// A handle may outlive its sound and the voice may serve another one, so kind and owner are
// checked as well as the generation.
Voice_t* StreamVoice(FSOUND_STREAM* stream) {
  Voice_t* voice = VoiceOf(stream->m_iVoice);
  if (!voice || voice->m_eKind != VOICE_STREAM || voice->m_pStream != stream) return nullptr;
  return voice;
}

void Rewind(FSOUND_STREAM* stream) {
  if (stream->m_bVorbisOpen) ov_pcm_seek(&stream->m_Vorbis, 0);
  stream->m_bEnd = false;
  stream->m_iPlayedFrames = 0;
}

// The voice goes first, which takes the buffers off the source so that they can be refilled or
// deleted.
void StopStream(FSOUND_STREAM* stream) {
  if (Voice_t* voice = StreamVoice(stream)) ReleaseVoice(voice);
  stream->m_iVoice = -1;
  Rewind(stream);
}

}  // namespace

// Tells that decoding is over, not that the sound is: queued buffers may still be playing.
bool StreamFinished(FSOUND_STREAM* stream) { return !stream || stream->m_bEnd; }

// Call only after the voice is released, since OpenAL refuses to delete queued buffers. Without a
// context the names are just forgotten, and the next play makes new ones.
void StreamForgetBuffers(FSOUND_STREAM* stream) {
  if (stream->m_auBuffers[0] && Lib().m_pContext) alDeleteBuffers(kStreamBuffers, stream->m_auBuffers);
  for (ALuint& buffer : stream->m_auBuffers) buffer = 0;
  stream->m_iVoice = -1;
}

void RefillStreams() {
  for (FSOUND_STREAM* stream : Lib().m_Streams) {
    Voice_t* voice = StreamVoice(stream);
    if (!voice) continue;
    ALuint source = voice->m_uSource;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      int slot = SlotOf(stream, buffer);
      if (slot < 0) continue;
      stream->m_iPlayedFrames += stream->m_aiBufferFrames[slot];
      // At the end of the data the buffer stays off the queue, which then drains.
      if (FillBuffer(stream, slot)) alSourceQueueBuffers(source, 1, &buffer);
    }
    // A source that ran dry while data remains plays on.
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // The queue check keeps a stream that has played out from being started again.
    if (voice->m_bStarted && !voice->m_bPaused && state == AL_STOPPED && queued > 0) alSourcePlay(source);
  }
}

}  // namespace fsound

using namespace fsound;

FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length) {
  if (!name) return nullptr;
  void* file = FileOpen(name);
  if (!file) return nullptr;
  auto* stream = new FSOUND_STREAM;
  stream->m_pFile = file;
  stream->m_uMode = mode & ~FSOUND_LOADMEMORY;
  if (!(mode & FSOUND_NONBLOCKING)) {
    int state = OpenVorbis(stream);
    if (state != 0) {
      if (stream->m_bVorbisOpen) ov_clear(&stream->m_Vorbis);
      FileClose(file);
      delete stream;
      return nullptr;
    }
    stream->m_iOpenState.store(0);
  } else {
    stream->m_Thread = std::thread(OpenThread, stream);
  }
  // Streams still opening are listed too, so that FSoundControlStreamsOpening can count them; a
  // failed blocking open never gets here.
  Lib().m_Streams.push_back(stream);
  return stream;
}

int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream) {
  return stream ? stream->m_iOpenState.load(std::memory_order_acquire) : -3;
}

int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, bool startPaused) {
  if (!stream || channel != FSOUND_FREE || FSOUND_Stream_GetOpenState(stream) != 0 || !Lib().m_bInitialised)
    return -1;
  StopStream(stream);
  if (!stream->m_auBuffers[0]) {
    // Clears any older error, so that the check below speaks only for alGenBuffers.
    alGetError();
    alGenBuffers(kStreamBuffers, stream->m_auBuffers);
    if (alGetError() != AL_NO_ERROR) {
      for (ALuint& buffer : stream->m_auBuffers) buffer = 0;
      return -1;
    }
  }
  Voice_t* voice = TakeVoice(stream->m_Sample.m_iPriority);
  if (!voice) return -1;
  voice->m_eKind = VOICE_STREAM;
  voice->m_pStream = stream;
  voice->m_uMode = stream->m_uMode;
  voice->m_iPriority = stream->m_Sample.m_iPriority;
  voice->m_iBaseRate = stream->m_Sample.m_Pcm.m_iRate;
  voice->m_iFrequency = stream->m_Sample.m_iFrequency;
  voice->m_bPaused = startPaused;
  SetupSource(voice);
  stream->m_iVoice = HandleOf(*voice);
  // Four full buffers hold 16384 frames, about 370 ms at 44100 Hz; updates must come more often
  // than that or the sound breaks off.
  for (int i = 0; i < kStreamBuffers; ++i)
    if (FillBuffer(stream, i)) alSourceQueueBuffers(voice->m_uSource, 1, &stream->m_auBuffers[i]);
  if (!startPaused) {
    alSourcePlay(voice->m_uSource);
    voice->m_bStarted = true;
  }
  return stream->m_iVoice;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
  if (!stream || FSOUND_Stream_GetOpenState(stream) != 0) return false;
  StopStream(stream);
  return true;
}

// Refuses while the open is running, so the join is brief. A failed non-blocking open must be
// closed here too, to give its file back. The order matters: voice, buffers, decoder, then the
// file the decoder reads from.
bool FSOUND_Stream_Close(FSOUND_STREAM* stream) {
  if (!stream || FSOUND_Stream_GetOpenState(stream) == -2) return false;
  if (stream->m_Thread.joinable()) stream->m_Thread.join();
  StopStream(stream);
  StreamForgetBuffers(stream);
  if (stream->m_bVorbisOpen) ov_clear(&stream->m_Vorbis);
  FileClose(stream->m_pFile);
  auto& streams = Lib().m_Streams;
  streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
  delete stream;
  return true;
}

bool FSOUND_Stream_SetLoopMode(FSOUND_STREAM* stream, unsigned int loopMode) {
  if (!stream || (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL)) return false;
  // Decode looks at the flag when it reaches the end of the file, so a change leaves buffers
  // already queued as they are.
  stream->m_uMode = (stream->m_uMode & ~(FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL)) | loopMode;
  if (Voice_t* voice = StreamVoice(stream)) voice->m_uMode = stream->m_uMode;
  return true;
}

unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* stream) {
  return stream && FSOUND_Stream_GetOpenState(stream) == 0 ? stream->m_uMode : 0;
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream) {
  if (!stream || FSOUND_Stream_GetOpenState(stream) != 0) return 0;
  return static_cast<int>(stream->m_iTotalFrames * 1000 / stream->m_Sample.m_Pcm.m_iRate);
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) {
  if (!stream || FSOUND_Stream_GetOpenState(stream) != 0) return 0;
  int64_t frames = stream->m_iPlayedFrames;
  if (Voice_t* voice = StreamVoice(stream)) {
    ALint offset = 0;
    // The offset counts from the start of the queue, including played buffers not yet unqueued, so
    // it never overlaps m_iPlayedFrames.
    alGetSourcei(voice->m_uSource, AL_SAMPLE_OFFSET, &offset);
    frames += std::max(offset, 0);
  }
  // Wraps the time of a looped stream: 98304 frames played plus an offset of 3000 in a stream of
  // 100000 gives 1304, or 29 ms at 44100 Hz.
  if (stream->m_iTotalFrames > 0) frames %= stream->m_iTotalFrames;
  return static_cast<int>(frames * 1000 / stream->m_Sample.m_Pcm.m_iRate);
}

// The sample lives inside the stream, so the pointer dies with FSOUND_Stream_Close.
FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM* stream) {
  return stream && FSOUND_Stream_GetOpenState(stream) == 0 ? &stream->m_Sample : nullptr;
}

void FSoundControlHoldOpens(bool hold) {
  {
    std::lock_guard<std::mutex> lock(g_HoldLock);
    g_bHoldOpens = hold;
  }
  // Notified after the lock is released, so woken threads can take it at once.
  g_HoldChanged.notify_all();
}

int FSoundControlStreamsOpening() {
  int n = 0;
  for (FSOUND_STREAM* stream : Lib().m_Streams)
    if (FSOUND_Stream_GetOpenState(stream) == -2) ++n;
  return n;
}
