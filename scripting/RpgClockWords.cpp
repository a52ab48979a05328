// RpgClockWords.cpp -- the "Rpg" words of the game clock (hour and period of the day, time
// stamps, a fast-forward), the scripts' own globals and whether the game guide is on.
#include "core/ModuleQrnConfig.h"
#include "net/GameServer.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// The periods of the day by name; the last two periods of the day (16 to 24 hours) are evening
// too.
constexpr const char* kPeriodNames[] = {"night", "morning", "day", "evening", "evening", "evening"};
constexpr float kClockMultiplier = 24.0f;
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

int Rpg_GetTime(lua_State* state) {
  const RpgWord_c word(state);
  GameServer_c* server = word.Server();
  if (!server) {
    word.Error("Lua GetTime error");
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(server->m_Clock.GetHourOfDay());
}

int Rpg_GetTimeOfDay(lua_State* state) {
  const RpgWord_c word(state);
  GameServer_c* server = word.Server();
  if (!server) {
    word.Error("Lua GetTime error");
    return word.PushText(kPeriodNames[0]);
  }
  const int32_t period = server->m_Clock.GetTimeOfDay();
  const bool known = period >= 0 && period < static_cast<int32_t>(std::size(kPeriodNames));
  return word.PushText(kPeriodNames[known ? period : 0]);
}

int Rpg_GetTimeMultiplier(lua_State* state) { return RpgWord_c(state).PushNumber(kClockMultiplier); }

int Rpg_TimeStamp(lua_State* state) {
  const RpgWord_c word(state);
  GameServer_c* server = word.Server();
  // Scripts keep the stamp as a number: game seconds since the first day began.
  lua_pushnumber(state, server ? server->m_Clock.m_dTime : 0.0);
  return 1;
}

int Rpg_TimeStampDiff(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("nn")) return word.PushNumber(0.0f);
  const double hours = (lua_tonumber(state, 2) - lua_tonumber(state, 1)) / kSecondsPerHour;
  lua_pushnumber(state, hours);
  return 1;
}

int Rpg_TimeShift(lua_State* state) {
  const RpgWord_c word(state);
  GameServer_c* server = word.Server();
  if (!word.Is("nn") || !server) return word.Push(false);
  // The clock refuses a duration of 0 or less, one that is no number, and a second shift.
  return word.Push(server->TimeShift(lua_tonumber(state, 1), lua_tonumber(state, 2)));
}

int Rpg_GetGlobalVar(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() >= 3 || !word.IsAt(1, 's')) {
    word.Error("Lua GetGlobalVar: args error");
    return word.PushNil();
  }
  lua_pushvalue(state, 1);
  lua_rawget(state, LUA_GLOBALSINDEX);
  if (!lua_isnil(state, -1)) return 1;
  lua_pop(state, 1);
  if (word.Count() == 2)
    lua_pushvalue(state, 2);
  else
    lua_pushnil(state);
  lua_pushvalue(state, 1);
  lua_pushvalue(state, -2);
  lua_rawset(state, LUA_GLOBALSINDEX);
  return 1;
}

int Rpg_SetGlobalVar(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() != 2 || !word.IsAt(1, 's')) {
    word.Error("Lua SetGlobalVar: args error");
    return 0;
  }
  lua_pushvalue(state, 1);
  lua_pushvalue(state, 2);
  lua_rawset(state, LUA_GLOBALSINDEX);
  return 0;
}

int Rpg_GetPrompts(lua_State* state) { return RpgWord_c(state).Push(g_EngineSettings.m_bClGameGuide != 0); }
