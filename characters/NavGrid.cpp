// NavGrid.cpp -- the navigation grid's planes, its build and the cells the level builder tests.
#include "characters/NavGrid.h"

#include <algorithm>
#include <cstring>

#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid_local.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "scene/Pers.h"
#include "scene/SceneObjectClass.h"

NavGridSettings_t g_NavGridSettings;
// The functions below work on this one set of planes. A null plane or a zero size means there is
// no grid, so they test for that before they read cells.
NavGridPlanes_t g_NavPlanes;

namespace {
NavGridRecord_t g_Record;

// Passes each plane pointer by reference, so NavGridCreate and NavGridFree can replace the pointer
// itself and not only the bytes behind it.
template <typename Function_t>
void ForEachPlane(Function_t&& function) {
  for (int32_t k = 0; k < kNavLayerCount; ++k) {
    function(g_NavPlanes.m_apCost[k]);
    function(g_NavPlanes.m_apRegion[k]);
  }
  function(g_NavPlanes.m_pLabels);
}

void DrawBorder(uint8_t* cells) {
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = cells + g_NavPlanes.Index(0, y);
    // On a grid under 224 rows high the two bands meet, and every row is blocked whole.
    if (y < kNavGridBorder || y >= h - kNavGridBorder) {
      std::memset(row, kNavCellBlocked, static_cast<size_t>(w));
      continue;
    }
    // A row shorter than the border is filled only to its own width, so neither memset leaves the
    // row. Between 112 and 224 cells the two strips just overlap.
    const int32_t edge = std::min(kNavGridBorder, w);
    std::memset(row, kNavCellBlocked, static_cast<size_t>(edge));
    std::memset(row + (w - edge), kNavCellBlocked, static_cast<size_t>(edge));
  }
}
}  // namespace

void NavGridCreate(int32_t landWidth, int32_t landHeight) {
  // Freeing comes before the size check, so a refused size leaves no grid at all rather than the
  // old one.
  NavGridFree();
  ++g_Record.m_iCreates;
  constexpr int32_t kMaxLand = 32767;
  if (landWidth < 1 || landHeight < 1 || landWidth > kMaxLand || landHeight > kMaxLand) return;
  g_NavPlanes.m_iWidth = landWidth * kNavCellsPerLandCell;
  g_NavPlanes.m_iHeight = landHeight * kNavCellsPerLandCell;
  g_NavPlanes.m_iLayer = 0;
  const size_t size = g_NavPlanes.Size();
  ForEachPlane([size](uint8_t*& plane) {
    plane = static_cast<uint8_t*>(MemAlloc(size));
    std::memset(plane, 0, size);
  });
}

void NavGridFree() {
  // The label plane stands for the whole grid here: freeing when none was made, as the first
  // NavGridCreate does, is not counted.
  if (g_NavPlanes.m_pLabels) ++g_Record.m_iFrees;
  ForEachPlane([](uint8_t*& plane) {
    MemFree(plane);
    plane = nullptr;
  });
  g_NavPlanes.m_iWidth = g_NavPlanes.m_iHeight = 0;
  g_NavPlanes.m_iLayer = 0;
  // Links hold references on their buildings, so they must go with the grid or those buildings
  // would be kept alive.
  NavGridFreeLinks();
}

// Size and current layer are kept. The blocked border is wiped too and returns only with the next
// NavGridBuild.
void NavGridClear() {
  ++g_Record.m_iClears;
  const size_t size = g_NavPlanes.Size();
  ForEachPlane([size](uint8_t*& plane) {
    if (plane) std::memset(plane, 0, size);
  });
}

