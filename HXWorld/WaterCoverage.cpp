// WaterCoverage.cpp -- the coverage map: how much of each 8 x 8 block of land cells lies under water.
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water.h"
#include "core/Memory.h"

namespace {

// Builds a byte map of how much land lies at or below a water level and answers blended lookups
// from it. A build frees the old map first and publishes the size last, and every reader checks
// the rows or the size before it touches a byte.
constexpr int32_t kBlock = 8;

uint8_t** g_ppCoverageRows = nullptr;
int32_t g_iCoverageWidth = 0;
int32_t g_iCoverageHeight = 0;

// One sample of the map as 0..1; blocks outside it (negative ones too) count 0.
float Sample(float column, float row) {
  // Written as a negated "inside" test so that a NaN also counts as outside.
  if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(g_iCoverageWidth) &&
        row < static_cast<float>(g_iCoverageHeight)))
    return 0.0f;
  return g_ppCoverageRows[static_cast<int32_t>(row)][static_cast<int32_t>(column)] / 255.0f;
}

}  // namespace

void WaterFreeCoverage() {
  if (g_ppCoverageRows) {
    // The height must still be the one the rows were allocated with, so it is reset only after
    // this loop.
    for (int32_t z = 0; z < g_iCoverageHeight; ++z) MemFree(g_ppCoverageRows[z]);
    MemFree(g_ppCoverageRows);
  }
  g_ppCoverageRows = nullptr;
  g_iCoverageWidth = g_iCoverageHeight = 0;
}

void WaterBuildCoverage(float level) {
  WaterFreeCoverage();
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  const int32_t width = world->m_aiGridSize[0] * TesselWorld_c::kTileSize / kBlock;
  const int32_t height = world->m_aiGridSize[2] * TesselWorld_c::kTileSize / kBlock;
  if (width <= 0 || height <= 0) return;
  g_ppCoverageRows = static_cast<uint8_t**>(MemAlloc(sizeof(uint8_t*) * height));
  for (int32_t bz = 0; bz < height; ++bz) {
    uint8_t* row = g_ppCoverageRows[bz] = static_cast<uint8_t*>(MemAlloc(width));
    for (int32_t bx = 0; bx < width; ++bx) {
      int32_t count = 0;
      for (int32_t j = 0; j < kBlock; ++j)
        for (int32_t i = 0; i < kBlock; ++i)
          if (LandCellHeight(bx * kBlock + i, bz * kBlock + j) <= level) ++count;
      // Integer division truncates: 32 cells of 64 give 127, and only a full block gives 255.
      row[bx] = static_cast<uint8_t>(count * 255 / (kBlock * kBlock));
    }
  }
  g_iCoverageWidth = width;
  g_iCoverageHeight = height;
}

float WaterCoverageAt(float x, float z) {
  if (!g_ppCoverageRows) return 0.0f;
  // One block is 8 world units, so x = 12 becomes 1.5 and takes half of block 1 and half of block
  // 2.
  const float u = x * 0.125f, v = z * 0.125f;
  if (!std::isfinite(u) || !std::isfinite(v)) return 0.0f;
  // On a whole coordinate both neighbours are the same block and the fraction is 0. Past the last
  // block the upper neighbour counts 0, so the coverage fades out towards that edge.
  const float x0 = std::floor(u), x1 = std::ceil(u), z0 = std::floor(v), z1 = std::ceil(v);
  const float fu = u - x0, fv = v - z0;
  const float near = Sample(x0, z0) + (Sample(x1, z0) - Sample(x0, z0)) * fu;
  const float far = Sample(x0, z1) + (Sample(x1, z1) - Sample(x0, z1)) * fu;
  return near + (far - near) * fv;
}

int32_t WaterCoverageWidth() { return g_iCoverageWidth; }
int32_t WaterCoverageHeight() { return g_iCoverageHeight; }

uint8_t WaterCoverageByte(int32_t bx, int32_t bz) {
  if (!g_ppCoverageRows || bx < 0 || bz < 0 || bx >= g_iCoverageWidth || bz >= g_iCoverageHeight) return 0;
  return g_ppCoverageRows[bz][bx];
}
