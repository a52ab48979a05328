// AILinks.h -- what the brains call in the layers above them: the level's routes (a route by its
// name, its point nearest a place, the index of a point in a ring round a place). The game's
// start fills the links; until then a route is never found.
#pragma once
#include <cstdint>

struct LandRoute_t;
struct LandRoadCell_t;

struct AILinks_t {
  // The first route of exactly that name, or null.
  LandRoute_t* (*m_pfnRouteFind)(const char* name);
  // The route's point nearest to (x, z), or null for a route without points.
  const LandRoadCell_t* (*m_pfnRouteNearestNode)(const LandRoute_t* route, float x, float z);
  // The index of a point whose distance from (x, z) lies between inner and outer; 0 for none.
  int32_t (*m_pfnRouteRingNode)(const LandRoute_t* route, float outer, float inner, float x, float z);
};
extern AILinks_t g_AILinks;
