// FloatToInt.h -- the one checked float-to-integer conversion of the program.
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
