// ModuleGameNet.cpp -- the message module and the registration of descriptors and handlers.
#include "net/ModuleGameNet.h"

#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetTables_local.h"
#include "net/GameNetWorldObjectMessages.h"

// Keeps four tables indexed by message id: one of descriptors and one of handlers for each
// receiving side. The tables own their objects, and a register function takes over the pointer it
// is given even when it refuses it, so the caller must not touch the object after a false result.
// A taken id is treated in two ways: a second descriptor is refused, while a newer handler
// displaces the older one. Lookups lend a pointer that is valid until the entry is replaced or the
// tables are cleared.
GameNetTables_t g_GameNetTables = {};

namespace {
ModuleGameNet_c g_ModuleGameNet;

template <typename T>
void DeleteAll(T* (&table)[kGameNetMessageIds]) {
  // The loop variable is a reference so that null is written back into the table; a second clear
  // then deletes nothing.
  for (T*& entry : table) {
    delete entry;
    entry = nullptr;
  }
}

template <typename T>
bool Replace(T* (&table)[kGameNetMessageIds], T* handler) {
  if (!handler) return false;
  const int32_t id = handler->GetId();
  if (!GameNetValidId(id)) {
    delete handler;
    return false;
  }
  // Registering the same object again must not delete it, hence the comparison. For an empty slot
  // the delete gets null and does nothing.
  if (table[id] != handler) delete table[id];
  table[id] = handler;
  return true;
}

template <typename T>
T* Entry(T* const (&table)[kGameNetMessageIds], int32_t id) {
  return GameNetValidId(id) ? table[id] : nullptr;
}
}  // namespace

ModuleGameNet_c* GetModuleGameNet() { return &g_ModuleGameNet; }

void GameNetClearTables() {
  DeleteAll(g_GameNetTables.m_apDescriptors);
  DeleteAll(g_GameNetTables.m_apClient);
  DeleteAll(g_GameNetTables.m_apServer);
  DeleteAll(g_GameNetTables.m_apLobby);
}

bool GameNetRegisterDescriptor(GameNetMsgHandler_c* descriptor) {
  if (!descriptor) return false;
  // IsSound comes first, so the table is not indexed with the id of a descriptor that fails it.
  if (!descriptor->IsSound() || g_GameNetTables.m_apDescriptors[descriptor->GetId()]) {
    delete descriptor;
    return false;
  }
  g_GameNetTables.m_apDescriptors[descriptor->GetId()] = descriptor;
  return true;
}

bool GameNetRegisterDescriptors() {
  // Each group's result is stored before any is combined, so a refusal in one group does not keep
  // the later ones from being entered.
  const bool lobby = GameNetRegisterLobbyDescriptors();
  const bool map = GameNetRegisterMapDescriptors();
  const bool clientState = GameNetRegisterClientStateDescriptors();
  const bool characters = GameNetRegisterCharacterDescriptors();
  const bool orders = GameNetRegisterOrderDescriptors();
  const bool items = GameNetRegisterItemDescriptors();
  const bool spells = GameNetRegisterSpellDescriptors();
  const bool scripts = GameNetRegisterScriptDescriptors();
  const bool worldObjects = GameNetRegisterWorldObjectDescriptors();
  // The brains call stands first in the chain; behind a false result it would be skipped.
  return GameNetRegisterBrainsDescriptor() && lobby && map && clientState && characters && orders && items &&
         spells && scripts && worldObjects;
}

bool GameNetRegisterClientMessage(ClientMessage_c* handler) {
  return Replace(g_GameNetTables.m_apClient, handler);
}
bool GameNetRegisterServerMessage(ServerMessage_c* handler) {
  return Replace(g_GameNetTables.m_apServer, handler);
}
bool GameNetRegisterLobbyMessage(LobbyMessage_c* handler) {
  return Replace(g_GameNetTables.m_apLobby, handler);
}

GameNetMsgHandler_c* GameNetGetDescriptor(int32_t id) { return Entry(g_GameNetTables.m_apDescriptors, id); }
ClientMessage_c* GameNetGetClientMessage(int32_t id) { return Entry(g_GameNetTables.m_apClient, id); }
ServerMessage_c* GameNetGetServerMessage(int32_t id) { return Entry(g_GameNetTables.m_apServer, id); }
LobbyMessage_c* GameNetGetLobbyMessage(int32_t id) { return Entry(g_GameNetTables.m_apLobby, id); }

bool ModuleGameNet_c::Init() {
  // Descriptors left from an earlier start would hold their ids and make the new ones be refused.
  // This also deletes handlers, so they have to be registered after this module has started.
  GameNetClearTables();
  if (!GameNetRegisterDescriptors()) {
    // The other groups have been entered even though one was refused, so the partly filled table
    // is emptied before the start fails.
    GameNetClearTables();
    return false;
  }
  return Module_c::Init();
}

void ModuleGameNet_c::Shutdown() {
  GameNetClearTables();
  Module_c::Shutdown();
}
