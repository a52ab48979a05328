// RoadSearch.cpp -- the level builder's road search: a one-sided breadth-first search of a square
// footprint in a 256 x 256 window around the road's start, and the marking of the land cells of
// the road it found.
#include <algorithm>
#include <cstring>

#include "characters/GridPathSearch.h"
#include "characters/NavGrid_local.h"
#include "core/LandGrid.h"

namespace {
constexpr int32_t kWindow = 256;
// The limit is tested after a ring is expanded, so a goal 121 steps away is still found.
constexpr int32_t kMaxDistance = 120;

// Labels are 0 for unreached and 1 to 3 for the ring a cell was reached in. They outlive the
// search because RoadMarkPath follows them back, and RoadSearch does not wipe them:
// RoadLabelsClear has to run before the next search moves the origin.
struct RoadWindow_t {
  uint8_t m_aLabels[kWindow * kWindow] = {};
  int32_t m_iOriginX = 0;
  int32_t m_iOriginY = 0;
};
RoadWindow_t g_Road;

// The window's label of a grid cell: cells outside the window read as unlabelled.
uint8_t RoadLabel(const GridCell_t& c) {
  // The subtraction is done in 64 bits so that far-apart coordinates cannot overflow before the
  // range test.
  const int64_t x = int64_t{c.x} - g_Road.m_iOriginX, y = int64_t{c.y} - g_Road.m_iOriginY;
  if (x < 0 || y < 0 || x >= kWindow || y >= kWindow) return 0;
  return g_Road.m_aLabels[x * kWindow + y];
}

bool SetRoadLabel(const GridCell_t& c, uint8_t label) {
  const int64_t x = int64_t{c.x} - g_Road.m_iOriginX, y = int64_t{c.y} - g_Road.m_iOriginY;
  if (x < 0 || y < 0 || x >= kWindow || y >= kWindow) return false;
  g_Road.m_aLabels[x * kWindow + y] = label;
  return true;
}

GridCell_t ClampToGrid(GridCell_t c) {
  // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
  return {std::clamp(c.x, 1, std::max(g_NavPlanes.m_iWidth - 1, 1)),
          std::clamp(c.y, 1, std::max(g_NavPlanes.m_iHeight - 1, 1))};
}

// Road marks of a land cell's description byte.
constexpr uint8_t kRoadEnd = 0x02;
// Includes the kRoadEnd bit, so a cell marked as road also carries the end mark.
constexpr uint8_t kRoadCell = 0x06;
constexpr uint8_t kRoadCleared = 0x78;

void MarkRoadCell(const GridCell_t& c, bool end) {
  LandCell_t* cell = LandGridCell(c.x / kNavCellsPerLandCell, c.y / kNavCellsPerLandCell);
  if (!cell) return;
  uint8_t& description = cell->m_aLevelData[2];
  // An end only gains its bit; a road cell also loses the 0x78 bits, so 0x79 becomes 0x07. Several
  // grid cells share one land cell, and marking it again changes nothing.
  description = end ? static_cast<uint8_t>(description | kRoadEnd)
                    : static_cast<uint8_t>((description | kRoadCell) & ~kRoadCleared);
}
}  // namespace

