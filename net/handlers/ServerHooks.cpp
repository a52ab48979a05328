// ServerHooks.cpp -- gives the server module its handlers and the game server the rules layer's
// player characters, replicate application, the portal table and its worlds' character flow, while static
// objects are made; the server's "debug_item" command, which needs the rules layer's characters; the game
// server's scripts.
#include "core/ConsoleCommand.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "characters/PortalTable.h"
#include "game/SaveSlots.h"
#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/ModuleServer.h"
#include "net/ServerList.h"
#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "net/handlers/ServerSave.h"
#include "objects/ObjectLinks.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"
#include "scripting/ServerScriptSystem.h"

namespace {
// The player's character: named by the player, of the main hero's row of the character table
// (the "cl_character" setting), so that a client can make its body; with neither that row nor
// "default" it has no record and plays on the server only.
GameServerCharacter_i* CreatePlayerCharacter(GameServer_c* server, const char* name) {
  rpgCharacter_c* character = new rpgCharacter_c(0xFFFFFFFFu, name);
  character->m_pServer = server;
  int32_t row = RpgCharacterRecordFind(g_EngineSettings.m_szClCharacter);
  if (row < 0) row = RpgCharacterRecordFind("default");
  if (character->SetUpFromRecord(row)) SetupFromTables(nullptr, character);
  character->m_bPartyCharacter = 1;
  character->m_iOwner = 0;
  character->AllocLookupTables();
  return character;
}

bool ApplyReplicate(GameServer_c* server, int32_t slot, int32_t world, const uint8_t* bytes, int32_t length) {
  ServerReplicateChar_c replicate(bytes, length);
  ServerCharacters_c characters(server, slot, world);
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
  ServerReleaseTrades(server);
}

// The index and lock default of the table's portal of the name.
bool FindPortalByName(const char* name, int32_t* index, bool* locked) {
  const PortalRecord_t* portal = PortalInfoFind(name);
  if (!portal) return false;
  *index = portal->m_iIndex;
  *locked = portal->m_bLocked != 0;
  return true;
}

// The world layer's answers in the game server's map flow; every world of a game is one of its.
ServerWorld_c* RulesWorld(GameServer_c* server, int32_t world) {
  return server ? dynamic_cast<ServerWorld_c*>(server->GetWorld(world)) : nullptr;
}

void WorldGenerated(GameServer_c* server, int32_t world, int32_t slot) {
  if (ServerWorld_c* rules = RulesWorld(server, world)) rules->OnMapGenerated(slot);
}

bool TakePendingObjects(GameServer_c* server, int32_t world, int32_t slot) {
  ServerWorld_c* rules = RulesWorld(server, world);
  return rules && rules->TakePendingObjects(slot);
}

void SendWorldInfo(GameServer_c* server, int32_t world, int32_t slot) {
  if (ServerWorld_c* rules = RulesWorld(server, world)) rules->SendWorldInfo(slot);
}

// A party character's body in a saved game: the rules character through its own factory, as an
// owning pointer. A read makes the character, bound to the server; any other object is damage.
bool TransferCharacter(Serializeable_c& stream, GameServer_c* server, GameServerCharacter_i** character) {
  if (!stream.IsReading()) {
    auto* rules = dynamic_cast<rpgCharacter_c*>(*character);
    if (!rules) {
      stream.SetError();
      return false;
    }
    void* untyped = rules;
    rpgCharacterSerializer()->WriteObject(stream, untyped);
    return !stream.HasError();
  }
  rpgCharacter_c* read = nullptr;
  if (!SerializerReadObject(stream, read) || !read || stream.HasError()) {
    // A body read only in part is nobody's: the stream's table does not own what it binds, and
    // the scripts' list of characters would keep it for good.
    if (read) read->Release();
    stream.SetError();
    return false;
  }
  read->m_pServer = server;
  ServerItemsAdoptInventory(server, read);
  // Where the save left it: no spawn place is chosen for it when it enters its world.
  read->m_iSpawnplace = kSpawnplacePlaced;
  *character = read;
  return true;
}

// The first character that client 0 of game server 0 owns is given the named item.
class ConCmd_debug_item_c : public ConsoleCommand_c {
 public:
  ConCmd_debug_item_c() : ConsoleCommand_c("debug_item", "s") { m_pHelp = "debug generate item"; }
  void Execute(const ConArgs_c& args, bool&) override {
    auto* server = static_cast<GameServer_c*>(GetGameServer(0));
    if (!server) return;
    GrowArray_T<GameServerCharacter_i*, 8> owned;
    server->CopyClientCharacters(0, &owned);
    if (owned.Count() == 0) return;
    if (auto* character = dynamic_cast<rpgCharacter_c*>(owned[0]))
      character->AddItem(server, -1, args.GetString(0), false, false);
  }
};
ConCmd_debug_item_c g_ConCmdDebugItem;

// The server module's start: its message handlers and commands, the rule objects' classes, and
// the world of the objects layer for every map the game server makes.
void RegisterServerHandlers() {
  ServerRegisterMessageHandlers();
  ServerRegisterCommands();
  ServerObjectClassesRegister();
  ServerWorldInstallFactory();
}

// A rules character's vision range of its character record; the default radius without one.
float CharacterSightRadius(GameServerCharacter_i* character, bool day) {
  auto* rules = dynamic_cast<rpgCharacter_c*>(character);
  const RpgCharacterRecord_t* record = rules ? rules->m_pCharacterRecord : nullptr;
  if (!record) return kObjectDefaultSightRadius;
  return day ? record->m_fVisionRangeDay : record->m_fVisionRangeNight;
}

int32_t ScriptsCurrentWorld(GameServer_c* server) {
  auto* scripts = server ? dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts) : nullptr;
  return scripts ? scripts->GetCurrentWorld() : -1;
}

bool SetServerHooks() {
  ServerSetRegisterHandlersHook(RegisterServerHandlers);
  g_GameServerHooks.m_pfnCreatePlayerCharacter = CreatePlayerCharacter;
  g_GameServerHooks.m_pfnApplyReplicate = ApplyReplicate;
  g_GameServerHooks.m_pfnReleaseRules = ReleaseRules;
  g_GameServerHooks.m_pfnFindPortalByName = FindPortalByName;
  g_GameServerHooks.m_pfnProfileFilePath = CurrentProfileFilePath;
  g_GameServerHooks.m_pfnWriteSaveHeader = WriteSaveHeader;
  g_GameServerHooks.m_pfnFindPortal = FindPortalTarget;
  g_GameServerHooks.m_pfnWorldGenerated = WorldGenerated;
  g_GameServerHooks.m_pfnTakePendingObjects = TakePendingObjects;
  g_GameServerHooks.m_pfnSendWorldInfo = SendWorldInfo;
  g_GameServerHooks.m_pfnTransferCharacter = TransferCharacter;
  ServerSetScriptHooks();
  g_ObjectLinks.m_pfnScriptCurrentWorld = ScriptsCurrentWorld;
  g_ObjectLinks.m_pfnSightRadius = CharacterSightRadius;
  LobbySetNewestQuickSaveHook(FindNewestQuickSave);
  return true;
}
}  // namespace

void ServerRegisterCommands() { ConsoleCommand_c::Register(&g_ConCmdDebugItem, true); }

// Set while static objects are made; the executable's check of registering objects looks for it.
bool g_bServerHooksSet = SetServerHooks();
