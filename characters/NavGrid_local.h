// NavGrid_local.h -- the navigation grid's planes as the grid's own files and the grid search share
// them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "characters/NavGrid.h"

struct NavGridPlanes_t {
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  int32_t m_iLayer = 0;
  uint8_t* m_apCost[kNavLayerCount] = {};
  uint8_t* m_apRegion[kNavLayerCount] = {};
  uint8_t* m_pLabels = nullptr;  // the search's two 4-bit wave labels per cell

  size_t Size() const { return static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight); }
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * m_iWidth + x; }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }
  // Inside 1 .. size - 2: the cells whose eight neighbours all lie in the planes.
  bool Inner(int32_t x, int32_t y) const { return x >= 1 && y >= 1 && x < m_iWidth - 1 && y < m_iHeight - 1; }
  uint8_t* Current() const { return m_apCost[m_iLayer]; }
};
extern NavGridPlanes_t g_NavPlanes;

// The eight directions every flood, search and trace takes, in this order.
struct NavDirection_t {
  int32_t dx, dy;
};
inline constexpr NavDirection_t kNavDirections[8] = {{0, 1},  {1, 0}, {0, -1}, {-1, 0},
                                                     {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// Layer k from layer k - 1 over [x0, x1) x [y0, y1), clamped to the inner cells.
void NavGridGrowLayer(int32_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Drops every region link, releasing the buildings they hold.
void NavGridFreeLinks();

// Walks the grid line from (fromX, fromY) to (toX, toY), both ends included, calling test(x, y)
// for each cell until one answers false (the line's answer then). The axis of the larger distance
// leads (x on a tie); the error starts at 4 minor - major, and the minor coordinate never passes
// the line's end: the four-fold error steps it early, and unchecked the line would end beside its
// last cell.
template <typename Test_t>
bool NavGridWalkLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, Test_t&& test) {
  const int64_t dx = std::llabs(int64_t{toX} - fromX), dy = std::llabs(int64_t{toY} - fromY);
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t a = xMajor ? fromX : fromY, b = xMajor ? fromY : fromX;
  const int64_t stepA = (xMajor ? toX >= fromX : toY >= fromY) ? 1 : -1;
  const int64_t stepB = (xMajor ? toY >= fromY : toX >= fromX) ? 1 : -1;
  const int64_t endB = xMajor ? toY : toX;
  int64_t error = 4 * minor - major;
  for (int64_t k = 0; k <= major; ++k) {
    if (!test(static_cast<int32_t>(xMajor ? a : b), static_cast<int32_t>(xMajor ? b : a))) return false;
    if (error > 0 && b != endB) {
      b += stepB;
      error -= 4 * major;
    }
    error += 4 * minor;
    a += stepA;
  }
  return true;
}
