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
#include "tests/fuzz/FuzzWordArguments.h"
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
    for (const RpgWordArg_t& argument : call.m_Arguments) PushWordArgument(state, argument, characters);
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
