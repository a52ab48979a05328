// ServerWorld.h -- a world of the game server: one map's rule objects in the server classes'
// lists of a scene world, the frame that runs them (the trigger and generator queues longest
// waiting first, the classes' updates, one corpse at a time), the replication timer, the
// corpses, the fog of war its party uncovers, its tile pool, and the placement and behaviour
// replicate a client's replicate leads to.
//
// The game server makes its worlds through the factory ServerWorldInstallFactory sets and owns
// them; the world keeps its objects by one reference each (queued objects and corpses by one
// more) and finds its characters in the game server's character table. A world made without a
// game server (the replication tests' and seeds' stand-in) files the characters it is given in a
// table of its own. Main thread only.
//
// The operations on the world's characters are declared here with the world and defined with the
// characters (rpg/ServerWorldCharacters.cpp), whose rules they need.
// Entry points: ServerWorld_c::ChooseSpawnplace, ServerWorld_c::PickRandomSpawnplace,
//   ServerWorld_c::PlaceEnteringCharacter, ServerWorld_c::EnterObject, ServerWorld_c::TakePendingObjects,
//   ServerWorld_c::SendCharacterInfo,
//   ServerWorld_c::SendWorldInfo, ServerWorld_c::OnMapGenerated, ServerWorld_c::KillOldestSummons
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "net/GameServerWorld.h"
#include "net/MapInfoTable.h"
#include "net/ReplicateBrains.h"
#include "net/ReplicateObjects.h"
#include "objects/PlaceTags.h"
#include "objects/rpgCastIntersects.h"
#include "scene/SceneTile.h"
#include "scene/SceneWorld.h"

class ServerObject_c;
class ServerQueuedObject_c;
class ServerSpawnplace_c;
class ServerTrigger_c;
class ServerWorld_c;
class rpgCharacter_c;

// A character's spawn-place index before one is chosen, and once it is placed.
constexpr int32_t kSpawnplaceUnchosen = -1;
constexpr int32_t kSpawnplacePlaced = -2;
// The spawn-place flag of the places a random choice passes over first.
constexpr int32_t kSpawnplaceNotAtRandom = 512;

// A character inside a trigger zone: one link of the world's pool, in the character's list of
// zones and in the zone's list of characters.
struct ServerTriggerLink_t {
  ServerTriggerLink_t* m_pNextOfCharacter;
  ServerTriggerLink_t* m_pPrevOfCharacter;
  ServerTriggerLink_t* m_pNextOfZone;
  ServerTriggerLink_t* m_pPrevOfZone;
  ServerTrigger_c* m_pZone;
  ServerObject_c* m_pCharacter;
};

// Places a character anew after its replicate was applied.
using ServerWorldPlacement_t = void (*)(ServerWorld_c* world, ReplicateServerCharacter_i* character);
// Sends NET_MSG_BRAINS with the buffer's serial and length to every client on the world.
using ServerWorldSendBrains_t = void (*)(ServerWorld_c* world, ReplicateBrainsRef_t brains);

// The client state mask that every client on a world matches, whatever it is doing.
constexpr int32_t kServerWorldAnyClientState = 0xFF;

// A dead character the world keeps until its time is up.
struct ServerCorpse_t {
  GameServerCharacter_i* m_pCharacter;  // a reference
  int32_t m_iSerial;
  double m_dTimeOfDeath;  // the world's server seconds
};

class ServerWorld_c : public GameServerWorld_c, public SceneWorld_c, public ReplicateServerWorld_i {
 public:
  static constexpr int32_t kTilePoolSize = 2048;
  static constexpr int32_t kTileEntries = 20000;
  static constexpr int32_t kTriggerRuns = 64;   // per frame
  static constexpr int32_t kTriggerLinks = 4096;  // characters inside zones, over all zones
  static constexpr int32_t kCorpses = 100;      // listed at most
  static constexpr int32_t kCorpsesKept = 40;   // beyond them one goes per frame
  static constexpr double kCorpseHours = 12.0;  // a corpse older goes
  static constexpr double kReplicateSeconds = 2.0;
  // Spawn-place indices a world keeps: a map's numbers come from its creator's client.
  static constexpr int32_t kMaxSpawnplaces = 4096;

  // The stand-in of the tests: no game server, no map.
  ServerWorld_c();
  // The game server's world of a map: its maps record found by the map's name, and the map's
  // level (at least 1) as the level factor when there is one.
  ServerWorld_c(const char* mapName, uint32_t seed, int32_t eventNamespace, int32_t creator);
  ~ServerWorld_c() override;
  ServerWorld_c(const ServerWorld_c&) = delete;
  ServerWorld_c& operator=(const ServerWorld_c&) = delete;

