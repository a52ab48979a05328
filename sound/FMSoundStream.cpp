// FMSoundStream.cpp -- streams and their command queue.
#include "sound/FMSoundStream.h"

#include "core/FloatToInt.h"
#include "platform/sound/FSound.h"
#include "platform/win32/Win32Thread.h"

namespace {
// Turns sound commands into calls on a library stream that may still be opening. Queue runs a
// command at once when the stream is ready and otherwise stores it in a ring, which UpdateFade
// drains in order once the open has succeeded. The play command gets a paused voice,
// OnVoiceStarted sets it up, and the unpause command lets it sound. The 3D class keeps position
// and distances for that moment while no voice takes them.
SoundStreamCloseHook_t g_pCloseHook = nullptr;
}

void SoundSetStreamCloseHook(SoundStreamCloseHook_t hook) { g_pCloseHook = hook; }

void SoundWaitAndCloseStream(FSOUND_STREAM* stream) {
  // The layer's open always ends, in readiness or failure.
  while (FSOUND_Stream_GetOpenState(stream) == -2) Sleep(1);
  FSOUND_Stream_Close(stream);
}

FMSound_Stream_c::FMSound_Stream_c(SoundInfoTable_c* info, FSOUND_STREAM* stream)
    : FMSound_c(info), m_bReady(!info->IsNonBlocking()), m_pStream(stream), m_bLooped(info->IsLooped()) {}

FMSound_Stream_c::~FMSound_Stream_c() {
  int state = FSOUND_Stream_GetOpenState(m_pStream);
  // Only UpdateFade raises m_bReady, so it can lag behind the open and the library's own state
  // decides here. 0 and -3 are opens that have ended, in success or failure.
  if (m_pInfo->IsNonBlocking() && state != 0 && state != -3) {
    if (g_pCloseHook)
      g_pCloseHook(m_pStream);
    else
      SoundWaitAndCloseStream(m_pStream);
    return;
  }
  // Run, not Queue: if the open ended since the last UpdateFade, m_bReady is still 0 and a queued
  // stop would never run.
  Run({STREAM_STOP, 0.0f, 0, 1});
  FSOUND_Stream_Close(m_pStream);
}

void FMSound_Stream_c::Queue(int32_t op, float value, bool flag) {
  Command_t command = {op, value, static_cast<uint8_t>(flag), 1};
  if (m_bReady) {
    Run(command);
    return;
  }
  // The write slot is in use only when the ring is full: after 16 commands m_iWrite is back at the
  // oldest one, so the 17th is dropped.
  if (m_aQueue[m_iWrite].m_bUsed) return;
  m_aQueue[m_iWrite] = command;
  m_iWrite = (m_iWrite + 1) % kQueueSize;
}

// Equal indices mean an empty ring or a full one; the used flag tells which.
bool FMSound_Stream_c::HasQueued() const { return m_iRead != m_iWrite || m_aQueue[m_iWrite].m_bUsed; }

