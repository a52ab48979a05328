// GridPathSearch.cpp -- the characters' two-sided grid search, its trace and smoothing, the line,
// nearest-free and footprint tests.
#include "characters/GridPathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/NavGrid_local.h"

// Finds cell paths by growing two waves, one from each end, until they touch, then reading both
// halves back through the labels and joining them into a smoothed path. The searches share one
// label plane in g_NavPlanes, which has to be zero again before the next search, so every way out
// of GridPathFind clears what was written. The free-cell and footprint tests only read the current
// cost layer.
int32_t g_iGridSearchBudget = -1;

namespace {
// Wave 0, from the start, owns the low four bits of a label byte and wave 1, from the goal, the
// high four, so each can be written and cleared without touching the other.
constexpr uint8_t kWaveMask[2] = {0x0F, 0xF0};
constexpr int kWaveShift[2] = {0, 4};

uint8_t Label(const GridCell_t& c, int32_t wave) {
  return static_cast<uint8_t>((g_NavPlanes.m_pLabels[g_NavPlanes.Index(c.x, c.y)] & kWaveMask[wave]) >>
                              kWaveShift[wave]);
}

void SetLabel(const GridCell_t& c, int32_t wave, uint8_t label) {
  uint8_t& cell = g_NavPlanes.m_pLabels[g_NavPlanes.Index(c.x, c.y)];
  cell = static_cast<uint8_t>((cell & ~kWaveMask[wave]) | (label << kWaveShift[wave]));
}

// Free for the search: an inner cell of cost 0. A cell of the outer ring has neighbours off the
// planes, so it is never entered even where the border was opened.
bool Walkable(const GridCell_t& c) {
  return g_NavPlanes.Inner(c.x, c.y) && g_NavPlanes.Current()[g_NavPlanes.Index(c.x, c.y)] == kNavCellFree;
}

// Unlike Walkable this accepts the outer ring, so a cell that passes here can still be refused as
// an end of a search.
bool FreeInGrid(int32_t x, int32_t y) {
  return g_NavPlanes.Contains(x, y) && g_NavPlanes.Current()[g_NavPlanes.Index(x, y)] == kNavCellFree;
}

// Steps back in the cycle 1, 2, 3: 3 gives 2, 2 gives 1, and 1 wraps to 3. Zero means unlabelled
// and must not be passed in.
uint8_t LowerLabel(uint8_t label) { return label == 1 ? 3 : static_cast<uint8_t>(label - 1); }

struct Frontier_t {
  int32_t m_iCount = 0;
  GridCell_t m_aCells[kGridFrontierMax];
};

bool HaveGrid() { return g_NavPlanes.m_pLabels && g_NavPlanes.Current(); }
}  // namespace

void GridLabelsClear(int32_t wave, GridCell_t centre, int32_t r) {
  if (!g_NavPlanes.m_pLabels || wave < 0 || wave > 1 || r < 0) return;
  // Widened to 64 bits so that a large radius cannot overflow before the bounds are clamped to the
  // plane.
  const int64_t reach = int64_t{r} + 1;
  const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(centre.x - reach, 0));
  const int32_t y0 = static_cast<int32_t>(std::max<int64_t>(centre.y - reach, 0));
  const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(centre.x + reach, g_NavPlanes.m_iWidth - 1));
  const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(centre.y + reach, g_NavPlanes.m_iHeight - 1));
  const uint8_t keep = static_cast<uint8_t>(~kWaveMask[wave]);
  for (int32_t y = y0; y <= y1; ++y) {
    uint8_t* row = g_NavPlanes.m_pLabels + g_NavPlanes.Index(0, y);
    for (int32_t x = x0; x <= x1; ++x) row[x] &= keep;
  }
}

bool GridLabelsAllZero() {
  if (!g_NavPlanes.m_pLabels) return true;
  const size_t size = g_NavPlanes.Size();
  for (size_t i = 0; i < size; ++i)
    if (g_NavPlanes.m_pLabels[i] != 0) return false;
  return true;
}

