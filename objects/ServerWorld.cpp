// ServerWorld.cpp -- the game server's world of a map: its frame, queues, corpses, fog and tiles.
#include "objects/ServerWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/PointerArray.h"
#include "core/Report.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "objects/ObjectLinks.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"

namespace {
// The scene world's tile of a server world: 16 units square, the whole height of the map.
constexpr int32_t kTileHeight = 2048;

// The server's net code makes its worlds through this function once ServerWorldInstallFactory has
// set it, and so needs only the base class.
GameServerWorld_c* CreateServerWorld(const char* mapName, uint32_t seed, int32_t eventNamespace,
                                     int32_t creator) {
  return new ServerWorld_c(mapName, seed, eventNamespace, creator);
}

// Where a waiting time goes in a queue kept longest-waiting first: the binary search's landing,
// which puts an equal time before those that equal it.
using QueueWait_t = double ServerQueuedObject_c::*;

// With waits 5, 3, 3, 1 and a new 3, the middle entries looked at are 3, 3 and 5, and the result
// is 1, before both equal entries. The member pointer says which of an object's two waits the
// queue is sorted by.
int32_t QueuePosition(ServerQueuedObject_c* const* queue, int32_t count, double waited, QueueWait_t wait) {
  int32_t low = 0, high = count;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (queue[middle]->*wait > waited)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Takes a reference to the object and puts it into the queue by its waiting time; when the queue
// then holds `room` entries, its last entry is released and dropped.
void Enqueue(ServerQueuedObject_c** queue, int32_t* count, int32_t room, ServerQueuedObject_c* object,
             QueueWait_t wait) {
  // The position is found from the object's present wait, so the caller has to add the new time
  // before it calls this.
  const int32_t at = QueuePosition(queue, *count, object->*wait, wait);
  object->AddRef();
  for (int32_t i = *count; i > at; --i) queue[i] = queue[i - 1];
  queue[at] = object;
  // The array has one entry more than the queue keeps, so the newcomer can be sorted in before the
  // shortest wait is dropped. The object dropped keeps its waiting time and so stands further
  // forward when it is queued again.
  if (++*count == room) {
    --*count;
    queue[*count]->Release();
    queue[*count] = nullptr;
  }
}
}  // namespace

ServerWorld_c::ServerWorld_c() : ServerWorld_c("", 0, 0, -1) {}

// Link i stands for slot i of the tile storage, and the two arrays stay matched for the life of
// the world. The level factor is at least 1: map level 0 gives 1, level 12 gives 12, and a world
// without map info keeps the member's initial value.
ServerWorld_c::ServerWorld_c(const char* mapName, uint32_t seed, int32_t eventNamespace, int32_t creator)
    : GameServerWorld_c(mapName, seed, eventNamespace, creator),
      SceneWorld_c(kServerWorldTileSize, kTileHeight, kServerWorldTileSize, kTileEntries) {
  for (int32_t i = 0; i < kTilePoolSize; ++i) {
    m_aTileLinks[i].m_pPrev = i > 0 ? &m_aTileLinks[i - 1] : nullptr;
    m_aTileLinks[i].m_pNext = i + 1 < kTilePoolSize ? &m_aTileLinks[i + 1] : nullptr;
  }
  m_pFreeTiles = &m_aTileLinks[0];
  InitTriggerLinks();
  m_bNewlyCreated = 1;
  m_pMapInfo = mapName && mapName[0] ? FindMapInfo(mapName) : nullptr;
  if (m_pMapInfo) m_fLevelFactor = std::max(1.0f, static_cast<float>(m_pMapInfo->m_iMapLevel));
}

ServerWorld_c::~ServerWorld_c() {
  // The cast records, then the objects, while the tiles they are filed in still stand; then the
  // queues' and the corpse list's references, the corpses from the front.
  m_CastIntersects.ReleaseAll();
  RemoveAllObjects();
  FreeTiles();
  ClearQueues();
  while (m_iCorpseCount > 0) ReleaseCorpseAt(0);
  m_Spawnplaces.Free();
  // The pool is freed after the objects have gone, because zones and characters that leave the
  // world hand their links back into it.
  MemFree(m_pTriggerLinkPool);
  m_pTriggerLinkPool = nullptr;
}

bool ServerWorld_c::InitGrid(int32_t tilesX, int32_t maxTiles, int32_t tilesZ) {
  if (!GameServerWorld_c::InitGrid(tilesX, maxTiles, tilesZ)) return false;
  // The scene world's Init forgets its lists: the objects listed are taken out and put back.
  GrowArray_T<SceneObject_c*, 16> listed;
  for (QLink_T<0>* head : m_apClassLists)
    for (QLink_T<0>* link = head; link; link = link->m_pNext) listed.Push(SceneObjectFromClassLink(link));
  // The objects are gathered before this loop because removing one changes the very lists being
  // walked. The scene world's own functions are used, so no added or removed hook runs, m_pWorld
  // stays set and the zone links survive.
  for (SceneObject_c* object : listed) {
    // This reference keeps the object alive through its removal and then becomes the one the class
    // list owns, so there is no Release after it is put back.
    object->AddRef();
    SceneWorld_c::RemoveObject(object);
  }
  // One tile in height, since a tile is as tall as the map.
  SceneWorld_c::Init(tilesX, 1, tilesZ);
  for (SceneObject_c* object : listed) SceneWorld_c::AddObject(object);
  return true;
}

void ServerWorld_c::AddObject(ServerObject_c* object) {
  if (!object) return;
  // A character set aside comes back inside the zones of the world it left; those of another world
  // (a load that puts the party on another map) let it go without a word.
  for (ServerTriggerLink_t* link = object->m_pTriggerLinks; link;) {
    // Read before the link is returned, because ReturnTriggerLink clears it. A zone that still has
    // links also has a world, as it gives its links back before its m_pWorld is cleared.
    ServerTriggerLink_t* next = link->m_pNextOfCharacter;
    if (link->m_pZone->m_pWorld != this) link->m_pZone->m_pWorld->ReturnTriggerLink(link);
    link = next;
  }
  // The world is set before the hook runs, so that OnAddedToWorld can use it, and the object is
  // filed in the scene world last.
  object->m_pWorld = this;
  object->m_iWorld = m_iWorldId;
  object->OnAddedToWorld();
  SceneWorld_c::AddObject(object);
}

// Callers that hold only a scene object still get the world pointer and the hook when it is a
// server object. Anything else goes straight to the scene world.
void ServerWorld_c::AddObject(SceneObject_c* object) {
  if (auto* serverObject = dynamic_cast<ServerObject_c*>(object))
    AddObject(serverObject);
  else
    SceneWorld_c::AddObject(object);
}

void ServerWorld_c::AddObject(GameServerWorldObject_i* object) {
  // An object without an object class ends up in the object list alone: it is filed in no tile and
  // gets no class update.
  GameServerWorld_c::AddObject(object);
  // The object list keeps the caller's reference, the class list one of its own.
  if (auto* serverObject = dynamic_cast<ServerObject_c*>(object); serverObject && serverObject->GetClass()) {
    serverObject->AddRef();
    AddObject(serverObject);
  }
}

// With keepZones the links stay while m_pWorld becomes null. ServerTrigger_c::RunQueued takes that
// pair as a character set aside and keeps it inside.
void ServerWorld_c::RemoveServerObject(ServerObject_c* object, bool keepZones) {
  if (!object || object->m_pWorld != this) return;
  // A character that leaves its world is inside no zone of it any more (no zone is told).
  if (!keepZones)
    while (object->m_pTriggerLinks) ReturnTriggerLink(object->m_pTriggerLinks);
  // The order matters: the hook still needs m_pWorld (a zone returns its links through it), and
  // the scene world comes last because the object may lose the list's reference there.
  object->OnRemovedFromWorld();
  object->m_pWorld = nullptr;
  SceneWorld_c::RemoveObject(object);
}

// Takes the first free link and builds the tile in the storage slot of the same index. When the
// pool is used up the result is null.
SceneTile_c* ServerWorld_c::NewTile(int32_t x, int32_t y, int32_t z) {
  TileLink_t* link = m_pFreeTiles;
  if (!link) return nullptr;
  m_pFreeTiles = link->m_pNext;
  if (m_pFreeTiles) m_pFreeTiles->m_pPrev = nullptr;
  link->m_pNext = link->m_pPrev = nullptr;
  ++m_iTilesInUse;
  return new (TileAt(static_cast<int32_t>(link - m_aTileLinks))) SceneTile_c(x, y, z);
}

void ServerWorld_c::DeleteTile(SceneTile_c* tile) {
  if (!tile) return;
  const auto* bytes = reinterpret_cast<unsigned char*>(tile);
  // The distance from the start of the storage divided by the tile size gives the slot: three tile
  // sizes in is index 3. This holds only for tiles that NewTile handed out.
  const int32_t index =
      static_cast<int32_t>((bytes - m_aTileStorage[0]) / static_cast<std::ptrdiff_t>(sizeof(SceneTile_c)));
  // The tile was built in place, so only its destructor is run and the storage stays for the next
  // tile. The freed link goes to the front and is the next one used.
  tile->~SceneTile_c();
  TileLink_t* link = &m_aTileLinks[index];
  link->m_pPrev = nullptr;
  link->m_pNext = m_pFreeTiles;
  if (m_pFreeTiles) m_pFreeTiles->m_pPrev = link;
  m_pFreeTiles = link;
  --m_iTilesInUse;
}

bool ServerWorld_c::DeleteObject(SceneObject_c* object) {
  // Only an object that is in this world takes the full way out, with its zone links and its hook.
  // Others are merely taken out of the scene world, and the result is true in both cases.
  if (auto* serverObject = dynamic_cast<ServerObject_c*>(object);
      serverObject && serverObject->m_pWorld == this) {
    RemoveServerObject(serverObject);
    return true;
  }
  SceneWorld_c::RemoveObject(object);
  return true;
}

void ServerWorld_c::Update(GameServer_c* server, double seconds) {
  // Written as a negated comparison so that NaN is caught as well; a negative or infinite step
  // also counts as 0.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
  // The clock and the replicate timer run on even when the update stops below, so corpses grow
  // older while the client is paused. The timer stops at 0: with 0.05 left and a step of 0.1, only
  // 0.05 is taken off.
  m_dTime += seconds;
  m_dReplicateTimer -= std::min(seconds, m_dReplicateTimer);
  if (m_iState != SERVER_WORLD_RUNNING || !server) return;
  // Only while the client plays this world, and not while it is stopped.
  if (!server->ClientHasFlags(0, GAME_CLIENT_IN_GAME) || server->GetGameClient().m_iWorld != m_iWorldId ||
      server->ClientHasFlags(0, GAME_CLIENT_PAUSED))
    return;
  // The queues run before the class updates. A zone queued by its class's update below is
  // therefore run by the next Update, not by this one.
  RunQueue(m_apTriggerQueue, &m_iTriggerCount, false);
  RunQueue(m_apGeneratorQueue, &m_iGeneratorCount, true);
  // The class index is also the index of the class list, which is why the classes must be
  // registered in the order of ServerObjectClassIndex_t.
  for (int32_t index = 0; index < kClassCount; ++index) {
    SceneObjectClass_c* objectClass = g_ServerObjectClasses.GetClassByIndex(index);
    if (objectClass && m_apClassLists[index]) objectClass->UpdateList(seconds, m_apClassLists[index]);
  }
  RemoveOneCorpse(server);
}

void ServerWorld_c::RunQueue(ServerQueuedObject_c** queue, int32_t* count, bool generators) {
  // Taken out first: a run may queue into the other queue, never into its own.
  ServerQueuedObject_c* running[kTriggerRuns + 1];
  const int32_t n = *count;
  // The queue's references move along with the pointers, so the old entries are set to null
  // without a Release. Each reference is given up after its object's run.
  std::copy(queue, queue + n, running);
  std::fill(queue, queue + n, nullptr);
  *count = 0;
  for (int32_t i = 0; i < n; ++i) {
    double& wait = generators ? running[i]->m_dGeneratorWaited : running[i]->m_dWaited;
    const double waited = wait;
    // Set to 0 before the run, so that time added during the run counts towards the next one.
    wait = 0.0;
    if (generators)
      running[i]->RunGenerator(waited);
    else
      running[i]->RunQueued(waited);
    running[i]->Release();
  }
}

// The memory comes raw, so every link is cleared first. Free links are chained through
// m_pNextOfZone, the same field that chains a zone's links once they are in use.
void ServerWorld_c::InitTriggerLinks() {
  m_pTriggerLinkPool = static_cast<ServerTriggerLink_t*>(MemAlloc(sizeof(ServerTriggerLink_t) * kTriggerLinks));
  for (int32_t i = 0; i < kTriggerLinks; ++i) {
    m_pTriggerLinkPool[i] = {};
    m_pTriggerLinkPool[i].m_pNextOfZone = i + 1 < kTriggerLinks ? &m_pTriggerLinkPool[i + 1] : nullptr;
  }
  m_pFreeTriggerLinks = &m_pTriggerLinkPool[0];
  m_iTriggerLinksInUse = 0;
}

// Puts a free link at the front of two lists, the character's and the zone's, and returns null
// when the pool is empty. It takes no reference to either end, so both have to return their links
// before they go. It does not look for an existing link of the pair; RunQueued asks IsInside
// first.
ServerTriggerLink_t* ServerWorld_c::NewTriggerLink(ServerTrigger_c* zone, ServerObject_c* character) {
  ServerTriggerLink_t* link = m_pFreeTriggerLinks;
  if (!link || !zone || !character) return nullptr;
  m_pFreeTriggerLinks = link->m_pNextOfZone;
  ++m_iTriggerLinksInUse;
  link->m_pZone = zone;
  link->m_pCharacter = character;
  link->m_pPrevOfCharacter = link->m_pPrevOfZone = nullptr;
  link->m_pNextOfCharacter = character->m_pTriggerLinks;
  if (link->m_pNextOfCharacter) link->m_pNextOfCharacter->m_pPrevOfCharacter = link;
  character->m_pTriggerLinks = link;
  link->m_pNextOfZone = zone->m_pLinks;
  if (link->m_pNextOfZone) link->m_pNextOfZone->m_pPrevOfZone = link;
  zone->m_pLinks = link;
  return link;
}

void ServerWorld_c::ReturnTriggerLink(ServerTriggerLink_t* link) {
  if (!link) return;
  // A link with no predecessor is the head of its list, so the owner's pointer has to move to the
  // next link instead. The same is done for the zone's list below.
  if (link->m_pPrevOfCharacter)
    link->m_pPrevOfCharacter->m_pNextOfCharacter = link->m_pNextOfCharacter;
  else if (link->m_pCharacter)
    link->m_pCharacter->m_pTriggerLinks = link->m_pNextOfCharacter;
  if (link->m_pNextOfCharacter) link->m_pNextOfCharacter->m_pPrevOfCharacter = link->m_pPrevOfCharacter;
  if (link->m_pPrevOfZone)
    link->m_pPrevOfZone->m_pNextOfZone = link->m_pNextOfZone;
  else if (link->m_pZone)
    link->m_pZone->m_pLinks = link->m_pNextOfZone;
  if (link->m_pNextOfZone) link->m_pNextOfZone->m_pPrevOfZone = link->m_pPrevOfZone;
  *link = {};
  // Set after the link was cleared, which would otherwise wipe it. From here on m_pNextOfZone
  // leads into the free list, so a caller walking a zone must not go on from a returned link.
  link->m_pNextOfZone = m_pFreeTriggerLinks;
  m_pFreeTriggerLinks = link;
  --m_iTriggerLinksInUse;
}

void ServerWorld_c::QueueTrigger(ServerQueuedObject_c* zone, double waited) {
  if (!zone) return;
  // Time adds up while a zone is crowded out. One left out of two frames of 0.05 seconds comes to
  // the third with 0.15, ahead of one that ran last time and has 0.05.
  zone->m_dWaited += waited;
  Enqueue(m_apTriggerQueue, &m_iTriggerCount, kTriggerRuns + 1, zone, &ServerQueuedObject_c::m_dWaited);
}

void ServerWorld_c::QueueGenerator(ServerQueuedObject_c* generator, double waited) {
  if (!generator) return;
  generator->m_dGeneratorWaited += waited;
  // A room of 2 keeps a single generator, the one that waited longest. If one with 3 seconds is
  // queued and one with 5 arrives, the first is dropped but keeps its 3 seconds for the next time.
  Enqueue(m_apGeneratorQueue, &m_iGeneratorCount, 2, generator, &ServerQueuedObject_c::m_dGeneratorWaited);
}

void ServerWorld_c::ReplicateChanges(GameServer_c* server, int32_t) {
  // Update counts the timer down and this sets it again, so changes are sent at most once per
  // kReplicateSeconds of world time.
  if (m_iState != SERVER_WORLD_RUNNING || m_dReplicateTimer > 0.0) return;
  // The timer holds the next replicates back.
  m_dReplicateTimer = kReplicateSeconds;
  if (server) SendChangedReplicates(server);
}

void ServerWorld_c::SendChangedReplicates(GameServer_c* server) {
  // Each object of the two class lists is held while the replicates are written: a character
  // recomputes itself before its record, and what that sets off never frees one under the list.
  GrowArray_T<ServerObject_c*, 64> held;
  // These two arrays hold plain interface pointers. It is the reference in held, taken on the same
  // object, that keeps them valid until the end.
  GrowArray_T<GameServerCharacter_i*, 64> characters;
  GrowArray_T<ReplicateItem_i*, 64> items;
  for (const int32_t kind : {SERVER_CLASS_CHARACTER, SERVER_CLASS_ITEM})
    for (QLink_T<0>* link = m_apClassLists[kind]; link; link = link->m_pNext) {
      auto* object = static_cast<ServerObject_c*>(SceneObjectFromClassLink(link));
      auto* character = kind == SERVER_CLASS_CHARACTER ? dynamic_cast<GameServerCharacter_i*>(object) : nullptr;
      auto* item = kind == SERVER_CLASS_ITEM ? dynamic_cast<ReplicateItem_i*>(object) : nullptr;
      if (!character && !item) continue;
      object->AddRef();
      held.Push(object);
      if (character) characters.Push(character);
      if (item) items.Push(item);
    }
  // The partial replicate first, then the full one; the 32 that waited longest go in each.
  for (const bool full : {false, true}) {
    // A new replicate is built for each of the two passes, and it is sent only when it has entries
    // and Build gave a result above 0, so a quiet world sends nothing.
    ServerReplicateChar_c replicate(full);
    for (GameServerCharacter_i* character : characters)
      if (character->WasReplicateChanged()) ReplicateAddEntry(&replicate, character);
    if (replicate.GetEntries().Count() > 0 && replicate.Build() > 0)
      server->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, m_iWorldId, -1);
  }
  ServerReplicateItem_c replicate;
  for (ReplicateItem_i* item : items) replicate.AddItem(item);
  if (replicate.GetEntries().Count() > 0 && replicate.Build() > 0)
    server->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, m_iWorldId, -1);
  for (ServerObject_c* object : held) object->Release();
}