  // The world in a saved game ("ServerWorld_c"): its grid and index, ids, state and level factor,
  // the game server, the fog of war, the maps record and map name, the scene world with each of
  // its objects that has a factory, the kept map values, the effects' bindings, the place tags
  // and the corpses with the world's time. Reading makes a world (marked loaded, not new) when
  // none is given; each object read is placed and filed again and a character uncovers the fog
  // around it. A grid the game server's worlds cannot take, a fog matrix of another size, counts
  // beyond their limits or the bytes left, and unknown value types are the stream's error; what
  // was read stays with the world, which its holder frees.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerWorld_c*& world);
  // Its objects take the index as their world's.
  void BindToServer(GameServer_c* server, int32_t index) override;

  // Both bases have an allocation pair and an AddObject: this class says which holds.
  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // The tile grid of the game server's world, then the scene world's grid (x, 1, z): its tiles
  // reach from the ground to the sky in one row. The objects already listed stay listed.
  bool InitGrid(int32_t tilesX, int32_t maxTiles, int32_t tilesZ) override;

  // The world pointer set, OnAddedToWorld, then into its class list with the caller's reference.
  void AddObject(ServerObject_c* object);
  void AddObject(SceneObject_c* object) override;
  // A zone or spawn place of the map: held in the world's object list and in its class list.
  void AddObject(GameServerWorldObject_i* object) override;
  // OnRemovedFromWorld, then out of the world (the world's reference released). The character is
  // inside no zone after it, unless it is only set aside (keepZones: a party character while the
  // game is written, which the zones keep inside and the save writes so).
  void RemoveServerObject(ServerObject_c* object, bool keepZones = false);

  // The scene world's tile slots, from the world's own pool; null when the pool is empty.
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override;
  void DeleteTile(SceneTile_c* tile) override;
  bool DeleteObject(SceneObject_c* object) override;
  int32_t GetTilesInUse() const { return m_iTilesInUse; }

  // Some character of the world is in play (not dug in) and has no behaviour state from its
  // client yet: a save waits for it.
  bool IsAnyCharacterUnready() override;
  // Every attached effect of the world ends, and every binding record goes back to the pool
  // (defined with the effects, spells/rpgAttachedCast.cpp).
  void DestroyAttachedCasts() override;
  // Each projectile of the world ends quietly (defined with the projectiles, spells/
  // rpgProjectile.cpp); each character's and item's replicated state is cleared (with the
  // characters, rpg/ServerWorldCharacters.cpp).
  void DestroyProjectiles() override;
  void ClearReplicationDeltas() override;

  // One server frame (the game server runs it for every world in list order).
  void Update(GameServer_c* server, double seconds) override;
  // Replicates only while running and with its timer out; then waits kReplicateSeconds.
  void ReplicateChanges(GameServer_c* server, int32_t index) override;
  // To the clients in game on the world: a partial character replicate, then a full one, each of
  // the (at most 32) characters whose replicated state changed, party characters first, then
  // those that waited longest; then an item replicate of every changed item. Each only when it
  // carries an object.
  void SendChangedReplicates(GameServer_c* server);
  double GetReplicateTimer() const { return m_dReplicateTimer; }

  // A link of the character into the zone, at the head of both lists; null (nothing linked) when
  // all kTriggerLinks of the world are in use. A returned link leaves both lists.
  ServerTriggerLink_t* NewTriggerLink(ServerTrigger_c* zone, ServerObject_c* character);
  void ReturnTriggerLink(ServerTriggerLink_t* link);
  int32_t GetTriggerLinksInUse() const { return m_iTriggerLinksInUse; }

  // The trigger zone waited the time more and waits in the queue, longest waiting first; the 65th
  // entry is dropped (its time kept). The generator queue keeps one: the longer waiting.
  void QueueTrigger(ServerQueuedObject_c* zone, double waited);
  void QueueGenerator(ServerQueuedObject_c* generator, double waited);
  int32_t GetQueuedTriggers() const { return m_iTriggerCount; }
  int32_t GetQueuedGenerators() const { return m_iGeneratorCount; }

  // A character died: listed with the next serial at the server's time. A full list deletes its
  // oldest corpse and lists nothing. RemoveCorpse takes a character out (resurrection).
  void AddCorpse(GameServerCharacter_i* character);
  bool RemoveCorpse(GameServerCharacter_i* character);
  int32_t GetCorpseCount() const { return m_iCorpseCount; }
  const ServerCorpse_t& GetCorpse(int32_t index) const { return m_aCorpses[index]; }