int32_t GridSearchWaves(GridCell_t start, GridCell_t goal, GridCell_t* meet, GridCell_t* goalOut) {
  // Nothing has been labelled yet, so a return of 0 needs no clearing.
  if (!HaveGrid() || !Walkable(start) || !Walkable(goal)) return 0;
  *goalOut = goal;
  const GridCell_t origins[2] = {start, goal};
  SetLabel(start, 0, 1);
  SetLabel(goal, 1, 1);
  // Two buffers per wave: one is read while the other fills, and they swap after each round.
  Frontier_t frontiers[2][2];
  int32_t current[2] = {0, 0};
  for (int32_t wave = 0; wave < 2; ++wave) {
    frontiers[wave][0].m_aCells[0] = origins[wave];
    frontiers[wave][0].m_iCount = 1;
  }
  // The planes in locals: the label stores would otherwise make every read of the grid's fields
  // go back to memory.
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  const uint8_t* const cost = g_NavPlanes.Current();
  uint8_t* const labels = g_NavPlanes.m_pLabels;
  int64_t offsets[8];
  for (int32_t k = 0; k < 8; ++k) offsets[k] = int64_t{kNavDirections[k].dy} * w + kNavDirections[k].dx;
  int32_t steps = 1;
  // The origins hold label 1, so the first ring gets 2, the second 3 and the third 1 again. Three
  // values suffice because the levels of neighbouring cells differ by at most one, so a label
  // tells a lower neighbour from an equal or higher one.
  uint8_t label = 2;
  // One round grows both waves by one ring. On open ground with ends five cells apart, two rounds
  // take each wave two cells out, and in round 3 the start's wave steps onto a cell the goal's
  // wave has labelled, so 3 is returned.
  for (;;) {
    for (int32_t wave = 0; wave < 2; ++wave) {
      const uint8_t mine = kWaveMask[wave], theirs = kWaveMask[wave ^ 1];
      const int shift = kWaveShift[wave];
      const Frontier_t& from = frontiers[wave][current[wave]];
      Frontier_t& next = frontiers[wave][current[wave] ^ 1];
      next.m_iCount = 0;
      for (int32_t i = 0; i < from.m_iCount; ++i) {
        const GridCell_t c = from.m_aCells[i];
        const int64_t at = int64_t{c.y} * w + c.x;
        for (int32_t k = 0; k < 8; ++k) {
          const int32_t x = c.x + kNavDirections[k].dx, y = c.y + kNavDirections[k].dy;
          // Only inner cells are entered: a cleared border must not lead a wave off the planes.
          if (x < 1 || y < 1 || x > w - 2 || y > h - 2) continue;
          const int64_t n = at + offsets[k];
          if (cost[n] != kNavCellFree || (labels[n] & mine) != 0) continue;
          // This wave's bits are known to be zero here, so an OR is enough to store the label.
          labels[n] = static_cast<uint8_t>(labels[n] | (label << shift));
          // The labels of both waves stay in the plane on this return; the caller needs them for
          // the traces and must clear them afterwards.
          if ((labels[n] & theirs) != 0) {
            *meet = {x, y};
            return steps;
          }
          if (next.m_iCount == kGridFrontierMax) goto failed;
          next.m_aCells[next.m_iCount++] = {x, y};
        }
      }
      // An empty ring means this wave is closed in and can never meet the other.
      if (next.m_iCount == 0) goto failed;
      current[wave] ^= 1;
    }
    label = label == 3 ? 1 : static_cast<uint8_t>(label + 1);
    ++steps;
    // Tested after the increment: a budget of 10 allows rounds 1 to 10, and even a budget of 0
    // allows the first.
    if (g_iGridSearchBudget != -1 && steps > g_iGridSearchBudget) break;
  }
failed:
  // No label lies further than steps cells from its origin, so these two squares cover everything
  // written, including the cell labelled just before a frontier overflowed.
  GridLabelsClear(0, start, steps);
  GridLabelsClear(1, goal, steps);
  return -1;
}

