// ServerScriptSystem.h -- the game server's script system: the server's Lua state with the
// library "Rpg", its constants and trigger sets, the script context (world and player) scripts
// act in, events told to the clients before the script handlers run, delayed events, the map
// script and the saved record.
//
// The game server owns its system from its construction to its end and is the system's owner;
// telling the clients of an event is the server's own send, which it installs as the system's
// event teller. The script context is two process-wide globals shared by every server script and
// every word: whoever fires an event or runs a handler sets them and restores what it saved
// (HandleObjectEvent and the demons set them without restoring). Main thread only.
#pragma once
#include <cstdint>

#include "core/LuaFuncArgs.h"
#include "core/PointerArray.h"
#include "core/ScriptSystem.h"

class GameServer_c;
class GameServerWorld_c;
class rpgCharacter_c;

// The world the server scripts act in (null for none) and the client slot of the player they act
// for (-1 for none).
extern GameServerWorld_c* g_pScriptWorld;
extern int32_t g_iScriptPlayer;

// An event waiting in the delayed queue: seconds left, the event and its own arguments.
struct DelayedScriptEvent_t {
  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  double m_dDelay = 0.0;
  ScriptEvent_s m_Event = {};
  LuaFuncArgs_c m_Arguments;
};

class ServerScriptSystem_c : public ScriptSystem_c {
 public:
  // Tells the client of the slot (-1: every client of the script world) of a server event;
  // false when the event cannot be told (an argument of a kind no message carries), and the
  // event then goes no further. Asked only while there is a script world.
  using EventTeller_t = bool (*)(ServerScriptSystem_c* scripts, const char* name,
                                 const LuaFuncArgs_c* arguments, int32_t slot);

  // Registers the library "Rpg", the 31 constants and the trigger sets "game", "map", "player",
  // "quests" and "dialogs".
  ServerScriptSystem_c();
  // Deletes the delayed events and clears the script context.
  ~ServerScriptSystem_c() override;

  Serializer_c* GetSerializer() override;
  // The label "ServerScriptSystem_c", the owner, the script world, the script player, then the
  // base record. A stream of a save older than the record holds the base record alone.
  void TransferState(Serializeable_c& stream) override;
  // The base update (handlers, demons), then the delayed events that have come due.
  void Update(double seconds) override;
  // Writes "--- Lua log begin\n<text>\n--- Lua log end" to the server's network log and the text
  // as a warning.
  void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  // NET_MSG_SHOW_DIALOG_TEXT to every client of the script world in play; nothing without one.
  void ShowText(const char* text) override;
  // A uniform draw between the bounds from "ServerRandomNumberGenerator", truncated toward zero.
  float GetRandom(float low, float high) override;

  // Tells the clients (while there is a script world), then runs the event's Lua function and its
  // handlers with up to eight typed arguments, and restores the script context a handler changed.
  // False, and nothing runs, when the event cannot be told; else whether a handler ran. The kind
  // selects the handlers here and travels with the event to the clients.
  bool HandleEvent(const char* name, const LuaFuncArgs_c* arguments, int32_t slot,
                   uint32_t kind = kScriptEventKind);
  // The kind of the event being told (kScriptEventKind outside HandleEvent).
  uint32_t GetTellKind() const { return m_uTellKind; }
  // The event named by the object's script name, an underscore and the suffix, lower-cased; a name
  // of more than 31 characters is reported and the object's name alone is raised. Acts for the slot
  // and leaves the context set.
  bool HandleObjectEvent(const char* objectName, const char* suffix, const LuaFuncArgs_c* arguments,
                         int32_t slot);
  // Acts for the slot (SetCurrentPlayer), then fires the event, told to that client.
  bool HandleEventForPlayer(const char* name, const LuaFuncArgs_c* arguments, int32_t slot);
  // The global Lua function called with the arguments in the character's context (its world, and
  // its player when it has one); the context is restored afterwards. False when the function is
  // missing or fails.
  bool CallForCharacter(rpgCharacter_c* character, const char* function, const LuaFuncArgs_c* arguments);
  // From now on the event also calls the function with the character first; true.
  static bool RegisterCharacterHandler(ServerScriptSystem_c* scripts, rpgCharacter_c* character,
                                       const char* event, const char* function);
  // Appends a delayed event; the queue takes over the elements of the arguments (the list is left
  // empty).
  void QueueEvent(double delay, const char* name, LuaFuncArgs_c* arguments);
  int GetQueuedCount() const { return m_Delayed.Count(); }