void ServerWorld_c::AddCorpse(GameServerCharacter_i* character) {
  if (!character) return;
  // Counts every death passed in, also one that is not listed because the list is full.
  const int32_t serial = m_iDeathCounter++;
  if (m_iCorpseCount == kCorpses) {
    // A full list: the oldest corpse goes, and the newcomer is not listed.
    GameServerCharacter_i* oldest = m_aCorpses[0].m_pCharacter;
    // The list may own the last reference, so the corpse is held while it is unlisted and then
    // deleted from the game.
    oldest->AddRef();
    ReleaseCorpseAt(0);
    if (m_pServer) oldest->Delete(m_pServer);
    oldest->Release();
    return;
  }
  character->AddRef();
  // New corpses go to the end, so entry 0 is the oldest; RemoveOneCorpse looks only at that one.
  m_aCorpses[m_iCorpseCount++] = {character, serial, m_dTime};
}

bool ServerWorld_c::RemoveCorpse(GameServerCharacter_i* character) {
  // Returning at once matters here, since ReleaseCorpseAt moves the later entries down and changes
  // the count.
  for (int32_t i = 0; i < m_iCorpseCount; ++i)
    if (m_aCorpses[i].m_pCharacter == character) {
      ReleaseCorpseAt(i);
      return true;
    }
  return false;
}