// Walks from the meeting cell to any neighbour one level lower until it stands on the origin.
// Cells are appended, so the caller empties the half first; on false the labels remain and the
// caller has to clear them.
bool GridSearchTrace(GridCell_t meet, int32_t wave, GridCell_t origin, int32_t steps, GridHalf_t* half) {
  if (!HaveGrid() || wave < 0 || wave > 1 || !g_NavPlanes.Contains(meet.x, meet.y)) return false;
  if (half->m_iCount >= kGridHalfMax) return false;
  half->m_aCells[half->m_iCount++] = meet;
  uint8_t expected = Label(meet, wave);
  if (expected == 0) return false;
  expected = LowerLabel(expected);
  GridCell_t at = meet;
  // One pass more than steps, since the origin is recognised at the top of the pass after the last
  // move.
  for (int64_t i = 0; i <= steps; ++i) {
    if (at == origin) {
      GridLabelsClear(wave, origin, steps);
      return true;
    }
    bool moved = false;
    for (const NavDirection_t& d : kNavDirections) {
      const GridCell_t n = {at.x + d.dx, at.y + d.dy};
      // The first match in direction order is taken; every match is one level nearer the origin,
      // so the choice does not affect the length.
      if (!g_NavPlanes.Inner(n.x, n.y) || Label(n, wave) != expected) continue;
      // A half may not pass its size, however long the waves ran.
      if (half->m_iCount >= kGridHalfMax) return false;
      half->m_aCells[half->m_iCount++] = n;
      at = n;
      moved = true;
      break;
    }
    if (!moved) return false;
    expected = LowerLabel(expected);
  }
  return false;
}

bool GridLineFree(GridCell_t from, GridCell_t to) {
  if (!HaveGrid()) return false;
  return NavGridWalkLine(from.x, from.y, to.x, to.y, [](int32_t x, int32_t y) { return FreeInGrid(x, y); });
}

// Walks from the start towards the goal and keeps the cell before the first one that the last kept
// cell cannot reach in a free line. With five raw cells, if raw[4] reaches raw[3] and raw[2] but
// not raw[1], raw[2] is kept and the tests go on from there.
void GridPathSmooth(const GridCell_t* raw, int32_t count, GridPath_t* path) {
  path->m_iCount = 0;
  if (count <= 0) return;
  const auto keep = [path](const GridCell_t& c) {
    if (path->m_iCount < kGridPathMaxCells) path->m_aCells[path->m_iCount++] = c;
  };
  if (count >= 2) {
    keep(raw[count - 1]);
    // Down to the goal itself: its pair with the last kept cell is tested like every other, so no
    // kept line cuts past an obstacle at the goal's corner.
    for (int32_t i = count - 2; i >= 0; --i)
      if (!GridLineFree(raw[i], path->m_aCells[path->m_iCount - 1])) keep(raw[i + 1]);
  }
  keep(raw[0]);
}

bool GridPathFind(GridCell_t start, GridCell_t goal, GridPath_t* path) {
  path->m_iCount = 0;
  GridCell_t meet, goalOut;
  const int32_t steps = GridSearchWaves(start, goal, &meet, &goalOut);
  // Both 0 and -1 leave the plane already zero.
  if (steps <= 0) return false;
  static GridHalf_t s_Halves[2];  // 32 KB: kept off the stack of deep callers
  GridHalf_t& a = s_Halves[0];
  GridHalf_t& b = s_Halves[1];
  // The halves are static and still hold the previous search's cells.
  a.m_iCount = b.m_iCount = 0;
  const bool tracedB = GridSearchTrace(meet, 1, goal, steps, &b);
  // A failed trace leaves its wave's labels behind, and they would look like visited cells to the
  // next search.
  if (!tracedB) GridLabelsClear(1, goal, steps);
  const bool tracedA = GridSearchTrace(meet, 0, start, steps, &a);
  if (!tracedA) GridLabelsClear(0, start, steps);
  // Keeps the joined cells at 2047 or fewer, within s_Raw. The meeting cell is in both halves and
  // counts twice.
  if (!tracedA || !tracedB || a.m_iCount + b.m_iCount >= kGridHalfMax) return false;
  static GridCell_t s_Raw[kGridHalfMax];
  int32_t n = 0;
  // The goal's half runs from the meeting cell to the goal, so it is reversed to give the
  // goal-first order GridPathSmooth expects; the start's half already runs the right way.
  for (int32_t i = b.m_iCount - 1; i >= 0; --i) s_Raw[n++] = b.m_aCells[i];
  for (int32_t i = 0; i < a.m_iCount; ++i) s_Raw[n++] = a.m_aCells[i];
  GridPathSmooth(s_Raw, n, path);
  return true;
}

