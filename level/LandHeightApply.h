// LandHeightApply.h -- the height appliers: they walk the land in tiles over a rectangle of cells,
// take a shape's value for each cell inside it, fade the values by the current region, blend them
// with the tile's heights and write the tile back within each cell's height lock.
//
// Each tile's land object is taken and released once per tile (with a refresh: the patch's box
// follows its heights). Written heights saturate to what a cell holds (-2048.0 .. 2047.9375); a
// value that is not a number leaves the cell's height as it was. Main thread only.
#pragma once
#include <cstdint>

#include "level/LandRect.h"

// A height for any cell; it may read the live land.
class LandHeightShape_i {
 public:
  virtual ~LandHeightShape_i() = default;
  virtual float HeightAt(int32_t x, int32_t z) = 0;
  // Whether the road applier gives this cell the shape's value (else the neutral value).
  virtual bool AcceptsRoadCell(int32_t, int32_t) { return true; }
};

// The height blend modes (any other value blends as set).
enum LandHeightMode_e : int32_t {
  LAND_HEIGHT_ADD,
  LAND_HEIGHT_FADE,
  LAND_HEIGHT_SET,
  LAND_HEIGHT_LOWER,
  LAND_HEIGHT_RAISE,
};

// The region's own appliers are LandRegion_c::ApplyHeight and ApplyHeightMasked (level/LandRegion.h).
// The road applier over the rectangle: no fade; cells the shape accepts take its value, blended by
// mode (0 add, 1 and 4 maximum, 3 minimum, any other set).
void LandRoadApplyHeight(LandHeightShape_i& shape, int32_t mode, const LandCellRect_t& rect);