// The later entries close the gap: with 4 corpses and index 1, entries 2 and 3 move to 1 and 2,
// and slot 3 is cleared. The reference is released last, when the list is already in order, as
// that may destroy the character.
void ServerWorld_c::ReleaseCorpseAt(int32_t index) {
  GameServerCharacter_i* character = m_aCorpses[index].m_pCharacter;
  std::copy(m_aCorpses + index + 1, m_aCorpses + m_iCorpseCount, m_aCorpses + index);
  m_aCorpses[--m_iCorpseCount] = {};
  character->Release();
}

void ServerWorld_c::RemoveOneCorpse(GameServer_c* server) {
  if (m_iCorpseCount == 0) return;
  // World time is in seconds and the age in hours: 7200 seconds make 2.0. The oldest corpse goes
  // when more than kCorpsesKept are listed or when its age is above kCorpseHours. One goes per
  // update, so a long list shrinks over several frames.
  const double age = (m_dTime - m_aCorpses[0].m_dTimeOfDeath) / 3600.0;
  if (m_iCorpseCount <= kCorpsesKept && !(age > kCorpseHours)) return;
  GameServerCharacter_i* character = m_aCorpses[0].m_pCharacter;
  character->AddRef();
  ReleaseCorpseAt(0);
  // A corpse the client still lists is hidden from it; any other leaves the game.
  if (server->IsCharacterOwnedByItsClient(character)) {
    const NetMsgCharacter_t hide = {NET_MSG_CHARACTER_HIDECORPSE,
                                    static_cast<int32_t>(character->GetNetworkId())};
    server->SendMessageToAll(&hide, GAME_CLIENT_IN_GAME, m_iWorldId, -1);
  } else {
    character->Delete(server);
  }
  character->Release();
}

