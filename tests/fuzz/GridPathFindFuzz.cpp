// GridPathFindFuzz.cpp -- fuzz target: the characters' grid search, its nearest-free lookups and
// the road search on a small grid of any cost bytes, with the border open (tools/NavGridSeeds.h
// gives the layout); then the regions of every layer. No read may leave the planes, every kept
// pair of a path must have a free line, and the label plane must be all zero after each search.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "characters/GridPathSearch.h"
#include "characters/NavGrid.h"
#include "tools/NavGridSeeds.h"

namespace {
int16_t Short(const uint8_t* at) {
  uint16_t raw;
  std::memcpy(&raw, at, 2);
  return static_cast<int16_t>(raw);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kGridPathSeedHeader) return 0;
  NavGridCreate(1 + data[0] % 8, 1 + data[1] % 8);
  const int32_t w = NavGridWidth(), h = NavGridHeight();
  const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
  const uint8_t* costs = data + kGridPathSeedHeader;
  size_t left = size - kGridPathSeedHeader;
  for (int32_t k = 0; k < kNavLayerCount && left > 0; ++k) {
    const size_t n = left < plane ? left : plane;
    std::memcpy(NavGridLayerCells(k), costs, n);
    costs += n;
    left -= n;
  }
  NavGridSetLayer(data[2] % 4);
  g_iGridSearchBudget = data[3] == 255 ? -1 : data[3];
  const GridCell_t start = {Short(data + 4), Short(data + 6)}, goal = {Short(data + 8), Short(data + 10)};
  GridPath_t path;
  if (GridPathFind(start, goal, &path)) {
    if (path.m_iCount < 2 || !(path.m_aCells[0] == start) || !(path.m_aCells[path.m_iCount - 1] == goal))
      std::abort();
    for (int32_t i = 0; i + 1 < path.m_iCount; ++i)
      if (!GridLineFree(path.m_aCells[i + 1], path.m_aCells[i])) std::abort();
  }
  if (!GridLabelsAllZero()) std::abort();
  const GridCell_t near = GridNearestFreeCell(start.x, start.y);
  const GridCell_t toward = GridNearestFreeCellToward(goal.x, goal.y, start.x, start.y);
  if (!(near == kGridNoCell) && NavGridCost(near.x, near.y) != 0) std::abort();
  if (!(toward == kGridNoCell) && NavGridCost(toward.x, toward.y) != 0) std::abort();
  if (GridPathFind(near, toward, &path) && !GridLabelsAllZero()) std::abort();
  if (!GridLabelsAllZero()) std::abort();
  GridAreaFree(start.x, start.y, static_cast<float>(data[3] % 9));
  int32_t phase = 0, distance = 0;
  const float roadSize = 1.0f + static_cast<float>(data[2] % 3);
  if (RoadSearch(roadSize, &phase, &distance, start, goal)) RoadMarkPath(phase, distance + 1, start, goal);
  RoadLabelsClear(distance + 1, start);
  RoadLineFree(roadSize, start, goal);
  for (int32_t k = 0; k < kNavLayerCount; ++k) RegionMake(k);
  for (int32_t k = 0; k < kNavLayerCount; ++k) NavGridRegion(k, goal.x, goal.y);
  NavGridCellFree(start.x, start.y);
  NavGridClearCell(goal.x, goal.y);
  NavGridFree();
  return 0;
}
