// BehaviorWords.h -- what the "Behavior" words that make behaviours share: argument tests, the
// error report, the check that a brain is being defined with no behaviour open, and handing the
// new behaviour to the definition record.
//
// No word raises a script error: a wrong argument list or a missing brain is reported through the
// script system and answered with the word's fixed result. Main thread only.
#pragma once
#include <cmath>

#include "ai/BehaviorBase.h"
#include "ai/DefinitionState.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"

namespace ai::words {
inline int Count(lua_State* state) { return lua_gettop(state); }
inline bool IsNumber(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER; }
inline bool IsString(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
inline bool IsBoolean(lua_State* state, int index) { return lua_type(state, index) == LUA_TBOOLEAN; }
// A number of the script as a 32-bit float; a value beyond the floats is not finite then.
inline float Number(lua_State* state, int index) { return LuaNumberToFloat(lua_tonumber(state, index)); }
inline bool Flag(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }
// Distances and times travel with the behaviour's replication, whose reader refuses what is no
// finite number: a word reads them only when they are.
inline bool IsFinite(lua_State* state, int index) {
  return IsNumber(state, index) && std::isfinite(Number(state, index));
}

inline void Report(lua_State* state, const char* message) {
  if (ScriptSystem_c* system = ScriptSystemFind(state)) system->ReportError("%s", message);
}
inline int Answer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}
inline int Fail(lua_State* state, const char* message) {
  Report(state, message);
  return Answer(state, false);
}

// The definition record when a brain is being defined and no behaviour is open; null otherwise.
inline DefinitionState_t* Open(lua_State* state) {
  DefinitionState_t* definition = DefinitionStateOf(state);
  return definition && definition->m_pBrain && !definition->m_pBehavior ? definition : nullptr;
}
// The behaviour becomes the one being defined, with its walk setting (-1 leaves the walk flag
// alone, 0 runs, 1 walks).
inline void Define(DefinitionState_t* definition, Behavior_c* behavior, int32_t walk) {
  behavior->m_iWalkState = walk;
  definition->m_pBehavior = behavior;
}
}  // namespace ai::words
