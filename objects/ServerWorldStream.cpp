// ServerWorldStream.cpp -- a server world in a saved game: its grid and id, ids and state, fog of
// war, map, the scene world with every object that has a factory, the map's kept values, the
// effects' bindings, place tags and corpses.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/LuaMetaTable.h"
#include "core/Serializer.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"

namespace {
// Bytes a kept map value takes at least: its key (a length word), its type and a value byte.
constexpr uint32_t kMapValueMinimumSize = 9;
// Bytes a corpse takes at least: its time, serial and a pointer's id and label.
constexpr uint32_t kCorpseMinimumSize = 20;
// Bytes a zone's link takes at least: two pointers' ids.
constexpr uint32_t kTriggerLinkMinimumSize = 8;

SerializerInstance_c<ServerWorld_c> g_ServerWorldSerializer("ServerWorld_c", ServerWorld_c::Serialize);

// The grid a file gives: none (all zero) or one the game server's world takes, one row high.
bool IsStoredGrid(const int32_t (&grid)[3]) {
  if (grid[0] == 0 && grid[1] == 0 && grid[2] == 0) return true;
  return grid[0] > 0 && grid[2] > 0 && grid[1] == 1 && grid[0] <= kServerWorldMaxTilesPerAxis &&
         grid[2] <= kServerWorldMaxTilesPerAxis && grid[0] * grid[2] <= kServerWorldMaxTiles;
}

// The explored-area bits as width, height and the rows; reading takes only a matrix of the size
// the grid gives it (none without a grid).
void TransferFog(Serializeable_c& stream, WarFogMatrix_t& fog, int32_t tilesX, int32_t tilesZ) {
  int32_t size[2] = {fog.m_iWidth, fog.m_iHeight};
  stream.Transfer(size, sizeof(size));
  if (!stream.IsReading()) {
    if (!fog.m_Bits.empty()) stream.Transfer(fog.m_Bits.data(), static_cast<uint32_t>(fog.m_Bits.size()));
    return;
  }
  if (stream.HasError()) return;
  if (size[0] != tilesX * 16 || size[1] != tilesZ * 16) {
    stream.SetError();
    return;
  }
  fog.Resize(size[0], size[1]);
  if (!fog.m_Bits.empty()) stream.Transfer(fog.m_Bits.data(), static_cast<uint32_t>(fog.m_Bits.size()));
}

// One kept map value in the stream's direction: its key, type and value. An object the stream has
// not carried is written null. False for an unknown type (the stream's error) or a read that failed.
bool TransferMapValue(Serializeable_c& stream, GameServerMapValue_t& value) {
  stream.TransferString(value.m_szKey);
  stream.TransferValue(value.m_uType);
  if (stream.HasError()) return false;
  switch (value.m_uType) {
    case LuaMetaTable_c::ENTRY_TEXT:
      stream.TransferString(value.m_szText);
      break;
    case LuaMetaTable_c::ENTRY_INTEGER:
      stream.TransferValue(value.m_iInteger);
      break;
    case LuaMetaTable_c::ENTRY_BOOLEAN: {
      uint8_t flag = value.m_bBoolean ? 1 : 0;
      stream.TransferValue(flag);
      value.m_bBoolean = flag != 0;
      break;
    }
    case LuaMetaTable_c::ENTRY_OBJECT: {
      void* object = stream.IsReading() || SerializerWrittenHolds(value.m_pObject) ? value.m_pObject : nullptr;
      SerializerTransferPointer(stream, object);
      value.m_pObject = object;
      break;
    }
    default:
      stream.SetError();
      break;
  }
  return !stream.HasError();
}

// The kept map values: a count, then each value. Reading replaces them, one by one (a count is
// never trusted to size the array); an object value that reads back null is dropped, an empty key
// is damage, and a failed read keeps none.
void TransferMapValues(Serializeable_c& stream, GrowArray_T<GameServerMapValue_t, 8>& values) {
  uint32_t count = static_cast<uint32_t>(values.Count());
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (GameServerMapValue_t& value : values) TransferMapValue(stream, value);
    return;
  }
  values.Empty();
  if (stream.HasError() || !stream.CheckCount(count, kMapValueMinimumSize)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    GameServerMapValue_t value = {};
    if (!TransferMapValue(stream, value)) break;
    if (!value.m_szKey.Get()[0]) {
      stream.SetError();
      break;
    }
    if (value.m_uType != LuaMetaTable_c::ENTRY_OBJECT || value.m_pObject) values.Push(value);
  }
  if (stream.HasError()) values.Empty();
}
}  // namespace

