// LuaStateMachine.cpp -- opening, loading, calling and the number boundary of one Lua state.
#include "core/LuaStateMachine.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "core/Report.h"

namespace {
// An error raised where nothing catches it: the interpreter would end the process itself.
int LuaPanic(lua_State* state) {
  const char* message = lua_tostring(state, -1);
  FatalError("LuaError: unprotected error: %s", message ? message : "(error with no message)");
}

// A finalizer written in a script may fail wherever the collector runs, also where the host
// works outside a protected call, and nothing could catch that error. Scripts get no way to give
// user data a finalizer of their own: "newproxy" is not offered and the metatable of file handles
// cannot be reached.
int OpenStandardLibraries(lua_State* state) {
  LuaOpenLibrary(state, luaopen_base, "");  // the base library opens coroutine too
  LuaOpenLibrary(state, luaopen_io, LUA_IOLIBNAME);
  LuaOpenLibrary(state, luaopen_os, LUA_OSLIBNAME);
  LuaOpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
  LuaOpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
  LuaOpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
  lua_pushnil(state);
  lua_setfield(state, LUA_GLOBALSINDEX, "newproxy");
  luaL_getmetatable(state, LUA_FILEHANDLE);
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_pop(state, 1);
  return 0;
}

// The loader takes any buffer that starts like a compiled chunk for one. Compiled code is not
// checked by the interpreter, so a damaged one could break the process: such buffers are refused.
bool IsBinaryChunk(const char* buffer, size_t size) { return size >= 1 && buffer[0] == LUA_SIGNATURE[0]; }
}  // namespace

