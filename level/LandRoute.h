// LandRoute.h -- the level's routes: named lists of road cells that road points join and the
// characters' brains walk along.
//
// A route is made empty by "landscape_main_route" and numbered by its place in the table (0 first);
// each road point that names the number adds its cell once it is laid. Points are cell values, not
// references into the road network, so a network reset never changes a route. The table lives
// until the next "landscape_main" or the land module's end. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/String.h"

// One cell of the land: a road point, a route's node.
struct LandRoadCell_t {
  int32_t x;
  int32_t z;
  bool operator==(const LandRoadCell_t&) const = default;
};

struct LandRoute_t {
  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  String_T<256> m_szName;
  GrowArray_T<LandRoadCell_t, 8> m_Points;
};

// Appends an empty route of that name (cut at 255 characters); its number.
int32_t LandRouteAdd(const char* name);
// Appends a cell to the route of that number; false for a number outside the table.
bool LandRouteAddPoint(int32_t route, LandRoadCell_t cell);
int32_t LandRouteCount();
// The route of that number, or null.
LandRoute_t* LandRouteAt(int32_t route);
// Deletes every route.
void LandRouteTableClear();

// The first route of exactly that name (case counts), or null.
LandRoute_t* LandRouteFind(const char* name);
// The point nearest to (x, z) (the first of equals), or null for a route without points.
const LandRoadCell_t* LandRouteNearestPoint(const LandRoute_t* route, float x, float z);
// The brains' forms, which see no route record: the nearest point's cell (false for a null route
// or one without points), the point count (0 for none) and the point of an index (false outside).
bool LandRouteNearestCell(const LandRoute_t* route, float x, float z, int32_t* cx, int32_t* cz);
int32_t LandRoutePointCount(const LandRoute_t* route);
bool LandRoutePointAt(const LandRoute_t* route, int32_t index, int32_t* cx, int32_t* cz);
// The index of one point whose distance d from (x, z) has inner < d < outer: the candidates in
// route order, and of n of them number 3960563 mod n (the first shifted draw of a generator seeded
// with 0, so the same route and place always give the same point); -1 for none.
int32_t LandRouteRingIndex(const LandRoute_t* route, float outer, float inner, float x, float z);
// That point, or null for none.
const LandRoadCell_t* LandRouteRandomPointInRing(const LandRoute_t* route, float outer, float inner, float x,
                                                 float z);
// The index form the brains read: the point's index, 0 for none (and for a null route).
int32_t RouteRingNode(const LandRoute_t* route, float outer, float inner, float x, float z);
// Drops, in order, every point whose cell and eight neighbours are all closed: a cell is open when
// the finished road network marked it (flags bit 0) and the navigation grid has it free.
void LandRouteDropBlockedPoints(LandRoute_t* route);