Serializer_c* ServerWorld_c::GetSerializer() { return &g_ServerWorldSerializer; }

void ServerWorld_c::Serialize(Serializeable_c& stream, ServerWorld_c*& world) {
  const bool reading = stream.IsReading();
  if (!world) {
    if (!reading) return;
    world = new ServerWorld_c();
  }
  stream.TransferLabel("ServerWorld_c");
  // The grid and the world's index. The queues start empty on both sides of a save: what they
  // held runs again from its zone's next check.
  world->ClearQueues();
  int32_t grid[3] = {world->m_iTilesX, world->m_iTilesX > 0 ? 1 : 0, world->m_iTilesZ};
  int32_t worldId = world->m_iWorldId;
  stream.Transfer(grid, sizeof(grid));
  stream.TransferValue(worldId);
  if (reading) {
    if (stream.HasError() || !IsStoredGrid(grid) || worldId < -1) {
      stream.SetError();
      return;
    }
    world->m_bLoaded = 1;
    world->m_bNewlyCreated = 0;
    world->m_iWorldId = worldId;
    if (grid[0] > 0 && !world->InitGrid(grid[0], grid[0] * grid[2], grid[2])) {
      stream.SetError();
      return;
    }
  }
  // The trigger link pool's place: written empty, the links follow the objects they join (below);
  // a node stored here is damage.
  uint32_t links = 0;
  stream.TransferValue(links);
  if (reading && links != 0) {
    stream.SetError();
    return;
  }
  int32_t values[6] = {static_cast<int32_t>(world->m_uSeed), world->m_iEventNamespace, world->m_iNextContainerId,
                       world->m_iNextLeverId, world->m_iNextMoverId, 0};
  stream.Transfer(values, sizeof(values));
  int32_t creator = world->m_iCreator, state = world->m_iState;
  float levelFactor = world->m_fLevelFactor;
  stream.TransferValue(creator);
  stream.TransferValue(state);
  stream.TransferValue(levelFactor);
  // A world written alone names no game server.
  GameServer_c* server = reading || SerializerWrittenHolds(world->m_pServer) ? world->m_pServer : nullptr;
  SerializerTransferPointer(stream, server);
  if (reading) {
    if (stream.HasError() || values[2] < 0 || values[3] < 0 || values[4] < 0 || creator < -1 ||
        state < SERVER_WORLD_GENERATING || state > SERVER_WORLD_RUNNING || !std::isfinite(levelFactor) ||
        levelFactor < 1.0f) {
      stream.SetError();
      return;
    }
    world->m_uSeed = static_cast<uint32_t>(values[0]);
    world->m_iEventNamespace = values[1];
    world->m_iNextContainerId = values[2];
    world->m_iNextLeverId = values[3];
    world->m_iNextMoverId = values[4];
    world->m_iCreator = creator;
    world->m_iState = state;
    world->m_fLevelFactor = levelFactor;
    // The game server's index for the world comes with BindToServer; its objects need the server
    // from the start.
    world->m_pServer = server;
  }
  TransferFog(stream, world->m_WarFog, world->m_iTilesX, world->m_iTilesZ);
  // The maps record by its name, then the world's own map name (a map without a record has one).
  char record[256] = {};
  if (!reading && world->m_pMapInfo)
    std::strncpy(record, world->m_pMapInfo->m_szName.Get(), sizeof(record) - 1);
  stream.Transfer(record, sizeof(record));
  String256_c mapName = world->m_szMapName;
  stream.TransferString(mapName);
  if (reading) {
    if (stream.HasError() || record[sizeof(record) - 1] != '\0') {
      stream.SetError();
      return;
    }
    world->m_pMapInfo = record[0] ? FindMapInfo(record) : nullptr;
    world->m_szMapName = mapName;
  }
  if (stream.HasError()) return;
  // The scene world with its objects, tiles or none (a world whose map never gave it a grid), then
  // the characters inside its zones. A save of an older form has neither for a world without a
  // grid, nor the zones' characters.
  const bool zones = (stream.GetVersion() & 0xFFFFu) >= kSavedGameWorldZonesMinor;
  if (zones || world->m_iTilesX > 0) {
    SceneWorld_c* scene = world;
    stream << scene;
  }
  world->TransferCharacterBindings(stream);
  if (zones) world->TransferTriggerLinks(stream);
  TransferMapValues(stream, world->m_MapValues);
  world->m_CastIntersects.Transfer(stream);
  if (stream.HasError()) return;
  if (reading) world->PlaceLoadedObjects();
  PlaceTagTableTransfer(&world->m_PlaceTags, stream);
  world->TransferCorpses(stream);
}

