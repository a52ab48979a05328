// LuaRandom.cpp -- math.random and math.randomseed over the C runtime's 15-bit generator.
//
// The interpreter's own math library calls the C library's rand and srand, whose results are not
// the game's generator: script draws would not follow the engine's seed, and a recorded demo
// would not replay them. These replacements keep the library's scaling and argument errors.
#include <cmath>

#include "platform/crt/CrtRandom.h"
#include "platform/lua/Lua.h"

namespace {

int MathRandom(lua_State* state) {
  // The modulo keeps the value below 1 even when rand gives CRT_RAND_MAX.
  lua_Number r = static_cast<lua_Number>(crt::rand() % CRT_RAND_MAX) / static_cast<lua_Number>(CRT_RAND_MAX);
  switch (lua_gettop(state)) {
    case 0:
      lua_pushnumber(state, r);
      break;
    case 1: {
      int upper = luaL_checkint(state, 1);
      luaL_argcheck(state, 1 <= upper, 1, "interval is empty");
      lua_pushnumber(state, std::floor(r * upper) + 1);
      break;
    }
    case 2: {
      int lower = luaL_checkint(state, 1);
      int upper = luaL_checkint(state, 2);
      luaL_argcheck(state, lower <= upper, 2, "interval is empty");
      lua_pushnumber(state, std::floor(r * (static_cast<lua_Number>(upper) - lower + 1)) + lower);
      break;
    }
    default:
      return luaL_error(state, "wrong number of arguments");
  }
  return 1;
}

int MathRandomSeed(lua_State* state) {
  crt::srand(static_cast<unsigned int>(luaL_checkint(state, 1)));
  return 0;
}

}  // namespace

void LuaReplaceMathRandom(lua_State* state) {
  lua_getglobal(state, LUA_MATHLIBNAME);
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  lua_pushcfunction(state, MathRandom);
  lua_setfield(state, -2, "random");
  lua_pushcfunction(state, MathRandomSeed);
  lua_setfield(state, -2, "randomseed");
  lua_pop(state, 1);
}