void ServerWorld_c::RevealFog(GameServerCharacter_i* character) {
  if (!character || !character->IsPartyCharacter() || m_WarFog.m_iWidth <= 0 || m_WarFog.m_iHeight <= 0)
    return;
  const D3DXVECTOR4 at = character->GetPosition();
  if (!std::isfinite(at.x) || !std::isfinite(at.z)) return;
  if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) return;
  const uint32_t id = character->GetNetworkId();
  // The mark is the place from which the character last revealed. It stays put while the character
  // is less than 1 unit away, so small steps add up: after two steps of 0.6 in a line the squared
  // distance is 1.44 and the fog is opened again.
  auto* mark = m_FogMarks.Lookup(id);
  if (mark) {
    const float dx = at.x - mark->m_Value.m_afPosition[0], dy = at.y - mark->m_Value.m_afPosition[1],
                dz = at.z - mark->m_Value.m_afPosition[2];
    if (dx * dx + dy * dy + dz * dz < 1.0f) return;
    mark->m_Value = {{at.x, at.y, at.z}};
  } else {
    m_FogMarks.Insert(id, {{at.x, at.y, at.z}});
  }
  // Without a server it counts as noon, so the day radius applies. Day runs from 6 up to but not
  // including 19.
  const float hour = m_pServer ? m_pServer->m_Clock.GetHour() : 12.0f;
  const bool day = hour >= 6.0f && hour < 19.0f;
  const float radius = ObjectSightRadius(character, day);
  if (!std::isfinite(radius) || radius <= 0.0f) return;
  // The square around the centre, each cell within half its width of the centre, clamped.
  const int32_t x0 = static_cast<int32_t>(std::floor(at.x - radius)),
                x1 = static_cast<int32_t>(std::ceil(at.x + radius));
  const int32_t z0 = static_cast<int32_t>(std::floor(at.z - radius)),
                z1 = static_cast<int32_t>(std::ceil(at.z + radius));
  const float centreX = 0.5f * static_cast<float>(x0 + x1), centreZ = 0.5f * static_cast<float>(z0 + z1);
  const float half = 0.5f * static_cast<float>(x1 - x0);
  for (int32_t z = z0; z < z1; ++z)
    for (int32_t x = x0; x < x1; ++x) {
      const float ox = static_cast<float>(x) - centreX, oz = static_cast<float>(z) - centreZ;
      if (ox * ox + oz * oz > half * half) continue;
      // A cell beyond the map marks the nearest edge cell instead, for example x -2 gives column
      // 0, so the index below stays inside the bitmap.
      const int32_t column = std::clamp(x, 0, m_WarFog.m_iWidth - 1);
      const int32_t row = std::clamp(z, 0, m_WarFog.m_iHeight - 1);
      // One bit per cell, the highest bit first: column 10 is in byte 1 of its row, with the bit
      // 0x80 >> 2 = 0x20.
      m_WarFog.m_Bits[static_cast<size_t>(row) * static_cast<size_t>(m_WarFog.RowBytes()) + column / 8] |=
          static_cast<uint8_t>(0x80u >> (column % 8));
    }
}

