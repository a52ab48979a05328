// LandRoute.cpp -- the level's route table.
#include "level/LandRoute.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "level/LandEffectHooks.h"

namespace {
// Keeps the table of named routes and answers questions about their points: which is nearest,
// which lies in a ring, which still stand on open road. The table owns its routes through raw
// pointers, so a pointer from LandRouteAt or LandRouteFind dies with LandRouteTableClear. Both
// distance searches share one helper. A missing route or point comes back as null, false or -1,
// except from RouteRingNode, which folds it into 0.
GrowArray_T<LandRoute_t*, 8> g_Routes;

constexpr uint8_t kClosedRoad = 0x01;

double Distance(const LandRoadCell_t& p, float x, float z) {
  const double dx = double(p.x) - double(x), dz = double(p.z) - double(z);
  return std::sqrt(dx * dx + dz * dz);
}

bool CellOpen(int32_t x, int32_t z) {
  return (LandCellGetFlags(x, z) & kClosedRoad) && NavGridCellFree(x, z);
}
}  // namespace

int32_t LandRouteAdd(const char* name) {
  auto* route = new LandRoute_t;
  route->m_szName = name ? name : "";
  return g_Routes.Push(route);
}

bool LandRouteAddPoint(int32_t route, LandRoadCell_t cell) {
  LandRoute_t* r = LandRouteAt(route);
  if (!r) return false;
  r->m_Points.Push(cell);
  return true;
}

int32_t LandRouteCount() { return g_Routes.Count(); }

LandRoute_t* LandRouteAt(int32_t route) {
  return route >= 0 && route < g_Routes.Count() ? g_Routes[route] : nullptr;
}

void LandRouteTableClear() {
  for (LandRoute_t* route : g_Routes) delete route;
  g_Routes.Free();
}

LandRoute_t* LandRouteFind(const char* name) {
  if (!name) return nullptr;
  for (LandRoute_t* route : g_Routes)
    if (std::strcmp(route->m_szName.Get(), name) == 0) return route;
  return nullptr;
}

// The result points into the route's own array, so adding or dropping points can leave it stale;
// copy the cell to keep it.
const LandRoadCell_t* LandRouteNearestPoint(const LandRoute_t* route, float x, float z) {
  if (!route) return nullptr;
  const LandRoadCell_t* best = nullptr;
  double bestDistance = 0.0;
  for (const LandRoadCell_t& p : route->m_Points) {
    const double d = Distance(p, x, z);
    if (!best || d < bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  return best;
}

int32_t LandRouteRingIndex(const LandRoute_t* route, float outer, float inner, float x, float z) {
  if (!route) return -1;
  int32_t candidates = 0;
  for (const LandRoadCell_t& p : route->m_Points) {
    const double d = Distance(p, x, z);
    candidates += d > inner && d < outer;
  }
  // Leaving here also keeps the modulo below from dividing by zero.
  if (candidates == 0) return -1;
  // The first shifted draw of a generator seeded with 0.
  const int32_t pick = static_cast<int32_t>((1013904223u >> 8) % static_cast<uint32_t>(candidates));
  int32_t seen = 0;
  for (int32_t i = 0; i < route->m_Points.Count(); ++i) {
    const double d = Distance(route->m_Points[i], x, z);
    // This must stay the same test as in the counting pass, or pick could go unmatched. The short
    // circuit advances seen on candidates only: with five of them pick is 3960563 mod 5 = 3, so
    // the fourth is returned.
    if (d > inner && d < outer && seen++ == pick) return i;
  }
  return -1;
}

const LandRoadCell_t* LandRouteRandomPointInRing(const LandRoute_t* route, float outer, float inner, float x,
                                                 float z) {
  const int32_t index = LandRouteRingIndex(route, outer, inner, x, z);
  return index < 0 ? nullptr : &route->m_Points[index];
}

bool LandRouteNearestCell(const LandRoute_t* route, float x, float z, int32_t* cx, int32_t* cz) {
  const LandRoadCell_t* nearest = LandRouteNearestPoint(route, x, z);
  if (!nearest) return false;
  *cx = nearest->x;
  *cz = nearest->z;
  return true;
}

int32_t LandRoutePointCount(const LandRoute_t* route) { return route ? route->m_Points.Count() : 0; }

bool LandRoutePointAt(const LandRoute_t* route, int32_t index, int32_t* cx, int32_t* cz) {
  // A null route counts as 0 points, so this check also guards the reads below; on false the
  // outputs stay untouched.
  if (index < 0 || index >= LandRoutePointCount(route)) return false;
  *cx = route->m_Points[index].x;
  *cz = route->m_Points[index].z;
  return true;
}

int32_t RouteRingNode(const LandRoute_t* route, float outer, float inner, float x, float z) {
  const int32_t index = LandRouteRingIndex(route, outer, inner, x, z);
  return index < 0 ? 0 : index;
}

void LandRouteDropBlockedPoints(LandRoute_t* route) {
  if (!route) return;
  for (int32_t i = 0; i < route->m_Points.Count();) {
    const LandRoadCell_t p = route->m_Points[i];
    bool open = false;
    for (int32_t dz = -1; dz <= 1 && !open; ++dz)
      for (int32_t dx = -1; dx <= 1 && !open; ++dx) open = CellOpen(p.x + dx, p.z + dz);
    // Removal slides the next point into slot i, so the index moves on only when the point is
    // kept.
    if (open)
      ++i;
    else
      route->m_Points.RemoveAt(i);
  }
}

void LandRouteAddNamed(const char* name) { LandRouteAdd(name); }
