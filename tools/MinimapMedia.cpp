// MinimapMedia.cpp -- the fog of war's reveal brush as a bitmap file.
#include "tools/MinimapMedia.h"

#include <cmath>
#include <cstring>

#include "core/Serialize.h"

namespace {

// Builds a square 32-bit bitmap in memory, a round green spot on opaque black, and writes such
// bytes to disk unchanged. The headers are filled field by field at their byte offsets, and the
// fields not set stay zero.
constexpr int kEdge = 48;
constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;

// memcpy lets a value land on an offset that is not a multiple of four, such as 2 or 10.
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  std::memcpy(bytes->data() + at, &value, 4);
}
void Put16(std::vector<uint8_t>* bytes, size_t at, uint16_t value) {
  std::memcpy(bytes->data() + at, &value, 2);
}

}  // namespace

std::vector<uint8_t> MinimapWarfogBitmap() {
  const uint32_t pixels = kEdge * kEdge * 4, offset = kFileHeader + kInfoHeader;
  std::vector<uint8_t> bytes(offset + pixels, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(&bytes, 2, offset + pixels);
  Put32(&bytes, 10, offset);
  Put32(&bytes, 14, kInfoHeader);
  Put32(&bytes, 18, kEdge);
  Put32(&bytes, 22, kEdge);
  Put16(&bytes, 26, 1);
  Put16(&bytes, 28, 32);
  Put32(&bytes, 34, pixels);
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) {
      const float dx = float(x) - 23.5f, dy = float(y) - 23.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The centre, 23.5, lies between the four middle pixels: they are 0.71 away and get 248, a
      // pixel in the middle of an edge is 23.505 away and gets 44, and the corners get 0.
      const uint8_t green = d < 24.0f ? uint8_t(40.0f + 215.0f * (1.0f - d / 24.0f)) : 0;
      uint8_t* pixel = bytes.data() + offset + (size_t(y) * kEdge + x) * 4;
      pixel[0] = 0;
      pixel[1] = green;
      pixel[2] = 0;
      pixel[3] = 255;
    }
  return bytes;
}

bool MinimapWarfogWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
  // A bitmap, not a stream of the engine's: the stream is never opened, so no version word leads.
  Writeable_c out(path.c_str(), 0);
  std::vector<uint8_t> copy = bytes;
  out.Transfer(copy.data(), uint32_t(copy.size()));
  return !out.HasError() && out.Close();
}
