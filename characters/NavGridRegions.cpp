// NavGridRegions.cpp -- the path regions of the navigation grid's layers and their links through
// buildings.
#include <algorithm>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NavGrid.h"
#include "characters/NavGrid_local.h"
#include "core/PointerArray.h"
#include "core/Report.h"

namespace {
struct NavCell_t {
  int32_t x, y;
};

struct RegionLink_t {
  TesselBuildingInfo_c* building;  // holds a reference
  uint8_t reached;
};

// Per region id, oldest first (read newest first).
GrowArray_T<RegionLink_t, 4> g_aRegionLinks[256];

int32_t RegionMinimum() {
  return g_NavGridSettings.m_iRegionMinimum < 0 ? kNavDefaultRegionMinimum
                                                : g_NavGridSettings.m_iRegionMinimum;
}

// Floods the region of the seed with the id; false (and the area occupied for this layer) when it
// has fewer cells than the minimum. The frontiers grow as a level needs; cells outside the inner
// cells count as blocked, since a cleared border would let the flood step off the planes.
bool FloodRegion(int32_t layer, int32_t seedX, int32_t seedY, uint8_t id, int32_t minimum) {
  uint8_t* cost = g_NavPlanes.m_apCost[layer];
  uint8_t* region = g_NavPlanes.m_apRegion[layer];
  region[g_NavPlanes.Index(seedX, seedY)] = id;
  static GrowArray_T<NavCell_t, 1024> s_Frontiers[2];
  GrowArray_T<NavCell_t, 1024>* frontier = &s_Frontiers[0];
  GrowArray_T<NavCell_t, 1024>* next = &s_Frontiers[1];
  frontier->Empty();
  frontier->Push({seedX, seedY});
  int64_t count = 1;
  int32_t levels = 0;
  for (;;) {
    next->Empty();
    for (const NavCell_t& cell : *frontier)
      for (const NavDirection_t& d : kNavDirections) {
        const int32_t x = cell.x + d.dx, y = cell.y + d.dy;
        if (!g_NavPlanes.Inner(x, y)) continue;
        const size_t at = g_NavPlanes.Index(x, y);
        if (region[at] != 0 || cost[at] == kNavCellBlocked) continue;
        region[at] = id;
        next->Push({x, y});
        ++count;
      }
    if (next->Count() == 0) break;
    ++levels;
    std::swap(frontier, next);
  }
  if (count >= minimum) return true;
  // The flood reached no further than its level count from the seed: that square, both ends
  // included, holds every cell of the area.
  const int32_t x0 = std::max(seedX - levels, 1), x1 = std::min(seedX + levels, g_NavPlanes.m_iWidth - 2);
  const int32_t y0 = std::max(seedY - levels, 1), y1 = std::min(seedY + levels, g_NavPlanes.m_iHeight - 2);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t at = g_NavPlanes.Index(x, y);
      if (region[at] != id) continue;
      region[at] = 0;
      cost[at] = 1;
    }
  return false;
}
}  // namespace

void RegionMake(int32_t layer) {
  if (layer < 0 || layer >= kNavLayerCount || !g_NavPlanes.m_apRegion[layer]) return;
  const int32_t w = g_NavPlanes.m_iWidth, h = g_NavPlanes.m_iHeight;
  uint8_t* cost = g_NavPlanes.m_apCost[layer];
  uint8_t* region = g_NavPlanes.m_apRegion[layer];
  std::fill(region, region + g_NavPlanes.Size(), uint8_t{0});
  const int32_t minimum = RegionMinimum();
  uint8_t next = 1;
  // Only inner cells seed: the outer ring counts as blocked for every flood, so a region seeded
  // there could never grow and would spend an id on each such cell.
  for (int32_t y = 1; y < h - 1; ++y)
    for (int32_t x = 1; x < w - 1; ++x) {
      const size_t at = g_NavPlanes.Index(x, y);
      if (cost[at] != kNavCellFree || region[at] != 0) continue;
      if (next == 0) {
        const char* map = g_NavGridSettings.m_szMapName.Get();
        Warning("Landscape error: too many path regions on '%s' map! Designers bug. [RegionMake]", map);
        Warning("Pathfinder warning: navigation between region may be invalid on '%s' map", map);
        next = 1;
      }
      if (FloodRegion(layer, x, y, next, minimum)) ++next;
    }
}

