// RpgWordFrame.cpp -- the frame of the "Rpg" words.
#include "scripting/RpgWordFrame.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ScriptCharacters.h"
#include "scripting/ScriptArgKinds.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"

// Reads a Lua call's arguments through a frame that counts them once, on construction, and tests
// indices and kinds against that count. Results pushed later therefore do not pass for arguments.
// The push methods each leave one value and return 1, which a word can hand back to Lua as its
// result count. Two scope guards complete it: one holds references on characters, the other puts
// the script globals back.
RpgWord_c::RpgWord_c(lua_State* state)
    : m_pState(state), m_iCount(lua_gettop(state)), m_pScripts(ServerScriptSystemFind(state)) {}

GameServer_c* RpgWord_c::Server() const { return m_pScripts ? m_pScripts->GetOwner() : nullptr; }

bool RpgWord_c::IsAt(int index, char kind) const { return ScriptArgIsKind(m_pState, m_iCount, index, kind); }

bool RpgWord_c::Is(const char* shape) const {
  // The length test makes the match exact: ScriptArgsBegin alone would accept three arguments for
  // the shape "cn".
  return static_cast<int>(std::strlen(shape)) == m_iCount && ScriptArgsBegin(m_pState, m_iCount, shape);
}

rpgCharacter_c* RpgWord_c::Character(int index) const {
  // Lua counts negative indices from the top of the stack, so they are refused here along with
  // zero.
  if (index < 1 || index > m_iCount) return nullptr;
  return ScriptServerCharacterAt(m_pState, index);
}

float RpgWord_c::Number(int index) const {
  if (!IsAt(index, 'n')) return 0.0f;
  return LuaNumberToFloat(lua_tonumber(m_pState, index));
}

const char* RpgWord_c::TextAt(int index) const {
  if (!IsAt(index, 'v')) return "";
  // A number is written as Lua writes it, into the word's own buffer: lua_tostring would turn the
  // slot itself into a string, and a later test of its kind would see a text.
  if (IsAt(index, 'n')) {
    // Number texts share this buffer: with arguments 5 and 7, reading the second makes a pointer
    // kept from the first show "7" too, so copy one text before asking for the next.
    std::snprintf(m_acNumber, sizeof(m_acNumber), LUA_NUMBER_FMT,
                  static_cast<double>(lua_tonumber(m_pState, index)));
    return m_acNumber;
  }
  const char* text = lua_tostring(m_pState, index);
  return text ? text : "";
}

size_t RpgWord_c::TextLength(int index) const { return std::strlen(TextAt(index)); }

void RpgWord_c::Say(bool report, const char* format, va_list args) const {
  if (!m_pScripts) return;
  char text[1024];
  std::vsnprintf(text, sizeof(text), format, args);
  // The finished text passes through "%s", so a percent sign in it is not read as a format again.
  if (report)
    m_pScripts->ReportError("%s", text);
  else
    m_pScripts->Log("%s", text);
}

void RpgWord_c::Error(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  Say(true, format, args);
  va_end(args);
}

void RpgWord_c::Log(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  Say(false, format, args);
  va_end(args);
}

int32_t RpgWord_c::WorldIndex() const { return m_pScripts ? m_pScripts->GetCurrentWorld() : -1; }

ServerWorld_c* RpgWord_c::World() const {
  GameServer_c* server = Server();
  const int32_t index = WorldIndex();
  if (!server || index < 0) return nullptr;
  return dynamic_cast<ServerWorld_c*>(server->GetWorld(index));
}

int32_t RpgWord_c::Player() const { return g_iScriptPlayer; }

rpgCharacter_c* RpgWord_c::PlayerCharacter() const {
  GameServer_c* server = Server();
  if (!server) return nullptr;
  // The named table holds a character only while the game server keeps it; checked all the same.
  auto* character = dynamic_cast<rpgCharacter_c*>(FindCurrentPlayerData(server));
  return ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character) ? character : nullptr;
}

int RpgWord_c::Push(bool value) const {
  lua_pushboolean(m_pState, value ? 1 : 0);
  return 1;
}

int RpgWord_c::PushNumber(float value) const {
  lua_pushnumber(m_pState, value);
  return 1;
}

int RpgWord_c::PushCharacter(rpgCharacter_c* character) const {
  // A null character goes out as a null light user data, not nil: it still matches kind 'c', but a
  // Lua condition takes it as true.
  lua_pushlightuserdata(m_pState, character);
  return 1;
}

int RpgWord_c::PushText(const char* text) const {
  lua_pushstring(m_pState, text ? text : "");
  return 1;
}

int RpgWord_c::PushNil() const {
  lua_pushnil(m_pState);
  return 1;
}

RpgHold_c::RpgHold_c(rpgCharacter_c* first, rpgCharacter_c* second) : m_apHeld{first, second} {
  // The same character given twice gets two references here and two releases in the destructor, so
  // the count stays balanced.
  for (rpgCharacter_c* character : m_apHeld)
    if (character) character->AddRef();
}

RpgHold_c::~RpgHold_c() {
  for (rpgCharacter_c* character : m_apHeld)
    if (character) character->Release();
}

RpgContextGuard_c::RpgContextGuard_c(ServerScriptSystem_c* scripts)
    : m_pScripts(scripts), m_iPlayer(g_iScriptPlayer), m_pWorld(g_pScriptWorld) {}

RpgContextGuard_c::~RpgContextGuard_c() {
  // Without a script system the saved player and world are dropped and the globals stay as the
  // call left them.
  if (m_pScripts) m_pScripts->RestoreContext(m_iPlayer, m_pWorld);
}
