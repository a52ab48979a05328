// FloatToInt.h -- the one checked float-to-integer (and double-to-float) conversion of the program.
//
// The game was written for a processor whose truncating conversion gives the "integer
// indefinite" value (the most negative integer) for NaN and for values outside the integer's
// range; in C++ such a conversion is undefined. Every float-to-int conversion whose input may be
// out of range (script arguments, file values, noise coordinates) goes through these, which
// truncate toward zero and give that same most-negative value for what does not fit.
#pragma once
#include <cstdint>

inline int32_t DoubleToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

inline int32_t FloatToInt(float value) { return DoubleToInt(static_cast<double>(value)); }

inline int64_t DoubleToInt64(double value) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// A double narrowed to float with round-to-nearest, as the processor does it: values past the
// largest float by half a step or more become infinities of their sign, the rest of the way
// rounds to the largest float (a plain cast of such values is undefined).
inline float DoubleToFloat(double value) {
  constexpr double kLargest = 3.4028234663852886e38;
  constexpr double kOverflow = 3.4028235677973366e38;  // the largest float plus half a step
  if (value >= kOverflow) return __builtin_huge_valf();
  if (value <= -kOverflow) return -__builtin_huge_valf();
  if (value > kLargest) return static_cast<float>(kLargest);
  if (value < -kLargest) return -static_cast<float>(kLargest);
  return static_cast<float>(value);
}
