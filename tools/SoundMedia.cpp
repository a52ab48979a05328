// SoundMedia.cpp -- the generated sounds and the demo set.
#include "tools/SoundMedia.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sound/FSoundEncode.h"

namespace {

// Computes short test sounds as 16-bit samples and stores them as WAV or Ogg. Shape gives one
// value for a time in seconds, SoundMediaSamples scales it and copies it to each channel,
// SoundMediaEncode picks a writer from the name's ending, and SoundMediaWrite puts the bytes in a
// file. The noise state starts from one fixed number per call, so a spec gives the same samples
// each time.
constexpr double kPi = 3.14159265358979323846;

bool EndsWith(const char* text, const char* suffix) {
  size_t n = std::strlen(text), m = std::strlen(suffix);
  return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

double Shape(const SoundMediaSpec_t& spec, double t, uint32_t* noise) {
  double f = spec.fFrequency;
  switch (spec.eShape) {
    case SOUND_MEDIA_SINE: {
      double edge = std::fmin(t, spec.fSeconds - t) / 0.005;
      return std::sin(2.0 * kPi * f * t) * std::fmin(edge, 1.0);
    }
    case SOUND_MEDIA_CLICK:
      return std::sin(2.0 * kPi * f * t) * std::exp(-t * 60.0);
    case SOUND_MEDIA_STEP: {
      *noise = *noise * 1664525u + 1013904223u;
      // The top 24 bits, 0 to 16777215, map to -1 up to just under 1.
      double white = static_cast<double>(*noise >> 8) / 8388608.0 - 1.0;
      return (0.6 * white + 0.4 * std::sin(2.0 * kPi * f * t)) * std::exp(-t * 30.0);
    }
    case SOUND_MEDIA_CHORD: {
      static const double kSteps[] = {1.0, 1.189, 1.335, 1.122};
      // The root moves each second and wraps after four: at 220 Hz, second 1 plays about 261.6 Hz.
      double root = f * kSteps[static_cast<int>(t) % 4];
      double edge = std::fmin(std::fmin(t, spec.fSeconds - t) / 0.05, 1.0);
      // The weights 1, 0.6 and 0.4 add up to 2, so halving keeps the sum within -1 to 1.
      return (std::sin(2.0 * kPi * root * t) + 0.6 * std::sin(2.0 * kPi * root * 1.5 * t) +
              0.4 * std::sin(2.0 * kPi * root * 2.0 * t)) /
             2.0 * edge;
    }
  }
  return 0.0;
}

}  // namespace

std::vector<int16_t> SoundMediaSamples(const SoundMediaSpec_t& spec) {
  // A part frame is dropped: 0.15 s at 22050 Hz is 3307.5, so 3307 frames.
  uint32_t frames = static_cast<uint32_t>(spec.fSeconds * spec.iRate);
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * spec.iChannels);
  uint32_t noise = 12345;
  for (uint32_t i = 0; i < frames; ++i) {
    double value = Shape(spec, static_cast<double>(i) / spec.iRate, &noise) * spec.fAmplitude;
    // Clamping first keeps the rounded value inside int16_t, from -32767 to 32767.
    int16_t sample = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * 32767.0));
    for (int c = 0; c < spec.iChannels; ++c) pcm[static_cast<size_t>(i) * spec.iChannels + c] = sample;
  }
  return pcm;
}

std::vector<uint8_t> SoundMediaEncode(const SoundMediaSpec_t& spec) {
  std::vector<int16_t> pcm = SoundMediaSamples(spec);
  uint32_t frames = static_cast<uint32_t>(pcm.size() / spec.iChannels);
  std::vector<uint8_t> bytes;
  bool ok = EndsWith(spec.pszName, ".wav")
                ? FSoundEncodeWav(pcm.data(), frames, spec.iChannels, spec.iRate, &bytes)
                : FSoundEncodeOgg(pcm.data(), frames, spec.iChannels, spec.iRate, 0.2f, &bytes);
  if (!ok) bytes.clear();
  return bytes;
}

bool SoundMediaWrite(const SoundMediaSpec_t& spec, const char* path) {
  std::vector<uint8_t> bytes = SoundMediaEncode(spec);
  // Returning before fopen leaves an existing file at the path untouched.
  if (bytes.empty()) return false;
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

std::vector<SoundMediaSpec_t> SoundMediaDemoSet() {
  // Name, shape, frequency, seconds, amplitude, channels (all at 22050 Hz).
  return {
      {"music_theme.ogg", SOUND_MEDIA_CHORD, 220.0f, 8.0f, 0.4f, 2},
      {"emitter_hum.ogg", SOUND_MEDIA_SINE, 110.0f, 2.0f, 0.5f, 1},
      {"step.wav", SOUND_MEDIA_STEP, 90.0f, 0.15f, 0.8f, 1},
      {"ui_click.wav", SOUND_MEDIA_CLICK, 1200.0f, 0.08f, 0.5f, 1},
  };
}
