// RpgWordFrame.h -- the frame every word of the server library "Rpg" follows: the arguments'
// count and kinds checked against the word's shape, characters resolved through the one checked
// road, numbers truncated through the checked conversion, texts cut to the word's buffer, the two
// channels of its texts, and what it pushes.
//
// A word never raises a Lua error: on a wrong argument, a missing object or a missing script
// system it says its text (when there is a system to say it to) and pushes its default. Each word
// leaves exactly its results on the stack. Main thread only.
#pragma once
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/FloatToInt.h"
#include "core/LuaStateMachine.h"
#include "core/String.h"
#include "scripting/ServerScriptSystem.h"

class GameServer_c;
class ServerWorld_c;
class rpgCharacter_c;

class RpgWord_c {
 public:
  explicit RpgWord_c(lua_State* state);

  lua_State* State() const { return m_pState; }
  int Count() const { return m_iCount; }
  // The word's script system and its game server; null for none.
  ServerScriptSystem_c* Scripts() const { return m_pScripts; }
  GameServer_c* Server() const;

  // Whether the arguments are exactly the shape, one letter per argument: 'c' a light user data
  // (a character, null too), 's' a string, 'v' a string or a number (a value Lua turns into text),
  // 'n' a number, 'b' a boolean, '.' anything.
  bool Is(const char* shape) const;
  // Whether the argument at the index is of the letter's kind; false past the top.
  bool IsAt(int index, char kind) const;

  // The live server character the light user data holds; null for a null one, a stale address and
  // any other value.
  rpgCharacter_c* Character(int index) const;
  float Number(int index) const;
  // The number truncated toward zero (INT32_MIN for NaN and what no int32_t holds).
  int32_t Int(int index) const { return FloatToInt(Number(index)); }
  // The text of the argument cut to the buffer (an empty text for a value that is no text); a
  // number is written as Lua writes it, and its slot stays a number.
  template <int N>
  String_T<N> Text(int index) const {
    return String_T<N>(TextAt(index));
  }
  // The text of the argument into a message's field: zero-filled, then at most the limit of
  // characters (the field's size less one), so it is always terminated.
  template <size_t N>
  void CopyText(int index, char (&field)[N], size_t limit = N - 1) const {
    const char* text = TextAt(index);
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min({std::strlen(text), limit, N - 1}));
  }
  // The length of the argument's text (0 for a value that is no text).
  size_t TextLength(int index) const;

  // The error report (logged "Lua Error: ..." with the Lua call stack) and the log.
  void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // The script context: the world context as a server world and its index (null, -1 for none),
  // the current player's slot, and the player's character (the one filed under the player's name).
  ServerWorld_c* World() const;
  int32_t WorldIndex() const;
  int32_t Player() const;
  rpgCharacter_c* PlayerCharacter() const;

  // Pushes and returns the number of results (1).
  int Push(bool value) const;
  int PushNumber(float value) const;
  int PushCharacter(rpgCharacter_c* character) const;
  int PushText(const char* text) const;
  int PushNil() const;

 private:
  const char* TextAt(int index) const;
  // The formatted text (1024 bytes) to the error report or the log; nothing without a system.
  void Say(bool report, const char* format, va_list args) const;

  lua_State* m_pState;
  int m_iCount;
  ServerScriptSystem_c* m_pScripts;
  // The text of a number argument, as Lua writes it (the last one read).
  mutable char m_acNumber[32] = {};
};

// A reference on each character (null ones skipped) for the scope: events that run inside a call
// may end a character's life in the game, never its memory.
class RpgHold_c {
 public:
  explicit RpgHold_c(rpgCharacter_c* first, rpgCharacter_c* second = nullptr);
  ~RpgHold_c();
  RpgHold_c(const RpgHold_c&) = delete;
  RpgHold_c& operator=(const RpgHold_c&) = delete;

 private:
  rpgCharacter_c* m_apHeld[2];
};

// The script context kept across a call that may run events and restored at the scope's end.
class RpgContextGuard_c {
 public:
  explicit RpgContextGuard_c(ServerScriptSystem_c* scripts);
  ~RpgContextGuard_c();
  RpgContextGuard_c(const RpgContextGuard_c&) = delete;
  RpgContextGuard_c& operator=(const RpgContextGuard_c&) = delete;

 private:
  ServerScriptSystem_c* m_pScripts;
  int32_t m_iPlayer;
  GameServerWorld_c* m_pWorld;
};