// ---- Nearest free cells ---------------------------------------------------------------------------

namespace {
GridCell_t NearestFree(int32_t x, int32_t y, int32_t maxRadius, int32_t tx, int32_t ty) {
  if (!HaveGrid()) return kGridNoCell;
  if (FreeInGrid(x, y)) return {x, y};
  // The squares reach one cell less on the high side: for x = 10, r = 1 covers columns 9 and 10, r
  // = 2 covers 8 to 11. The first square holding a free cell ends the search, so (tx, ty) only
  // chooses among the cells of that square.
  for (int32_t r = 1; r <= maxRadius; ++r) {
    GridCell_t best = kGridNoCell;
    int64_t bestDistance = 0;
    for (int64_t cy = int64_t{y} - r; cy <= int64_t{y} + r - 1; ++cy)
      for (int64_t cx = int64_t{x} - r; cx <= int64_t{x} + r - 1; ++cx) {
        if (cx < 0 || cy < 0 || cx >= g_NavPlanes.m_iWidth || cy >= g_NavPlanes.m_iHeight) continue;
        if (!FreeInGrid(static_cast<int32_t>(cx), static_cast<int32_t>(cy))) continue;
        const int64_t d = (cx - tx) * (cx - tx) + (cy - ty) * (cy - ty);
        // A negative best.x marks that nothing is found yet; on equal distances the cell met
        // first, row by row, stays.
        if (best.x < 0 || d < bestDistance) {
          best = {static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
          bestDistance = d;
        }
      }
    if (best.x >= 0) return best;
  }
  return kGridNoCell;
}
}  // namespace

GridCell_t GridNearestFreeCell(int32_t x, int32_t y) { return NearestFree(x, y, 4, x, y); }

GridCell_t GridNearestFreeCellToward(int32_t x, int32_t y, int32_t tx, int32_t ty) {
  return NearestFree(x, y, 8, tx, ty);
}

// ---- Footprints ---------------------------------------------------------------------------------

void GridFootprintOffsets(float size, int32_t* lo, int32_t* hi) {
  // A size that is not a number, or absurdly large, makes no footprint that fits any grid.
  if (!(std::fabs(size) < 1.0e6f)) size = 1.0e6f;
  *lo = static_cast<int32_t>(std::floor(0.5f - size / 2.0f));
  *hi = static_cast<int32_t>(std::ceil(0.5f + size / 2.0f));
}

bool GridAreaFreeAt(int32_t x, int32_t y, int32_t lo, int32_t hi) {
  if (!HaveGrid()) return false;
  const int64_t x0 = int64_t{x} + lo, x1 = int64_t{x} + hi - 1, y0 = int64_t{y} + lo,
                y1 = int64_t{y} + hi - 1;
  // The whole footprint must lie in the grid before any cell is read, as the loops index the plane
  // without further tests.
  if (x0 < 0 || y0 < 0 || x1 >= g_NavPlanes.m_iWidth || y1 >= g_NavPlanes.m_iHeight) return false;
  for (int64_t cy = y0; cy <= y1; ++cy)
    for (int64_t cx = x0; cx <= x1; ++cx)
      if (g_NavPlanes.Current()[g_NavPlanes.Index(static_cast<int32_t>(cx), static_cast<int32_t>(cy))] !=
          kNavCellFree)
        return false;
  return true;
}

// Size 1 gives offsets 0 and 1, the cell alone. Size 2 gives -1 and 2, three cells a side, because
// a square centred on the cell's middle covers half of each neighbour.
bool GridAreaFree(int32_t x, int32_t y, float size) {
  int32_t lo, hi;
  GridFootprintOffsets(size, &lo, &hi);
  return GridAreaFreeAt(x, y, lo, hi);
}
