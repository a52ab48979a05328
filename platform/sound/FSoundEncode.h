// FSoundEncode.h -- the sound-library stand-in's writers of sample files: Ogg Vorbis through
// libvorbisenc and 16-bit PCM RIFF WAVE, for the tools that make the demo's and the tests' sounds.
#pragma once
#include <cstdint>
#include <vector>

// Interleaved 16-bit frames of one or two channels. Quality -0.1 to 1 (Vorbis's own scale). The
// stream's serial number is fixed, so the same input gives the same bytes. False when the
// encoder refuses the format.
bool FSoundEncodeOgg(const int16_t* pcm, uint32_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>* out);
bool FSoundEncodeWav(const int16_t* pcm, uint32_t frames, int channels, int rate, std::vector<uint8_t>* out);