// With a server, its table of characters is the source, filtered by world; the world's own table
// serves only when there is no server. The table keeps the walk's position, so visit must not
// start another walk of the same table.
template <typename Visit_t>
void ServerWorld_c::ForEachCharacter(Visit_t visit) {
  if (!m_pServer) {
    for (auto* entry = m_Characters.First(); entry; entry = m_Characters.Next()) visit(entry->m_Value);
    return;
  }
  auto& table = m_pServer->m_Characters.m_Table;
  for (auto* entry = table.First(); entry; entry = table.Next())
    if (entry->m_Value->GetWorld() == m_iWorldId) visit(entry->m_Value);
}

bool ServerWorld_c::AddSpawnplace(ServerSpawnplace_c* spawnplace) {
  if (!spawnplace) return false;
  const int32_t index = spawnplace->m_iNumber;
  if (index < 0 || index >= kMaxSpawnplaces) {
    Warning("World %s: spawn place %d is outside 0..%d", GetMapName(), index, kMaxSpawnplaces - 1);
    return false;
  }
  if (index >= m_Spawnplaces.Count()) {
    const int32_t old = m_Spawnplaces.Count();
    m_Spawnplaces.Resize(index + 1);
    // The slots gained are set to null, because GetSpawnplace returns whatever is in them. If 2
    // slots exist and number 5 is added, slots 2 to 5 are cleared and then 5 is filled. A number
    // used before is overwritten, and no reference is taken.
    for (int32_t i = old; i < m_Spawnplaces.Count(); ++i) m_Spawnplaces[i] = nullptr;
  }
  m_Spawnplaces[index] = spawnplace;
  return true;
}

