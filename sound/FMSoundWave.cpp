// FMSoundWave.cpp -- waves on the library's voices.
#include "sound/FMSoundWave.h"

#include "core/FloatToInt.h"
#include "platform/sound/FSound.h"

// Plays a shared sample on one library voice. Prepare takes a voice and leaves it paused, settings
// then go straight to that voice, and Start lets it sound. Nothing is queued here, so settings
// have to follow Prepare. The sample is held by handle and looked up again at each use, because it
// can be gone while the wave still exists.
FMSound_Wave_c::FMSound_Wave_c(SoundInfoTable_c* info, FMSample_c* sample)
    : FMSound_c(info), m_Sample(FMSampleHandleOf(sample)) {}

FMSound_Wave_c::~FMSound_Wave_c() { Stop(); }

void FMSound_Wave_c::Prepare() {
  FMSample_c* sample = GetSample();
  if (!sample) return;
  m_iVoice = FSOUND_PlaySoundEx(FSOUND_FREE, sample->GetHandle(), nullptr, true);
  if (IsAlwaysPlay()) FSOUND_SetReserved(m_iVoice, true);
  if (SoundSlot_t* slot = GetSlot()) FSOUND_SetPriority(m_iVoice, slot->GetPriority());
  // Resets the scale to 1, so a factor given before Prepare does not last.
  SetFrequencyScale(1.0f);
}

void FMSound_Wave_c::Start() { FSOUND_SetPaused(m_iVoice, false); }

void FMSound_Wave_c::SetPaused(bool paused) {
  FMSound_c::SetPaused(paused);
  FSOUND_SetPaused(m_iVoice, paused);
}

void FMSound_Wave_c::Stop() {
  // Makes a second Stop harmless, such as the destructor's after an explicit one.
  if (m_iVoice < 0) return;
  if (IsAlwaysPlay()) FSOUND_SetReserved(m_iVoice, false);
  FSOUND_StopSound(m_iVoice);
  m_iVoice = -1;
}

void FMSound_Wave_c::SetVolume(float volume) { SetVoiceVolume(volume); }

void FMSound_Wave_c::GiveVoiceVolume(int32_t value) {
  // Records the step that SetVoiceVolume compares with: 0.6 and 0.601 both come to step 153, so
  // the second makes no library call.
  SetVoiceVolumeGiven(value);
  FSOUND_SetVolume(m_iVoice, value);
}

void FMSound_Wave_c::SetFrequencyScale(float factor) {
  FMSound_c::SetFrequencyScale(factor);
  FMSample_c* sample = GetSample();
  int frequency = 0;
  if (!sample || !FSOUND_Sample_GetDefaults(sample->GetHandle(), &frequency, nullptr, nullptr, nullptr))
    return;
  FSOUND_SetFrequency(m_iVoice, SoundVoiceFrequency(frequency, m_fFrequencyScale));
}

void FMSound_Wave_c::SetLoop(bool loop) {
  FSOUND_SetLoopMode(m_iVoice, loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

bool FMSound_Wave_c::IsLooped() {
  unsigned int mode = FSOUND_GetMode(m_iVoice);
  // A mode of 0 tells nothing about looping, so the record answers instead.
  if (mode) return (mode & FSOUND_LOOP_NORMAL) != 0;
  return m_pInfo->IsLooped();
}

bool FMSound_Wave_c::IsPlaying() {
  if (!GetSample()) return false;
  return FSOUND_IsPlaying(m_iVoice) || IsPaused();
}

double FMSound_Wave_c::GetLength() {
  FMSample_c* sample = GetSample();
  if (!sample) return 0.0;
  if (IsLooped() || !(m_fFrequencyScale > 0.0f)) return kSoundEndless;
  return sample->GetLength() / m_fFrequencyScale;
}

double FMSound_Wave_c::GetPosition() {
  if (!GetSample() || !(m_fFrequencyScale > 0.0f)) return 0.0;
  return FSOUND_GetCurrentPosition(m_iVoice) / 44100.0 / m_fFrequencyScale;
}

void FMSound_Wave3d_c::Prepare() {
  FMSound_Wave_c::Prepare();
  float minimum = m_pInfo->GetMinDistance(), maximum = m_pInfo->GetMaxDistance();
  // Has to follow the base Prepare: the distances go straight to the voice and are not stored.
  if (minimum > 0.0f && maximum > 0.0f) SetMinMaxDistance(minimum, maximum);
}

void FMSound_Wave3d_c::SetPosition3D(const float* position, const float* velocity) {
  FSOUND_3D_SetAttributes(m_iVoice, position, velocity);
}

void FMSound_Wave3d_c::SetMinMaxDistance(float minimum, float maximum) {
  FSOUND_3D_SetMinMaxDistance(m_iVoice, minimum, maximum);
}
