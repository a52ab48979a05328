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
  ClientScriptSystem_c() = default;
  // A behaviour a brain script left open goes with the system.
  ~ClientScriptSystem_c() override;
  ClientScriptSystem_c(const ClientScriptSystem_c&) = delete;
  ClientScriptSystem_c& operator=(const ClientScriptSystem_c&) = delete;

  // Writes "Lua: <text>" as a warning.
  void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  // A uniform draw between the bounds from the client's own generator.
  float GetRandom(float low, float high) override;
  // A floating text through the game client's hook.
  void ShowText(const char* text) override;
  // The script words' hooks: the game client's dig, dig out (at the position) and rest.
  void DigThePlayer(const char* name) override;
  void DigUpThePlayer(const char* name, const char* text, float x, float y, float z) override;
  void Rest() override;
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
  // A character whose "_init" brain has finished (the top of its stack) goes on with its default
  // brain, the one below, which becomes active.
  void StartDefaultBrainAfterInit(NPC_c* character);

  ClientDialogManager_c m_Dialogs;
  // Where the brain scripts run in this state are in defining brains.
  ai::DefinitionState_t m_Definition;
  // The first argument's character of the last event the server fired here; not a reference.
  NPC_c* m_pEventInitiator = nullptr;
};

// The game's map-change request (the game's start fills it); null asks nothing.
extern void (*g_pfnClientScriptMapChange)(const char* mapName, const char* portalName);

// The script system a new game client makes, with the brain scripts' libraries registered.
ScriptSystem_c* ClientScriptSystemCreate();
// The definition record of the client script system of the state (or of its coroutine); null
// for another state.
ai::DefinitionState_t* ClientScriptDefinitionState(lua_State* state);
