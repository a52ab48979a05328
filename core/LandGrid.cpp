// LandGrid.cpp -- release of the world's land cell grid.
#include "core/LandGrid.h"

#include "core/Memory.h"

// Holds the program's one land grid and releases it; a null g_ppLandGridRows marks it absent, so a
// repeated LandGridFree returns at once.
void** g_ppLandGridRows = nullptr;
int32_t g_iLandGridRowCount = 0;
int32_t g_iLandGridRowLength = 0;

void LandGridFree() {
  if (!g_ppLandGridRows) return;
  for (int32_t row = 0; row < g_iLandGridRowCount; ++row) {
    MemFree(g_ppLandGridRows[row]);
    g_ppLandGridRows[row] = nullptr;
  }
  MemFree(g_ppLandGridRows);
  g_ppLandGridRows = nullptr;
}
