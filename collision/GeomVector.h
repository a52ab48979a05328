// GeomVector.h -- the three-lane products of the geometry code over four-float vectors: dot and
// cross products, lengths and unit vectors of x, y and z. Lane-wise sums and scalings are
// D3DXVECTOR4's own operators.
#pragma once
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

inline float Dot3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The w lane of a cross product is 0.
inline D3DXVECTOR4 Cross3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return D3DXVECTOR4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

inline float LengthSq3(const D3DXVECTOR4& v) { return Dot3(v, v); }
inline float Length3(const D3DXVECTOR4& v) { return std::sqrt(Dot3(v, v)); }

// All four lanes divided by the length of x, y, z; a vector of length 0 gives the fallback.
inline D3DXVECTOR4 Unit3(const D3DXVECTOR4& v, const D3DXVECTOR4& fallback) {
  float length = Length3(v);
  return length > 0.0f ? v / length : fallback;
}

// The lane of an axis (0 x, 1 y, 2 z, 3 w).
inline float Lane(const D3DXVECTOR4& v, int axis) { return (&v.x)[axis]; }
inline float& Lane(D3DXVECTOR4& v, int axis) { return (&v.x)[axis]; }

inline bool IsFinite3(const D3DXVECTOR4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
