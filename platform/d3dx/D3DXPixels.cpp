// D3DXPixels.cpp -- texels of the uncompressed formats to and from colours, and colour keys.
#include "platform/d3dx/D3DXPixels.h"

#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9Formats.h"

namespace {

// Converts slices of texels between their packed Direct3D formats and arrays of D3DXCOLOR.
// Uncompressed formats are described by a table of channels, which ReadTexel and WriteTexel
// interpret through a 128-bit TexelBits_t, so one pair of routines serves them all. DXT formats
// take a separate path that walks 4 x 4 blocks and leaves the coding of each block to
// D3DXDecodeDXTBlock and D3DXEncodeDXTBlock. The colour arrays are tightly packed, width colours
// per row, while the texel side steps by pitch.
enum ChannelKind_e { UNORM, FLOAT16, FLOAT32 };

// One bit field of a texel. The offset counts from the lowest bit of the texel read as a
// little-endian number.
struct Channel_t {
  char cName;  // 'r', 'g', 'b', 'a' or 'l' (luminance)
  uint8_t uOffset, uBits;
  ChannelKind_e eKind;
};

// The packing of one format: uBytes is the texel size, and only the first iChannels entries of
// aChannels are meaningful.
struct Layout_t {
  D3DFORMAT eFormat;
  UINT uBytes;
  int iChannels;
  Channel_t aChannels[4];
};

// Adding an uncompressed format means adding a row here. Bits no channel covers, like the top byte
// of X8R8G8B8, are ignored on reading and written as 0. In R5G6B5 full red is 31 << 11, or 0xF800.
// No channel may straddle bit 64, because TexelBits_t reads and writes each one within a single
// word.
constexpr Layout_t kLayouts[] = {
    {D3DFMT_A8R8G8B8,
     4,
     4,
     {{'b', 0, 8, UNORM}, {'g', 8, 8, UNORM}, {'r', 16, 8, UNORM}, {'a', 24, 8, UNORM}}},
    {D3DFMT_X8R8G8B8, 4, 3, {{'b', 0, 8, UNORM}, {'g', 8, 8, UNORM}, {'r', 16, 8, UNORM}}},
    {D3DFMT_A8B8G8R8,
     4,
     4,
     {{'r', 0, 8, UNORM}, {'g', 8, 8, UNORM}, {'b', 16, 8, UNORM}, {'a', 24, 8, UNORM}}},
    {D3DFMT_X8B8G8R8, 4, 3, {{'r', 0, 8, UNORM}, {'g', 8, 8, UNORM}, {'b', 16, 8, UNORM}}},
    {D3DFMT_R8G8B8, 3, 3, {{'b', 0, 8, UNORM}, {'g', 8, 8, UNORM}, {'r', 16, 8, UNORM}}},
    {D3DFMT_R5G6B5, 2, 3, {{'b', 0, 5, UNORM}, {'g', 5, 6, UNORM}, {'r', 11, 5, UNORM}}},
    {D3DFMT_X1R5G5B5, 2, 3, {{'b', 0, 5, UNORM}, {'g', 5, 5, UNORM}, {'r', 10, 5, UNORM}}},
    {D3DFMT_A1R5G5B5,
     2,
     4,
     {{'b', 0, 5, UNORM}, {'g', 5, 5, UNORM}, {'r', 10, 5, UNORM}, {'a', 15, 1, UNORM}}},
    {D3DFMT_A4R4G4B4,
     2,
     4,
     {{'b', 0, 4, UNORM}, {'g', 4, 4, UNORM}, {'r', 8, 4, UNORM}, {'a', 12, 4, UNORM}}},
    {D3DFMT_X4R4G4B4, 2, 3, {{'b', 0, 4, UNORM}, {'g', 4, 4, UNORM}, {'r', 8, 4, UNORM}}},
    {D3DFMT_A8R3G3B2, 2, 4, {{'b', 0, 2, UNORM}, {'g', 2, 3, UNORM}, {'r', 5, 3, UNORM}, {'a', 8, 8, UNORM}}},
    {D3DFMT_R3G3B2, 1, 3, {{'b', 0, 2, UNORM}, {'g', 2, 3, UNORM}, {'r', 5, 3, UNORM}}},
    {D3DFMT_A2R10G10B10,
     4,
     4,
     {{'b', 0, 10, UNORM}, {'g', 10, 10, UNORM}, {'r', 20, 10, UNORM}, {'a', 30, 2, UNORM}}},
    {D3DFMT_A2B10G10R10,
     4,
     4,
     {{'r', 0, 10, UNORM}, {'g', 10, 10, UNORM}, {'b', 20, 10, UNORM}, {'a', 30, 2, UNORM}}},
    {D3DFMT_G16R16, 4, 2, {{'r', 0, 16, UNORM}, {'g', 16, 16, UNORM}}},
    {D3DFMT_A16B16G16R16,
     8,
     4,
     {{'r', 0, 16, UNORM}, {'g', 16, 16, UNORM}, {'b', 32, 16, UNORM}, {'a', 48, 16, UNORM}}},
    {D3DFMT_A8, 1, 1, {{'a', 0, 8, UNORM}}},
    {D3DFMT_L8, 1, 1, {{'l', 0, 8, UNORM}}},
    {D3DFMT_A8L8, 2, 2, {{'l', 0, 8, UNORM}, {'a', 8, 8, UNORM}}},
    {D3DFMT_A4L4, 1, 2, {{'l', 0, 4, UNORM}, {'a', 4, 4, UNORM}}},
    {D3DFMT_L16, 2, 1, {{'l', 0, 16, UNORM}}},
    {D3DFMT_R16F, 2, 1, {{'r', 0, 16, FLOAT16}}},
    {D3DFMT_G16R16F, 4, 2, {{'r', 0, 16, FLOAT16}, {'g', 16, 16, FLOAT16}}},
    {D3DFMT_A16B16G16R16F,
     8,
     4,
     {{'r', 0, 16, FLOAT16}, {'g', 16, 16, FLOAT16}, {'b', 32, 16, FLOAT16}, {'a', 48, 16, FLOAT16}}},
    {D3DFMT_R32F, 4, 1, {{'r', 0, 32, FLOAT32}}},
    {D3DFMT_G32R32F, 8, 2, {{'r', 0, 32, FLOAT32}, {'g', 32, 32, FLOAT32}}},
    {D3DFMT_A32B32G32R32F,
     16,
     4,
     {{'r', 0, 32, FLOAT32}, {'g', 32, 32, FLOAT32}, {'b', 64, 32, FLOAT32}, {'a', 96, 32, FLOAT32}}},
};

// A null result means the format has no uncompressed layout, which includes the DXT formats.
const Layout_t* FindLayout(D3DFORMAT format) {
  for (const Layout_t& layout : kLayouts)
    if (layout.eFormat == format) return &layout;
  return nullptr;
}

// Rebuilds the number as 32-bit float bits: the exponent is rebiased from 15 to 127 and the
// mantissa widened from 10 to 23 bits. 0x3C00 has exponent 15, which becomes 127, giving 1.0.
float HalfToFloat(uint16_t h) {
  uint32_t sign = static_cast<uint32_t>(h & 0x8000) << 16;
  uint32_t exponent = (h >> 10) & 0x1F;
  uint32_t mantissa = h & 0x3FF;
  uint32_t bits;
  if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {  // subnormal: normalise
      // Shifts until the leading one reaches bit 10, where a normal number has its implicit one,
      // and lowers the exponent to match. The smallest value, mantissa 1, takes ten shifts, so e
      // ends at 9 and the exponent is 103, giving 2 to the power -24.
      int e = -1;
      do {
        ++e;
        mantissa <<= 1;
      } while (!(mantissa & 0x400));
      bits = sign | (static_cast<uint32_t>(127 - 15 - e) << 23) | ((mantissa & 0x3FF) << 13);
    }
  } else if (exponent == 31) {
    // Infinity has mantissa 0 and stays infinity; for a NaN the mantissa is kept, so it stays a
    // NaN.
    bits = sign | 0x7F800000u | (mantissa << 13);
  } else {
    bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
  }
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Narrows to 16 bits, rounding the magnitude to nearest with ties away from zero, since the sign
// is held apart.
uint16_t FloatToHalf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
  uint32_t exponent = (bits >> 23) & 0xFF;
  uint32_t mantissa = bits & 0x7FFFFF;
  // Any NaN becomes one with a single mantissa bit set; simply dropping the low bits could leave
  // mantissa 0, which means infinity.
  if (exponent == 0xFF) return static_cast<uint16_t>(sign | 0x7C00 | (mantissa ? 0x200 : 0));
  int e = static_cast<int>(exponent) - 127 + 15;
  // Magnitudes of 65536 and up become infinity.
  if (e >= 31) return static_cast<uint16_t>(sign | 0x7C00);
  if (e <= 0) {
    // Below 2 to the power -25 even rounding up cannot reach the smallest half, so only the sign
    // survives.
    if (e < -10) return sign;
    // Subnormals have no implicit one, so it must be made explicit before the shift.
    mantissa |= 0x800000;
    uint32_t shift = static_cast<uint32_t>(14 - e);
    uint32_t half = mantissa >> shift;
    if ((mantissa >> (shift - 1)) & 1) ++half;  // round half up
    return static_cast<uint16_t>(sign | half);
  }
  // Rounding can run through to infinity: 65520 gives 0x7BFF with the next bit set, so it ends as
  // 0x7C00.
  uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
  if (mantissa & 0x1000) ++half;  // carries into the exponent correctly
  return static_cast<uint16_t>(sign | half);
}

