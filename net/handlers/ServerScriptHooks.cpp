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
#include "scripting/ServerScriptSystem.h"

namespace {
// The server script list a new game runs.
constexpr const char kServerScriptList[] = "scriptlist.csv";

ServerScriptSystem_c* ScriptsOf(GameServer_c* server) {
  return server ? dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts) : nullptr;
}

// NET_MSG_EVENT of the event and its arguments: characters as their network ids (-1 for none),
// floats as their bits, booleans as 0 or 1, integers as they are; false for an argument of another
// kind.
bool PackEvent(const char* name, const LuaFuncArgs_c* arguments, NetMsgScriptEvent_t* message) {
  *message = {};
  message->m_uId = NET_MSG_EVENT;
  std::strncpy(message->m_Event.m_szName, name, sizeof(message->m_Event.m_szName) - 1);
  message->m_Event.m_iArgument = -1;
  const int count = arguments ? arguments->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const Element_t* element = arguments->GetElement(i);
    int32_t type;
    uint32_t value;
    if (auto* integer = dynamic_cast<const ElementTyped_t<int>*>(element)) {
      type = NET_EVENT_INT;
      value = static_cast<uint32_t>(integer->m_Value);
    } else if (auto* flag = dynamic_cast<const ElementTyped_t<bool>*>(element)) {
      type = NET_EVENT_BOOL;
      value = flag->m_Value ? 1 : 0;
    } else if (auto* number = dynamic_cast<const ElementTyped_t<float>*>(element)) {
      type = NET_EVENT_FLOAT;
      std::memcpy(&value, &number->m_Value, sizeof(value));
    } else if (auto* character = dynamic_cast<const ElementTyped_t<rpgCharacter_c*>*>(element)) {
      type = NET_EVENT_CHARACTER;
      if (!character->m_Value)
        Warning("ServerScriptSystem_c::HandleEvent %s - trying to pass null character id", name);
      value = character->m_Value ? character->m_Value->GetNetworkId() : 0xFFFFFFFFu;
    } else {
      Warning("ServerScriptSystem_c::HandleEvent - invalid arg %i type", i);
      return false;
    }
    message->m_aiTypes[i] = type;
    message->m_auValues[i] = value;
  }
  message->m_iTypeCount = message->m_iValueCount = count;
  return true;
}

// The clients of the slot, or with -1 every client of the current world, hear of the event while
// the scripts act on a world; without one nobody is told.
bool TellEvent(ServerScriptSystem_c* scripts, const char* name, const LuaFuncArgs_c* arguments,
               int32_t slot) {
  NetMsgScriptEvent_t message;
  if (!PackEvent(name, arguments, &message)) return false;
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

// The game's event with the character as its argument or, without one, the integer; it acts on
// the character's world (the client's without a character) for the slot it tells.
void FireEvent(GameServer_c* server, const char* event, GameServerCharacter_i* character, int32_t value,
               int32_t tellSlot) {
  ServerScriptSystem_c* scripts = ScriptsOf(server);
  if (!scripts || !event) return;
  LuaFuncArgs_c arguments;
  if (character)
    arguments.AddRpgCharacter(dynamic_cast<rpgCharacter_c*>(character));
  else
    arguments.AddInt(value);
  scripts->SetCurrentWorld(character ? character->GetWorld() : server->GetGameClient().m_iWorld);
  scripts->SetCurrentPlayer(tellSlot);
  scripts->HandleEvent(event, &arguments, tellSlot);
}

void LoadScriptList(GameServer_c* server) {
  if (ServerScriptSystem_c* scripts = ScriptsOf(server)) scripts->RunFileList(kServerScriptList);
}

void RunMapScript(GameServer_c* server, const char* script) {
  if (ServerScriptSystem_c* scripts = ScriptsOf(server)) scripts->RunMapScript(script);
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
  g_GameServerHooks.m_pfnLoadScriptList = LoadScriptList;
  g_GameServerHooks.m_pfnRunMapScript = RunMapScript;
  g_GameServerHooks.m_pfnSpawnAfterRest = SpawnAfterRest;
}