void NavGridBuild() {
  ++g_Record.m_iBuilds;
  if (!g_NavPlanes.m_pLabels) return;
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  // Ascending order matters, since each layer is grown from the one before it. Growing also has to
  // precede the border: drawn first, its 255 would spread inward and block cell 112 in layer 1,
  // cell 113 in layer 2.
  for (int32_t k = 1; k < kNavLayerCount; ++k) NavGridGrowLayer(k, 1, 1, w - 2, h - 2);
  for (int32_t k = 0; k < kNavLayerCount; ++k) DrawBorder(g_NavPlanes.m_apCost[k]);
  // Needs the finished costs, border included, because the flood stops at 255.
  for (int32_t k = 0; k < kNavLayerCount; ++k) RegionMake(k);
  // The regions were just numbered anew: links to the old numbers would lead nowhere.
  NavGridFreeLinks();
  const SceneObjectClass_c* buildings = g_SceneObjectClasses.FindClass("building");
  TesselWorld_c* world = g_pTesselWorld;
  if (!buildings || !world || buildings->m_iIndex < 0 || buildings->m_iIndex >= SceneWorld_c::kClassCount)
    return;
  // The next link is read after the body has run, so linking a building must not take it off this
  // class list.
  for (QLink_T<0>* link = world->m_apClassLists[buildings->m_iIndex]; link; link = link->m_pNext)
    if (auto* building = dynamic_cast<TesselBuildingInfo_c*>(SceneObjectFromClassLink(link)))
      NavGridLinkBuilding(building);
}

int32_t NavGridWidth() { return g_NavPlanes.m_iWidth; }
int32_t NavGridHeight() { return g_NavPlanes.m_iHeight; }

uint8_t* NavGridCell(int32_t x, int32_t y) {
  // Always layer 0, whatever layer is current. A write through the pointer reaches layers 1-3 only
  // when they are grown again.
  if (!g_NavPlanes.m_apCost[0] || !g_NavPlanes.Contains(x, y)) return nullptr;
  return g_NavPlanes.m_apCost[0] + g_NavPlanes.Index(x, y);
}

uint8_t* NavGridLayerCells(int32_t layer) {
  return layer >= 0 && layer < kNavLayerCount ? g_NavPlanes.m_apCost[layer] : nullptr;
}

uint8_t* NavGridRegionCells(int32_t layer) {
  return layer >= 0 && layer < kNavLayerCount ? g_NavPlanes.m_apRegion[layer] : nullptr;
}

uint8_t NavGridCost(int32_t x, int32_t y) {
  if (!g_NavPlanes.Current() || !g_NavPlanes.Contains(x, y)) return kNavCellBlocked;
  return g_NavPlanes.Current()[g_NavPlanes.Index(x, y)];
}

uint8_t NavGridRegion(int32_t layer, int32_t x, int32_t y) {
  const uint8_t* regions = NavGridRegionCells(layer);
  // The null test covers both a bad layer and a missing grid.
  if (!regions || !g_NavPlanes.Contains(x, y)) return 0;
  return regions[g_NavPlanes.Index(x, y)];
}

bool NavGridInner(int32_t x, int32_t y) { return g_NavPlanes.Inner(x, y); }

int32_t NavGridGetLayer() { return g_NavPlanes.m_iLayer; }

bool NavGridSetLayer(int32_t layer) {
  if (layer < 0 || layer >= kNavLayerCount) return false;
  g_NavPlanes.m_iLayer = layer;
  return true;
}

bool NavGridWorldToCell(float x, float z, int32_t* cellX, int32_t* cellY) {
  const int32_t cx = FloatToInt(static_cast<float>(kNavCellsPerLandCell) * x);
  const int32_t cy = FloatToInt(static_cast<float>(kNavCellsPerLandCell) * z);
  // INT32_MIN marks a failed conversion; the outputs are then left untouched.
  if (cx == INT32_MIN || cy == INT32_MIN) return false;
  *cellX = cx;
  *cellY = cy;
  return true;
}

int32_t NavLayerForRadius(float bodyWidth) {
  // The pers's size class is the grid's layer: one table of limits for both.
  PersPhysic_t physic;
  physic.m_fBodyWidth = bodyWidth;
  return physic.GetSizeClass();
}

// ---- Growing -------------------------------------------------------------------------------------

