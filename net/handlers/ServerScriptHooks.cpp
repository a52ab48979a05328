// ServerScriptHooks.cpp -- the game server's scripts: each game server gets a server script
// system, which tells the clients of the current world of each event (NET_MSG_EVENT) before its
// handlers run; the game's own events, the script list a new game runs, the map script and the
// spawn after a rest go to it.
#include <cstring>

#include "core/LuaFuncArgs.h"
#include "core/LuaStateMachine.h"
#include "core/Report.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameServer.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ScriptEventMessage.h"
#include "scripting/ServerScriptSystem.h"

namespace {
// The server script list a new game runs.
constexpr const char kServerScriptList[] = "scriptlist.csv";

ServerScriptSystem_c* ScriptsOf(GameServer_c* server) {
  return server ? dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts) : nullptr;
}

// The clients of the slot, or with -1 every client of the current world, hear of the event while
// the scripts act on a world; without one nobody is told.
bool TellEvent(ServerScriptSystem_c* scripts, const char* name, const LuaFuncArgs_c* arguments,
               int32_t slot) {
  NetMsgScriptEvent_t message;
  if (!ScriptEventPack(name, arguments, SCRIPT_CHARACTERS_SERVER, "ServerScriptSystem_c::HandleEvent",
                       &message))
    return false;
  // An event of a namespace reaches only the clients' handlers of that namespace.
  message.m_Event.m_iArgument = static_cast<int32_t>(scripts->GetTellKind());
  GameServer_c* server = scripts->GetOwner();
  const int32_t world = scripts->GetCurrentWorld();
  if (!server || !server->GetWorld(world)) return true;
  const int32_t mask = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;
  if (slot == -1)
    server->SendMessageToAll(&message, mask, world, -1);
  else
    server->SendMessageToClient(mask, &message, slot);
  return true;
}

ScriptSystem_c* CreateScripts(GameServer_c* server) {
  auto* scripts = new ServerScriptSystem_c;
  scripts->SetOwner(server);
  scripts->SetEventTeller(TellEvent);
  return scripts;
}

// The game's event with the character as its argument or, without one, the integer (none for
// kNoEventValue), then the other character when there is one; it acts on
// the character's world (the client's without a character) for the slot it tells.
void FireEvent(GameServer_c* server, const char* event, GameServerCharacter_i* character, int32_t value,
               int32_t tellSlot, GameServerCharacter_i* other) {
  ServerScriptSystem_c* scripts = ScriptsOf(server);
  if (!scripts || !event) return;
  LuaFuncArgs_c arguments;
  if (character)
    arguments.AddRpgCharacter(dynamic_cast<rpgCharacter_c*>(character));
  else if (value != kNoEventValue)
    arguments.AddInt(value);
  if (other) arguments.AddRpgCharacter(dynamic_cast<rpgCharacter_c*>(other));
  scripts->SetCurrentWorld(character ? character->GetWorld() : server->GetGameClient().m_iWorld);
  scripts->SetCurrentPlayer(tellSlot);
  scripts->HandleEvent(event, &arguments, tellSlot);
}

void FireWorldEvent(GameServer_c* server, const char* event, uint32_t kind, int32_t world,
                    GameServerCharacter_i* character, int32_t playerSlot, const D3DXVECTOR4* place) {
  ServerScriptSystem_c* scripts = ScriptsOf(server);
  if (!scripts || !event) return;
  LuaFuncArgs_c arguments;
  arguments.AddRpgCharacter(dynamic_cast<rpgCharacter_c*>(character));
  if (place) {
    arguments.AddFloat(place->x);
    arguments.AddFloat(place->y);
    arguments.AddFloat(place->z);
  }
  scripts->SetCurrentWorld(world);
  scripts->SetCurrentPlayer(playerSlot);
  scripts->HandleEvent(event, &arguments, -1, kind);
}

void LoadScriptList(GameServer_c* server) {
  if (ServerScriptSystem_c* scripts = ScriptsOf(server)) scripts->RunFileList(kServerScriptList);
}

void RunMapScript(GameServer_c* server, const char* script) {
  if (ServerScriptSystem_c* scripts = ScriptsOf(server)) scripts->LoadScript(script);
}

// "spawnMonstersAfterRest" for the world, which answers a number; false when it is missing or
// fails.
bool SpawnAfterRest(GameServer_c* server, int32_t world) {
  ServerScriptSystem_c* scripts = ScriptsOf(server);
  if (!scripts) return false;
  scripts->SetCurrentWorld(world);
  LuaStateMachine_c* machine = scripts->GetStateMachine();
  const int top = machine->GetTop();
  bool spawned = machine->GetGlobalFunction("spawnMonstersAfterRest");
  spawned = spawned && machine->Call(0, 1) && machine->IsNumber(-1);
  machine->Pop(machine->GetTop() - top);
  return spawned;
}
}  // namespace

void ServerSetScriptHooks() {
  g_GameServerHooks.m_pfnCreateScriptSystem = CreateScripts;
  g_GameServerHooks.m_pfnFireEvent = FireEvent;
  g_GameServerHooks.m_pfnFireWorldEvent = FireWorldEvent;
  g_GameServerHooks.m_pfnLoadScriptList = LoadScriptList;
  g_GameServerHooks.m_pfnRunMapScript = RunMapScript;
  g_GameServerHooks.m_pfnSpawnAfterRest = SpawnAfterRest;
}