  // The defaults of the tables "quests" (0) and "dialogs" (-1), then, for a name, "<name>.lua".
  // A name that is no relative path without ".." is refused with a warning. False when the file
  // is missing or refused.
  bool LoadScript(const char* name);
  // Runs every ".lua" file of the folder (the files the file system knows under a folder of that
  // name), in name order; false when one fails.
  bool RunFolder(const char* folder);
  // The global function of the name called with false: 1 for a true result, 0 for a false one,
  // -1 when there is no such function, the call fails or its result is no boolean. The name is
  // only looked up, never compiled.
  int32_t DialogDecision(const char* function);

  // The slot becomes the script player when the owner's client there is logged in with game
  // state flags (the game server serves slot 0 only), else -1; a system without an owner takes
  // the slot as it is.
  void SetCurrentPlayer(int32_t slot);
  // The saved player (through SetCurrentPlayer), then the saved world.
  void RestoreContext(int32_t player, GameServerWorld_c* world);
  int32_t GetCurrentPlayer() const { return g_iScriptPlayer; }
  // The owner's world of the index becomes the script world (none for -1 or an index it lacks).
  void SetCurrentWorld(int32_t world);
  // The index of the script world in its server, or -1.
  int32_t GetCurrentWorld() const;
  void SetEventTeller(EventTeller_t teller) { m_pfnTeller = teller; }
  // The game server the system belongs to; null for none.
  void SetOwner(GameServer_c* server) { m_pOwner = server; }
  GameServer_c* GetOwner() const { return m_pOwner; }

 private:
  using ScriptSystem_c::HandleEvent;
  EventTeller_t m_pfnTeller = nullptr;
  uint32_t m_uTellKind = kScriptEventKind;
  GameServer_c* m_pOwner = nullptr;
  GrowArray_T<DelayedScriptEvent_t*, 8> m_Delayed;
};

// The server script system of a state (or of one of its coroutines); null when the state has
// none or its system is another kind.
ServerScriptSystem_c* ServerScriptSystemFind(lua_State* state);

// The values from the stack index to the top as event arguments: numbers as floats, light user
// data as server characters (the checked road: no live character is a null one), booleans as
// booleans. False at the first other value (what was appended stays), when the index is more
// than one past the top, and when the list is full.
bool CollectScriptArgs(lua_State* state, int first, LuaFuncArgs_c* arguments);

// Every key missing from the global table reads as the value (its field "___", through the one
// shared metatable "___mt"); false without a machine, a state or a name.
bool SetTableDefault(LuaStateMachine_c* machine, const char* table, float value);

// The library "Rpg": 154 entries and the closing null one, registered in order (a later entry of
// a name replaces an earlier one).
constexpr int kRpgLibraryEntries = 154;
extern const luaL_Reg g_RpgLibrary[kRpgLibraryEntries + 1];

// A demon that raises its event, without arguments, in the world it was made in.
class ServerDemon_GenerateWorldEvent_c : public Demon_c {
 public:
  ServerDemon_GenerateWorldEvent_c() = default;
  ServerDemon_GenerateWorldEvent_c(const char* event, GameServerWorld_c* world);
  // Sets the script world to the demon's, no player, and raises the event to that world's
  // clients; true, so the demon lives on until its count runs out.
  bool Fire(ScriptSystem_c* system) override;
  Serializer_c* GetSerializer() override;

  String_T<32> m_szEvent;
  GameServerWorld_c* m_pWorld = nullptr;  // not owned
  // The world's index in its game server when the demon was made there (-1 for one read from a
  // save, which finds its world by address): the demon fires in that world only while the index
  // still holds it, so a world unloaded since is never taken for the demon's.
  int32_t m_iWorld = -1;
};
