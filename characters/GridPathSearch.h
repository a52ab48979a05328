// GridPathSearch.h -- the path searches over the navigation grid's cost layers: the characters'
// two-sided search with its straight-line smoothing, the nearest-free-cell lookups, the footprint
// tests, and the level builder's road search that marks the land cells of a road.
//
// The character search is a breadth-first search from both ends at once over the free (cost 0)
// cells of the current layer, eight neighbours of equal cost; each cell carries only its level
// modulo 3 per side (4 bits each in the grid's label plane), and a path is read back by following
// the labels down. The plane is all zero between searches: every search clears what it labelled,
// on success and on failure. Cells outside the grid's inner cells count as blocked. The search
// budget (double steps, -1 for none) is set by the movement controller before each route.
// Frontiers and halves live on the stack. Main thread only.
#pragma once
#include <cstdint>

struct GridCell_t {
  int32_t x;
  int32_t y;
  bool operator==(const GridCell_t&) const = default;
};

constexpr int32_t kGridFrontierMax = 4095;   // cells of one wave's next frontier
constexpr int32_t kGridHalfMax = 2048;       // cells of one traced half
constexpr int32_t kGridPathMaxCells = 2047;  // cells of a joined path
constexpr GridCell_t kGridNoCell = {-1, -1};

// A path of cells from the start to the goal.
struct GridPath_t {
  int32_t m_iCount = 0;
  GridCell_t m_aCells[kGridPathMaxCells];
};

// The largest number of double steps of a character search; -1 unlimited.
extern int32_t g_iGridSearchBudget;

// A path of free cells from start to goal in the current layer, smoothed so that each pair of
// kept cells has a free straight line; false when either end is not free, the budget is spent, a
// frontier overflows or the path would hold 2048 cells or more.
bool GridPathFind(GridCell_t start, GridCell_t goal, GridPath_t* path);
// The two waves: the double steps taken when they meet (the meeting cell and a copy of the goal
// go out), 0 when an end is not free, -1 on failure (the labels then cleared).
int32_t GridSearchWaves(GridCell_t start, GridCell_t goal, GridCell_t* meet, GridCell_t* goalOut);
// Appends the cells from the meeting cell back to the wave's origin (wave 0 forward, 1
// backward), at most kGridHalfMax; true when the origin was reached, whose labels of this wave
// are then cleared.
struct GridHalf_t {
  int32_t m_iCount = 0;
  GridCell_t m_aCells[kGridHalfMax];
};
bool GridSearchTrace(GridCell_t meet, int32_t wave, GridCell_t origin, int32_t steps, GridHalf_t* half);
// Drops the corners a straight free line can skip from raw (goal first, start last) into path
// (start first, goal last).
void GridPathSmooth(const GridCell_t* raw, int32_t count, GridPath_t* path);
// Whether every cell of the grid line between the two cells, both included, is free in the
// current layer.
bool GridLineFree(GridCell_t from, GridCell_t to);
// The cell when it is free, else the free cell nearest to it in the squares of half-size 1..4
// (columns x - r .. x + r - 1, rows the same), tried in turn; kGridNoCell for none.
GridCell_t GridNearestFreeCell(int32_t x, int32_t y);
// The same with half-sizes 1..8, choosing the free cell nearest to (tx, ty).
GridCell_t GridNearestFreeCellToward(int32_t x, int32_t y, int32_t tx, int32_t ty);
// Whether the label plane is all zero, as it must be between searches (true without a grid).
bool GridLabelsAllZero();
// Clears one wave's labels in the square of half-size r + 1 around the centre.
void GridLabelsClear(int32_t wave, GridCell_t centre, int32_t r);
// Whether the square of side size (cells) centred on the middle of cell (x, y) is free in the
// current layer; false when it leaves the grid.
bool GridAreaFree(int32_t x, int32_t y, float size);
// lo = floor(0.5 - size / 2), hi = ceil(0.5 + size / 2).
void GridFootprintOffsets(float size, int32_t* lo, int32_t* hi);
// Columns x + lo .. x + hi - 1 and rows y + lo .. y + hi - 1 all free, inside the grid.
bool GridAreaFreeAt(int32_t x, int32_t y, int32_t lo, int32_t hi);

// ---- Roads --------------------------------------------------------------------------------------
// A one-sided search from start to goal for a square footprint of size cells, in a 256 x 256
// window around the start, at most 120 steps; the phase and distance where it ended go out.
bool RoadSearch(float size, int32_t* phase, int32_t* distance, GridCell_t start, GridCell_t goal);
// Marks the land cells of the path the last road search labelled, from the goal back to the start
// (bits 1 and 2 set, 3-6 cleared; bit 1 at the goal); false when the labels lead nowhere.
bool RoadMarkPath(int32_t phase, int32_t steps, GridCell_t start, GridCell_t goal);
// Clears the window's labels in the square of half-size r + 1 around the centre.
void RoadLabelsClear(int32_t r, GridCell_t centre);
// Whether the footprint of size is free at every cell of the grid line between the two cells.
bool RoadLineFree(float size, GridCell_t from, GridCell_t to);
