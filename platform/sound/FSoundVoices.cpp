// FSoundVoices.cpp -- samples and the voices that play them: handles with generations, voice
// choice by priority and reservation, volume, frequency, loop, pause and 3D placement.
#include <algorithm>
#include <cmath>

#include "platform/sound/FSoundControl.h"
#include "platform/sound/FSoundLocal.h"

namespace fsound {

namespace {
// Plays decoded samples on an array of voices that keep their OpenAL sources from one sound to the
// next. A play call makes the sample's buffer if needed, takes a voice, copies the sample's
// defaults into it, sets up the source and returns a handle made of the voice's slot and
// generation. Later calls resolve that handle through VoiceOf, which refuses it once the slot has
// been taken again. The end of a sound is not signalled: VoiceAlive finds it by asking OpenAL and
// releases the voice on the spot. Streams and movie tracks share the same voices.
constexpr int kIndexBits = 9;  // 512 > kMaxVoices
// The index takes the low 9 bits and the generation the 22 above them, so a handle is never
// negative and -1 stays free to mean failure.
constexpr uint32_t kGenerationMask = (1u << (31 - kIndexBits)) - 1;

bool Is2DMode(unsigned int mode) { return (mode & (FSOUND_2D | FSOUND_HW2D)) != 0; }

bool MakeSampleBuffer(FSOUND_SAMPLE* sample) {
  // The PCM is uploaded once; later plays share the buffer, which lives until FSOUND_Sample_Free.
  if (sample->m_uBuffer) return true;
  // Clears an error left by some earlier call, which the check below would otherwise blame on
  // alGenBuffers.
  alGetError();
  alGenBuffers(1, &sample->m_uBuffer);
  if (alGetError() != AL_NO_ERROR) {
    sample->m_uBuffer = 0;
    return false;
  }
  const FSoundPcm_t& pcm = sample->m_Pcm;
  alBufferData(sample->m_uBuffer, PcmFormat(pcm.m_iChannels), pcm.m_pData,
               static_cast<ALsizei>(pcm.m_uFrames * pcm.m_iChannels * sizeof(int16_t)), pcm.m_iRate);
  return true;
}
}  // namespace

// The voice must be an element of the library's array, as its index comes from pointer
// subtraction. Slot 5 in generation 3 gives 3 * 512 + 5 = 1541.
int HandleOf(const Voice_t& voice) {
  int index = static_cast<int>(&voice - Lib().m_aVoices);
  return static_cast<int>(((voice.m_uGeneration & kGenerationMask) << kIndexBits) |
                          static_cast<uint32_t>(index));
}

// Unlike VoiceAlive this asks OpenAL nothing and releases nothing, so a sound that has just run
// out still counts as in use until another call notices.
Voice_t* VoiceInUse(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return voice && voice->m_eKind != VOICE_FREE ? voice : nullptr;
}

// Resolves a handle whatever state its voice is in: after ReleaseVoice the handle still leads to
// the free voice, until TakeVoice moves the slot to a new generation.
Voice_t* VoiceOf(int channel) {
  Library_t& lib = Lib();
  if (channel < 0 || !lib.m_bInitialised) return nullptr;
  int index = channel & ((1 << kIndexBits) - 1);
  // Nine bits reach 511, which can lie past the voices the library has.
  if (index >= lib.m_iVoiceCount) return nullptr;
  Voice_t& voice = lib.m_aVoices[index];
  if ((voice.m_uGeneration & kGenerationMask) != (static_cast<uint32_t>(channel) >> kIndexBits))
    return nullptr;
  return &voice;
}

bool VoiceAlive(Voice_t* voice) {
  if (!voice || voice->m_eKind == VOICE_FREE) return false;
  // These cases must be settled before the state query: a paused or unstarted source is not in
  // AL_PLAYING and would be released as finished.
  if (voice->m_eKind == VOICE_TRACK || voice->m_bPaused || !voice->m_bStarted) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(voice->m_uSource, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return true;
  // A stream's source also stops when its queue runs dry, so a stopped source ends the voice only
  // once the stream itself has finished.
  if (voice->m_eKind == VOICE_STREAM && !StreamFinished(voice->m_pStream)) return true;
  ReleaseVoice(voice);
  return false;
}

// Keeps the source for the next sound, and the generation and reservation too, so a reserved slot
// stays out of TakeVoice's reach after its sound ends.
void ReleaseVoice(Voice_t* voice) {
  if (voice->m_eKind == VOICE_FREE) return;
  if (voice->m_uSource) {
    // OpenAL refuses to change the buffer of a playing source, so the stop comes first. Detaching
    // lets the buffer be deleted later.
    alSourceStop(voice->m_uSource);
    alSourcei(voice->m_uSource, AL_BUFFER, 0);
  }
  if (voice->m_eKind == VOICE_TRACK) TrackVoiceReleased(voice->m_pTrack);
  voice->m_eKind = VOICE_FREE;
  voice->m_pSample = nullptr;
  voice->m_pStream = nullptr;
  voice->m_pTrack = nullptr;
  voice->m_bPaused = false;
  voice->m_bStarted = false;
}

// Takes the first unreserved voice that is no longer alive, else cuts off the one of lowest
// priority not above the asked one, the earliest on a tie. With voices at 200, 50 and 50, a
// request of 100 takes the second; a request of 40 gets null.
Voice_t* TakeVoice(int priority) {
  Library_t& lib = Lib();
  Voice_t* victim = nullptr;
  for (int i = 0; i < lib.m_iVoiceCount; ++i) {
    Voice_t& voice = lib.m_aVoices[i];
    if (voice.m_bReserved) continue;
    if (!VoiceAlive(&voice)) {
      victim = &voice;
      break;
    }
    if (voice.m_iPriority <= priority && (!victim || voice.m_iPriority < victim->m_iPriority))
      victim = &voice;
  }
  if (!victim) return nullptr;
  ReleaseVoice(victim);
  if (!victim->m_uSource) {
    alGetError();
    alGenSources(1, &victim->m_uSource);
    if (alGetError() != AL_NO_ERROR) {
      victim->m_uSource = 0;
      return nullptr;
    }
  }
  // Makes handles to the slot's former sound stale. Generation and source are saved here because
  // the reset below wipes the whole record.
  victim->m_uGeneration = (victim->m_uGeneration + 1) & kGenerationMask;
  uint32_t generation = victim->m_uGeneration;
  ALuint source = victim->m_uSource;
  *victim = Voice_t();
  victim->m_uGeneration = generation;
  victim->m_uSource = source;
  // A reused source still has the last sound's settings. The rolloff matters most: ApplyPosition
  // zeroes it for 2D voices and does not restore it for 3D ones.
  alSourcef(source, AL_ROLLOFF_FACTOR, lib.m_fRolloffFactor);
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcei(source, AL_LOOPING, AL_FALSE);
  return victim;
}

void ApplyPosition(const Voice_t& voice) {
  ALuint source = voice.m_uSource;
  // A 2D voice sits on the listener and has no rolloff, so moving the listener changes nothing
  // about it.
  if (!voice.m_b3D) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return;
  }
  float scale = Lib().m_fDistanceFactor;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  // The z axis is flipped because OpenAL is right-handed, with forward along -z. Velocity is
  // flipped alike, or Doppler shifts would run backwards.
  alSource3f(source, AL_POSITION, voice.m_afPosition[0] * scale, voice.m_afPosition[1] * scale,
             -voice.m_afPosition[2] * scale);
  alSource3f(source, AL_VELOCITY, voice.m_afVelocity[0] * scale, voice.m_afVelocity[1] * scale,
             -voice.m_afVelocity[2] * scale);
  alSourcef(source, AL_REFERENCE_DISTANCE, voice.m_fMinDistance * scale);
  alSourcef(source, AL_MAX_DISTANCE, voice.m_fMaxDistance * scale);
}

void ApplyFrequency(const Voice_t& voice) {
  // Playing at 22050 a sample recorded at 44100 gives a pitch of 0.5, an octave down.
  float pitch = voice.m_iBaseRate > 0 ? static_cast<float>(voice.m_iFrequency) / voice.m_iBaseRate : 1.0f;
  alSourcef(voice.m_uSource, AL_PITCH, pitch);
}

// Reads the voice's mode, volume, frequency and base rate, so the caller fills those in first.
void SetupSource(Voice_t* voice) {
  voice->m_b3D = !Is2DMode(voice->m_uMode);
  ApplyPosition(*voice);
  ApplyFrequency(*voice);
  alSourcef(voice->m_uSource, AL_GAIN, voice->m_iVolume / 255.0f);
}

}  // namespace fsound