// The texel's bytes as two little-endian words of 64 bits.
struct TexelBits_t {
  uint64_t lo = 0, hi = 0;
  uint64_t Get(UINT offset, UINT bits) const {
    uint64_t word = offset < 64 ? lo >> offset : hi >> (offset - 64);
    // The test for 64 avoids shifting a 64-bit value by its full width, which is undefined in C++.
    return bits >= 64 ? word : word & ((uint64_t{1} << bits) - 1);
  }
  // Only ORs bits in, so the field must still be zero; WriteTexel starts from a fresh TexelBits_t
  // for each texel.
  void Set(UINT offset, UINT bits, uint64_t value) {
    uint64_t mask = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    value &= mask;
    if (offset < 64)
      lo |= value << offset;
    else
      hi |= value << (offset - 64);
  }
};

TexelBits_t LoadBits(const uint8_t* p, UINT bytes) {
  TexelBits_t t;
  // Copying through a zeroed buffer reads no more than the texel's own bytes, so the last texel of
  // a slice is not read past its end.
  uint8_t buffer[16] = {};
  std::memcpy(buffer, p, bytes);
  std::memcpy(&t.lo, buffer, 8);
  std::memcpy(&t.hi, buffer + 8, 8);
  return t;
}

void StoreBits(const TexelBits_t& t, uint8_t* p, UINT bytes) {
  uint8_t buffer[16];
  std::memcpy(buffer, &t.lo, 8);
  std::memcpy(buffer + 8, &t.hi, 8);
  // Writes just the texel's bytes; for a 3-byte format the next texel stays intact.
  std::memcpy(p, buffer, bytes);
}

