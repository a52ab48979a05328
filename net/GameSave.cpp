// GameSave.cpp -- the saved game's transfers, the single-play server's save and finish, and the
// single-play lobby's load.
#include "net/GameSave.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/Clock.h"
#include "core/FileSystem.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/MapInfoTable.h"
#include "net/NetLog.h"
#include "net/NetPathNames.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"
#include "platform/win32/Win32File.h"

namespace {
// Bytes a character takes at least: its binding, then the name of its map record.
constexpr uint32_t kCharacterMapRecordSize = 32;
constexpr uint32_t kCharacterMinimumSize = 4 + kCharacterMapRecordSize;
// A world takes at least its id and its end label.
constexpr uint32_t kWorldMinimumSize = 8;
// An id table entry: the id and the object's id in the stream.
constexpr uint32_t kIdEntrySize = 8;

// The record name of the map a party character is on: its world's, or the client's world's while
// it is out of every world (a save takes the party out); empty without a record.
void CharacterMapRecordName(GameServer_c* server, GameServerCharacter_i* character,
                            char (&name)[kCharacterMapRecordSize]) {
  std::memset(name, 0, sizeof(name));
  const GameServerWorld_c* world = server ? server->GetWorld(character->GetWorld()) : nullptr;
  if (!world && server) world = server->GetWorld(server->GetGameClient().m_iWorld);
  const MapInfo_t* record = world ? FindMapInfo(world->GetMapName()) : nullptr;
  if (record) StringCopyCut(name, record->m_szName.Get());
}

// The common part of a world; reading makes the world through the world factory once its map,
// seed, event namespace and creator are known, then gives it the rest.
void TransferWorldBody(Serializeable_c& stream, GameServerWorld_c*& world) {
  String256_c mapName;
  uint32_t seed = 0;
  int32_t values[8] = {};  // namespace, state, creator, next container, lever, mover ids, tiles
  if (!stream.IsReading()) {
    mapName = world->m_szMapName;
    seed = world->m_uSeed;
    const int32_t written[8] = {world->m_iEventNamespace,  world->m_iState,       world->m_iCreator,
                                world->m_iNextContainerId, world->m_iNextLeverId, world->m_iNextMoverId,
                                world->m_iTilesX,          world->m_iTilesZ};
    std::memcpy(values, written, sizeof(values));
  }
  stream.TransferString(mapName);
  stream.TransferValue(seed);
  stream.Transfer(values, sizeof(values));
  if (stream.IsReading()) {
    const bool tiles =
        (values[6] == 0 && values[7] == 0) ||
        (values[6] > 0 && values[7] > 0 && values[6] <= kServerWorldMaxTilesPerAxis &&
         values[7] <= kServerWorldMaxTilesPerAxis && values[6] * values[7] <= kServerWorldMaxTiles);
    if (stream.HasError() || !NetIsPlainName(mapName) || values[1] < SERVER_WORLD_GENERATING ||
        values[1] > SERVER_WORLD_RUNNING || !tiles) {
      stream.SetError();
      return;
    }
    world = GameServerCreateWorld(mapName, seed, values[0], values[2]);
    world->m_iState = values[1];
    world->m_iNextContainerId = values[3];
    world->m_iNextLeverId = values[4];
    world->m_iNextMoverId = values[5];
    if (values[6] > 0) world->InitGrid(values[6], values[6] * values[7], values[7]);
  }
  world->TransferContents(stream);
}

SerializerInstance_c<GameServerWorld_c> g_WorldSerializer("GameServerWorld_c", TransferWorldBody);

// A kind's next id and its entries whose objects the stream carries, in slot order. Reading
// empties the table first and refuses more entries than it has slots, an id given twice, a null
// object and an id not below the next id.
// Kept out of line: inlined eight times into one caller, with the hash tables' probing loops, the
// function grew too large for the debug-info pass to finish in reasonable time.
template <int N, typename T>
[[gnu::noinline]] void TransferIdTable(Serializeable_c& stream, GameServerIdTable_T<N, T>& table) {
  stream.TransferLabel("ObjectId_c");
  stream.TransferValue(table.m_uNextId);
  uint32_t count = 0;
  if (!stream.IsReading()) {
    for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next())
      if (SerializerTableHolds(entry->m_Value)) ++count;
    stream.TransferValue(count);
    for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next()) {
      if (!SerializerTableHolds(entry->m_Value)) continue;
      uint32_t id = entry->m_Key;
      stream.TransferValue(id);
      SerializerTransferPointer(stream, entry->m_Value);
    }
    return;
  }
  table.m_Table.Clear();
  count = stream.ReadU32();
  if (count > static_cast<uint32_t>(N) || !stream.CheckCount(count, kIdEntrySize)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    uint32_t id = stream.ReadU32();
    T* object = nullptr;
    SerializerTransferPointer(stream, object);
    if (stream.HasError()) return;
    // Ids are handed out counting up: a filed id at or above the next one would be handed out
    // again.
    if (!object || id == 0xFFFFFFFFu || id >= table.m_uNextId ||
        table.m_Table.Insert(id, object) != HASH_INSERTED) {
      stream.SetError();
      return;
    }
    if constexpr (std::is_same_v<T, GameServerCharacter_i>) object->SetNetworkId(id);
  }
}