using namespace fsound;

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* data, unsigned int mode, int offset, int length) {
  if (!(mode & FSOUND_LOADMEMORY) || !data || offset < 0 || length <= offset) return nullptr;
  FSoundPcm_t pcm;
  if (!DecodeSample(reinterpret_cast<const uint8_t*>(data) + offset, static_cast<size_t>(length - offset),
                    !Is2DMode(mode), &pcm))
    return nullptr;
  auto* sample = new FSOUND_SAMPLE;
  sample->m_Pcm = pcm;
  // Flags that only concern loading are dropped, so they reach neither FSOUND_Sample_GetMode nor
  // the voices.
  sample->m_uMode = mode & ~(FSOUND_LOADMEMORY | FSOUND_NONBLOCKING);
  sample->m_iFrequency = pcm.m_iRate;
  Lib().m_Samples.push_back(sample);
  return sample;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
  if (!sample || sample->m_bStream) return;
  Library_t& lib = Lib();
  // Voices go first: OpenAL will not delete a buffer that is still attached to a source, and they
  // would keep a pointer to the deleted sample.
  for (int i = 0; i < lib.m_iVoiceCount && lib.m_bInitialised; ++i)
    if (lib.m_aVoices[i].m_eKind == VOICE_SAMPLE && lib.m_aVoices[i].m_pSample == sample)
      ReleaseVoice(&lib.m_aVoices[i]);
  if (sample->m_uBuffer) alDeleteBuffers(1, &sample->m_uBuffer);
  lib.m_Samples.erase(std::remove(lib.m_Samples.begin(), lib.m_Samples.end(), sample), lib.m_Samples.end());
  FreePcm(&sample->m_Pcm);
  delete sample;
}

