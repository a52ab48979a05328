// LuaStateMachine.h -- one Lua interpreter state and the host's typed view of its stack.
//
// The interpreter computes in doubles, but the game's scripts were written for a build whose
// number type is a 32-bit float: every number the host reads from a script or gives to one goes
// through float here (0.1 reads back as the float nearest 0.1, integers are exact up to 2^24).
// The host touches the globals and its own tables with raw accesses only, so no metatable a
// script sets can run script code outside a protected call. Script errors are reported through
// Warning as "LuaError: %s" and the stack is put back; they never end the program.
#pragma once
#include <cstddef>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/lua/Lua.h"

class LuaFuncArgs_c;
class LuaMetaTable_c;

// A script number as the host sees it: the float nearest to it (beyond the float range the
// infinity of its sign; NaN stays NaN).
float LuaNumberToFloat(lua_Number value);

class LuaStateMachine_c {
 public:
  // Opens a new state and makes the object standing for its globals table.
  LuaStateMachine_c();
  // A view of a state owned elsewhere (a script word's state): nothing is opened or closed.
  explicit LuaStateMachine_c(lua_State* state);
  ~LuaStateMachine_c();
  LuaStateMachine_c(const LuaStateMachine_c&) = delete;
  LuaStateMachine_c& operator=(const LuaStateMachine_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  lua_State* GetState() const { return m_pState; }
  // Points a view at another state (a script word starts with the state it was called in).
  void SetState(lua_State* state);
  // The globals table of an owned state; null for a view.
  LuaMetaTable_c* GetGlobals() const { return m_pGlobals; }
  // The text of the last failure (at most 255 characters).
  const char* GetErrorText() const { return m_ErrorText.Get(); }

  // Opens base (with coroutine), io, os, string, math and table; no debug and no package.
  void OpenLibraries();
  // Puts the functions (ended by a null name) into the global table of that name.
  void RegisterLibrary(const char* name, const luaL_Reg* functions);
  void CreateGlobalVariable(const char* name, int value);
  void CreateGlobalVariable(const char* name, float value);

  // Compiles the bytes without running them; the chunk stays on the stack. False on failure.
  bool LoadBuffer(const char* buffer, size_t size, const char* chunkName);
  // Calls the compiled chunk on top with no arguments, keeping all its results.
  bool Run();
  // Protected call of the function below the arguments: 1 on success, 0 on failure.
  int Call(int argumentCount, int resultCount);
  // Calls the global function with the arguments (or none) and no results; false when the global
  // is no function or the call fails. The stack is as it was afterwards.
  bool CallFunction(const char* name, const LuaFuncArgs_c* arguments);
  // Pushes the global; true when it is a function, otherwise it is popped again.
  bool GetGlobalFunction(const char* name);

  // The same without the report; the message is kept in the error text (for the file runner).
  bool LoadBufferQuiet(const char* buffer, size_t size, const char* chunkName);
  bool RunQuiet();

  // Type tests of a stack index: boolean, number (or convertible to one), string (only a real
  // string), light user data.
  bool IsBoolean(int index) const { return lua_type(m_pState, index) == LUA_TBOOLEAN; }
  bool IsNumber(int index) const { return lua_isnumber(m_pState, index) != 0; }
  bool IsString(int index) const { return lua_type(m_pState, index) == LUA_TSTRING; }
  bool IsLightUserData(int index) const { return lua_type(m_pState, index) == LUA_TLIGHTUSERDATA; }
  const char* TypeName(int index) const { return lua_typename(m_pState, lua_type(m_pState, index)); }

  bool ToBoolean(int index) const { return lua_toboolean(m_pState, index) != 0; }
  float ToNumber(int index) const { return LuaNumberToFloat(lua_tonumber(m_pState, index)); }
  // A text owned by the state; null for values that are neither strings nor numbers.
  const char* ToString(int index) const { return lua_tostring(m_pState, index); }
  void* ToUserData(int index) const { return lua_touserdata(m_pState, index); }

  void PushBoolean(bool value) { lua_pushboolean(m_pState, value ? 1 : 0); }
  void PushNumber(float value) { lua_pushnumber(m_pState, static_cast<lua_Number>(value)); }
  void PushInteger(int value) { PushNumber(static_cast<float>(value)); }
  // A null text pushes nil.
  void PushString(const char* text);
  void PushNil() { lua_pushnil(m_pState); }
  void PushLightUserData(void* pointer) { lua_pushlightuserdata(m_pState, pointer); }
  void Pop(int count) { lua_pop(m_pState, count); }
  int GetTop() const { return lua_gettop(m_pState); }

  // Sets to nil every global holding a script function defined in the file (chunk name "@" and
  // the file name); functions of the host stay. Then collects all garbage.
  void UnloadFileFunctions(const char* fileName);

 private:
  void OpenState();
  // Takes the error message off the top of the stack into the error text.
  void FetchError();
  void ReportError();

  lua_State* m_pState = nullptr;
  LuaMetaTable_c* m_pGlobals = nullptr;
  String_T<256> m_ErrorText;
  bool m_bOwnsState = false;
};
