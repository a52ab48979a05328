// MinimapFog.cpp -- the minimap's fog of war: the 256 x 256 table of explored values raised by a
// 48 x 48 brush around the focus and the icons that reveal, its fade at the table's border, the
// brush read from "minimap_warfog.bin", and the fog texture the minimap shader darkens with.
#include <cstring>

#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Report.h"

namespace {

// Keeps a byte table of how far each part of the map has been explored and copies it into a
// texture when the minimap is drawn with fog. World positions become a row and column in
// MinimapFogTexel, which both the queries and MinimapFogReveal go through, so they agree on the
// texel. Revealing only raises values, and they last until MinimapFogSetUp clears the table. That
// call must come before any reveal, since it also loads the brush.
constexpr int kSize = MINIMAP_FOG_SIZE;
constexpr int kBrush = MINIMAP_FOG_BRUSH;
constexpr int kHalfBrush = kBrush / 2;
constexpr int kEdge = 8;
constexpr uint32_t kPixelOffsetField = 10;  // the bitmap header's offset of the pixels
constexpr uint32_t kHeaderBytes = kPixelOffsetField + 4;
constexpr uint64_t kPixelBytes = uint64_t(kBrush) * kBrush * 4;
// A texel must exceed this to count as revealed away from the border; FogAlpha starts its ramp at
// the same 10.
constexpr uint8_t kRevealed = 10;
constexpr float kTexelLow = -64.0f;  // beyond either bound no texel of a window lies in the table
constexpr float kTexelHigh = 320.0f;

uint8_t g_aTable[kSize * kSize];
uint8_t g_aBrush[kBrush * kBrush];
bool g_bDisplay = true;
RenderDynamicTexture_c* g_pTexture = nullptr;

// The ends differ: index 0 gives 0, but index 255 gives 0.125. Negative indices give negative
// values, which MinimapFogEdgeFade raises to 0.
float Ramp(int32_t i) {
  if (i < kEdge) return float(i) * 0.125f;
  if (i >= kSize - kEdge) return float(kSize - i) * 0.125f;
  return 1.0f;
}

int32_t TexelIndex(float value) {
  // Written as a negated test so that NaN enters this branch too and yields 0. The bounds are
  // applied before the cast because converting an out-of-range float to an integer is undefined.
  if (!(value >= kTexelLow))
    return value > 0.0f ? int32_t(kTexelHigh) : value < 0.0f ? int32_t(kTexelLow) : 0;
  if (value > kTexelHigh) return int32_t(kTexelHigh);
  return int32_t(value);
}

bool InTable(int32_t row, int32_t column) { return row >= 0 && row < kSize && column >= 0 && column < kSize; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Row 0 lies at the high end of z. With a world width of 1025, x = 512 gives column 256 * 512 /
// 1024 = 128.
void MinimapFogTexel(const D3DXVECTOR4& position, int32_t* row, int32_t* column) {
  const float wx = float(int32_t(g_Minimap.m_fWorldX)) - 1.0f,
              wz = float(int32_t(g_Minimap.m_fWorldZ)) - 1.0f;
  *column = TexelIndex(float(kSize) * position.x / wx);
  *row = TexelIndex(float(kSize) * (1.0f - position.z / wz));
}

float MinimapFogEdgeFade(int32_t row, int32_t column) {
  const float a = Ramp(row), b = Ramp(column);
  const float fade = a < b ? a : b;
  return fade < 0.0f ? 0.0f : fade;
}

float MinimapFogEdgeFadeAt(const D3DXVECTOR4& position) {
  int32_t row, column;
  MinimapFogTexel(position, &row, &column);
  return InTable(row, column) ? MinimapFogEdgeFade(row, column) : 0.0f;
}

uint8_t MinimapFogValueAt(const D3DXVECTOR4& position) {
  int32_t row, column;
  MinimapFogTexel(position, &row, &column);
  return InTable(row, column) ? g_aTable[row * kSize + column] : 0;
}

bool MinimapFogIsRevealedAt(const D3DXVECTOR4& position) {
  const uint8_t value = MinimapFogValueAt(position);
  return value > kRevealed || (value && MinimapFogEdgeFadeAt(position) == 0.0f);
}

void MinimapFogReveal(const D3DXVECTOR4& position) {
  int32_t row, column;
  MinimapFogTexel(position, &row, &column);
  // The window is cut at the table's border; row and column 255 are never written.
  const int32_t r0 = Clamp(row - kHalfBrush, 0, kSize - 1), r1 = Clamp(row + kHalfBrush, 0, kSize - 1);
  const int32_t c0 = Clamp(column - kHalfBrush, 0, kSize - 1), c1 = Clamp(column + kHalfBrush, 0, kSize - 1);
  for (int32_t r = r0; r < r1; ++r)
    for (int32_t c = c0; c < c1; ++c) {
      // The index is taken from the uncut centre, so cutting the window at the border trims the
      // brush without shifting it.
      const float brush = g_aBrush[(r - row + kHalfBrush) * kBrush + (c - column + kHalfBrush)];
      const uint8_t value = uint8_t(uint32_t(MinimapFogEdgeFade(r, c) * brush) & 0xFF);
      uint8_t& texel = g_aTable[r * kSize + c];
      // Keeping the larger value means overlapping reveals never darken explored ground.
      if (value > texel) texel = value;
    }
}

void MinimapFogUpdate() {
  if (g_Minimap.m_bExists && g_Minimap.m_vFocus.y > 1.0f) MinimapFogReveal(g_Minimap.m_vFocus);
}

bool MinimapFogBrushFromBytes(const uint8_t* data, uint32_t size, uint8_t* brush) {
  // Cleared first, so every failure leaves a brush that reveals nothing; the caller must supply
  // kBrush * kBrush bytes.
  std::memset(brush, 0, kBrush * kBrush);
  if (!data || size < kHeaderBytes) return false;
  uint32_t offset = 0;
  std::memcpy(&offset, data + kPixelOffsetField, 4);
  // The sum is made in 64 bits, as a huge offset could wrap round in 32 and pass the test.
  if (uint64_t(offset) + kPixelBytes > size) return false;
  for (int i = 0; i < kBrush * kBrush; ++i) {
    // Uses the second byte of each four-byte pixel: 255 becomes 129, and 40 or less becomes 0.
    const int value = int(float(data[offset + uint64_t(i) * 4 + 1]) * 0.6f - 24.0f);
    brush[i] = uint8_t(Clamp(value, 0, 255));
  }
  return true;
}

void MinimapFogSetUp() {
  MinimapFogReleaseTexture();
  g_pTexture = RenderCreateDynamicTexture(kSize, kSize, D3DFMT_L8, 1);
  std::memset(g_aTable, 0, sizeof(g_aTable));
  File_c* file = FileOpen("minimap_warfog.bin");
  if (!MinimapFogBrushFromBytes(file ? file->m_pData : nullptr, file ? file->m_uSize : 0, g_aBrush))
    Warning("MinimapFogSetUp: \"minimap_warfog.bin\" is missing or short: the fog of war reveals nothing");
  if (file) FileClose(file);
  // Each set-up turns the display off, so it has to be switched on afterwards.
  g_bDisplay = false;
}

void MinimapFogReleaseTexture() {
  if (g_pTexture) g_pTexture->Release();
  g_pTexture = nullptr;
}

void MinimapFogBindTexture() {
  if (!g_pTexture) return;
  int pitch = 0;
  if (auto* bits = static_cast<uint8_t*>(g_pTexture->LockRect(0, &pitch))) {
    // Copied row by row because the texture's pitch may be wider than 256 bytes.
    for (int row = 0; row < kSize; ++row)
      std::memcpy(bits + size_t(row) * size_t(pitch), g_aTable + row * kSize, kSize);
    g_pTexture->UnlockRect();
  }
  g_pTexture->Bind(2);
  RenderSetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  RenderSetSamplerState(2, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

void MinimapFogSetDisplay(bool on) { g_bDisplay = on; }
bool MinimapFogGetDisplay() { return g_bDisplay; }
const uint8_t* MinimapFogTable() { return g_aTable; }
const uint8_t* MinimapFogBrush() { return g_aBrush; }