float Clamp01(float v) {
  // WriteTexel converts the result to an integer, which is undefined for a NaN, so it has to
  // become a number here.
  if (!(v > 0.0f)) return 0.0f;  // NaN too
  return v < 1.0f ? v : 1.0f;
}

D3DXCOLOR ReadTexel(const Layout_t& layout, const uint8_t* p) {
  // Channels a format lacks read as Direct3D samples them: colour 1 (0 for A8), alpha 1.
  float colour = layout.eFormat == D3DFMT_A8 ? 0.0f : 1.0f;
  D3DXCOLOR c(colour, colour, colour, 1.0f);
  TexelBits_t bits = LoadBits(p, layout.uBytes);
  for (int i = 0; i < layout.iChannels; ++i) {
    const Channel_t& ch = layout.aChannels[i];
    uint64_t raw = bits.Get(ch.uOffset, ch.uBits);
    float v;
    if (ch.eKind == FLOAT32) {
      uint32_t w = static_cast<uint32_t>(raw);
      std::memcpy(&v, &w, 4);
    } else if (ch.eKind == FLOAT16) {
      v = HalfToFloat(static_cast<uint16_t>(raw));
    } else {
      // Dividing by the largest code makes full scale exactly 1: a 5-bit 31 reads as 1.0 and 16 as
      // about 0.516.
      v = static_cast<float>(raw) / static_cast<float>((uint64_t{1} << ch.uBits) - 1);
    }
    switch (ch.cName) {
      case 'r':
        c.r = v;
        break;
      case 'g':
        c.g = v;
        break;
      case 'b':
        c.b = v;
        break;
      case 'a':
        c.a = v;
        break;
      default:
        // Luminance goes to all three colours, which makes a grey.
        c.r = c.g = c.b = v;
        break;
    }
  }
  return c;
}

