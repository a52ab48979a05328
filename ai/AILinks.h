// AILinks.h -- what the brains call in the layers above them: the level's routes (a route by its
// name, its point count, a point by index, its point nearest a place, the index of a point in a
// ring round a place), the brain
// scripts' definition record of a Lua state, the client's script system and its script events. The game's start fills
// the links; until then a route is never found, the brain-script words find no record and no state
// function runs.
#pragma once
#include <cstdint>

class LuaFuncArgs_c;
struct LandRoute_t;
struct lua_State;
namespace ai {
struct DefinitionState_t;
}
class ScriptSystem_c;

struct AILinks_t {
  // The first route of exactly that name, or null.
  LandRoute_t* (*m_pfnRouteFind)(const char* name);
  // The cell coordinates of the route's point nearest to (x, z); false for a route without points.
  bool (*m_pfnRouteNearestNode)(const LandRoute_t* route, float x, float z, int32_t* nodeX, int32_t* nodeZ);
  // How many points the route has (0 for none).
  int32_t (*m_pfnRouteNodeCount)(const LandRoute_t* route);
  // The cell coordinates of the route's point of that index; false outside the route.
  bool (*m_pfnRouteNode)(const LandRoute_t* route, int32_t index, int32_t* nodeX, int32_t* nodeZ);
  // The index of a point whose distance from (x, z) lies between inner and outer; 0 for none.
  int32_t (*m_pfnRouteRingNode)(const LandRoute_t* route, float outer, float inner, float x, float z);
  // The definition record of the client script system whose Lua state (or coroutine) this is;
  // null for any other state.
  ai::DefinitionState_t* (*m_pfnDefinitionState)(lua_State* state);
  // The client's script system (the scripted brains' state functions run in it), or null.
  ScriptSystem_c* (*m_pfnClientScripts)();
  // The client's script event of the name with its arguments sent up to the game server (no
  // handler runs here); false when nothing was sent.
  bool (*m_pfnGenerateEvent)(const char* name, const LuaFuncArgs_c* arguments);
};
extern AILinks_t g_AILinks;
