// D3DXDXT.cpp -- DXT1 to DXT5 blocks decoded by hand and encoded with stb_dxt.
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/d3dx/D3DXPixels.h"

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

namespace {

// Converts blocks of 16 texels between D3DXCOLOR and the DXT formats. Decoding builds a small
// palette from two end points and looks up each texel by its index bits; DXT2 to DXT5 keep alpha
// in the first 8 bytes and colour in the last 8. Encoding quantises to RGBA bytes and hands them
// to stb_dxt, but a DXT1 block with transparency has its indices chosen here.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Rgb_t {
  int r, g, b;
};

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 255, and a
// five-bit 16 gives 128 | 4 = 132.
Rgb_t Expand565(uint16_t c) {
  int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

D3DXCOLOR ToColour(const Rgb_t& c, float alpha) {
  return D3DXCOLOR(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                   static_cast<float>(c.b) / 255.0f, alpha);
}

// The colour half of a block; fourColour forces the four-colour palette (DXT2 to DXT5).
void DecodeColours(const uint8_t* block, bool fourColour, D3DXCOLOR out[16]) {
  uint16_t c0 = Load16(block), c1 = Load16(block + 2);
  uint32_t indices = Load32(block + 4);
  Rgb_t a = Expand565(c0), b = Expand565(c1);
  D3DXCOLOR palette[4];
  palette[0] = ToColour(a, 1.0f);
  palette[1] = ToColour(b, 1.0f);
  // In DXT1 the order of the raw end points selects the mode: unless c0 > c1, index 3 means
  // transparent black.
  if (fourColour || c0 > c1) {
    palette[2] = ToColour({(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3}, 1.0f);
    palette[3] = ToColour({(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3}, 1.0f);
  } else {
    palette[2] = ToColour({(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}, 1.0f);
    palette[3] = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
  }
  for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

uint8_t ToByte(float v) {
  // Written as a negation so that NaN also gives 0 and never reaches the integer cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::floor(v * 255.0f + 0.5f));
}

// A DXT1 block with transparent texels: the three-colour palette (c0 <= c1) and index 3 for
// every texel of alpha below one half. The end points come from stb_dxt run on the opaque
// texels alone.
void EncodePunchThrough(const uint8_t rgba[64], uint8_t* block) {
  uint8_t opaque[64];
  int firstOpaque = -1;
  for (int i = 0; i < 16; ++i)
    if (rgba[i * 4 + 3] >= 128) {
      firstOpaque = i;
      break;
    }
  if (firstOpaque < 0) {
    std::memset(block, 0, 4);
    std::memset(block + 4, 0xFF, 4);  // c0 == c1: three-colour mode, every index 3
    return;
  }
  for (int i = 0; i < 16; ++i) {
    // A transparent texel borrows the first opaque colour, so its own hidden colour cannot pull
    // the end points.
    int from = rgba[i * 4 + 3] >= 128 ? i : firstOpaque;
    std::memcpy(opaque + i * 4, rgba + from * 4, 4);
    opaque[i * 4 + 3] = 255;
  }
  uint8_t colourBlock[8];
  stb_compress_dxt_block(colourBlock, opaque, 0, STB_DXT_HIGHQUAL);
  uint16_t c0 = Load16(colourBlock), c1 = Load16(colourBlock + 2);
  // Three-colour mode needs c0 <= c1. The swap and the different palette make stb_dxt's indices
  // useless, so they are searched again below.
  if (c0 > c1) std::swap(c0, c1);
  Rgb_t a = Expand565(c0), b = Expand565(c1);
  Rgb_t palette[3] = {a, b, {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}};
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t index = 3;
    if (rgba[i * 4 + 3] >= 128) {
      int best = 1 << 30;
      for (uint32_t k = 0; k < 3; ++k) {
        int dr = rgba[i * 4] - palette[k].r, dg = rgba[i * 4 + 1] - palette[k].g,
            db = rgba[i * 4 + 2] - palette[k].b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
          best = d;
          index = k;
        }
      }
    }
    indices |= index << (2 * i);
  }
  block[0] = static_cast<uint8_t>(c0);
  block[1] = static_cast<uint8_t>(c0 >> 8);
  block[2] = static_cast<uint8_t>(c1);
  block[3] = static_cast<uint8_t>(c1 >> 8);
  for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

}  // namespace

void D3DXDecodeDXTBlock(D3DFORMAT format, const uint8_t* block, D3DXCOLOR out[16]) {
  if (format == D3DFMT_DXT1) {
    DecodeColours(block, false, out);
    return;
  }
  DecodeColours(block + 8, true, out);
  if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
    // Two texels share a byte: texel 5 is the high nibble of block[2].
    for (int i = 0; i < 16; ++i) out[i].a = static_cast<float>((block[i / 2] >> ((i & 1) * 4)) & 15) / 15.0f;
    return;
  }
  int a0 = block[0], a1 = block[1];
  int alphas[8] = {a0, a1};
  if (a0 > a1) {
    // Six steps between the end points: a0 = 200 and a1 = 60 give alphas[2] = (6 * 200 + 60) / 7 =
    // 180.
    for (int k = 1; k <= 6; ++k) alphas[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  } else {
    // Only four steps here, as the last two entries are fixed at 0 and 255.
    for (int k = 1; k <= 4; ++k) alphas[k + 1] = ((5 - k) * a0 + k * a1) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
  }
  uint64_t indices = 0;
  // The 48 index bits are gathered into one integer because three-bit indices straddle bytes:
  // texel 2 uses bits 6 to 8.
  for (int i = 0; i < 6; ++i) indices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i].a = static_cast<float>(alphas[(indices >> (3 * i)) & 7]) / 255.0f;
}

void D3DXEncodeDXTBlock(D3DFORMAT format, const D3DXCOLOR in[16], uint8_t* block) {
  uint8_t rgba[64];
  bool transparent = false;
  for (int i = 0; i < 16; ++i) {
    rgba[i * 4] = ToByte(in[i].r);
    rgba[i * 4 + 1] = ToByte(in[i].g);
    rgba[i * 4 + 2] = ToByte(in[i].b);
    rgba[i * 4 + 3] = ToByte(in[i].a);
    // An alpha of 0.5 rounds to 128 and so still counts as opaque.
    if (rgba[i * 4 + 3] < 128) transparent = true;
  }
  if (format == D3DFMT_DXT1) {
    if (transparent) {
      EncodePunchThrough(rgba, block);
    } else {
      stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
    }
    return;
  }
  if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
    // Explicit alpha: four bits a texel, the first texel in the low nibble.
    for (int i = 0; i < 8; ++i) {
      // Adding 127 rounds to the nearest of 16 levels: 128 gives 2047 / 255 = 8.
      int lo = (rgba[(2 * i) * 4 + 3] * 15 + 127) / 255;
      int hi = (rgba[(2 * i + 1) * 4 + 3] * 15 + 127) / 255;
      block[i] = static_cast<uint8_t>(lo | (hi << 4));
    }
    stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
    return;
  }
  // With the alpha argument set, stb_dxt writes 16 bytes, the interpolated alpha block and then
  // the colour block.
  stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
}
