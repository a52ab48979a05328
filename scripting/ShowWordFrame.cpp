// ShowWordFrame.cpp -- the frame of the "Show" words.
#include "scripting/ShowWordFrame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ScriptCharacters.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ScriptArgKinds.h"

// Reads a word's arguments from the Lua stack and pushes its results. The count is taken once,
// here, so the object must be made before anything is pushed, or a result would count as an
// argument. The readers fall back to null, 0, false or an empty text on a wrong kind, and the Push
// methods return the number of values pushed, which the word returns to Lua.
ShowWord_c::ShowWord_c(lua_State* state)
    : m_pState(state), m_iCount(lua_gettop(state)), m_pScripts(ClientScriptSystemFind(state)) {}

bool ShowWord_c::IsAt(int index, char kind) const { return ScriptArgIsKind(m_pState, m_iCount, index, kind); }

bool ShowWord_c::Is(const char* shape) const {
  // Two arguments fit "cs"; with a third, Is fails while Begins can still hold.
  return static_cast<int>(std::strlen(shape)) == m_iCount && ScriptArgsBegin(m_pState, m_iCount, shape);
}

bool ShowWord_c::Begins(const char* shape) const { return ScriptArgsBegin(m_pState, m_iCount, shape); }

NPC_c* ShowWord_c::Character(int index) const {
  // Lua counts zero and negative indices differently, so they are kept out.
  if (index < 1 || index > m_iCount) return nullptr;
  return ScriptClientCharacterAt(m_pState, index);
}

float ShowWord_c::Number(int index) const {
  if (!IsAt(index, 'n')) return 0.0f;
  return LuaNumberToFloat(lua_tonumber(m_pState, index));
}

// Tells a real 0 from the 0 that Number gives for a non-number.
bool ShowWord_c::Finite(int index) const { return IsAt(index, 'n') && std::isfinite(Number(index)); }

bool ShowWord_c::Bool(int index) const { return IsAt(index, 'b') && lua_toboolean(m_pState, index) != 0; }

const char* ShowWord_c::TextAt(int index) const {
  // A number is not turned into text here: lua_tostring would change the slot in place.
  if (!IsAt(index, 's')) return "";
  const char* text = lua_tostring(m_pState, index);
  return text ? text : "";
}

void ShowWord_c::Error(const char* format, ...) const {
  if (!m_pScripts) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  // Longer reports are cut to 1023 characters and stay terminated.
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  m_pScripts->ReportError("%s", text);
}

int ShowWord_c::Push(bool value) const {
  lua_pushboolean(m_pState, value ? 1 : 0);
  return 1;
}

int ShowWord_c::PushNumber(float value) const {
  lua_pushnumber(m_pState, value);
  return 1;
}

int ShowWord_c::PushText(const char* text) const {
  lua_pushstring(m_pState, text ? text : "");
  return 1;
}

int ShowWord_c::PushCharacter(NPC_c* character) const {
  lua_pushlightuserdata(m_pState, character);
  return 1;
}

int ShowWord_c::PushPoint(float x, float y, float z) const {
  lua_pushnumber(m_pState, x);
  lua_pushnumber(m_pState, y);
  lua_pushnumber(m_pState, z);
  return 3;
}