void WriteTexel(const Layout_t& layout, const D3DXCOLOR& c, uint8_t* p) {
  TexelBits_t bits;
  for (int i = 0; i < layout.iChannels; ++i) {
    const Channel_t& ch = layout.aChannels[i];
    float v;
    switch (ch.cName) {
      case 'r':
        v = c.r;
        break;
      case 'g':
        v = c.g;
        break;
      case 'b':
        v = c.b;
        break;
      case 'a':
        v = c.a;
        break;
      default:
        // The weights add up to 1, so a grey written as luminance keeps its brightness.
        v = 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b;
        break;
    }
    uint64_t raw;
    // Float channels are stored without clamping, so values outside 0..1 survive in these formats.
    if (ch.eKind == FLOAT32) {
      uint32_t w;
      std::memcpy(&w, &v, 4);
      raw = w;
    } else if (ch.eKind == FLOAT16) {
      raw = FloatToHalf(v);
    } else {
      double top = static_cast<double>((uint64_t{1} << ch.uBits) - 1);
      // Adding 0.5 before the floor rounds to nearest: 0.5 in 8 bits is 127.5 + 0.5 = 128.
      raw = static_cast<uint64_t>(std::floor(Clamp01(v) * top + 0.5));
    }
    bits.Set(ch.uOffset, ch.uBits, raw);
  }
  StoreBits(bits, p, layout.uBytes);
}

}  // namespace

bool D3DXPixelsIsDXT(D3DFORMAT format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
         format == D3DFMT_DXT5;
}

bool D3DXPixelsKnown(D3DFORMAT format) { return D3DXPixelsIsDXT(format) || FindLayout(format) != nullptr; }

// For a format that is neither DXT nor in the table, out is left as it was, so callers should ask
// D3DXPixelsKnown first.
void D3DXReadTexels(D3DFORMAT format, const uint8_t* bits, UINT pitch, UINT width, UINT height,
                    D3DXCOLOR* out) {
  if (D3DXPixelsIsDXT(format)) {
    UINT blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    D3DXCOLOR block[16];
    // Rounds up to whole blocks: a width of 5 needs two. Here pitch is the distance between rows
    // of blocks, not of texels.
    for (UINT by = 0; by < (height + 3) / 4; ++by) {
      for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
        D3DXDecodeDXTBlock(
            format, bits + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * blockBytes, block);
        // A block always decodes to 16 texels; those beyond the slice's edge are dropped, as they
        // would land in the next row or past the array.
        for (UINT y = 0; y < 4 && by * 4 + y < height; ++y)
          for (UINT x = 0; x < 4 && bx * 4 + x < width; ++x)
            out[static_cast<size_t>(by * 4 + y) * width + bx * 4 + x] = block[y * 4 + x];
      }
    }
    return;
  }
  const Layout_t* layout = FindLayout(format);
  if (!layout) return;
  for (UINT y = 0; y < height; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x)
      out[static_cast<size_t>(y) * width + x] =
          ReadTexel(*layout, row + static_cast<size_t>(x) * layout->uBytes);
  }
}

void D3DXWriteTexels(D3DFORMAT format, const D3DXCOLOR* in, UINT width, UINT height, uint8_t* bits,
                     UINT pitch) {
  if (D3DXPixelsIsDXT(format)) {
    UINT blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    D3DXCOLOR block[16];
    for (UINT by = 0; by < (height + 3) / 4; ++by) {
      for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
        // A block past the edge repeats the last row and column.
        for (UINT y = 0; y < 4; ++y) {
          // With a width of 5, the second block takes source columns 4, 4, 4, 4. An empty slice
          // never gets here, so height - 1 cannot wrap.
          UINT sy = by * 4 + y < height ? by * 4 + y : height - 1;
          for (UINT x = 0; x < 4; ++x) {
            UINT sx = bx * 4 + x < width ? bx * 4 + x : width - 1;
            block[y * 4 + x] = in[static_cast<size_t>(sy) * width + sx];
          }
        }
        D3DXEncodeDXTBlock(format, block,
                           bits + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * blockBytes);
      }
    }
    return;
  }
  const Layout_t* layout = FindLayout(format);
  if (!layout) return;
  for (UINT y = 0; y < height; ++y) {
    uint8_t* row = bits + static_cast<size_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x)
      WriteTexel(*layout, in[static_cast<size_t>(y) * width + x],
                 row + static_cast<size_t>(x) * layout->uBytes);
  }
}

// Compares the colour packed to 8 bits per channel, so float texels that round to the key match
// too. Alpha counts: the key 0xFF000000 removes opaque black but not half-transparent black.
void D3DXApplyColorKey(D3DXCOLOR* texels, size_t count, D3DCOLOR key) {
  for (size_t i = 0; i < count; ++i)
    if (static_cast<DWORD>(texels[i]) == key) texels[i] = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
}
