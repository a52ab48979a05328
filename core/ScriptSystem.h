// ScriptSystem.h -- the game's script host: a Lua state with events, triggers and timed scripts.
//
// Design: a ScriptSystem_c owns its Lua state (through LuaFunctions_c), the script files run in
// it, and three managers: events (EventManager_c), trigger sets (TriggerManager_c) and timed
// scripts (DemonManager_c). The server and the client each derive their own system and supply
// the game operations the base leaves open; the item generator uses a bare LuaFunctions_c.
//
// Script words (C functions called from scripts) find their system through one registry keyed by
// the full address of the state; a coroutine's thread resolves to its main state first. A word
// whose system cannot be found raises a script error, which the protected call that ran the
// script reports; script errors never end the program.
//
// Everything here runs on the main thread. A system lives from its construction to its
// destruction; ClearScripts empties the three managers when a map is unloaded.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "core/Demon.h"
#include "core/EventManager.h"
#include "core/LuaFunctions.h"
#include "core/LuaStateMachine.h"
#include "core/TriggerSet.h"

class LuaFuncArgs_c;

class ScriptSystem_c : public LuaFunctions_c {
 public:
  // Makes the managers, enters the state in the registry, opens the standard libraries and
  // registers the library "Game".
  ScriptSystem_c();
  ~ScriptSystem_c() override;

  Serializer_c* GetSerializer() override;
  // The state machine, the event and timed-script managers with their contents, the file and
  // globals part, then the trigger manager with its sets.
  void TransferState(Serializeable_c& stream) override;
  // Ticks every event handler, then runs the timed scripts.
  virtual void Update(double seconds);
  virtual void OnFileReloaded(const char* fileName) {}
  // The derived system writes the text to its log.
  virtual void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  // Logs "Lua Error: %s" and the script call stack at the moment of the error.
  virtual void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual void ShowText(const char* text) {}
  virtual void MapChange(const char* mapName, const char* portalName) {}
  virtual void DigThePlayer(const char* name) {}
  virtual void DigUpThePlayer(const char* name, const char* text, float x, float y, float z) {}
  virtual void Rest() {}
  virtual void OnLog(const char* text) {}
  virtual float GetRandom(float low, float high) = 0;
  // Calls the global script function named like the event, then dispatches the event to the
  // registered handlers; the result is whether any handler ran.
  virtual bool HandleEvent(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments);

  // Deletes all trigger sets, event handlers and timed scripts.
  void ClearScripts();

  EventManager_c* GetEventManager() const { return m_pEventManager; }
  TriggerManager_c* GetTriggerManager() const { return m_pTriggerManager; }
  DemonManager_c* GetDemonManager() const { return m_pDemonManager; }

  // The thread a script word was last called in (the main state when none); the stack that
  // ReportError describes. Set by ScriptSystemFind.
  lua_State* GetCallingState() const;

  // The stack description of ReportError for any thread (at most 255 characters).
  static void DescribeStack(lua_State* state, String_T<256>* text);

 protected:
  EventManager_c* m_pEventManager;
  TriggerManager_c* m_pTriggerManager;
  DemonManager_c* m_pDemonManager;

 private:
  friend ScriptSystem_c* ScriptSystemFind(lua_State* state);
  lua_State* m_pCallingState = nullptr;
  bool m_bRegistered = false;
};

// The script system of a state or of one of its coroutines; null when none is registered.
ScriptSystem_c* ScriptSystemFind(lua_State* state);
// The number of registered systems.
int ScriptSystemCount();

// The script words of the library "Game".
extern const luaL_Reg g_ScriptGameLibrary[];

// The reload hook: every system that ran the ".lua" file runs it again, then hears of it; the
// system beeps when any did. On g_FileReloadCallbacks while any system exists.
void ScriptSystemFileReloaded(const char* fileName);
