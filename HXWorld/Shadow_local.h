// Shadow_local.h -- the small vector helpers that the shadow fittings' files share.
#pragma once
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

// The point times the matrix, divided by its w (a direction, w 0, is left as it comes out).
inline D3DXVECTOR4 ShadowTransform(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &p, &m);
  if (out.w != 0.0f) out /= out.w;
  return out;
}

inline float ShadowLength3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline bool ShadowMatrixFinite(const D3DXMATRIX& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m(r, c))) return false;
  return true;
}
