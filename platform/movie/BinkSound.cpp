// BinkSound.cpp -- the movie calls' choice of sound output and the counting null output.
#include "platform/movie/BinkSound.h"

#include "platform/movie/Bink.h"

namespace {
// Holds the output that newly opened movies take, at first a null output that only counts. A movie
// fetches the pointer once, at opening, so a change here reaches later movies and leaves open ones
// on their old output.
BinkNullSoundOutput_c g_NullOutput;
BinkSoundOutput_i* g_pOutput = &g_NullOutput;
int g_iNullTrack;  // the null output's tracks all point here
}  // namespace

void* BinkNullSoundOutput_c::OpenTrack(uint32_t rate, uint32_t channels) {
  ++m_uTracksOpened;
  ++m_uTracksOpen;
  m_uLastRate = rate;
  m_uLastChannels = channels;
  // Must not be null, which would mean a refused track and stop the counting.
  return &g_iNullTrack;
}

void BinkNullSoundOutput_c::WriteTrack(void* track, const int16_t* samples, uint32_t frames, int32_t volume) {
  m_uFrames += frames;
  m_iLastVolume = volume;
}

void BinkNullSoundOutput_c::CloseTrack(void* track) {
  // A reset may have cleared the count while tracks were open; the test stops it wrapping.
  if (m_uTracksOpen) --m_uTracksOpen;
}

BinkNullSoundOutput_c* BinkGetNullSoundOutput() { return &g_NullOutput; }

BinkSoundOutput_i* BinkGetSoundOutput() { return g_pOutput; }

void BinkResetSoundSystem() {
  g_pOutput = &g_NullOutput;
  // Assigned in place, so pointers to the null output stay valid.
  g_NullOutput = BinkNullSoundOutput_c();
}

int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param) {
  if (!open) return 0;
  BinkSoundOutput_i* output = open(param);
  if (!output) return 0;
  g_pOutput = output;
  return 1;
}

BinkSoundOutput_i* BinkOpenDirectSound(uintptr_t param) {
  return reinterpret_cast<BinkSoundOutput_i*>(param);
}
