// ServerHooks.cpp -- gives the server module its handlers and the game server the rules layer's
// player characters, replicate application and the portal table, while static objects are made.
#include "game/PortalTable.h"
#include "game/SaveSlots.h"
#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/ModuleServer.h"
#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "net/handlers/ServerSave.h"
#include "rpg/rpgCharacter.h"

namespace {
GameServerCharacter_i* CreatePlayerCharacter(GameServer_c*, const char* name) {
  rpgCharacter_c* character = new rpgCharacter_c(0xFFFFFFFFu, name);
  character->m_bPartyCharacter = 1;
  character->m_iOwner = 0;
  return character;
}

bool ApplyReplicate(GameServer_c* server, int32_t, const uint8_t* bytes, int32_t length) {
  ServerReplicateChar_c replicate(bytes, length);
  ServerCharacters_c characters(server);
  return ServerReplicateChar_c::Apply(&replicate, &characters);
}

// The map a portal of the table leads to.
bool FindPortalTarget(int32_t index, String256_c* targetMap) {
  const PortalRecord_t* record = PortalInfoFindById(index);
  if (!record) return false;
  *targetMap = record->m_szMapName;
  return true;
}

void ReleaseRules(GameServer_c* server) {
  ServerItemsRelease(server);
  ServerReleaseTrades();
}

// The index and lock default of the table's portal of the name.
bool FindPortalByName(const char* name, int32_t* index, bool* locked) {
  const PortalRecord_t* portal = PortalInfoFind(name);
  if (!portal) return false;
  *index = portal->m_iIndex;
  *locked = portal->m_bLocked != 0;
  return true;
}

bool SetServerHooks() {
  ServerSetRegisterHandlersHook(ServerRegisterMessageHandlers);
  g_GameServerHooks.m_pfnCreatePlayerCharacter = CreatePlayerCharacter;
  g_GameServerHooks.m_pfnApplyReplicate = ApplyReplicate;
  g_GameServerHooks.m_pfnReleaseRules = ReleaseRules;
  g_GameServerHooks.m_pfnFindPortalByName = FindPortalByName;
  g_GameServerHooks.m_pfnProfileFilePath = CurrentProfileFilePath;
  g_GameServerHooks.m_pfnWriteSaveHeader = WriteSaveHeader;
  g_GameServerHooks.m_pfnFindPortal = FindPortalTarget;
  LobbySetNewestQuickSaveHook(FindNewestQuickSave);
  return true;
}
}  // namespace

// Set while static objects are made; the executable's check of registering objects looks for it.
bool g_bServerHooksSet = SetServerHooks();
