// Crc32.h -- the standard CRC-32 (zlib's and PNG's) that keys chunk labels, cache records and tables.
#pragma once
#include <cstddef>
#include <cstdint>

// The CRC-32 of a block: reflected polynomial 0xEDB88320, initial value all ones, final
// complement. 0 for an empty block (data may then be null).
uint32_t Crc32(const void* data, size_t length);

// Continues a CRC-32 over the next piece of a message: Crc32Continue(Crc32(a), b) is the CRC-32
// of a followed by b; Crc32Continue(0, a) is Crc32(a).
uint32_t Crc32Continue(uint32_t crc, const void* data, size_t length);
