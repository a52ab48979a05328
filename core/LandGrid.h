// LandGrid.h -- the world's land cell grid: one row pointer per row, each row from MemAlloc.
//
// The world allocates the grid and sets the three values; its destructor calls LandGridFree.
#pragma once
#include <cstdint>

extern void** g_ppLandGridRows;  // null while no grid is allocated
extern int32_t g_iLandGridRowCount;
extern int32_t g_iLandGridRowLength;

// Frees each present row in row order and clears its pointer, then frees the row-pointer array
// and clears the grid pointer. The row count and length stay; with no grid nothing is done.
void LandGridFree();
