// FuzzWordArguments.h -- pushes one decoded word-call argument onto a Lua stack, for the fuzz
// targets that call script words with argument lists decoded from bytes.
#pragma once
#include "core/LuaStateMachine.h"
#include "tools/RpgWordCalls.h"

inline void PushWordArgument(lua_State* state, const RpgWordArg_t& argument,
                             void* const (&characters)[kRpgWordCallCharacters]) {
  switch (argument.m_uKind) {
    case RPG_WORD_ARG_NUMBER:
      lua_pushnumber(state, argument.m_fNumber);
      break;
    case RPG_WORD_ARG_TEXT:
      lua_pushlstring(state, argument.m_Text.data(), argument.m_Text.size());
      break;
    case RPG_WORD_ARG_BOOL:
      lua_pushboolean(state, argument.m_uValue & 1);
      break;
    case RPG_WORD_ARG_CHARACTER:
      lua_pushlightuserdata(state, characters[argument.m_uValue % kRpgWordCallCharacters]);
      break;
    case RPG_WORD_ARG_TABLE:
      lua_newtable(state);
      break;
    default:
      lua_pushnil(state);
      break;
  }
}
