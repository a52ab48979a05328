// MovieMedia.h -- the small movies that tests and the demo media use, with known frame contents.
//
// Every movie is an AVI written through the Video for Windows stand-in (its AVI writer and its
// compressors), whatever its name says: a ".bik" movie is read through FFmpeg like any other.
// Frame f is two flat halves whose colours step with f, so every frame differs from its
// neighbours and a lossy codec keeps the colours within a few levels; a movie with alpha fades
// from opaque at the left to transparent at the right. A movie may carry a sine tone.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/vfw/Vfw.h"

struct MovieMediaSpec_t {
  const char* pszName;
  FOURCC uCodec = 0;  // 0: uncompressed DIB pictures; else a compressor's code ('MJPG', 'FFV1')
  uint32_t uWidth = 32, uHeight = 16;
  uint32_t uFrames = 8;
  uint32_t uRate = 10, uScale = 1;  // frames per second = rate / scale
  bool bAlpha = false;              // 32-bit pictures with the alpha fade
  uint32_t uSoundRate = 0;          // 0: no sound; else 16-bit mono at this rate
};

// The frame's texel at (x, y) as A8R8G8B8, rows top first.
uint32_t MovieMediaTexel(const MovieMediaSpec_t& spec, uint32_t frame, uint32_t x, uint32_t y);
// Sound samples of the whole movie: a 440 Hz sine at half volume.
int16_t MovieMediaSample(const MovieMediaSpec_t& spec, uint64_t index);
// Writes the movie to the path; false when a call of the writer fails or no compressor takes
// the pictures.
bool MovieMediaWrite(const MovieMediaSpec_t& spec, const char* path);

// The movies of the demo media folder.
std::vector<MovieMediaSpec_t> MovieMediaDemoSet();
