// PackedAnimationKeys.h -- the four key records of ".bca" files, how each decodes, and the table
// that unpacks the w of compressed rotations.
//
// A key is byte-packed, little-endian, at any byte address: byte 0 is the span, the frames to the
// next key of the same stream (0 marks a stream's last key), then the payload. Positions decode
// through the data's min and range; rotations of the 40-, 56- and 104-bit records store x, y, z
// and get w <= 0 back (from the table for the first two), while the 72-bit record stores all four.
// Decoding works in double precision and rounds each component to f32.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/d3dx/D3DXMath.h"

constexpr int kAnimUnpackTableSize = 1024 + 65537;

// Entries 0-1023 are 0; entry 1024 + k is -sqrt(k / 65536). Filled by AnimInitializeUnpacker.
extern float g_AnimUnpackTable[kAnimUnpackTableSize];

void AnimInitializeUnpacker();

// The w of a compressed rotation for a table index 65536 - (squared length of x, y, z in the
// record's units). Vector parts longer than the table covers (corrupt keys) give w = 0, as the
// slightly over-long ones do through the leading zeros.
inline float AnimUnpackW(int64_t index) {
  if (index < -1024) index = -1024;
  if (index > 65536) index = 65536;
  return g_AnimUnpackTable[1024 + index];
}

namespace anim_key_detail {
inline uint16_t ReadU16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}
inline float Position(uint32_t q, double min, double range, double divisor) {
  return static_cast<float>(q * range / divisor + min);
}
inline float Unit(uint32_t q, double divisor) { return static_cast<float>(2.0 * q / divisor - 1.0); }
}  // namespace anim_key_detail

// One u32: a = bits 0-10, b = bits 11-20, c = bits 21-31.
struct AnimKey40_t {
  static constexpr uint8_t kType = 0;
  uint8_t m_uSpan;
  uint8_t m_auBits[4];

  uint32_t Bits() const {
    uint32_t bits;
    std::memcpy(&bits, m_auBits, 4);
    return bits;
  }
  void DecodePosition(float min, float range, float* out) const {
    using namespace anim_key_detail;
    uint32_t bits = Bits();
    out[0] = Position(bits & 0x7FF, min, range, 2048.0);
    out[1] = Position((bits >> 11) & 0x3FF, min, range, 1024.0);
    out[2] = Position(bits >> 21, min, range, 2048.0);
  }
  void DecodeRotation(D3DXQUATERNION* out) const {
    using namespace anim_key_detail;
    uint32_t bits = Bits();
    int32_t a = static_cast<int32_t>(bits & 0x7FF), b = static_cast<int32_t>((bits >> 11) & 0x3FF),
            c = static_cast<int32_t>(bits >> 21);
    out->x = Unit(a, 2048.0);
    out->y = Unit(b, 1024.0);
    out->z = Unit(c, 2048.0);
    int32_t dx = a - 1024, dy = b - 512, dz = c - 1024;
    out->w = AnimUnpackW(65536 - ((dx * dx + ((dy * dy) << 2) + dz * dz) >> 4));
  }
};

// Three u16: a, b, c.
struct AnimKey56_t {
  static constexpr uint8_t kType = 1;
  uint8_t m_uSpan;
  uint8_t m_auFields[6];

  void DecodePosition(float min, float range, float* out) const {
    using namespace anim_key_detail;
    for (int i = 0; i < 3; ++i) out[i] = Position(ReadU16(m_auFields + 2 * i), min, range, 65536.0);
  }
  void DecodeRotation(D3DXQUATERNION* out) const {
    using namespace anim_key_detail;
    int64_t squares = 0;
    float* lanes = &out->x;
    for (int i = 0; i < 3; ++i) {
      uint16_t q = ReadU16(m_auFields + 2 * i);
      lanes[i] = Unit(q, 65536.0);
      int64_t d = static_cast<int64_t>(q) - 32768;
      squares += d * d;  // up to 3 x 2^30: past a 32-bit sum
    }
    out->w = AnimUnpackW(65536 - (squares >> 14));
  }
};

// Four u16: a, b, c and d, the whole rotation; positions read a, b, c.
struct AnimKey72_t {
  static constexpr uint8_t kType = 3;
  uint8_t m_uSpan;
  uint8_t m_auFields[8];

  void DecodePosition(float min, float range, float* out) const {
    using namespace anim_key_detail;
    for (int i = 0; i < 3; ++i) out[i] = Position(ReadU16(m_auFields + 2 * i), min, range, 65535.0);
  }
  void DecodeRotation(D3DXQUATERNION* out) const {
    using namespace anim_key_detail;
    float* lanes = &out->x;
    for (int i = 0; i < 4; ++i) lanes[i] = Unit(ReadU16(m_auFields + 2 * i), 65535.0);
  }
};

// Three f32: a position as stored, or a rotation's x, y, z.
struct AnimKey104_t {
  static constexpr uint8_t kType = 2;
  uint8_t m_uSpan;
  uint8_t m_auFloats[12];

  void DecodePosition(float min, float range, float* out) const { std::memcpy(out, m_auFloats, 12); }
  void DecodeRotation(D3DXQUATERNION* out) const {
    std::memcpy(&out->x, m_auFloats, 12);
    double rest = 1.0 - static_cast<double>(out->x) * out->x - static_cast<double>(out->y) * out->y -
                  static_cast<double>(out->z) * out->z;
    rest = rest < 0.0 ? 0.0 : (rest > 1.0 ? 1.0 : rest);
    out->w = static_cast<float>(-std::sqrt(rest));
  }
};

static_assert(sizeof(AnimKey40_t) == 5 && sizeof(AnimKey56_t) == 7 && sizeof(AnimKey72_t) == 9 &&
                  sizeof(AnimKey104_t) == 13,
              "key records are byte-packed");