void NavGridGrowLayer(int32_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  if (layer < 1 || layer >= kNavLayerCount || !g_NavPlanes.m_apCost[layer]) return;
  // Each cell reads its eight neighbours, so the outermost ring is never written. The end bounds
  // are exclusive: with x1 at w - 2 the last column grown is w - 3.
  x0 = std::max(x0, 1);
  y0 = std::max(y0, 1);
  x1 = std::min(x1, w - 2);
  y1 = std::min(y1, h - 2);
  const uint8_t* below = g_NavPlanes.m_apCost[layer - 1];
  uint8_t* out = g_NavPlanes.m_apCost[layer];
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      // The result is recomputed from the layer below and overwrites the old value, so costs can
      // fall as well as rise. A lone cost 3 at (10, 10) in layer 0 gives 3 over 9..11 in layer 1
      // and 8..12 in layer 2.
      uint8_t most = 0;
      for (int32_t j = -1; j <= 1; ++j) {
        const uint8_t* row = below + g_NavPlanes.Index(x - 1, y + j);
        most = std::max({most, row[0], row[1], row[2]});
      }
      out[g_NavPlanes.Index(x, y)] = most;
    }
}

void NavGridRegrowRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  // Wide bounds (a far or huge mesh) are clamped before they are widened, so nothing overflows.
  x0 = std::clamp(x0, 1, std::max(w - 1, 1));
  // The inner max keeps the upper limit at 1 or more without a grid, as std::clamp needs ordered
  // limits.
  y0 = std::clamp(y0, 1, std::max(h - 1, 1));
  x1 = std::clamp(x1, 1, std::max(w - 1, 1));
  y1 = std::clamp(y1, 1, std::max(h - 1, 1));
  // For a change at column 20 alone, [20, 21), layer 1 regrows 19..21, layer 2 18..22 and layer 3
  // 17..23.
  for (int32_t k = 1; k < kNavLayerCount; ++k) NavGridGrowLayer(k, x0 - k, y0 - k, x1 + k, y1 + k);
}

void NavGridRegrowAround(int32_t x, int32_t y, int32_t r) {
  if (x == INT32_MIN || y == INT32_MIN || r < 0) return;
  // Sums are made in 64 bits, so a large x or r cannot overflow before fit narrows them.
  const int64_t lo[2] = {int64_t{x} - r, int64_t{y} - r}, hi[2] = {int64_t{x} + r, int64_t{y} + r};
  const auto fit = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  // The far edge is exclusive: x = 10 with r = 2 passes [8, 12).
  NavGridRegrowRect(fit(lo[0]), fit(lo[1]), fit(hi[0]), fit(hi[1]));
}

// ---- Placement cells ----------------------------------------------------------------------------

namespace {
// The level builder's land cell as its first grid cell, or false where the limits refuse it.
bool PlacementCell(int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
  if (!g_NavPlanes.m_apCost[0] || x < 0 || y < 0) return false;
  // The limit is half the grid's width, not a quarter, so an accepted cell can start past the
  // edge: at width 400, x = 150 passes with cx = 600. Callers therefore test Contains for each
  // cell.
  if (x >= g_NavPlanes.m_iWidth / 2 || y >= g_NavPlanes.m_iHeight / 2) return false;
  *cx = x * kNavCellsPerLandCell;
  *cy = y * kNavCellsPerLandCell;
  return true;
}
}  // namespace

bool NavGridCellFree(int32_t x, int32_t y) {
  int32_t cx, cy;
  if (!PlacementCell(x, y, &cx, &cy)) return false;
  // Even this query leaves layer 0 current, so a caller working on another layer must set it
  // again.
  g_NavPlanes.m_iLayer = 0;
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i)
      if (g_NavPlanes.Contains(cx + i, cy + j) &&
          g_NavPlanes.m_apCost[0][g_NavPlanes.Index(cx + i, cy + j)] != 0)
        return false;
  return true;
}

bool NavGridClearCell(int32_t x, int32_t y) {
  int32_t cx, cy;
  if (!PlacementCell(x, y, &cx, &cy)) return false;
  // Only layer 0 is cleared below; the grown layers keep their old costs until a regrow or build.
  g_NavPlanes.m_iLayer = 0;
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i)
      if (g_NavPlanes.Contains(cx + i, cy + j))
        g_NavPlanes.m_apCost[0][g_NavPlanes.Index(cx + i, cy + j)] = 0;
  return true;
}

NavGridRecord_t& GetNavGridRecord() { return g_Record; }
