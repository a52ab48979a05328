// LandStitch.cpp -- sharing the textures of land patch edges with the neighbouring patches.
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/LandGrid.h"

namespace {

// Makes the textures used in a patch's border cells known to the patches around it.
// StitchLandEdges takes the patch and each existing neighbour in turn and passes every cell of the
// shared edge or corner to ShareEdgeTextures. That either gives the neighbour the texture or
// removes the layer from the patch's own cell, so later neighbours see the weights left by earlier
// ones.
constexpr int32_t kLast = TesselLandObject_c::kCells - 1;
constexpr uint8_t kFull = 255;

}  // namespace

void TesselWorld_c::ShareEdgeTextures(TesselLandObject_c* patch, TesselLandObject_c* neighbour, int32_t i,
                                      int32_t j) {
  LandCell_t* cell = patch->Cell(i, j);
  if (!cell) return;
  for (int k = 0; k < TesselLandObject_c::kLayers; ++k) {
    const int32_t texture = patch->m_aiTextures[k];
    if (cell->m_aWeights[k] == 0 || texture < 0) continue;
    int free = -1;
    bool shared = false;
    for (int n = 0; n < TesselLandObject_c::kLayers && !shared; ++n) {
      shared = neighbour->m_aiTextures[n] == texture;
      // Remembers the lowest empty slot; it is used only if the texture turns up in no slot.
      if (free < 0 && neighbour->m_aiTextures[n] == -1) free = n;
    }
    if (shared) continue;
    if (free >= 0) {
      // Only the slot is filled; the neighbour's cell weights stay as they are.
      neighbour->m_aiTextures[free] = texture;
      continue;
    }
    // Clearing a layer that covers the cell alone would leave no weight at all, so the others are
    // raised first: 255, 0, 0, 0, 0, 0 becomes 0, 255, 255, 255, 255, 255. The layers after k are
    // then tested by this same loop with their new weights.
    if (cell->m_aWeights[k] == kFull)
      for (uint8_t& weight : cell->m_aWeights) weight = kFull;
    cell->m_aWeights[k] = 0;
  }
}

void TesselWorld_c::StitchLandEdges(int32_t x, int32_t z) {
  TesselLandObject_c* patch = GetLandObjectAt(x, z);
  if (!patch) return;
  const int32_t nx = m_aiGridSize[0], nz = m_aiGridSize[2];
  struct Edge_t {
    int32_t dx, dz;
    bool present;
    int32_t i0, j0, di, dj;  // the first cell of the patch's edge and the step along it
    int32_t cells;
  };
  const Edge_t edges[] = {
      {0, -1, z > 0, 0, 0, 1, 0, 16},
      {-1, -1, z > 0 && x > 0, 0, 0, 0, 0, 1},
      {1, -1, z > 0 && x < nx - 1, kLast, 0, 0, 0, 1},
      {0, 1, z < nz - 1, 0, kLast, 1, 0, 16},
      {-1, 1, z < nz - 1 && x > 0, 0, kLast, 0, 0, 1},
      {1, 1, z < nz - 1 && x < nx - 1, kLast, kLast, 0, 0, 1},
      {-1, 0, x > 0, 0, 0, 0, 1, 16},
      {1, 0, x < nx - 1, kLast, 0, 0, 1, 16},
  };
  for (const Edge_t& edge : edges) {
    // Keeps GetLandObjectAt from being asked for a tile outside the grid.
    if (!edge.present) continue;
    TesselLandObject_c* neighbour = GetLandObjectAt(x + edge.dx, z + edge.dz);
    if (!neighbour) continue;
    for (int32_t n = 0; n < edge.cells; ++n)
      ShareEdgeTextures(patch, neighbour, edge.i0 + n * edge.di, edge.j0 + n * edge.dj);
    SceneTileRelease(neighbour->m_pTileEntries->m_pTile, false);
  }
  SceneTileRelease(patch->m_pTileEntries->m_pTile, false);
}