// A table of the map objects the game server owns (containers, levers, movers): its next id and
// each filed object that has a factory, with its body. Reading releases what the table held, then
// makes and files each object; it refuses more entries than slots, an id given twice, at or above
// the next id, an object of no world the server has and one no factory made, releasing it.
template <int N>
[[gnu::noinline]] void TransferOwnedIdTable(Serializeable_c& stream, GameServer_c* server,
                                            GameServerIdTable_T<N, GameServerWorldObject_i>& table) {
  stream.TransferLabel("ObjectId_c");
  stream.TransferValue(table.m_uNextId);
  uint32_t count = 0;
  if (!stream.IsReading()) {
    for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next())
      if (entry->m_Value->GetSerializer()) ++count;
    stream.TransferValue(count);
    for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next()) {
      Serializer_c* factory = entry->m_Value->GetSerializer();
      if (!factory) continue;
      uint32_t id = entry->m_Key;
      stream.TransferValue(id);
      // The factory takes the object at its own class's address.
      void* object = dynamic_cast<void*>(entry->m_Value);
      factory->WriteObject(stream, object);
    }
    return;
  }
  for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next()) entry->m_Value->Release();
  table.m_Table.Clear();
  count = stream.ReadU32();
  if (count > static_cast<uint32_t>(N) || !stream.CheckCount(count, kIdEntrySize)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    const uint32_t id = stream.ReadU32();
    GameServerWorldObject_i* object = nullptr;
    const bool made = SerializerTransferObject(stream, object);
    if (!stream.HasError() && made && object && id != kGameServerNoId && id < table.m_uNextId &&
        object->GetWorld() >= 0 && object->GetWorld() < server->GetWorldCount() &&
        table.m_Table.Insert(id, object) == HASH_INSERTED) {
      object->SetNetworkId(id);
      continue;
    }
    if (made && object) object->Release();
    stream.SetError();
    return;
  }
}

// The worlds as owning pointers; reading appends them to the server's array (null entries too),
// each world told its server and its index.
bool TransferWorlds(Serializeable_c& stream, GameServer_c* server,
                    GrowArray_T<GameServerWorld_c*, 16>& worlds) {
  int32_t count = worlds.Count();
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (GameServerWorld_c* world : worlds) SerializerTransferObject(stream, world);
    return !stream.HasError();
  }
  if (count < 0 || !stream.CheckCount(static_cast<uint32_t>(count), kWorldMinimumSize)) {
    stream.SetError();
    return false;
  }
  for (int32_t i = 0; i < count && !stream.HasError(); ++i) {
    GameServerWorld_c* world = nullptr;
    SerializerTransferObject(stream, world);
    // A damaged file may name a world it carried before: the array owns each world once.
    if (world && worlds.Find(world) >= 0) {
      stream.SetError();
      break;
    }
    if (world) world->BindToServer(server, worlds.Count());
    worlds.Push(world);
  }
  return !stream.HasError();
}