void ServerWorld_c::RemoveSpawnplace(ServerSpawnplace_c* spawnplace) {
  // The entry is emptied and not cut out, since a spawn place's position in the array is its
  // number.
  for (ServerSpawnplace_c*& entry : m_Spawnplaces)
    if (entry == spawnplace) entry = nullptr;
}

ServerSpawnplace_c* ServerWorld_c::GetSpawnplace(int32_t index) const {
  return index >= 0 && index < m_Spawnplaces.Count() ? m_Spawnplaces[index] : nullptr;
}

// The result is an empty string without a world or its map info, and a name longer than 31
// characters is cut to fit.
void ServerWorldGetMapName(const ServerWorld_c* world, char (&name)[32]) {
  name[0] = '\0';
  if (!world || !world->m_pMapInfo) return;
  std::snprintf(name, sizeof(name), "%s", world->m_pMapInfo->m_szName.Get());
}

// True as soon as one character of this world is not dug in and has an empty behavior store.
// Without a server the answer is false.
bool ServerWorld_c::IsAnyCharacterUnready() {
  if (!m_pServer) return false;
  auto& table = m_pServer->m_Characters.m_Table;
  for (auto* entry = table.First(); entry; entry = table.Next()) {
    GameServerCharacter_i* character = entry->m_Value;
    if (character->GetWorld() == m_iWorldId && !character->IsDugIn() &&
        character->GetBehaviorStore()->Count() == 0)
      return true;
  }
  return false;
}

