// LandMaterialApply.h -- the material appliers: a material's values per cell blended into the
// texture slots and weights of the tiles of a rectangle, one tile at a time.
//
// The region applier works over the current region's rectangle and fades the values by the
// region's texture fade; the road applier works over the road's coverage rectangle without a fade
// and asks for the material as a road's. The rectangle is half-open here: column x1 and row z1
// are never painted. Patches are released without the refresh request (weights change no box).
#pragma once
#include <cstdint>

struct LandMaterial_t;

// A material effect's value of a cell, asked only for cells inside the rectangle, tile row by
// tile row and cell row by cell row.
class LandMaterialSource_i {
 public:
  virtual ~LandMaterialSource_i() = default;
  virtual float Value(int32_t x, int32_t z) = 0;
};

void LandRegionApplyMaterial(const LandMaterial_t& material, int32_t mode, LandMaterialSource_i& source);
void LandRoadApplyMaterial(const LandMaterial_t& material, int32_t mode, LandMaterialSource_i& source);