// The eight kinds' tables in the order items, characters, projectiles, attached casts, containers,
// levers, game effects, movers.
void TransferIdTables(Serializeable_c& stream, GameServer_c* server) {
  TransferIdTable(stream, server->m_Items);
  TransferIdTable(stream, server->m_Characters);
  TransferIdTable(stream, server->m_Projectiles);
  TransferIdTable(stream, server->m_AttachedCasts);
  TransferOwnedIdTable(stream, server, server->m_Containers);
  TransferOwnedIdTable(stream, server, server->m_Levers);
  TransferIdTable(stream, server->m_GameEffects);
  TransferOwnedIdTable(stream, server, server->m_Movers);
}

// What a read replaces: the worlds and the tables of the objects they held.
void ClearWorldsAndTables(GameServer_c* server, GrowArray_T<GameServerWorld_c*, 16>& worlds) {
  for (GameServerWorld_c* world : worlds) delete world;
  worlds.Free();
  server->m_Characters.m_Table.Clear();
  server->m_Items.m_Table.Clear();
  server->m_Projectiles.m_Table.Clear();
  server->m_AttachedCasts.m_Table.Clear();
  server->m_GameEffects.m_Table.Clear();
  server->m_TimedScripts.Clear();
  server->m_dActivityTime = TimeGetSeconds();
}

// The scripts as a registered pointer, then a flag and, when the writing server had scripts, their
// state; a server without scripts of its own cannot take it.
void TransferScripts(Serializeable_c& stream, ScriptSystem_c* scripts) {
  SerializerTransferRegistered(stream, scripts);
  uint8_t present = scripts ? 1 : 0;
  stream.TransferValue(present);
  if (present && !scripts) stream.SetError();
  if (!stream.HasError() && present) scripts->TransferState(stream);
}

// A list of network ids as a count and the ids; reading empties the list first and refuses more
// ids than a character table holds.
template <int N>
void TransferIdList(Serializeable_c& stream, GrowArray_T<uint32_t, N>& ids) {
  uint32_t count = static_cast<uint32_t>(ids.Count());
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (uint32_t& id : ids) stream.TransferValue(id);
    return;
  }
  ids.Free();
  if (count > 16384 || !stream.CheckCount(count, 4)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) ids.Push(stream.ReadU32());
}

// A read game server is a single-play one, named like the lobby it would join.
void GameServerBody(Serializeable_c& stream, GameServer_c*& server) {
  if (!server) server = new GameServerSingle_c(g_pLobbyServer ? g_pLobbyServer->GetName() : "", 0);
  server->TransferState(stream);
}

SerializerInstance_c<GameServer_c> g_GameServerSerializer("GameServer_c", GameServerBody);

// The client's record block as the save holds it.
void TransferClientRecord(Serializeable_c& stream, GameClient_t& client) {
  stream.TransferValue(client.m_iFlags);
  stream.TransferValue(client.m_iWorld);
  // The interface state: its fields, the camera, its far distance and the portrait ids.
  stream.Transfer(&client.m_UiState, sizeof(client.m_UiState));
  stream.Transfer(client.m_afCamera, sizeof(client.m_afCamera));
  stream.TransferValue(client.m_fFarDistance);
  stream.Transfer(client.m_aiUiIds, sizeof(client.m_aiUiIds));
  stream.Transfer(client.m_aVariables, sizeof(client.m_aVariables));
  stream.Transfer(client.m_aPlayerUiStates, sizeof(client.m_aPlayerUiStates));
  stream.TransferValue(client.m_iProfileValue);
  stream.TransferValue(client.m_bProfileFlag);
}

// The path of a file of the current profile; false without the hook or for a path too long.
bool ProfilePath(const char* name, const char* extension, String256_c* path) {
  String256_c file(name);
  file.Append(extension);
  return g_GameServerHooks.m_pfnProfileFilePath && g_GameServerHooks.m_pfnProfileFilePath(file, path);
}
}  // namespace

Serializer_c* GameServerWorld_c::GetSerializer() { return &g_WorldSerializer; }
Serializer_c* GameServer_c::GetSerializer() { return &g_GameServerSerializer; }