// ---- Links --------------------------------------------------------------------------------------

void NavGridFreeLinks() {
  for (auto& links : g_aRegionLinks) {
    for (RegionLink_t& link : links) link.building->Release();
    links.Free();
  }
}

void NavGridLinkBuilding(TesselBuildingInfo_c* building) {
  if (!building) return;
  building->m_iRegionTableCount = 0;
  const int32_t flagged = std::clamp(building->m_iFlaggedCount, 0, TesselBuildingInfo_c::kMaxFlagged);
  if (flagged < 2) return;
  constexpr uint32_t kEntry = 1, kExit = 2;
  BuildingRegionEntry_t* table = building->m_aRegionTable;
  int32_t count = 0;
  uint8_t first = 0;
  bool twoRegions = false;
  for (int32_t i = 0; i < flagged; ++i) {
    const uint16_t index = building->m_auFlagged[i];
    const BuildingWaypoint_t* waypoint = building->GetWaypoint(index);
    if (!waypoint || !(waypoint->m_uFlags & (kEntry | kExit))) continue;
    int32_t cx = -1, cy = -1;
    const bool cell = NavGridWorldToCell(waypoint->m_vPosition.x, waypoint->m_vPosition.z, &cx, &cy);
    const uint8_t region = cell ? NavGridRegion(1, cx, cy) : 0;
    table[count++] = {index, region};
    if (region != 0) {
      if (first == 0) first = region;
      twoRegions = twoRegions || region != first;
    }
  }
  building->m_iRegionTableCount = count;
  if (!twoRegions) return;
  std::stable_sort(table, table + count, [](const BuildingRegionEntry_t& a, const BuildingRegionEntry_t& b) {
    return a.m_uRegion < b.m_uRegion;
  });
  const auto flags = [building](const BuildingRegionEntry_t& e) {
    return building->GetWaypoint(e.m_uWaypoint)->m_uFlags;
  };
  int32_t lastA = 0;
  for (int32_t e = 0; e < count; ++e) {
    const int32_t a = table[e].m_uRegion;
    if (!(flags(table[e]) & kEntry) || a <= lastA) continue;
    lastA = a;
    int32_t lastB = 0;
    for (int32_t f = 0; f < count; ++f) {
      const int32_t b = table[f].m_uRegion;
      if (!(flags(table[f]) & kExit) || b == a || b <= lastB) continue;
      lastB = b;
      if (!building->ComputePathCosts(table[e].m_uWaypoint, table[f].m_uWaypoint)) continue;
      building->AddRef();
      g_aRegionLinks[a].Push({building, static_cast<uint8_t>(b)});
    }
  }
}

TesselBuildingInfo_c* RegionNearestBuilding(uint8_t regionFrom, uint8_t regionTo, const D3DXVECTOR4& point) {
  const auto& links = g_aRegionLinks[regionFrom];
  TesselBuildingInfo_c* nearest = nullptr;
  float best = 0.0f;
  for (int32_t i = links.Count() - 1; i >= 0; --i) {
    if (links[i].reached != regionTo) continue;
    const D3DXMATRIX& at = links[i].building->GetTransform();
    const float dx = at._41 - point.x, dy = at._42 - point.y, dz = at._43 - point.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (!nearest || d < best) {
      nearest = links[i].building;
      best = d;
    }
  }
  return nearest;
}

int32_t NavGridRegionLinkCount(uint8_t region) { return g_aRegionLinks[region].Count(); }

bool NavGridRegionLink(uint8_t region, int32_t index, TesselBuildingInfo_c** building, uint8_t* reached) {
  const auto& links = g_aRegionLinks[region];
  if (index < 0 || index >= links.Count()) return false;
  const RegionLink_t& link = links[links.Count() - 1 - index];
  if (building) *building = link.building;
  if (reached) *reached = link.reached;
  return true;
}
