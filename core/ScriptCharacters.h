// ScriptCharacters.h -- the one checked road from a script value to a character.
//
// Characters cross into Lua as light user data holding the object's address, and Lua keeps no
// reference to them: a script may keep such a value past the character's end. So no word reads a
// character from a script value directly; it asks here, and a value counts only while it is the
// address of a live character of its own side (the server's rules characters on the game server,
// the client's characters on the client). Anything else (a null light user data, a stale address,
// an address of the other side, a number, a string) is no character, and is never dereferenced.
//
// The characters enter their side's set at construction and leave it at destruction. Main thread
// only.
#pragma once

struct lua_State;
class rpgCharacter_c;
class NPC_c;

enum ScriptCharacterSide_t : int {
  SCRIPT_CHARACTERS_SERVER = 0,
  SCRIPT_CHARACTERS_CLIENT,
  SCRIPT_CHARACTER_SIDES,
};

// A character of the side begins, respectively ends; null is ignored.
void ScriptCharacterEnter(ScriptCharacterSide_t side, const void* character);
void ScriptCharacterLeave(ScriptCharacterSide_t side, const void* character);
// Whether the address is that of a live character of the side.
bool ScriptCharacterIsLive(ScriptCharacterSide_t side, const void* character);
// The live character of the side that the light user data at the stack index holds; null for
// every other value.
void* ScriptCharacterAt(lua_State* state, int index, ScriptCharacterSide_t side);

// The typed forms the two sides' words use.
inline rpgCharacter_c* ScriptServerCharacterAt(lua_State* state, int index) {
  return static_cast<rpgCharacter_c*>(ScriptCharacterAt(state, index, SCRIPT_CHARACTERS_SERVER));
}
inline NPC_c* ScriptClientCharacterAt(lua_State* state, int index) {
  return static_cast<NPC_c*>(ScriptCharacterAt(state, index, SCRIPT_CHARACTERS_CLIENT));
}
