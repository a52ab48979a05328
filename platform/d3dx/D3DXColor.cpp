// D3DXColor.cpp -- D3DXCOLOR's packing to and from 0xAARRGGBB.
#include "platform/d3dx/D3DXMath.h"

namespace {
// Converts between four float channels and a packed 32-bit colour. Packing clamps to 0..1, sends
// NaN to 0 and rounds to nearest, so 0.5 becomes 128 and an unpacked byte packs back unchanged.
DWORD PackChannel(float value) {
  if (value >= 1.0f) return 0xFFu;
  if (!(value > 0.0f)) return 0u;
  return static_cast<DWORD>(value * 255.0f + 0.5f);
}
}  // namespace

D3DXCOLOR::D3DXCOLOR(DWORD argb) {
  const float scale = 1.0f / 255.0f;
  a = static_cast<float>((argb >> 24) & 0xFFu) * scale;
  r = static_cast<float>((argb >> 16) & 0xFFu) * scale;
  g = static_cast<float>((argb >> 8) & 0xFFu) * scale;
  b = static_cast<float>(argb & 0xFFu) * scale;
}

D3DXCOLOR::operator DWORD() const {
  return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}