void ServerWorld_c::TransferCharacterBindings(Serializeable_c& stream) {
  GrowArray_T<ServerObject_c*, 64> characters;
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext) {
    auto* object = dynamic_cast<ServerObject_c*>(SceneObjectFromClassLink(link));
    if (object && dynamic_cast<GameServerCharacter_i*>(object) && (stream.IsReading() || SerializerWrittenHolds(object)))
      characters.Push(object);
  }
  uint32_t count = static_cast<uint32_t>(characters.Count());
  stream.TransferValue(count);
  if (stream.IsReading() &&
      (stream.HasError() || count > static_cast<uint32_t>(characters.Count()) || !stream.CheckCount(count, 8))) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    ServerObject_c* object = stream.IsReading() ? nullptr : characters[static_cast<int32_t>(i)];
    SerializerTransferPointer(stream, object);
    auto* character = dynamic_cast<GameServerCharacter_i*>(object);
    if (stream.HasError() || !character || object->m_pWorld != this) {
      stream.SetError();
      return;
    }
    SerializerTransferRegistered(stream, character);
  }
}

bool ServerWorld_c::LinkedHereOnly(const ServerObject_c* character) const {
  for (const ServerTriggerLink_t* link = character->m_pTriggerLinks; link; link = link->m_pNextOfCharacter)
    if (link->m_pZone->m_pWorld != this) return false;
  return true;
}

void ServerWorld_c::TransferTriggerLinks(Serializeable_c& stream) {
  GrowArray_T<ServerTriggerLink_t*, 64> written;
  if (!stream.IsReading())
    for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext) {
      auto* zone = dynamic_cast<ServerTrigger_c*>(SceneObjectFromClassLink(link));
      if (!zone || !SerializerWrittenHolds(zone)) continue;
      for (ServerTriggerLink_t* inside = zone->m_pLinks; inside; inside = inside->m_pNextOfZone)
        if (SerializerWrittenHolds(inside->m_pCharacter)) written.Push(inside);
    }
  uint32_t count = static_cast<uint32_t>(written.Count());
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (ServerTriggerLink_t* link : written) {
      SerializerTransferPointer(stream, link->m_pZone);
      SerializerTransferPointer(stream, link->m_pCharacter);
    }
    return;
  }
  if (stream.HasError() || count > static_cast<uint32_t>(kTriggerLinks) ||
      !stream.CheckCount(count, kTriggerLinkMinimumSize)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    ServerTrigger_c* zone = nullptr;
    ServerObject_c* character = nullptr;
    SerializerTransferPointer(stream, zone);
    SerializerTransferPointer(stream, character);
    // Both of this world (or a party character, read before the worlds and outside every one, inside
    // zones of this world only), a character, not yet inside, and a free link for it.
    if (stream.HasError() || !zone || !character || zone->m_pWorld != this ||
        !(character->m_pWorld == this || (!character->m_pWorld && LinkedHereOnly(character))) ||
        !dynamic_cast<GameServerCharacter_i*>(character) || zone->IsInside(character) ||
        !NewTriggerLink(zone, character))
      stream.SetError();
  }
}

