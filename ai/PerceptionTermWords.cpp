// PerceptionTermWords.cpp -- the "Perception" words for the constant term and the connectives.
//
// Each word finds its script system and definition record, checks its arguments and the record,
// and answers true, or reports its message through the system and answers false. No word raises a
// script error.
#include <cmath>

#include "ai/DefinitionState.h"
#include "ai/Perception.h"
#include "core/ScriptSystem.h"

namespace {
int Answer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}

// Reports the message through the state's script system (when there is one); false.
int Fail(lua_State* state, const char* message) {
  if (ScriptSystem_c* system = ScriptSystemFind(state)) system->ReportError("%s", message);
  return Answer(state, false);
}

int PerceptionPriority(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  if (!definition || lua_gettop(state) != 1 || lua_type(state, 1) != LUA_TNUMBER || !definition->m_pBehavior)
    return Fail(state, "Perception_Priority error");
  const float weight = LuaNumberToFloat(lua_tonumber(state, 1));
  if (!ai::AttachPerception(definition, new ai::PerceptionPriority_c(weight)))
    return Fail(state, "Perception_Priority error");
  return Answer(state, true);
}

// A connective: the pending operator for the next term; arguments are ignored.
int SetPending(lua_State* state, int32_t ai::DefinitionState_t::*pending, int32_t value,
               const char* message) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  if (!definition || !definition->m_pBrain) return Fail(state, message);
  definition->*pending = value;
  return Answer(state, true);
}

int PerceptionOr(lua_State* state) {
  return SetPending(state, &ai::DefinitionState_t::m_iPendingBinary, ai::PERCEPTION_BINARY_ADD,
                    "Perception_Or error");
}
int PerceptionAnd(lua_State* state) {
  return SetPending(state, &ai::DefinitionState_t::m_iPendingBinary, ai::PERCEPTION_BINARY_MULTIPLY,
                    "Perception_And error");
}
int PerceptionNot(lua_State* state) {
  return SetPending(state, &ai::DefinitionState_t::m_iPendingUnary, ai::PERCEPTION_UNARY_NOT,
                    "Perception_Not error");
}
}  // namespace

const luaL_Reg g_PerceptionTermWords[] = {
    {"Priority", PerceptionPriority}, {"Or", PerceptionOr}, {"And", PerceptionAnd},
    {"Not", PerceptionNot},           {nullptr, nullptr},
};