  // A party character placed or moved uncovers the fog within its sight radius (its record's day
  // radius from 06:00 to 18:59, else its night radius): not at the origin, and only once it
  // moved a unit from where it last uncovered it. Nothing without a fog matrix.
  void RevealFog(GameServerCharacter_i* character);

  // Files the spawn place at its own index, the array grown (holes null); false, nothing filed,
  // for an index outside 0..kMaxSpawnplaces - 1. Its removal empties its entry.
  bool AddSpawnplace(ServerSpawnplace_c* spawnplace);
  void RemoveSpawnplace(ServerSpawnplace_c* spawnplace);
  // The spawn place of the index, or null.
  ServerSpawnplace_c* GetSpawnplace(int32_t index) const;

  // The replication stand-in's characters (a world without a game server).
  bool AddCharacter(ReplicateServerCharacter_i* character);
  bool RemoveCharacter(uint32_t id);
  // The character of the id on this world: the game server's, or the stand-in's own.
  ReplicateServerCharacter_i* FindCharacter(uint32_t id) override;
  bool RunsCharacterFlow() const override { return true; }
  // Hands the character to the placement hook, when one is set.
  void UpdatePlacement(ReplicateServerCharacter_i* character) override;

  // Writes the stored behaviour state of every character of the world's character class (each
  // held meanwhile; the stand-in's own characters without a game server) into a behaviour
  // replicate, publishes its body in the server's buffer and hands the message's integers to the
  // send hook, or sends NET_MSG_BRAINS with them to every client on the world whatever its state;
  // returns them. A world without characters publishes and sends nothing and returns zeros.
  ReplicateBrainsRef_t SendBrains();

  // The spawn place of the start rule: in a tutorial the one named "spawnplace_for_tutorial", else
  // the first whose name is a portal that portals.csv marks initial; -1 when none.
  int32_t ChooseSpawnplace(bool tutorial) const;
  // One of the places with a low ten flag bit set and none of the excluded ones, drawn on the game
  // server's generator (RandomLcgIndex); -1 when there is none.
  int32_t PickRandomSpawnplace(int32_t excludedFlags);
  // A character without a chosen place gets one (the start rule, a random place without flag
  // 512, any random place); a valid place puts it at the centre of its box and uncovers the fog
  // there; then it counts as placed. An index past the array or of a place gone places nothing.
  void PlaceEnteringCharacter(rpgCharacter_c* character);
  // A party character the client of the slot brings enters: it is added to the world, filed under
  // its quest key among the named characters and placed; each of its items takes its id as owner,
  // an item id when it has none and the world when it is in none; its change flags are set, its
  // characteristics recomputed and the client lists it as its own.
  void EnterObject(rpgCharacter_c* character, int32_t slot);
  // The client of the slot joins the world: each character it owns that is in no world yet (its
  // party, new or loaded) enters with EnterObject and the client is told of it (SendCharacterInfo)
  // when it has a character row of its own. False when it brought none.
  bool TakePendingObjects(int32_t slot);
  // One character to the client of the slot, in this order: the log line, its
  // NET_MSG_CHARACTER_CREATE (marked the character's information), a full replicate to that client
  // alone, its spell book, its variations, running delays, the items, characters and maps it saw, its quick slots
  // and selected attack, its inventory items, its score (when not 0) and its group, and for a
  // party character of that client the portals it visited and the locks (shown, not animated)
  // that differ from the portal table's.
  void SendCharacterInfo(int32_t slot, rpgCharacter_c* character);
  // A client joins the running world: the log line, the time of day, every character's
  // information, the items lying in the world, every trigger zone's announcement and the broken
  // containers.
  void SendWorldInfo(int32_t slot);
  // NET_MSG_CONTAINER_DESTROY_SILENT to the client of the slot for every broken container.
  void SendContainerStates(int32_t slot);
  // The creator of the slot reported the map generated: for every character of the class list in
  // order, a new world fires its "init" (for the creator) and restarts a non-party character's
  // brain or fires a party character's enter event; a revisited one restarts every brain and fires
  // the party's enter events; a loaded one restarts every brain and gives the party its
  // NET_MSG_CHARACTER_SELECTION. A world not new then sends its game effects, mover states, the
  // interface state the client left (its flags and tracked quest; for a loaded world also its
  // camera, portraits and members' states) and its named variables, and the behaviour replicate.
  // Both world flags end cleared. The game server's map flow calls it (the world-generated hook).
  void OnMapGenerated(int32_t slot);
  // The count summons of the summoner with the least lifetime left die (they join the corpses);
  // false for a null summoner or a count below 1.
  bool KillOldestSummons(rpgCharacter_c* summoner, int32_t count);

