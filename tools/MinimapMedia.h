// MinimapMedia.h -- the minimap's generated media: the fog of war's reveal brush
// "minimap_warfog.bin", a 48 x 48 32-bit bitmap whose green falls from the centre to the rim.
//
// The writer program (MakeMinimapWarfog.cpp) and the tests build the file through this code, which
// writes through the engine's own stream without its version word.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The bitmap's bytes: a 14-byte file header, a 40-byte information header, then 48 rows of 48
// pixels of blue, green, red and alpha; green is 255 at the centre and 40 at 24 texels from it,
// 0 beyond.
std::vector<uint8_t> MinimapWarfogBitmap();
// Writes the bytes to the path; false on failure.
bool MinimapWarfogWrite(const std::string& path, const std::vector<uint8_t>& bytes);
