// ScriptArgKinds.h -- the kinds of script arguments the words of both sides test, one letter
// each: 'c' a light user data (a character, null too), 's' a string, 'v' a string or a number (a
// value Lua turns into text), 'n' a number, 'b' a boolean, '.' anything.
#pragma once
#include <cstring>

#include "core/LuaStateMachine.h"

// Whether the argument at the index (1 up to the count) is of the letter's kind; false past the
// count and for an unknown letter.
inline bool ScriptArgIsKind(lua_State* state, int count, int index, char kind) {
  if (index < 1 || index > count) return false;
  const int type = lua_type(state, index);
  switch (kind) {
    case 'c':
      return type == LUA_TLIGHTUSERDATA;
    case 's':
      return type == LUA_TSTRING;
    case 'v':
      return type == LUA_TSTRING || type == LUA_TNUMBER;
    case 'n':
      return type == LUA_TNUMBER;
    case 'b':
      return type == LUA_TBOOLEAN;
    case '.':
      return true;
    default:
      return false;
  }
}

// Whether the first arguments are of the shape's kinds, one letter per argument.
inline bool ScriptArgsBegin(lua_State* state, int count, const char* shape) {
  const int length = static_cast<int>(std::strlen(shape));
  for (int i = 0; i < length; ++i)
    if (!ScriptArgIsKind(state, count, i + 1, shape[i])) return false;
  return true;
}