void GameServer_c::TransferState(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  if (reading) ClearWorldsAndTables(this, m_Worlds);
  stream.TransferLabel("GameServer_c");
  // The difficulty goes twice, as the record has always held it.
  stream.TransferValue(m_Game.m_iDifficulty);
  stream.TransferValue(m_Game.m_iDifficulty);
  stream.TransferValue(m_Game.m_iPlayerSetting);
  stream.TransferValue(m_Game.m_iLevelSetting);
  stream.TransferValue(m_uSeed);
  stream.TransferValue(m_iEventNamespace);
  stream.TransferValue(m_iGameState);
  SerializerTransferRegistered(stream, this);
  TransferScripts(stream, m_pScripts);
  if (stream.HasError()) return;
  GameClient_t& client = m_GameClient;
  SerializerTransferRegistered(stream, &client);
  stream.TransferValue(client.m_iFlags);
  stream.TransferValue(client.m_iOwnedCount);
  TransferIdList(stream, client.m_OwnedIds);
  stream.TransferValue(client.m_iWorld);
  TransferWorlds(stream, this, m_Worlds);
  TransferIdTables(stream, this);
  m_TeamPool.IndexPoolTransfer(stream);
  TransferIdList(stream, client.m_Sight);
  // Both teams' score entries and two reserved words nothing reads.
  int32_t teams[4] = {m_aiTeamEntries[0], m_aiTeamEntries[1], 0, 0};
  stream.Transfer(teams, sizeof(teams));
  if (!reading || stream.HasError()) return;
  m_aiTeamEntries[0] = teams[0];
  m_aiTeamEntries[1] = teams[1];
  const auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
  // A team's slot is -1 or one the pool holds.
  const auto teamSlot = [this](int32_t slot) { return slot == -1 || m_TeamPool.Get(slot) != nullptr; };
  if (!within(m_Game.m_iDifficulty, 0, 4) || !within(m_Game.m_iPlayerSetting, 1, 2) ||
      !within(m_Game.m_iLevelSetting, 0, 99) ||
      (m_iGameState != GAME_NOT_STARTED && m_iGameState != GAME_RUNNING && m_iGameState != GAME_ENDED) ||
      !within(client.m_iFlags, 0, 31) || client.m_iOwnedCount < 0 ||
      !within(client.m_iWorld, -1, m_Worlds.Count() - 1) || !teamSlot(teams[0]) || !teamSlot(teams[1]))
    stream.SetError();
}

bool TransferPlayerCharacters(Serializeable_c& stream, GameServer_c* server,
                              GrowArray_T<GameServerCharacter_i*, 8>* characters) {
  uint32_t count = static_cast<uint32_t>(characters->Count());
  // A save without a character could never be read back: it fails instead.
  if (!stream.IsReading() && count == 0) {
    stream.SetError();
    return false;
  }
  if (stream.BeginChunk("PlayerCharacters") || stream.IsReading()) {
    stream.TransferValue(count);
    if (stream.IsReading() && (count < 1 || !stream.CheckCount(count, kCharacterMinimumSize)))
      stream.SetError();
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      GameServerCharacter_i* character = stream.IsReading() ? nullptr : (*characters)[static_cast<int>(i)];
      if (stream.IsReading()) {
        if (g_GameServerHooks.m_pfnTransferCharacter)
          g_GameServerHooks.m_pfnTransferCharacter(stream, server, &character);
        else if (g_GameServerHooks.m_pfnCreatePlayerCharacter)
          character = g_GameServerHooks.m_pfnCreatePlayerCharacter(server, "");
        if (!character) {
          stream.SetError();
          break;
        }
        characters->Push(character);
      } else if (g_GameServerHooks.m_pfnTransferCharacter) {
        g_GameServerHooks.m_pfnTransferCharacter(stream, server, &character);
      }
      // Bound to the stream's table, so that the id tables can name it.
      SerializerTransferRegistered(stream, character);
      // The name of its map's record in the map table (its world's, else the client's world's;
      // zeros without one). A read character takes its world's record when it enters it, so the
      // name is only checked: a name that fills all 32 bytes is damage.
      char mapRecord[kCharacterMapRecordSize] = {};
      if (!stream.IsReading()) CharacterMapRecordName(server, character, mapRecord);
      stream.Transfer(mapRecord, sizeof(mapRecord));
      if (stream.IsReading() && mapRecord[kCharacterMapRecordSize - 1] != '\0') stream.SetError();
    }
  }
  stream.EndChunk();
  // The 20 variation values of the first character, zeros past its own; reading keeps nothing.
  uint32_t variations = kSavedGameVariations;
  int32_t written[kSavedGameVariations] = {};
  if (!stream.IsReading()) {
    const int32_t* values = nullptr;
    const int32_t own = std::clamp<int32_t>((*characters)[0]->GetVariations(&values), 0, kSavedGameVariations);
    for (int32_t i = 0; i < own && values; ++i) written[i] = values[i];
  }
  stream.TransferValue(variations);
  if (stream.IsReading()) {
    if (variations > kSavedGameVariations) stream.SetError();
    stream.Transfer(nullptr, 4 * std::min(variations, kSavedGameVariations));
  } else {
    stream.Transfer(written, sizeof(written));
  }
  return !stream.HasError();
}

