// RpgWordsFuzz.cpp -- fuzz target: every row of the server library "Rpg" called with argument
// lists decoded from the input (tools/RpgWordCalls.h): any kinds and counts, long texts, numbers
// no integer holds, null characters, two live ones and one that has ended. No word may raise a
// Lua error, read a character that has ended, or leak; each leaves only its results, which are
// dropped before the next call. Every input gets a fresh server script system and characters.
#include <cstdint>
#include <cstdlib>

#include "core/LuaStateMachine.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"
#include "tools/RpgWordCalls.h"

namespace {
// The address of a character that has ended: made and deleted once, never read again.
void* EndedCharacter() {
  static void* s_pEnded = [] {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, "ended");
    void* address = character;
    delete character;
    return address;
  }();
  return s_pEnded;
}

void PushArgument(lua_State* state, const RpgWordArg_t& argument, void* const (&characters)[kRpgWordCallCharacters]) {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<RpgWordCall_t> calls = RpgWordCallsDecode(data, size);
  void* ended = EndedCharacter();
  auto* scripts = new ServerScriptSystem_c;
  auto* first = new rpgCharacter_c(1u, "first");
  auto* second = new rpgCharacter_c(2u, "second");
  second->m_bPartyCharacter = 1;
  void* const characters[kRpgWordCallCharacters] = {nullptr, first, second, ended};
  lua_State* state = scripts->GetStateMachine()->GetState();
  for (const RpgWordCall_t& call : calls) {
    const luaL_Reg& row = g_RpgLibrary[call.m_uWord % kRpgLibraryEntries];
    lua_settop(state, 0);
    lua_pushcfunction(state, row.func);
    for (const RpgWordArg_t& argument : call.m_Arguments) PushArgument(state, argument, characters);
    // A word says what is wrong and answers its default: a Lua error is a fault.
    if (lua_pcall(state, static_cast<int>(call.m_Arguments.size()), LUA_MULTRET, 0) != 0) std::abort();
  }
  lua_settop(state, 0);
  first->m_ScriptHandlers.Clear();
  second->m_ScriptHandlers.Clear();
  delete first;
  delete second;
  delete scripts;
  g_pScriptWorld = nullptr;
  g_iScriptPlayer = -1;
  return 0;
}
