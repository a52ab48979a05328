// ClientScriptSystem.h -- the client's script system: the client's Lua state, its events and the
// script words that bury, unearth and rest the party through the game client.
//
// One system lives in the game client from its construction to its release (the client's hook
// makes it). Main thread only.
#pragma once
#include "ai/DefinitionState.h"
#include "core/LuaFuncArgs.h"
#include "core/ScriptSystem.h"
#include "scripting/ClientDialogManager.h"

class NPC_c;

class ClientScriptSystem_c : public ScriptSystem_c {
 public:
  // Registers the libraries "Show", "Brain", "Behavior" and "Perception" in that order, then the spell
  // kinds as globals by the names the AI scripts use.
  ClientScriptSystem_c();
  // A brain and a behaviour a brain script left open go with the system.
  ~ClientScriptSystem_c() override;
  ClientScriptSystem_c(const ClientScriptSystem_c&) = delete;
  ClientScriptSystem_c& operator=(const ClientScriptSystem_c&) = delete;

  // Writes "--- Lua log begin\n<text>\n--- Lua log end" (at most 1024 characters of text) to
  // network log channel 1 at level 1.
  void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  // A uniform draw between the bounds from the client's own generator.
  float GetRandom(float low, float high) override;
  // A floating text through the game client's hook.
  void ShowText(const char* text) override;
  // The script words' hooks: the game client's dig, dig out (at the position) and rest.
  void DigThePlayer(const char* name) override;
  void DigUpThePlayer(const char* name, const char* text, float x, float y, float z) override;
  void Rest() override;
  // A script's log text as a floating text in the floating text's own colour, through the game
  // client's hook.
  void OnLog(const char* text) override;
  // A script's map change: asked of the server through the game's link.
  void MapChange(const char* mapName, const char* portalName) override;
  // The timed scripts, then the dialogues' frame.
  void Update(double seconds) override;
  // Sends the named event with up to eight typed arguments (none: null) up to the game server as
  // NET_MSG_EVENT, which runs it and tells it back to every client of the world, whose handlers
  // run then; nothing runs here. False when nothing was sent (an argument of a kind no message
  // carries, no game client).
  bool GenerateEvent(const char* name, const LuaFuncArgs_c* arguments);
  // The client's road of a game event: a character's first sight ("<name>_appear") runs here
  // alone; every other event goes up through GenerateEvent.
  bool RaiseEvent(const char* name, const LuaFuncArgs_c* arguments);

  ClientDialogManager_c m_Dialogs;
  // Where the brain scripts run in this state are in defining brains.
  ai::DefinitionState_t m_Definition;
  // The character of the event or character script being handled (the first argument's of an
  // event the server fired here); not a reference, null outside.
  NPC_c* m_pEventInitiator = nullptr;
};

// After the handlers of an event with an initiator, and after a character's first appearance:
// when the event's name is longer than 5 characters and ends in "_init" and the system's
// initiator holds no brain, it gets the brain set named like its special name (when it has
// one), else its character-table name, else its model setup, replacing what it had. The
// initiator is cleared in every case.
void StartDefaultBrainAfterInit(const char* eventName, ClientScriptSystem_c* scripts);

// The client script system of the state (or of its coroutine), or null for any other state.
ClientScriptSystem_c* ClientScriptSystemFind(lua_State* state);

// The game's map-change request (the game's start fills it); null asks nothing.
extern void (*g_pfnClientScriptMapChange)(const char* mapName, const char* portalName);

// The script system a new game client makes, with the brain scripts' libraries registered.
ScriptSystem_c* ClientScriptSystemCreate();
// The definition record of the client script system of the state (or of its coroutine); null
// for another state.
ai::DefinitionState_t* ClientScriptDefinitionState(lua_State* state);