void ServerWorld_c::ClearQueues() {
  for (int32_t i = 0; i < m_iTriggerCount; ++i) m_apTriggerQueue[i]->Release();
  for (int32_t i = 0; i < m_iGeneratorCount; ++i) m_apGeneratorQueue[i]->Release();
  std::fill(m_apTriggerQueue, m_apTriggerQueue + kTriggerRuns + 1, nullptr);
  std::fill(m_apGeneratorQueue, m_apGeneratorQueue + 2, nullptr);
  m_iTriggerCount = m_iGeneratorCount = 0;
}

void ServerWorld_c::PlaceLoadedObjects() {
  GrowArray_T<SceneObject_c*, 64> listed;
  for (QLink_T<0>* head : m_apClassLists)
    for (QLink_T<0>* link = head; link; link = link->m_pNext) listed.Push(SceneObjectFromClassLink(link));
  for (SceneObject_c* object : listed) {
    object->OnTransformChanged();
    MoveObject(object);
    if (auto* character = dynamic_cast<GameServerCharacter_i*>(object)) RevealFog(character);
  }
}

void ServerWorld_c::TransferCorpses(Serializeable_c& stream) {
  uint32_t count = static_cast<uint32_t>(m_iCorpseCount);
  stream.TransferValue(count);
  stream.TransferValue(m_dTime);
  if (!stream.IsReading()) {
    for (int32_t i = 0; i < m_iCorpseCount; ++i) {
      ServerCorpse_t& corpse = m_aCorpses[i];
      stream.TransferValue(corpse.m_dTimeOfDeath);
      stream.TransferValue(corpse.m_iSerial);
      auto* object = dynamic_cast<ServerObject_c*>(corpse.m_pCharacter);
      SerializerTransferObject(stream, object);
    }
    return;
  }
  while (m_iCorpseCount > 0) ReleaseCorpseAt(m_iCorpseCount - 1);
  if (stream.HasError() || !std::isfinite(m_dTime) || count > static_cast<uint32_t>(kCorpses) ||
      !stream.CheckCount(count, kCorpseMinimumSize)) {
    m_dTime = 0.0;
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    ServerCorpse_t corpse = {};
    stream.TransferValue(corpse.m_dTimeOfDeath);
    stream.TransferValue(corpse.m_iSerial);
    ServerObject_c* object = nullptr;
    const bool made = SerializerTransferObject(stream, object);
    auto* character = dynamic_cast<GameServerCharacter_i*>(object);
    if (stream.HasError() || !character || !std::isfinite(corpse.m_dTimeOfDeath)) {
      if (made && object) object->Release();
      stream.SetError();
      break;
    }
    // The list keeps the reference the read made, or one of its own for a character the world
    // holds already.
    if (!made) character->AddRef();
    corpse.m_pCharacter = character;
    m_aCorpses[m_iCorpseCount++] = corpse;
  }
}

void ServerWorld_c::BindToServer(GameServer_c* server, int32_t index) {
  GameServerWorld_c::BindToServer(server, index);
  // The objects a save brought name the world by the index it has now.
  for (QLink_T<0>* head : m_apClassLists)
    for (QLink_T<0>* link = head; link; link = link->m_pNext)
      if (auto* object = dynamic_cast<ServerObject_c*>(SceneObjectFromClassLink(link))) object->m_iWorld = index;
  BindLoadedCharacters(server);
}
