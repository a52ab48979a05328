// GeomReference.h -- double-precision vectors and reference answers for the geometry tests: the
// nearest point of a triangle, a one-sided ray-triangle hit and seeded random points.
#pragma once
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/d3dx/D3DXMath.h"

namespace test {

struct Vd {
  double x = 0, y = 0, z = 0;
  Vd() = default;
  Vd(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  explicit Vd(const D3DXVECTOR4& v) : x(v.x), y(v.y), z(v.z) {}
  Vd operator+(const Vd& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vd operator-(const Vd& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vd operator*(double s) const { return {x * s, y * s, z * s}; }
};
inline double Dot(const Vd& a, const Vd& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vd Cross(const Vd& a, const Vd& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vd& v) { return std::sqrt(Dot(v, v)); }

inline D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
inline D3DXVECTOR4 D(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 0.0f); }

// The point of segment a-b nearest to p.
inline Vd NearestOnSegment(const Vd& a, const Vd& b, const Vd& p) {
  Vd e = b - a;
  double len2 = Dot(e, e);
  double t = len2 > 0 ? std::clamp(Dot(p - a, e) / len2, 0.0, 1.0) : 0.0;
  return a + e * t;
}

// The point of the triangle nearest to p: the projection when it falls inside, else the nearest
// of the three edges' points.
inline Vd NearestOnTriangle(const Vd& a, const Vd& b, const Vd& c, const Vd& p) {
  Vd n = Cross(b - a, c - a);
  double n2 = Dot(n, n);
  if (n2 > 0) {
    Vd q = p - n * (Dot(p - a, n) / n2);
    if (Dot(Cross(b - a, q - a), n) >= 0 && Dot(Cross(c - b, q - b), n) >= 0 &&
        Dot(Cross(a - c, q - c), n) >= 0)
      return q;
  }
  Vd best = NearestOnSegment(a, b, p);
  for (Vd candidate : {NearestOnSegment(b, c, p), NearestOnSegment(c, a, p)})
    if (Length(candidate - p) < Length(best - p)) best = candidate;
  return best;
}

inline double TriangleDistance(const D3DXVECTOR4* t, const Vd& p) {
  return Length(NearestOnTriangle(Vd(t[0]), Vd(t[1]), Vd(t[2]), p) - p);
}

// The unit direction from one point towards another (w = 0).
inline D3DXVECTOR4 Aim(const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  D3DXVECTOR4 d = to - from;
  d.w = 0.0f;
  return d / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

struct Random {
  explicit Random(uint32_t seed) : engine(seed) {}
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
  D3DXVECTOR4 Point(float extent) {
    return P(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent));
  }
  D3DXVECTOR4 Direction() {
    for (;;) {
      D3DXVECTOR4 v = D(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
      float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      if (len > 0.1f && len <= 1.0f) return v / len;
    }
  }
  std::mt19937 engine;
};

}  // namespace test
