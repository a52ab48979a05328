// MathUtil.h -- the small float helpers every subsystem shares: clamps, minimum and maximum,
// rounding and a clamped linear map.
#pragma once
#include <cstdint>

#include "core/FloatToInt.h"
#include "platform/d3dx/D3DXMath.h"

// The lower bound wins when the bounds cross.
inline float FloatClamp(float value, float low, float high) {
  if (low > value) return low;
  if (value > high) return high;
  return value;
}

inline float IntClampToFloat(float value, int32_t low, int32_t high) {
  return FloatClamp(value, static_cast<float>(low), static_cast<float>(high));
}

// Both give b when the values are equal or unordered (a NaN).
inline float FloatMin(float a, float b) { return a < b ? a : b; }
inline float FloatMax(float a, float b) { return a > b ? a : b; }

inline float Min4(float a, float b, float c, float d) { return FloatMin(FloatMin(a, b), FloatMin(c, d)); }
inline float Max4(float a, float b, float c, float d) { return FloatMax(FloatMax(a, b), FloatMax(c, d)); }

// Nearest integer, halves away from zero. The half is added in double: in float, 0.49999997 + 0.5
// rounds up to 1 and an odd value from 2^23 on moves to its even neighbour.
inline int32_t RoundToInt(float value) {
  const double wide = static_cast<double>(value);
  return DoubleToInt(wide >= 0.0 ? wide + 0.5 : wide - 0.5);
}

// y0 + (x - x0) * (y1 - y0) / (x1 - x0), kept between y0 and y1. With x1 = x0 the map is a step:
// y1 from x0 on, y0 below it.
inline float LerpClamped(float x, float x0, float x1, float y0, float y1) {
  if (x1 == x0) return x >= x0 ? y1 : y0;
  float y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  return FloatClamp(y, FloatMin(y0, y1), FloatMax(y0, y1));
}

// LerpClamped over double inputs (times that run long), with the same rule for equal ends; the
// result is a float. An input that is not a number reads the lower of y0 and y1.
inline float LerpClampedDouble(double x, double x0, double x1, double y0, double y1) {
  if (x1 == x0) return static_cast<float>(x >= x0 ? y1 : y0);
  const double y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  const double low = y0 < y1 ? y0 : y1;
  const double high = y0 < y1 ? y1 : y0;
  return static_cast<float>(y >= high ? high : y >= low ? y : low);
}

inline float Vec2GetY(const D3DXVECTOR2& pair) { return pair.y; }