// A negative argument leaves its setting alone. Voices already playing keep their values, since
// FSOUND_PlaySoundEx copies the defaults when it starts one.
bool FSOUND_Sample_SetDefaults(FSOUND_SAMPLE* sample, int frequency, int volume, int pan, int priority) {
  if (!sample) return false;
  if (frequency >= 0) sample->m_iFrequency = std::max(frequency, 1);
  if (volume >= 0) sample->m_iVolume = std::min(volume, 255);
  if (pan >= 0) sample->m_iPan = std::min(pan, 255);
  if (priority >= 0) sample->m_iPriority = std::min(priority, 255);
  return true;
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority) {
  if (!sample) return false;
  if (frequency) *frequency = sample->m_iFrequency;
  if (volume) *volume = sample->m_iVolume;
  if (pan) *pan = sample->m_iPan;
  if (priority) *priority = sample->m_iPriority;
  return true;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) { return sample ? sample->m_Pcm.m_uFrames : 0; }

unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample) { return sample ? sample->m_uMode : 0; }

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, bool startPaused) {
  if (!sample || sample->m_bStream || !Lib().m_bInitialised || channel != FSOUND_FREE) return -1;
  // Done before a voice is taken, so a failure here does not cut off another sound.
  if (!MakeSampleBuffer(sample)) return -1;
  Voice_t* voice = TakeVoice(sample->m_iPriority);
  if (!voice) return -1;
  voice->m_eKind = VOICE_SAMPLE;
  voice->m_pSample = sample;
  voice->m_uMode = sample->m_uMode;
  voice->m_iPriority = sample->m_iPriority;
  voice->m_iVolume = sample->m_iVolume;
  voice->m_iFrequency = sample->m_iFrequency;
  // The rate of the data, not the default frequency: the ratio of the two is the pitch.
  voice->m_iBaseRate = sample->m_Pcm.m_iRate;
  voice->m_bPaused = startPaused;
  alSourcei(voice->m_uSource, AL_BUFFER, static_cast<ALint>(sample->m_uBuffer));
  alSourcei(voice->m_uSource, AL_LOOPING, (sample->m_uMode & FSOUND_LOOP_NORMAL) ? AL_TRUE : AL_FALSE);
  SetupSource(voice);
  if (!startPaused) {
    alSourcePlay(voice->m_uSource);
    voice->m_bStarted = true;
  }
  return HandleOf(*voice);
}

bool FSOUND_StopSound(int channel) {
  Voice_t* voice = VoiceOf(channel);
  if (!voice || voice->m_eKind == VOICE_FREE) return false;
  if (voice->m_eKind == VOICE_TRACK) return false;  // the movie closes its track
  ReleaseVoice(voice);
  return true;
}

bool FSOUND_SetPaused(int channel, bool paused) {
  Voice_t* voice = VoiceOf(channel);
  if (!VoiceAlive(voice)) return false;
  if (paused == voice->m_bPaused) return true;
  voice->m_bPaused = paused;
  if (paused) {
    alSourcePause(voice->m_uSource);
  } else {
    ALint queued = 1;
    // A stream or track may have nothing queued yet, and playing an empty source would stop it at
    // once. The voice still counts as started.
    if (voice->m_eKind != VOICE_SAMPLE) alGetSourcei(voice->m_uSource, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) alSourcePlay(voice->m_uSource);
    voice->m_bStarted = true;
  }
  return true;
}

