// PerceptionLuaWords.cpp -- the "Perception" words of the client variables and the Lua priority.
//
// Each word finds its script system and definition record, checks its arguments, and answers, or
// reports its message through the system and answers false ("GetVariable" answers nil). No word
// raises a script error.
#include "ai/ClientVariables.h"
#include "ai/DefinitionState.h"
#include "ai/PerceptionLua.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"

namespace {
int Answer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}

void Report(lua_State* state, const char* message) {
  if (ScriptSystem_c* system = ScriptSystemFind(state)) system->ReportError("%s", message);
}

int Fail(lua_State* state, const char* message) {
  Report(state, message);
  return Answer(state, false);
}

bool NumberAndString(lua_State* state) {
  return lua_gettop(state) == 2 && lua_type(state, 1) == LUA_TNUMBER && lua_type(state, 2) == LUA_TSTRING;
}

int PerceptionVariable(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  if (!definition || !NumberAndString(state) || !definition->m_pBehavior)
    return Fail(state, "Perception_Variable: error");
  // The weight is stored as it is: a variable's term may weigh more than 1.
  const float weight = LuaNumberToFloat(lua_tonumber(state, 1));
  if (!ai::AttachPerception(definition,
                            new (std::nothrow) ai::PerceptionVariable_c(weight, lua_tostring(state, 2))))
    return Fail(state, "Perception_Variable: error");
  return Answer(state, true);
}

int PerceptionSetVariable(lua_State* state) {
  if (lua_gettop(state) != 2 || lua_type(state, 1) != LUA_TSTRING || lua_type(state, 2) != LUA_TNUMBER)
    return Fail(state, "Perception_SetVariable: error");
  // A table whose probe path is full drops the value silently.
  ClientVariableSet(lua_tostring(state, 1), LuaNumberToFloat(lua_tonumber(state, 2)));
  return Answer(state, true);
}

int PerceptionGetVariable(lua_State* state) {
  if (lua_gettop(state) != 1 || lua_type(state, 1) != LUA_TSTRING) {
    Report(state, "Perception_GetVariable: args error");
    lua_pushnil(state);
    return 1;
  }
  const ClientVariable_t* variable = ClientVariableFind(lua_tostring(state, 1));
  lua_pushnumber(state, variable ? variable->m_fValue : 0.0f);
  return 1;
}

int PerceptionLuaPriority(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  if (!NumberAndString(state)) {
    Report(state, "Perception_LuaPriority args error");
    return Fail(state, "Perception_LuaPriority error");
  }
  if (!definition || !definition->m_pBehavior) return Fail(state, "Perception_LuaPriority error");
  const float weight = LuaNumberToFloat(lua_tonumber(state, 1));
  const float clamped = weight > 1.0f ? 1.0f : weight >= 0.0f ? weight : 0.0f;
  if (!ai::AttachPerception(definition,
                            new (std::nothrow) ai::PerceptionLuaPriority_c(clamped, lua_tostring(state, 2))))
    return Fail(state, "Perception_LuaPriority error");
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_PerceptionLuaWords[] = {
    {"Variable", PerceptionVariable},
    {"SetVariable", PerceptionSetVariable},
    {"GetVariable", PerceptionGetVariable},
    {"LuaPriority", PerceptionLuaPriority},
    {nullptr, nullptr},
};
