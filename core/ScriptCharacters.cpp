// ScriptCharacters.cpp -- the live characters of each side, by address.
#include "core/ScriptCharacters.h"

#include <unordered_set>

#include "core/LuaStateMachine.h"

namespace {
// Made on first use and never freed: characters may end during the program's exit, after the
// static objects of this file would have gone.
std::unordered_set<const void*>& LiveSet(ScriptCharacterSide_t side) {
  static auto* s_aSets = new std::unordered_set<const void*>[SCRIPT_CHARACTER_SIDES];
  return s_aSets[side == SCRIPT_CHARACTERS_CLIENT ? 1 : 0];
}

bool KnownSide(ScriptCharacterSide_t side) { return side >= 0 && side < SCRIPT_CHARACTER_SIDES; }
}  // namespace

void ScriptCharacterEnter(ScriptCharacterSide_t side, const void* character) {
  if (character && KnownSide(side)) LiveSet(side).insert(character);
}

void ScriptCharacterLeave(ScriptCharacterSide_t side, const void* character) {
  if (character && KnownSide(side)) LiveSet(side).erase(character);
}

bool ScriptCharacterIsLive(ScriptCharacterSide_t side, const void* character) {
  return character && KnownSide(side) && LiveSet(side).count(character) != 0;
}

void* ScriptCharacterAt(lua_State* state, int index, ScriptCharacterSide_t side) {
  if (!state || lua_type(state, index) != LUA_TLIGHTUSERDATA) return nullptr;
  void* character = lua_touserdata(state, index);
  return ScriptCharacterIsLive(side, character) ? character : nullptr;
}