bool FSOUND_GetPaused(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return VoiceAlive(voice) && voice->m_bPaused;
}

bool FSOUND_IsPlaying(int channel) { return VoiceAlive(VoiceOf(channel)); }

bool FSOUND_SetVolume(int channel, int volume) {
  Voice_t* voice = VoiceInUse(channel);
  if (!voice) return false;
  volume = std::clamp(volume, 0, 255);
  if (volume == voice->m_iVolume) return true;
  voice->m_iVolume = volume;
  alSourcef(voice->m_uSource, AL_GAIN, volume / 255.0f);
  return true;
}

int FSOUND_GetVolume(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return VoiceAlive(voice) ? voice->m_iVolume : 0;
}

bool FSOUND_SetFrequency(int channel, int frequency) {
  Voice_t* voice = VoiceInUse(channel);
  if (!voice) return false;
  // Keeps the pitch above zero, as OpenAL requires.
  frequency = std::max(frequency, 1);
  if (frequency == voice->m_iFrequency) return true;
  voice->m_iFrequency = frequency;
  ApplyFrequency(*voice);
  return true;
}

int FSOUND_GetFrequency(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return VoiceAlive(voice) ? voice->m_iFrequency : 0;
}

bool FSOUND_SetLoopMode(int channel, unsigned int loopMode) {
  Voice_t* voice = VoiceOf(channel);
  if (!VoiceAlive(voice) || voice->m_eKind != VOICE_SAMPLE) return false;
  if (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL) return false;
  // Clears both loop bits before setting one, so FSOUND_GetMode never reports the two together.
  voice->m_uMode = (voice->m_uMode & ~(FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL)) | loopMode;
  alSourcei(voice->m_uSource, AL_LOOPING, loopMode == FSOUND_LOOP_NORMAL ? AL_TRUE : AL_FALSE);
  return true;
}

unsigned int FSOUND_GetMode(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return VoiceAlive(voice) ? voice->m_uMode : 0;
}

bool FSOUND_SetPriority(int channel, int priority) {
  Voice_t* voice = VoiceInUse(channel);
  if (!voice) return false;
  voice->m_iPriority = std::clamp(priority, 0, 255);
  return true;
}

int FSOUND_GetPriority(int channel) {
  Voice_t* voice = VoiceOf(channel);
  return VoiceAlive(voice) ? voice->m_iPriority : 0;
}

// A voice that has run out may still be unreserved, so this looks at the handle only.
bool FSOUND_SetReserved(int channel, bool reserved) {
  // A reserved voice is passed over even when idle, so the slot returns to use only when it is
  // unreserved through this handle.
  Voice_t* voice = VoiceOf(channel);
  if (!voice) return false;
  voice->m_bReserved = reserved;
  return true;
}

// A null position or velocity leaves that vector as it was. 2D voices are refused.
bool FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity) {
  Voice_t* voice = VoiceOf(channel);
  if (!VoiceAlive(voice) || !voice->m_b3D) return false;
  for (int i = 0; i < 3; ++i) {
    if (position) voice->m_afPosition[i] = position[i];
    if (velocity) voice->m_afVelocity[i] = velocity[i];
  }
  ApplyPosition(*voice);
  return true;
}

bool FSOUND_3D_SetMinMaxDistance(int channel, float minimum, float maximum) {
  Voice_t* voice = VoiceOf(channel);
  if (!VoiceAlive(voice) || !voice->m_b3D) return false;
  // Written as negated comparisons so that NaN is refused too.
  if (!(minimum > 0.0f) || !(maximum >= minimum)) return false;
  voice->m_fMinDistance = minimum;
  voice->m_fMaxDistance = maximum;
  ApplyPosition(*voice);
  return true;
}

// Counted in sample frames, not bytes; a looping sound starts again from 0 on each pass.
unsigned int FSOUND_GetCurrentPosition(int channel) {
  Voice_t* voice = VoiceOf(channel);
  if (!VoiceAlive(voice) || voice->m_eKind != VOICE_SAMPLE) return 0;
  ALint offset = 0;
  alGetSourcei(voice->m_uSource, AL_SAMPLE_OFFSET, &offset);
  return static_cast<unsigned int>(std::max(offset, 0));
}
