// Crc32.cpp -- the CRC-32 through zlib.
#include "core/Crc32.h"

#include <zlib.h>

// Computes CRC-32 checksums with zlib; a whole block is simply a continuation from 0.
uint32_t Crc32(const void* data, size_t length) { return Crc32Continue(0, data, length); }

uint32_t Crc32Continue(uint32_t crc, const void* data, size_t length) {
  // Returned early because zlib answers null data with 0, which would lose the running value.
  if (length == 0) return crc;
  return static_cast<uint32_t>(crc32_z(crc, static_cast<const Bytef*>(data), length));
}