void FMSound_Stream_c::Run(const Command_t& command) {
  switch (command.m_iOp) {
    case STREAM_VOLUME: {
      int32_t value = FloatToInt(command.m_fValue * 255.0f);
      FSOUND_SetVolume(m_iVoice, value < 0 ? 0 : value > 255 ? 255 : value);
      break;
    }
    case STREAM_STOP:
      if (IsAlwaysPlay()) FSOUND_SetReserved(m_iVoice, false);
      FSOUND_Stream_Stop(m_pStream);
      m_iVoice = -1;
      break;
    case STREAM_PLAY:
      // Starts paused, so that priority, frequency and 3D settings are in place before anything is
      // heard.
      m_iVoice = FSOUND_Stream_PlayEx(FSOUND_FREE, m_pStream, nullptr, true);
      OnVoiceStarted();
      break;
    case STREAM_UNPAUSE:
      FSOUND_SetPaused(m_iVoice, false);
      break;
    case STREAM_PAUSE:
      SetPausedFlag(command.m_bFlag != 0);
      FSOUND_SetPaused(m_iVoice, command.m_bFlag != 0);
      break;
    case STREAM_LOOP:
      FSOUND_Stream_SetLoopMode(m_pStream, command.m_bFlag ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
      break;
    case STREAM_FREQUENCY: {
      // A factor that runs before the play command finds no voice; OnVoiceStarted applies
      // m_fFrequencyScale later. Working from the sample's default rate keeps repeated calls from
      // compounding.
      FMSound_c::SetFrequencyScale(command.m_fValue);
      int frequency = 0;
      if (FSOUND_Sample_GetDefaults(FSOUND_Stream_GetSample(m_pStream), &frequency, nullptr, nullptr,
                                    nullptr))
        FSOUND_SetFrequency(m_iVoice, SoundVoiceFrequency(frequency, m_fFrequencyScale));
      break;
    }
    default:
      break;
  }
}

void FMSound_Stream_c::OnVoiceStarted() {
  int frequency = FSOUND_GetFrequency(m_iVoice);
  if (IsAlwaysPlay()) FSOUND_SetReserved(m_iVoice, true);
  if (SoundSlot_t* slot = GetSlot()) FSOUND_SetPriority(m_iVoice, slot->GetPriority());
  int32_t scaled = FloatToInt(static_cast<float>(frequency) * m_fFrequencyScale);
  // A 44100 Hz voice at scale 0.5 gets 22050; a scale of 0 is raised to 1 Hz.
  if (scaled != frequency) FSOUND_SetFrequency(m_iVoice, scaled < 1 ? 1 : scaled);
}

void FMSound_Stream_c::UpdateFade(double dt) {
  FMSound_c::UpdateFade(dt);
  if (m_pInfo->IsNonBlocking() && !m_bReady && FSOUND_Stream_GetOpenState(m_pStream) == 0) m_bReady = 1;
  if (!m_bReady) return;
  while (m_aQueue[m_iRead].m_bUsed) {
    Command_t command = m_aQueue[m_iRead];
    m_aQueue[m_iRead].m_bUsed = 0;
    m_iRead = (m_iRead + 1) % kQueueSize;
    Run(command);
  }
}

void FMSound_Stream_c::Prepare() { Queue(STREAM_PLAY, 0.0f, false); }
void FMSound_Stream_c::Start() { Queue(STREAM_UNPAUSE, 0.0f, false); }
void FMSound_Stream_c::SetVolume(float volume) { Queue(STREAM_VOLUME, volume, false); }
void FMSound_Stream_c::Stop() { Queue(STREAM_STOP, 0.0f, false); }
void FMSound_Stream_c::SetPaused(bool paused) { Queue(STREAM_PAUSE, 0.0f, paused); }
void FMSound_Stream_c::SetFrequencyScale(float factor) { Queue(STREAM_FREQUENCY, factor, false); }

void FMSound_Stream_c::SetLoop(bool loop) {
  // Kept at once, so that IsLooped can answer while the command still waits.
  m_bLooped = loop;
  Queue(STREAM_LOOP, 0.0f, loop);
}

bool FMSound_Stream_c::IsLooped() {
  if (m_bReady) {
    if (unsigned int mode = FSOUND_Stream_GetMode(m_pStream)) return (mode & FSOUND_LOOP_NORMAL) != 0;
  }
  return m_bLooped != 0;
}

bool FMSound_Stream_c::IsPlaying() {
  if (m_pInfo->IsNonBlocking()) {
    int state = FSOUND_Stream_GetOpenState(m_pStream);
    if (state == -2) return true;
    // The open has ended but UpdateFade has not yet run the play command; without this the stream
    // would seem finished before it began.
    if (state == 0 && HasQueued()) return true;
  }
  return FSOUND_IsPlaying(m_iVoice) || IsPaused();
}

double FMSound_Stream_c::GetLength() {
  if (IsLooped() || !(m_fFrequencyScale > 0.0f)) return kSoundEndless;
  // Milliseconds become seconds at the current scale: 3000 ms at scale 2 is 3000 / 2000 = 1.5 s.
  return FSOUND_Stream_GetLengthMs(m_pStream) / (m_fFrequencyScale * 1000.0);
}

double FMSound_Stream_c::GetPosition() {
  if (!(m_fFrequencyScale > 0.0f)) return 0.0;
  return FSOUND_Stream_GetTime(m_pStream) / (m_fFrequencyScale * 1000.0);
}

FMSound_Stream3d_c::FMSound_Stream3d_c(SoundInfoTable_c* info, FSOUND_STREAM* stream)
    : FMSound_Stream_c(info, stream) {
  float minimum = info->GetMinDistance(), maximum = info->GetMaxDistance();
  // No voice exists yet, so the distances end up in the fields, from which OnVoiceStarted hands
  // them over.
  if (minimum > 0.0f && maximum > 0.0f) SetMinMaxDistance(minimum, maximum);
}

void FMSound_Stream3d_c::SetPosition3D(const float* position, const float* velocity) {
  if (FSOUND_3D_SetAttributes(m_iVoice, position, velocity)) return;
  for (int i = 0; i < 3; ++i) {
    if (position) m_afPosition[i] = position[i];
    if (velocity) m_afVelocity[i] = velocity[i];
  }
}

void FMSound_Stream3d_c::SetMinMaxDistance(float minimum, float maximum) {
  if (FSOUND_3D_SetMinMaxDistance(m_iVoice, minimum, maximum)) return;
  m_fMinDistance = minimum;
  m_fMaxDistance = maximum;
}

void FMSound_Stream3d_c::OnVoiceStarted() {
  FMSound_Stream_c::OnVoiceStarted();
  FSOUND_3D_SetAttributes(m_iVoice, m_afPosition, m_afVelocity);
  if (m_fMinDistance > 0.0f || m_fMaxDistance > 0.0f)
    FSOUND_3D_SetMinMaxDistance(m_iVoice, m_fMinDistance, m_fMaxDistance);
}
