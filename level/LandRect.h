// LandRect.h -- a rectangle of land cells as the level generator passes it between its steps.
#pragma once
#include <cstdint>

// Cells x0 .. x1 by z0 .. z1; whether the upper bounds belong to it is the reader's rule (the
// height appliers include them, the texture appliers and the road passes do not).
struct LandCellRect_t {
  int32_t x0;
  int32_t z0;
  int32_t x1;
  int32_t z1;
  bool operator==(const LandCellRect_t&) const = default;
};
