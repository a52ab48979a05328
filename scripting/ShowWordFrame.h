// ShowWordFrame.h -- the frame every word of the client's library "Show" follows: the arguments'
// count and kinds tested, characters resolved through the one checked road, numbers taken as
// script floats, texts cut to the word's field, its error report and what it pushes.
//
// A word never raises a Lua error: on a wrong argument or a missing object it reports its text
// through the client script system (when the state has one) and pushes its failure result. Each
// word leaves exactly its results on the stack. Main thread only.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "core/LuaStateMachine.h"
#include "core/String.h"

class ClientScriptSystem_c;
class NPC_c;

class ShowWord_c {
 public:
  explicit ShowWord_c(lua_State* state);

  lua_State* State() const { return m_pState; }
  int Count() const { return m_iCount; }
  ClientScriptSystem_c* Scripts() const { return m_pScripts; }

  // Whether the arguments are exactly the shape (the letters of ScriptArgKinds.h); Begins: the
  // first arguments are, whatever follows.
  bool Is(const char* shape) const;
  bool Begins(const char* shape) const;
  bool IsAt(int index, char kind) const;

  // The live client character the light user data holds; null for a null one, a stale address
  // and any other value.
  NPC_c* Character(int index) const;
  // The number (0 for a value that is no number); Finite: whether it is a finite one.
  float Number(int index) const;
  bool Finite(int index) const;
  bool Bool(int index) const;
  // The text of the argument cut to the field (empty for a value that is no text).
  template <int N>
  String_T<N> Text(int index) const {
    return String_T<N>(TextAt(index));
  }
  const char* TextAt(int index) const;

  // The report through the script system's error report ("Lua Error: ..." and the call stack).
  void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  int Push(bool value) const;
  int PushNumber(float value) const;
  int PushText(const char* text) const;
  int PushCharacter(NPC_c* character) const;
  // x, y and z of the point: three results.
  int PushPoint(float x, float y, float z) const;

 private:
  lua_State* m_pState;
  int m_iCount;
  ClientScriptSystem_c* m_pScripts;
};
