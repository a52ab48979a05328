// LandRegionCentre.h -- what the road and texture effects read of the current region: its centre
// cell and its cell rectangle. Until the level's regions are in place the current region is the
// whole map around its corner (0, 0).
#pragma once
#include <cstdint>

#include "HXWorld/TesselWorld.h"
#include "level/LandRect.h"

inline void LandRegionCentreCell(int32_t* x, int32_t* z) {
  *x = 0;
  *z = 0;
}

// The rectangle {x0, z0, x1, z1}, inclusive, clamped to the map.
inline LandCellRect_t LandRegionCellRect() {
  if (!g_pTesselWorld) return {0, 0, 0, 0};
  return {0, 0, g_pTesselWorld->m_aiGridSize[0] * TesselWorld_c::kTileSize - 1,
          g_pTesselWorld->m_aiGridSize[2] * TesselWorld_c::kTileSize - 1};
}

// The texture fades of the tile whose first cell is (x0, z0), 256 in row order.
inline void LandRegionTextureFade(int32_t x0, int32_t z0, float* fades) {
  (void)x0;
  (void)z0;
  for (int32_t i = 0; i < 256; ++i) fades[i] = 1.0f;
}
