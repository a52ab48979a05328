// NavGrid.cpp -- the navigation grid's first layer.
#include "characters/NavGrid.h"

#include <cstring>
#include <limits>

#include "core/Memory.h"

namespace {
uint8_t* g_pCells = nullptr;
int32_t g_iWidth = 0;
int32_t g_iHeight = 0;
NavGridRecord_t g_Record;
}  // namespace

void NavGridCreate(int32_t landWidth, int32_t landHeight) {
  NavGridFree();
  ++g_Record.m_iCreates;
  constexpr int32_t kMaxLand = std::numeric_limits<int16_t>::max();
  if (landWidth < 1 || landHeight < 1 || landWidth > kMaxLand || landHeight > kMaxLand) return;
  g_iWidth = landWidth * kNavCellsPerLandCell;
  g_iHeight = landHeight * kNavCellsPerLandCell;
  const size_t size = static_cast<size_t>(g_iWidth) * static_cast<size_t>(g_iHeight);
  g_pCells = static_cast<uint8_t*>(MemAlloc(size));
  std::memset(g_pCells, kNavCellFree, size);
}

void NavGridFree() {
  if (g_pCells) ++g_Record.m_iFrees;
  MemFree(g_pCells);
  g_pCells = nullptr;
  g_iWidth = g_iHeight = 0;
}

void NavGridClear() {
  ++g_Record.m_iClears;
  if (g_pCells) std::memset(g_pCells, kNavCellFree, static_cast<size_t>(g_iWidth) * g_iHeight);
}

void NavGridBuild() { ++g_Record.m_iBuilds; }

int32_t NavGridWidth() { return g_iWidth; }
int32_t NavGridHeight() { return g_iHeight; }

uint8_t* NavGridCell(int32_t x, int32_t y) {
  if (!g_pCells || x < 0 || y < 0 || x >= g_iWidth || y >= g_iHeight) return nullptr;
  return g_pCells + static_cast<size_t>(y) * g_iWidth + x;
}

NavGridRecord_t& GetNavGridRecord() { return g_Record; }