// False means the id could not be newly inserted, for example because it is already in the table.
// This table is what FindCharacter and ForEachCharacter read when the world has no server.
bool ServerWorld_c::AddCharacter(ReplicateServerCharacter_i* character) {
  return m_Characters.Insert(character->GetNetworkId(), character) == HASH_INSERTED;
}

bool ServerWorld_c::RemoveCharacter(uint32_t id) { return m_Characters.Remove(id); }

// With a server, its table decides and the world's own table is not asked. A character found there
// that is in another world counts as not found.
ReplicateServerCharacter_i* ServerWorld_c::FindCharacter(uint32_t id) {
  if (m_pServer) {
    GameServerCharacter_i* character = m_pServer->FindCharacter(id);
    return character && character->GetWorld() == m_iWorldId ? character : nullptr;
  }
  auto* entry = m_Characters.Lookup(id);
  return entry ? entry->m_Value : nullptr;
}

void ServerWorld_c::UpdatePlacement(ReplicateServerCharacter_i* character) {
  if (m_pPlacement) m_pPlacement(this, character);
}

ReplicateBrainsRef_t ServerWorld_c::SendBrains() {
  // Every character of the class list, held while the replicate is written: writing one never
  // frees another.
  GrowArray_T<ReplicateServerCharacter_i*, 64> characters;
  GrowArray_T<ServerObject_c*, 64> held;
  if (m_pServer) {
    for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext) {
      auto* object = static_cast<ServerObject_c*>(SceneObjectFromClassLink(link));
      auto* character = dynamic_cast<ReplicateServerCharacter_i*>(object);
      if (!character) continue;
      object->AddRef();
      held.Push(object);
      characters.Push(character);
    }
  } else {
    // Without a server the characters come from the world's own table and no reference is taken;
    // held stays empty.
    ForEachCharacter([&characters](ReplicateServerCharacter_i* character) { characters.Push(character); });
  }
  ReplicateBrainsRef_t brains = {};
  if (characters.Count() > 0) {
    ServerReplicateCharBehaviors_c replicate;
    for (ReplicateServerCharacter_i* character : characters) replicate.AppendEntry(character, 0);
    replicate.Build();
    // The replicate's data is published and the message below carries only its serial and length.
    // A sender function that is set takes the place of the message. With no characters nothing is
    // published and the zeroed result is returned.
    brains = ReplicateBrainsPublish(REPLICATE_BRAINS_SERVER, &replicate);
    if (m_pSendBrains) {
      m_pSendBrains(this, brains);
    } else if (m_pServer) {
      const NetMsgBrains_t message = {NET_MSG_BRAINS, brains.m_iSerial, brains.m_iLength};
      m_pServer->SendMessageToAll(&message, kServerWorldAnyClientState, m_iWorldId, -1);
    }
  }
  for (ServerObject_c* object : held) object->Release();
  return brains;
}

// This has to run before the server makes its worlds, as only those made afterwards come from
// CreateServerWorld.
void ServerWorldInstallFactory() { GameServerSetWorldFactory(CreateServerWorld); }