bool RoadSearch(float size, int32_t* phase, int32_t* distance, GridCell_t start, GridCell_t goal) {
  *phase = 0;
  *distance = 0;
  if (!g_NavPlanes.Current() || g_NavPlanes.m_iWidth < 2 || g_NavPlanes.m_iHeight < 2) return false;
  start = ClampToGrid(start);
  goal = ClampToGrid(goal);
  int32_t lo, hi;
  GridFootprintOffsets(size, &lo, &hi);
  if (!GridAreaFreeAt(start.x, start.y, lo, hi) || !GridAreaFreeAt(goal.x, goal.y, lo, hi)) return false;
  g_Road.m_iOriginX = start.x - kWindow / 2;
  g_Road.m_iOriginY = start.y - kWindow / 2;
  SetRoadLabel(start, 1);
  // Static because of their size. A cell enters a frontier only once it is labelled, and labelled
  // cells are passed over, so a frontier cannot outgrow the window's cell count.
  static GridCell_t s_Frontiers[2][kWindow * kWindow];
  GridCell_t* from = s_Frontiers[0];
  GridCell_t* next = s_Frontiers[1];
  int32_t count = 1, nextCount = 0;
  from[0] = start;
  // The start carries label 1, so the first ring gets 2.
  int32_t level = 2, steps = 1;
  for (;;) {
    nextCount = 0;
    for (int32_t i = 0; i < count; ++i) {
      const GridCell_t c = from[i];
      if (c.x < 1 || c.y < 1 || c.x > g_NavPlanes.m_iWidth - 4 || c.y > g_NavPlanes.m_iHeight - 4) continue;
      for (const NavDirection_t& d : kNavDirections) {
        const GridCell_t n = {c.x + d.dx, c.y + d.dy};
        // Tested before the label and footprint checks, so the goal ends the search without being
        // labelled; phase reports the label it would have received.
        if (n == goal) {
          *phase = level;
          *distance = steps;
          return true;
        }
        if (RoadLabel(n) != 0 || !GridAreaFreeAt(n.x, n.y, lo, hi)) continue;
        if (!SetRoadLabel(n, static_cast<uint8_t>(level))) continue;
        next[nextCount++] = n;
      }
    }
    if (nextCount == 0 || steps > kMaxDistance) {
      *phase = level;
      *distance = steps;
      return false;
    }
    ++steps;
    // Rings are labelled 2, 3, 1, 2 and so on. Three values are enough to walk back, because the
    // ring before a cell always has a different label from its own and the next.
    level = level == 3 ? 1 : level + 1;
    std::swap(from, next);
    count = nextCount;
  }
}

bool RoadMarkPath(int32_t phase, int32_t steps, GridCell_t start, GridCell_t goal) {
  // A search refused at the outset leaves phase 0, which is rejected here. One that ran out of
  // cells still reports 1 to 3, so its return value must be checked first.
  if (!g_NavPlanes.Current() || phase < 1 || phase > 3) return false;
  start = ClampToGrid(start);
  goal = ClampToGrid(goal);
  MarkRoadCell(goal, true);
  // Walks the rings backwards. For a goal three steps away the phase is 1, and the labels followed
  // are 3, 2, then 1 at the start.
  uint8_t expected = static_cast<uint8_t>(phase == 1 ? 3 : phase - 1);
  GridCell_t at = goal;
  // The bound is inclusive because the arrival at the start is noticed one pass after the last
  // move.
  for (int64_t i = 0; i <= steps; ++i) {
    if (at == start) {
      MarkRoadCell(at, false);
      return true;
    }
    bool moved = false;
    for (const NavDirection_t& d : kNavDirections) {
      const GridCell_t n = {at.x + d.dx, at.y + d.dy};
      if (RoadLabel(n) != expected) continue;
      at = n;
      moved = true;
      break;
    }
    if (!moved) return false;
    MarkRoadCell(at, false);
    expected = expected == 1 ? 3 : static_cast<uint8_t>(expected - 1);
  }
  return false;
}

void RoadLabelsClear(int32_t r, GridCell_t centre) {
  if (r < 0) return;
  // Clears a square reaching one cell beyond r, cut to the window. With r = 10 around the start,
  // at window position 128, it covers 117 to 139. The positions depend on the origin of the last
  // search.
  const int64_t reach = int64_t{r} + 1;
  const int64_t cx = int64_t{centre.x} - g_Road.m_iOriginX, cy = int64_t{centre.y} - g_Road.m_iOriginY;
  const int64_t x0 = std::max<int64_t>(cx - reach, 0), x1 = std::min<int64_t>(cx + reach, kWindow - 1);
  const int64_t y0 = std::max<int64_t>(cy - reach, 0), y1 = std::min<int64_t>(cy + reach, kWindow - 1);
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) g_Road.m_aLabels[x * kWindow + y] = 0;
}

bool RoadLineFree(float size, GridCell_t from, GridCell_t to) {
  if (!g_NavPlanes.Current()) return false;
  from = ClampToGrid(from);
  to = ClampToGrid(to);
  // Every grid cell the line visits is tested with the whole footprint, not just the cell itself.
  return NavGridWalkLine(from.x, from.y, to.x, to.y,
                         [size](int32_t x, int32_t y) { return GridAreaFree(x, y, size); });
}