float LuaNumberToFloat(lua_Number value) {
  if (std::isnan(value)) return static_cast<float>(value);
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

LuaStateMachine_c::LuaStateMachine_c() {
  OpenState();
  m_pGlobals = new LuaMetaTable_c(nullptr, this);
}

LuaStateMachine_c::LuaStateMachine_c(lua_State* state) : m_pState(state) {}

LuaStateMachine_c::~LuaStateMachine_c() {
  delete m_pGlobals;
  m_pGlobals = nullptr;
  if (m_bOwnsState && m_pState) lua_close(m_pState);
  m_pState = nullptr;
}

void LuaStateMachine_c::OpenState() {
  m_pState = luaL_newstate();
  if (!m_pState) FatalError("LuaStateMachine_c: can't open a Lua state");
  m_bOwnsState = true;
  lua_atpanic(m_pState, LuaPanic);
  LuaMarkMainState(m_pState);
}

void LuaStateMachine_c::SetState(lua_State* state) {
  if (m_bOwnsState) return;  // an owned state stays the one it opened
  m_pState = state;
}

void LuaStateMachine_c::OpenLibraries() {
  if (lua_cpcall(m_pState, OpenStandardLibraries, nullptr) != 0) {
    FetchError();
    ReportError();
  }
}

void LuaStateMachine_c::RegisterLibrary(const char* name, const luaL_Reg* functions) {
  int top = lua_gettop(m_pState);
  lua_pushstring(m_pState, name);
  lua_rawget(m_pState, LUA_GLOBALSINDEX);
  if (!lua_istable(m_pState, -1)) {
    lua_pop(m_pState, 1);
    lua_newtable(m_pState);
    lua_pushstring(m_pState, name);
    lua_pushvalue(m_pState, -2);
    lua_rawset(m_pState, LUA_GLOBALSINDEX);
  }
  for (const luaL_Reg* entry = functions; entry && entry->name; ++entry) {
    lua_pushstring(m_pState, entry->name);
    lua_pushcfunction(m_pState, entry->func);
    lua_rawset(m_pState, -3);
  }
  lua_settop(m_pState, top);
}

void LuaStateMachine_c::CreateGlobalVariable(const char* name, int value) {
  CreateGlobalVariable(name, static_cast<float>(value));
}

void LuaStateMachine_c::CreateGlobalVariable(const char* name, float value) {
  if (!name) return;
  lua_pushstring(m_pState, name);
  lua_pushnumber(m_pState, static_cast<lua_Number>(value));
  lua_rawset(m_pState, LUA_GLOBALSINDEX);
}

bool LuaStateMachine_c::LoadBufferQuiet(const char* buffer, size_t size, const char* chunkName) {
  if (!buffer) buffer = "";
  if (IsBinaryChunk(buffer, size)) {
    m_ErrorText.Format("%s: compiled chunks are not loaded",
                       chunkName && chunkName[0] == '@' ? chunkName + 1 : chunkName);
    return false;
  }
  if (luaL_loadbuffer(m_pState, buffer, size, chunkName) != 0) {
    FetchError();
    return false;
  }
  return true;
}

bool LuaStateMachine_c::LoadBuffer(const char* buffer, size_t size, const char* chunkName) {
  if (LoadBufferQuiet(buffer, size, chunkName)) return true;
  ReportError();
  return false;
}

bool LuaStateMachine_c::RunQuiet() {
  if (lua_pcall(m_pState, 0, LUA_MULTRET, 0) != 0) {
    FetchError();
    return false;
  }
  return true;
}

bool LuaStateMachine_c::Run() {
  if (RunQuiet()) return true;
  ReportError();
  return false;
}

int LuaStateMachine_c::Call(int argumentCount, int resultCount) {
  if (lua_pcall(m_pState, argumentCount, resultCount, 0) != 0) {
    FetchError();
    ReportError();
    return 0;
  }
  return 1;
}

bool LuaStateMachine_c::GetGlobalFunction(const char* name) {
  if (!name) return false;
  lua_pushstring(m_pState, name);
  lua_rawget(m_pState, LUA_GLOBALSINDEX);
  if (lua_isfunction(m_pState, -1)) return true;
  lua_pop(m_pState, 1);
  return false;
}

bool LuaStateMachine_c::CallFunction(const char* name, const LuaFuncArgs_c* arguments) {
  int top = lua_gettop(m_pState);
  int count = arguments ? arguments->GetCount() : 0;
  if (!lua_checkstack(m_pState, count + 2)) return false;
  if (!GetGlobalFunction(name)) return false;
  if (arguments) arguments->PushAll(this);
  bool result = Call(count, 0) != 0;
  lua_settop(m_pState, top);
  return result;
}

void LuaStateMachine_c::PushString(const char* text) {
  if (text)
    lua_pushstring(m_pState, text);
  else
    lua_pushnil(m_pState);
}

void LuaStateMachine_c::UnloadFileFunctions(const char* fileName) {
  if (!fileName) return;
  String_T<260> chunkName;
  chunkName.Format("@%s", fileName);
  int top = lua_gettop(m_pState);
  lua_pushnil(m_pState);
  while (lua_next(m_pState, LUA_GLOBALSINDEX)) {
    if (lua_type(m_pState, -1) == LUA_TFUNCTION && !lua_iscfunction(m_pState, -1)) {
      lua_Debug info;
      lua_pushvalue(m_pState, -1);
      if (lua_getinfo(m_pState, ">S", &info) && info.source &&
          std::strcmp(info.source, chunkName.Get()) == 0) {
        // Clearing a field that exists is allowed while the table is walked.
        lua_pushvalue(m_pState, -2);
        lua_pushnil(m_pState);
        lua_rawset(m_pState, LUA_GLOBALSINDEX);
      }
    }
    lua_pop(m_pState, 1);
  }
  lua_settop(m_pState, top);
  lua_gc(m_pState, LUA_GCCOLLECT, 0);
}

void LuaStateMachine_c::FetchError() {
  const char* message = lua_isstring(m_pState, -1) ? lua_tostring(m_pState, -1) : nullptr;
  m_ErrorText.Assign(message ? message : "(error with no message)");
  lua_pop(m_pState, 1);
}

void LuaStateMachine_c::ReportError() { Warning("LuaError: %s", m_ErrorText.Get()); }