  ServerWorldPlacement_t m_pPlacement = nullptr;
  ServerWorldSendBrains_t m_pSendBrains = nullptr;

  uint8_t m_bLoaded = 0;
  uint8_t m_bNewlyCreated = 0;
  rpgCastIntersects_c m_CastIntersects;
  // The named places the level's place-tag messages filed; saved with the world.
  PlaceTagTable_c m_PlaceTags;
  const MapInfo_t* m_pMapInfo = nullptr;  // the maps record of the map; null when none
  int32_t m_iDeathCounter = 0;
  float m_fLevelFactor = 1.0f;

 private:
  struct TileLink_t {
    TileLink_t* m_pNext;
    TileLink_t* m_pPrev;
  };
  struct FogMark_t {
    float m_afPosition[3];
  };
  SceneTile_c* TileAt(int32_t index) { return reinterpret_cast<SceneTile_c*>(m_aTileStorage[index]); }
  // The generator queue runs each object's RunGenerator with its own waiting time.
  void RunQueue(ServerQueuedObject_c** queue, int32_t* count, bool generators);
  // Both queues emptied, their references released.
  void ClearQueues();
  // A read world's objects: placed again, filed and, for characters, the fog uncovered.
  void PlaceLoadedObjects();
  // The characters a read world holds take the game server (rpg/ServerWorldCharacters.cpp).
  void BindLoadedCharacters(GameServer_c* server);
  // Each character of the world the stream carried, named once more as the game server's
  // character: the id tables name characters so, at another address than the world's lists.
  void TransferCharacterBindings(Serializeable_c& stream);
  // The characters inside the world's zones, as (zone, character) pairs of objects the stream
  // carried; reading links them again. A pair of another world, of no character, linked twice or
  // past the pool is the stream's error.
  void TransferTriggerLinks(Serializeable_c& stream);
  // Whether every zone the character is inside is of this world.
  bool LinkedHereOnly(const ServerObject_c* character) const;
  // The corpse list and the world's time in a saved game; at most kCorpses, none null.
  void TransferCorpses(Serializeable_c& stream);
  void InitTriggerLinks();
  void RemoveOneCorpse(GameServer_c* server);
  void ReleaseCorpseAt(int32_t index);
  // Each character of the world in the game server's table, or the stand-in's own.
  template <typename Visit_t>
  void ForEachCharacter(Visit_t visit);

  ServerTriggerLink_t* m_pTriggerLinkPool = nullptr;  // kTriggerLinks links, the world's own
  ServerTriggerLink_t* m_pFreeTriggerLinks = nullptr;  // chained through m_pNextOfZone
  int32_t m_iTriggerLinksInUse = 0;
  ServerQueuedObject_c* m_apTriggerQueue[kTriggerRuns + 1] = {};  // room for the one dropped
  int32_t m_iTriggerCount = 0;
  ServerQueuedObject_c* m_apGeneratorQueue[2] = {};  // room for the one cut back
  int32_t m_iGeneratorCount = 0;
  double m_dReplicateTimer = 0.0;
  // The server seconds the world has seen go by, which date its corpses.
  double m_dTime = 0.0;
  ServerCorpse_t m_aCorpses[kCorpses] = {};
  int32_t m_iCorpseCount = 0;
  // Where each character last uncovered fog, by network id.
  IdHash_T<1024, FogMark_t> m_FogMarks;

  alignas(SceneTile_c) unsigned char m_aTileStorage[kTilePoolSize][sizeof(SceneTile_c)];
  TileLink_t m_aTileLinks[kTilePoolSize];
  TileLink_t* m_pFreeTiles = nullptr;
  int32_t m_iTilesInUse = 0;

  IdHash_T<16384, ReplicateServerCharacter_i*> m_Characters;
  GrowArray_T<ServerSpawnplace_c*, 16> m_Spawnplaces;  // not references: each empties its entry as it leaves
};

// The name of the world's maps record, at most 31 characters, or an empty name.
void ServerWorldGetMapName(const ServerWorld_c* world, char (&name)[32]);

// Makes the game server's worlds ServerWorld_c.
void ServerWorldInstallFactory();
