// LandMarks.cpp -- the level's marks in the navigation grid.
#include "level/LandMarks.h"

#include <algorithm>
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "level/LevelBuild.h"
#include "scene/ColSurfaceSettings.h"

namespace {
// Blocks navigation cells where the land is too steep or lies outside the level's height band.
// Both passes walk the land cells that the two grids share, test each one and hand failures to
// LandMarkCellBlocked, which blocks every navigation cell under it. Marks are only ever added, so
// the passes can run in either order.
constexpr float kHeightOffset = 1024.0f;
constexpr double kDegrees = 57.29577951308232;

// The land cells there are: the land grid's, within the navigation grid's.
int32_t LandCellsX() {
  // Without a land grid the count is 0 and the passes do nothing; the division drops a land cell
  // only partly covered.
  return std::min(g_ppLandGridRows ? g_iLandGridRowLength : 0, NavGridWidth() / kNavCellsPerLandCell);
}
int32_t LandCellsZ() {
  return std::min(g_ppLandGridRows ? g_iLandGridRowCount : 0, NavGridHeight() / kNavCellsPerLandCell);
}
}  // namespace

// Navigation cells for which NavGridCell returns null are skipped.
void LandMarkCellBlocked(int32_t x, int32_t z) {
  for (int32_t j = 0; j < kNavCellsPerLandCell; ++j)
    for (int32_t i = 0; i < kNavCellsPerLandCell; ++i)
      if (uint8_t* cell = NavGridCell(x * kNavCellsPerLandCell + i, z * kNavCellsPerLandCell + j))
        *cell = kNavCellBlocked;
}

void LandMarkSteepCells(bool keepAngle) {
  double angle = std::clamp(static_cast<double>(g_LevelBuild.m_fImpassableAngle), 0.0, 90.0);
  if (!keepAngle) {
    // The gravity record of the land's surface: the steepest contact that still holds a walker.
    const double cosine = std::clamp(static_cast<double>(g_aColSurfaceLand[0].m_fCosInner), 0.0, 1.0);
    // A cosine of 0.5 is 60 degrees, so the limit becomes 30 even if the level allows 45.
    angle = std::min(angle, 90.0 - std::acos(cosine) * kDegrees);
  }
  // The slope is compared as a cosine, so smaller means steeper: 30 degrees gives about 0.866.
  const float threshold = static_cast<float>(std::clamp(std::cos(angle / kDegrees), 0.0, 1.0));
  const int32_t cellsX = LandCellsX(), cellsZ = LandCellsZ();
  for (int32_t z = 0; z < cellsZ; ++z)
    for (int32_t x = 0; x < cellsX; ++x)
      if (LandCellSlope(x, z) < threshold) LandMarkCellBlocked(x, z);
}

void LandMarkHeightBand() {
  // Moves the limits onto the scale of stored heights: -10 becomes 1014.
  const float low = g_LevelBuild.m_fImpassableLow + kHeightOffset;
  const float high = g_LevelBuild.m_fImpassableHigh + kHeightOffset;
  const int32_t cellsX = LandCellsX(), cellsZ = LandCellsZ();
  LandPatchRef_t patch;
  for (int32_t z = 0; z < cellsZ; ++z)
    for (int32_t x = 0; x < cellsX; ++x) {
      // Sampled at the cell's middle; a height exactly on a limit stays open.
      const float height = patch.GetHeight(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
      if (height < low || height > high) LandMarkCellBlocked(x, z);
    }
  patch.Release();
}
