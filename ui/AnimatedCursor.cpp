// AnimatedCursor.cpp -- the walk of a RIFF "ACON" animated cursor for its animation length.
#include "ui/AnimatedCursor.h"

#include <cstring>

namespace {
constexpr double kJiffy = 1.0 / 60.0;

// Assembles the bytes low first, so the result doesn't depend on the machine's byte order or on
// alignment.
uint32_t ReadU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

double AnimatedCursorDuration(const uint8_t* bytes, size_t size) {
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "ACON", 4) != 0)
    return 0.0;
  // The RIFF size leaves out the first 8 bytes. A size beyond the buffer is cut to it.
  size_t end = 8 + static_cast<size_t>(ReadU32(bytes + 4));
  if (end > size) end = size;
  size_t at = 12;
  uint32_t frames = 0, displayRate = 0;
  bool header = false;
  const uint8_t* rates = nullptr;
  size_t rateCount = 0;
  while (at + 8 <= end) {
    const uint8_t* chunk = bytes + at;
    size_t length = ReadU32(chunk + 4);
    size_t body = at + 8;
    // Subtracting can't wrap, as the loop keeps body <= end.
    if (length > end - body) break;
    if (std::memcmp(chunk, "anih", 4) == 0 && length >= 36) {
      frames = ReadU32(bytes + body + 4);
      displayRate = ReadU32(bytes + body + 28);
      header = true;
    } else if (std::memcmp(chunk, "rate", 4) == 0) {
      rates = bytes + body;
      rateCount = length / 4;
    }
    // Chunks are padded to an even length.
    size_t next = body + length + (length & 1);
    // A missing pad byte ends the walk, but the chunk before it has already been read.
    if (next > end) break;
    at = next;
  }
  if (!header) return 0.0;
  double jiffies = 0.0;
  if (rates) {
    // The smaller count keeps reads inside the chunk: 3 frames with rates 6, 6, 12, 30 give 24
    // jiffies, 0.4 seconds.
    size_t count = frames < rateCount ? frames : rateCount;
    for (size_t i = 0; i < count; ++i) jiffies += ReadU32(rates + 4 * i);
  } else {
    jiffies = static_cast<double>(displayRate) * frames;
  }
  return jiffies * kJiffy;
}
