// SoundMedia.h -- the generated sounds of the demo media and the tests: tones, clicks and steps
// with known contents, written as ".ogg" or ".wav" through the sound-library stand-in's writers.
#pragma once
#include <cstdint>
#include <vector>

enum SoundMediaShape_e {
  SOUND_MEDIA_SINE,   // a steady sine, faded in and out over 5 ms so it loops without a click
  SOUND_MEDIA_CLICK,  // a sine that decays to nothing
  SOUND_MEDIA_STEP,   // a decaying burst of noise under a low sine
  SOUND_MEDIA_CHORD,  // the sine with its fifth and octave, the notes changing every second
};

struct SoundMediaSpec_t {
  const char* pszName;  // the extension chooses the writer: ".ogg" or ".wav"
  SoundMediaShape_e eShape = SOUND_MEDIA_SINE;
  float fFrequency = 440.0f;
  float fSeconds = 1.0f;
  float fAmplitude = 0.5f;  // of full scale
  int iChannels = 1;
  int iRate = 22050;
};

std::vector<int16_t> SoundMediaSamples(const SoundMediaSpec_t& spec);
// The encoded file; empty when the writer refuses the format.
std::vector<uint8_t> SoundMediaEncode(const SoundMediaSpec_t& spec);
bool SoundMediaWrite(const SoundMediaSpec_t& spec, const char* path);

// The sounds of the demo media folder (media/sound).
std::vector<SoundMediaSpec_t> SoundMediaDemoSet();
