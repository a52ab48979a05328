// LandGrid.h -- the world's land cell grid: one row pointer per row, each row from MemAlloc.
//
// One grid for the whole program, one cell per world unit along x and z; row cz holds the cells
// (0, cz) to (row length - 1, cz). The level world allocates it (LandGridAlloc, a layer above)
// and its last user frees it; lower layers read cells through LandGridCell. Main thread only.
#pragma once
#include <cstdint>

// One cell: 12 bytes as they are streamed.
struct LandCell_t {
  int16_t m_iHeight;        // in 1/16 world unit; 0 until set (a land patch makes it 0x3FFF)
  uint8_t m_aWeights[6];    // blend weights of the patch's texture layers 0 to 5; 0 absent, 255 full
  uint8_t m_aLevelData[3];  // the level generator's bytes, kept and streamed as they are
  uint8_t m_uCellByte;      // the level generator's byte read through the patch references
};
static_assert(sizeof(LandCell_t) == 12, "a cell is streamed as its 12 bytes");

extern void** g_ppLandGridRows;       // null while no grid is allocated
extern int32_t g_iLandGridRowCount;   // cells along z
extern int32_t g_iLandGridRowLength;  // cells along x

// Frees each present row in row order and clears its pointer, then frees the row-pointer array
// and clears the grid pointer. The row count and length stay; with no grid nothing is done.
void LandGridFree();

// The cell at (cx, cz), or null outside the grid or while there is none.
inline LandCell_t* LandGridCell(int32_t cx, int32_t cz) {
  if (!g_ppLandGridRows || cx < 0 || cz < 0 || cx >= g_iLandGridRowLength || cz >= g_iLandGridRowCount)
    return nullptr;
  return static_cast<LandCell_t*>(g_ppLandGridRows[cz]) + cx;
}
