// ServerScriptSystem.h -- the game server's script system: the server's Lua state, its events
// (told to the clients before the script handlers run), the map script, the client slot that
// scripts act for, and the loading of every script of a folder.
//
// The game server owns its system from its construction to its end and is the system's owner;
// telling the clients of an event is the server's own send, which it installs as the system's
// event teller. Main thread only.
#pragma once
#include <cstdint>

#include "core/LuaFuncArgs.h"
#include "core/ScriptSystem.h"

class GameServer_c;

class ServerScriptSystem_c : public ScriptSystem_c {
 public:
  // Tells the client of the slot (-1: every client of the current world) of a server event;
  // false when the event cannot be told (an argument of a kind no message carries), and the
  // event then goes no further.
  using EventTeller_t = bool (*)(ServerScriptSystem_c* scripts, const char* name,
                                 const LuaFuncArgs_c* arguments, int32_t slot);

  // Writes "Lua: <text>" as a warning.
  void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  // A uniform draw between the bounds from the server's own generator.
  float GetRandom(float low, float high) override;
  // Tells the clients (through the teller, when one is installed), then runs the handlers of the
  // event with up to eight typed arguments; whether a handler ran (false, and no handler runs,
  // when the teller refuses the event).
  bool HandleEvent(const char* name, const LuaFuncArgs_c* arguments, int32_t slot);
  // The event named by the object's name, an underscore and the event name.
  bool HandleObjectEvent(const char* objectName, const char* event, const LuaFuncArgs_c* arguments,
                         int32_t slot);
  // Sets the globals "quests" to 0 and "dialogs" to -1, then, for a name, runs "<name>.lua".
  bool RunMapScript(const char* name);
  // Runs every ".lua" file of the folder (the files the file system knows under a folder of that
  // name), in name order; false when one fails.
  bool RunFolder(const char* folder);
  // The global function of the name called with false: 1 for a true result, 0 for a false one,
  // -1 when there is no such function, the call fails or its result is no boolean. The name is
  // only looked up, never compiled.
  int32_t DialogDecision(const char* function);
  // The client slot the scripts act for: a logged-in client of the owner in play (playing or
  // stopped), else -1; a system without an owner takes the slot as it is.
  void SetCurrentPlayer(int32_t slot);
  // Acts for the slot (SetCurrentPlayer), then fires the event, told to that client.
  bool HandleEventForPlayer(const char* name, const LuaFuncArgs_c* arguments, int32_t slot);
  int32_t GetCurrentPlayer() const { return m_iCurrentPlayer; }
  // The game server's world the scripts act on; -1 none.
  void SetCurrentWorld(int32_t world) { m_iCurrentWorld = world; }
  int32_t GetCurrentWorld() const { return m_iCurrentWorld; }
  void SetEventTeller(EventTeller_t teller) { m_pfnTeller = teller; }
  // The game server the system belongs to; null for none.
  void SetOwner(GameServer_c* server) { m_pOwner = server; }
  GameServer_c* GetOwner() const { return m_pOwner; }

 private:
  using ScriptSystem_c::HandleEvent;
  int32_t m_iCurrentPlayer = -1;
  int32_t m_iCurrentWorld = -1;
  EventTeller_t m_pfnTeller = nullptr;
  GameServer_c* m_pOwner = nullptr;
};