bool SerializeSingleGame(Serializeable_c& stream, GameServer_c* server, int32_t slot) {
  GameClient_t& client = server->m_GameClient;
  if (stream.IsReading()) ClearWorldsAndTables(server, server->m_Worlds);
  if (stream.BeginChunk("SingleServer") || stream.IsReading()) TransferClientRecord(stream, client);
  stream.EndChunk();
  SerializerTransferRegistered(stream, server);
  if (stream.BeginChunk("SingleWorlds") || stream.IsReading())
    TransferWorlds(stream, server, server->m_Worlds);
  stream.EndChunk();
  if (stream.BeginChunk("SingleScriptSystem") || stream.IsReading())
    TransferScripts(stream, server->m_pScripts);
  stream.EndChunk();
  if (stream.BeginChunk("SingleIdents") || stream.IsReading()) {
    server->m_Clock.Transfer(stream);
    TransferIdTables(stream, server);
  }
  stream.EndChunk();
  // The game's own timed scripts, those whose kind has a serializer.
  if (stream.BeginChunk("GameDemonEvent") || stream.IsReading()) {
    SerializerTransferRegistered(stream, &server->m_TimedScripts);
    server->m_TimedScripts.Transfer(stream);
  }
  stream.EndChunk();
  if (stream.IsReading() && (client.m_iWorld < -1 || client.m_iWorld >= server->m_Worlds.Count()))
    stream.SetError();
  return !stream.HasError();
}

// Saving ----------------------------------------------------------------------------------------

int32_t GameServerSingle_c::SaveGame(int32_t slot, const char* saveName, const void* header,
                                     GrowArray_T<GameServerCharacter_i*, 8>* characters) {
  String256_c saved, temporary, info;
  if (!NetIsPlainName(saveName) || !ProfilePath(saveName, ".saved", &saved) ||
      !ProfilePath(saveName, ".tmp", &temporary) || !ProfilePath(saveName, ".info", &info)) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Invalid save name '%s'", GetName(), saveName);
    return 0;
  }
  {
    Writeable_c stream(temporary, kSavedGameVersion);
    if (!stream.Open()) return 0;
    SerializerTransferRegistry(stream, true);
    char mapName[256] = {};
    std::strncpy(mapName, GetGameClient().m_szName.Get(), sizeof(mapName) - 1);
    stream.Transfer(mapName, sizeof(mapName));
    TransferPlayerCharacters(stream, this, characters);
    SerializeSingleGame(stream, this, slot);
    if (!stream.Close()) return 0;
  }
  if (!MoveFileExA(temporary, saved, MOVEFILE_REPLACE_EXISTING)) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to replace '%s'", GetName(), saved.Get());
    DeleteFileA(temporary);
    return 0;
  }
  if (!FileRegister(saved)) return 0;
  Writeable_c stream(info, kSavedGameInfoVersion);
  if (!stream.Open()) return 0;
  if (g_GameServerHooks.m_pfnWriteSaveHeader) g_GameServerHooks.m_pfnWriteSaveHeader(stream, header);
  if (!stream.Close()) return 0;
  FileRegister(info);
  return 1;
}

