// LuaState.cpp -- opening standard libraries and finding the main state of a coroutine.
#include "platform/lua/Lua.h"

namespace {
// The registry key: the address of this object, unique in the process.
char g_mainStateKey;
}  // namespace

void LuaOpenLibrary(lua_State* state, lua_CFunction open, const char* name) {
  lua_pushcfunction(state, open);
  lua_pushstring(state, name);
  lua_call(state, 1, 0);
  if (open == luaopen_math) LuaReplaceMathRandom(state);
}

void LuaMarkMainState(lua_State* state) {
  lua_pushlightuserdata(state, &g_mainStateKey);
  lua_pushthread(state);
  lua_rawset(state, LUA_REGISTRYINDEX);
}

lua_State* LuaGetMainState(lua_State* state) {
  if (!state) return nullptr;
  lua_pushlightuserdata(state, &g_mainStateKey);
  lua_rawget(state, LUA_REGISTRYINDEX);
  lua_State* main = lua_tothread(state, -1);
  lua_pop(state, 1);
  return main;
}