void GameServer_c::FinishSave(int32_t slot, bool logout) {
  NetMsgProfileData_t end = {};
  end.m_uId = NET_MSG_PROFILE_DATA;
  SendMessageToClient(&end, slot);
  if (!logout) return;
  const uint8_t packet[2] = {NET_PACKET_LOGOUT, 21};
  SendRaw(slot, packet, sizeof(packet), true);
}

// Loading ---------------------------------------------------------------------------------------

bool ReadSavedGame(Serializeable_c& stream, GameServer_c* server,
                   GrowArray_T<GameServerCharacter_i*, 8>* characters, char (&mapName)[256]) {
  stream.SetRefusesDamage();
  if (!stream.Open()) return false;
  SerializerTransferRegistry(stream, true);
  stream.Transfer(mapName, sizeof(mapName));
  mapName[sizeof(mapName) - 1] = '\0';
  if (!TransferPlayerCharacters(stream, server, characters) || !SerializeSingleGame(stream, server, 0))
    return false;
  return !stream.HasError() && mapName[0] && NetIsPlainName(mapName) && characters->Count() > 0;
}

bool LobbyServerSingle_c::LoadGame(int32_t slot, const char* savedGame, uint32_t) {
  if (!IsValidSlot(slot) || m_pClients[slot].m_iState != SERVER_CLIENT_LOGGED_IN || AnyGameServer())
    return false;
  String256_c path;
  if (!NetIsPlainName(savedGame) || !ProfilePath(savedGame, ".saved", &path)) return false;
  GameServerSingle_c* server = new GameServerSingle_c(GetName(), 0);
  GrowArray_T<GameServerCharacter_i*, 8> characters;
  char mapName[256] = {};
  bool loaded = false;
  {
    Readable_c stream(FileOpenPath(path), kSavedGameVersion);
    loaded = ReadSavedGame(stream, server, &characters, mapName);
  }
  if (!loaded) {
    for (GameServerCharacter_i* character : characters) {
      server->RemoveCharacter(character);
      character->Release();
    }
    delete server;
    return false;
  }
  server->m_szPlayerName = LobbyPlayerName(m_pClients[slot]);
  m_pClients[slot].m_szName = "server";
  RegisterClient(server, &m_pClients[slot]);
  GameClient_t& client = server->GetGameClient();
  client.m_szName = mapName;
  // A loaded game's worlds hold no characters yet, so the client owns no more than the ids the
  // file lists (none when it was saved in play, as a save sets them aside): the map's start then
  // gives it the party.
  client.m_iOwnedCount = client.m_OwnedIds.Count();
  for (GameServerCharacter_i* character : characters) {
    character->SetOwner(0);
    client.m_Party.Push(character);
  }
  server->m_Game = GameEntry_t();
  server->m_Game.m_szMapName = mapName;
  server->SendTeamScores();
  // The map's values come back into the scripts' set with the world the client is on.
  if (GameServerWorld_c* current = server->GetWorld(client.m_iWorld)) current->RestoreMapValues(server->m_pScripts);
  const int32_t index = server->FindWorld(mapName);
  if (GameServerWorld_c* world = server->GetWorld(index); world && index != client.m_iWorld) {
    const float middleX = 0.5f * static_cast<float>(world->m_iTilesX * kServerWorldTileSize);
    const float middleZ = 0.5f * static_cast<float>(world->m_iTilesZ * kServerWorldTileSize);
    for (GameServerCharacter_i* character : client.m_Party) {
      const D3DXVECTOR4 position = character->GetPosition();
      character->SetPosition(D3DXVECTOR4(middleX, position.y + 32.0f, middleZ, 1.0f));
    }
    client.m_iWorld = index;
  }
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Loaded game for client '%s' with ID=%i", GetName(),
               server->GetClientName(0).Get(), 0);
  AddGameServer(server);
  for (GameServerCharacter_i* character : client.m_Party)
    server->FireEvent("player_character_join", character, 0, character->GetOwner());
  server->SendStartMap(mapName);
  return true;
}
