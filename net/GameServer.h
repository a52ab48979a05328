// GameServer.h -- one game: its worlds, clock, object-id tables, team scores and the one client
// that plays it; the frame that advances and replicates the worlds, the sight and ownership pass,
// the client's packets, and the server side of starting and travelling between maps.
//
// The lobby makes a game server (GameServerSingle_c for single play, GameServerLocalNet_c on the
// local network) after handing its client over; the server module runs its frame and deletes it.
// The game server owns its worlds (entries become null when a creator leaves mid-generation, and
// every walk skips them) and holds a reference on each party character. What the game asks of
// the scripts and rules layers goes through GameServerHooks_t, which those layers fill; without a
// hook nothing happens (and no player character is made). Main thread only; packing uses fixed
// 12000-byte buffers.
#pragma once
#include <cstdint>

#include "core/Demon.h"
#include "core/HashTable.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/Sha1.h"
#include "core/String.h"
#include "net/CommonServer.h"
#include "net/GameServerObjects.h"
#include "net/GameServerWorld.h"
#include "net/TeamSlotPool.h"
#include "net/rpgTimeManager.h"

class GameReplicate_c;
class ScriptSystem_c;
class Serializeable_c;
class Serializer_c;
struct NetMsgIdSeeds_t;

enum GameClientFlags_t : int32_t {
  GAME_CLIENT_REGISTERED = 1,
  GAME_CLIENT_GENERATING = 2,
  GAME_CLIENT_PLAYING = 4,
  GAME_CLIENT_PAUSED = 8,
  GAME_CLIENT_LEAVING = 16,
  GAME_CLIENT_IN_GAME = GAME_CLIENT_PLAYING | GAME_CLIENT_PAUSED,
};

enum GameServerState_t : int32_t {
  GAME_NOT_STARTED = 0,
  GAME_RUNNING = 1,
  GAME_ENDED = 3,
};

constexpr double kGameServerWorldStep = 1.0 / 30.0;
constexpr float kGameServerSightRadius = 48.0f;
constexpr int32_t kGameServerSightQuery = 1024;
// The network id of a character that has none.
constexpr uint32_t kGameServerNoId = 0xFFFFFFFFu;
// The value of a script event that has no argument at all.
constexpr int32_t kNoEventValue = INT32_MIN;

// The presentation state a client keeps with the game server (NET_MSG_CLIENT_UI_STATE's fields
// but the portraits, which are the client's ids).
struct GameClientUiState_t {
  uint8_t m_abFlags[2];
  int32_t m_iTrackedQuest;
  float m_afCameraTarget[3];
  float m_afCameraView[2];
  float m_fCameraBlend;
  int32_t m_iPortraitCount;
};

// A named value of the client (NET_MSG_CLIENT_VARIABLES); an empty name marks a free entry.
struct GameClientVariable_t {
  char m_szName[32];
  float m_fValue;
};

// A party member's interface state (NET_MSG_PLAYER_UI_STATE); id -1 marks a free entry.
struct GameClientPlayerUiState_t {
  int32_t m_iCharacter = -1;
  int32_t m_aiValues[2] = {};
  uint8_t m_abFlags[6] = {};
};

constexpr int32_t kGameClientVariables = 32;
constexpr int32_t kGameClientPlayerUiStates = 8;

// The game state of the server's one client.
struct GameClient_t {
  String64_c m_szName;  // the map of the client's world
  int32_t m_iFlags = 0;
  int32_t m_iOwnedCount = 0;
  int32_t m_iWorld = -1;
  double m_dLastReplicateTime = 0.0;
  int32_t m_iProfileValue = 0;
  uint8_t m_bProfileFlag = 0;
  GrowArray_T<GameServerCharacter_i*, 8> m_Party;  // a reference on each
  GrowArray_T<uint32_t, 8> m_OwnedIds;             // in order of assignment
  // The interface state: NET_MSG_CLIENT_UI_STATE's fields, the camera and its far distance, ids.
  GameClientUiState_t m_UiState = {};
  float m_afCamera[16] = {};
  float m_fFarDistance = 0.0f;
  int32_t m_aiUiIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  GameClientVariable_t m_aVariables[kGameClientVariables] = {};
  GameClientPlayerUiState_t m_aPlayerUiStates[kGameClientPlayerUiStates];
  uint8_t m_bActive = 1;
  GrowArray_T<uint32_t, 64> m_Sight;  // the network ids of the characters the client sees
};

// The game's parameters.
struct GameEntry_t {
  String256_c m_szMapName;
  int32_t m_iDifficulty = 0;
  int32_t m_iPlayerSetting = 1;
  int32_t m_iLevelSetting = 0;
  double m_dTimeLimit = -1.0;  // seconds; -1 for none
  double m_dTimeLeft = -1.0;
};

// One kind of numbered object: its table, the id the next one gets and the kind's name, which
// the warnings name. Ids count up from 0 and are never handed out twice within a game; only
// AssignNetId, FindById and ReleaseNetId file, find and give back an id.
template <int N, typename T>
struct GameServerIdTable_T {
  explicit GameServerIdTable_T(const char* kind = "object") : m_pKind(kind) {}
  GameServerIdTable_T(const GameServerIdTable_T&) = delete;
  GameServerIdTable_T& operator=(const GameServerIdTable_T&) = delete;

  // A new game's table: nothing filed, the next id 0.
  void Reset() {
    m_Table.Clear();
    m_uNextId = 0;
  }

  IdHash_T<N, T*> m_Table;
  uint32_t m_uNextId = 0;
  const char* m_pKind;
};

// The id kept by an object that keeps its own (a character); items and the kinds the table holds
// as void keep theirs where the caller put it.
template <typename T>
void NetIdStore(T* object, uint32_t id) {
  if constexpr (requires { object->SetNetworkId(id); }) object->SetNetworkId(id);
}

// The table's next id becomes the object's (and is returned); the next id counts on whether or
// not the id can be filed, as the clients count their own in step. An id whose probe path is full
// (or, after a wrap of the count, still taken) is filed nowhere, with a warning naming the kind,
// so that lookups of it fail; filed tells which happened. The id -1 is passed over.
template <int N, typename T>
uint32_t AssignNetId(GameServerIdTable_T<N, T>& table, T* object, bool* filed = nullptr) {
  uint32_t id = table.m_uNextId++;
  if (id == kGameServerNoId) id = table.m_uNextId++;
  NetIdStore(object, id);
  const int result = table.m_Table.Insert(id, object);
  if (result != HASH_INSERTED)
    Warning("%s ids: the table is full, id %u is filed nowhere", table.m_pKind, id);
  if (filed) *filed = result == HASH_INSERTED;
  return id;
}

// The object filed under the id, or null (for -1 and for an id given back too).
template <int N, typename T>
T* FindById(GameServerIdTable_T<N, T>& table, uint32_t id) {
  if (id == kGameServerNoId) return nullptr;
  auto* entry = table.m_Table.Lookup(id);
  return entry ? entry->m_Value : nullptr;
}

// Gives the id back: its slot is marked deleted, so it never ends a later probe path, and the
// object's id becomes -1. Nothing for -1 or an id not filed (no slot is touched then); false then.
template <int N, typename T>
bool ReleaseNetId(GameServerIdTable_T<N, T>& table, uint32_t id) {
  if (id == kGameServerNoId) return false;
  auto* entry = table.m_Table.Lookup(id);
  if (!entry) return false;
  T* object = entry->m_Value;
  table.m_Table.Remove(id);
  if (object) NetIdStore(object, kGameServerNoId);
  return true;
}

// A character filed under a name in the game server's table of named characters.
struct GameServerNamedCharacter_t {
  String32_c m_szName;
  GameServerCharacter_i* m_pCharacter;
};

// What the game server asks of the scripts and rules layers.
struct GameServerHooks_t {
  // A server script event; the character argument or, without one, the integer, unless it is
  // kNoEventValue (an event without arguments); then the other character, when there is one. The
  // client to tell is -1 for every client on the current world.
  void (*m_pfnFireEvent)(GameServer_c* server, const char* event, GameServerCharacter_i* character,
                         int32_t value, int32_t tellSlot, GameServerCharacter_i* other);
  // A map object's event of its kind (the event namespace it was made with, kScriptEventKind for
  // none) on the world, with the character (null too) as its argument and the player slot (-1
  // none) as the script's player, then the place's x, y and z when one is given; every client of
  // the world is told.
  void (*m_pfnFireWorldEvent)(GameServer_c* server, const char* event, uint32_t kind, int32_t world,
                              GameServerCharacter_i* character, int32_t playerSlot, const D3DXVECTOR4* place);
  // The player character of the name, owned by client 0, or null.
  GameServerCharacter_i* (*m_pfnCreatePlayerCharacter)(GameServer_c* server, const char* name);
  // Loads "scriptlist" into the script system.
  void (*m_pfnLoadScriptList)(GameServer_c* server);
  // Resets the script tables "quests" and "dialogs" and runs "<script>.lua" when it is not empty.
  void (*m_pfnRunMapScript)(GameServer_c* server, const char* script);
  // "spawnMonstersAfterRest" for the world; false when the call fails.
  bool (*m_pfnSpawnAfterRest)(GameServer_c* server, int32_t world);
  // The target map of the portal table's record with the index; false when none has it.
  bool (*m_pfnFindPortal)(int32_t index, String256_c* targetMap);
  // The index and lock default of the portal table's record of the name; false when none has it.
  bool (*m_pfnFindPortalByName)(const char* name, int32_t* index, bool* locked);
  // The character table's replicate of the bytes of the client of the slot into the world, for the
  // characters that client may change; false on failure.
  bool (*m_pfnApplyReplicate)(GameServer_c* server, int32_t slot, int32_t world, const uint8_t* bytes,
                              int32_t length);
  // The path of a file in the current player profile's folder; false when it does not fit in
  // 255 characters. Without it nothing is saved or loaded.
  bool (*m_pfnProfileFilePath)(const char* fileName, String256_c* path);
  // Writes a save's header on its ".info" stream; false on failure.
  bool (*m_pfnWriteSaveHeader)(Serializeable_c& stream, const void* header);
  // The world layer's answer to a world's map being generated, for the client of the slot that
  // made it: its characters' "init" and enter events, brains and selections, and what a world not
  // new resends. Called for worlds that run that flow (GameServerWorld_c::RunsCharacterFlow).
  void (*m_pfnWorldGenerated)(GameServer_c* server, int32_t world, int32_t slot);
  // The client of the slot joins the world: the world layer has each character it owns that is in
  // no world yet (its party, new or loaded) enter on a spawn place and tells the client of it.
  // False when the world took none.
  bool (*m_pfnTakePendingObjects)(GameServer_c* server, int32_t world, int32_t slot);
  // A client joins a running world it did not make: the world layer tells it the time of day and
  // every character. Called for worlds that run that flow.
  void (*m_pfnSendWorldInfo)(GameServer_c* server, int32_t world, int32_t slot);
  // A party character's own body in a saved game; reading makes the character. Without the hook
  // a save holds none, and a load makes each character as a new player character.
  bool (*m_pfnTransferCharacter)(Serializeable_c& stream, GameServer_c* server,
                                 GameServerCharacter_i** character);
  // The rules layer lets go of what it keeps for the game server (the items it made, the trade
  // records), at the server's reset and end.
  void (*m_pfnReleaseRules)(GameServer_c* server);  // The game's server script system, made with the game
                                                    // server, which owns it; without the hook
  // a game has none.
  ScriptSystem_c* (*m_pfnCreateScriptSystem)(GameServer_c* server);
};
extern GameServerHooks_t g_GameServerHooks;

class GameServer_c : public CommonServer_c {
 public:
  GameServer_c(const char* name, int32_t id);
  ~GameServer_c() override;

  void Logout(int32_t slot) override;
  bool HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) override;
  virtual const char* GetTitle(int32_t) { return ""; }
  // Writes "<save name>.saved" (through "<save name>.tmp") and "<save name>.info" in the current
  // profile's folder: 1 saved, 0 failed; -1 here, where nothing is saved.
  virtual int32_t SaveGame(int32_t slot, const char* saveName, const void* header,
                           GrowArray_T<GameServerCharacter_i*, 8>* characters) {
    return -1;
  }
  // The "GameServer_c" factory: reading makes a single-play game server.
  virtual Serializer_c* GetSerializer();
  // The server's record (GameSave.cpp): its game's settings, seed, namespace and state, its
  // scripts' state, the client's flags, owned ids and world, the worlds, the id tables, the team
  // scores and the client's sight. Reading empties the worlds and tables first and refuses
  // values out of their ranges.
  void TransferState(Serializeable_c& stream);

  void Frame(double seconds);
  // The end of a save for the client: a cleared NET_MSG_PROFILE_DATA and, when it logs out, the
  // logout packet [1][21].
  void FinishSave(int32_t slot, bool logout);
  void Reset();
  void GameEnd();
  bool TimeShift(double seconds, double hours);

  // Client queries; only slot 0 exists.
  bool IsClientLoggedIn(int32_t slot) const;
  bool ClientHasFlags(int32_t slot, int32_t mask) const;
  bool SetClientFlags(int32_t slot, int32_t flags);
  GameServerWorld_c* GetClientWorld(int32_t slot) const;
  GameServerWorld_c* GetCreatorWorld(int32_t slot) const;
  bool IsCreatorOfGeneratingWorld(int32_t slot, const GameServerWorld_c* world) const;
  int32_t FindLeastLoadedClient(int32_t world) const;
  // The character of each owned id (null for an id no longer known), in order.
  void CopyClientCharacters(int32_t slot, GrowArray_T<GameServerCharacter_i*, 8>* out);
  void AppendClientObject(int32_t slot, uint32_t id);
  void RemoveClientObject(int32_t slot, uint32_t id);
  bool IsClientCharacter(int32_t slot, uint32_t id);
  // A character of the client (slot 0 only) whose selection flags hold 2.
  bool IsPartyMemberFlagged(int32_t slot, uint32_t id);
  // The client that is logged in, in game and on the world, or -1 (one client: no choice to make).
  int32_t PickClientOnWorld(int32_t world) const;
  // The players the character generators count their extra characters for: none in a game of one
  // player, which is every game this server runs.
  int32_t GetPlayerCount() const { return 0; }
  // The character names an owner whose owned ids hold its id.
  bool IsCharacterOwnedByItsClient(GameServerCharacter_i* character) const;
  // A level of 1..99 mapped onto the two bounds, clamped.
  static float LerpByLevel(float level, const float range[2]);
  GameServerCharacter_i* FindCharacter(uint32_t id);
  // The kind's next free id becomes the character's, which is filed under it; kGameServerNoId,
  // logged, when the table is full.
  uint32_t AssignCharacterId(GameServerCharacter_i* character);
  void RemoveCharacter(GameServerCharacter_i* character);
  // Numbers a character the rules made for this game and holds its reference until the game
  // server goes, whatever becomes of it, so that no handler meets a freed character. Its id, or
  // kGameServerNoId when the table is full: the character must then not enter the game.
  uint32_t KeepCharacter(GameServerCharacter_i* character);
  // Files the character under an id given back before (a character that takes another's place
  // keeps the id the clients know); false, nothing filed, for -1, an id in use or one past the
  // ids handed out.
  bool FileCharacterAt(uint32_t id, GameServerCharacter_i* character);
  // The fresh character takes the old one's place in the client's party (a reference taken on it);
  // the old one is kept until the game server goes. False when the party does not hold the old one.
  bool ReplacePartyMember(GameServerCharacter_i* old, GameServerCharacter_i* fresh);
  // A party character leaves the client's party (the game server keeps its reference): its owner
  // is decided again and the client told NET_MSG_CHARACTER_PARTY_REMOVE. False for a character
  // the party does not hold.
  bool RemoveFromParty(GameServerCharacter_i* character);
  // The table of named characters (4096 names of at most 31 characters): the party's player
  // character under the player's name, characters of the maps under their own. It holds no
  // reference: a character leaves it when the game server lets the character go. Filing fails
  // for an empty name, a name already filed and a full table.
  bool FileNamedCharacter(const char* name, GameServerCharacter_i* character);
  void UnfileNamedCharacter(GameServerCharacter_i* character);
  GameServerCharacter_i* FindNamedCharacter(const char* name);

  // Sends to the client when its flags share a bit with the mask.
  using CommonServer_c::SendMessageToClient;
  void SendMessageToClient(int32_t mask, const void* record, int32_t slot);
  void SendMessageToAll(const void* record, int32_t mask, int32_t world, int32_t exceptSlot);
  void ForwardPacketToAll(int32_t mask, const uint8_t* packet, int32_t length, int32_t exceptSlot,
                          bool required, int32_t world);
  void SendReplicateToAll(GameReplicate_c* replicate, int32_t mask, int32_t world, int32_t exceptSlot);
  void SendReplicateToClient(int32_t slot, GameReplicate_c* replicate);

  // Maps.
  GameServerWorld_c* StartMapForClient(int32_t slot, const char* mapName);
  bool SendStartMap(const char* mapName);
  bool StartMapGeneration(int32_t slot, const char* mapName, int32_t portal);
  // Each party character that had not visited the portal has now, and the client hears of it.
  void MarkPortalVisited(int32_t slot, const char* portalName);
  void CheckWorldState(int32_t world);
  // A generating client's world is handed over: a world it did not make is sent to it, the party
  // enters (a party in no world yet on a spawn place), then the world answers its map generated
  // (the party's enter events come from there when the world layer answers, else from here).
  void SendWorldToJoinedClients(int32_t world);
  // The character leaves its world for the other one, where it raises its enter event (unless the
  // caller leaves that to the world's answer to its map) and has its characteristics recomputed; the clients
  // playing the new world are shown it (creation, but not for the owner of a party character, which travelled
  // with its party; a full replicate; its variations; its running spell delays), those playing the old one
  // see it go. False for the same world (logged), a character in no world and a world that is not there.
  bool MoveCharacterToWorld(GameServerCharacter_i* character, int32_t world, bool fireEnter = true);
  // The seeds a client starts the world's map from, and the static-only flag it gets.
  void FillIdSeeds(const GameServerWorld_c* world, NetMsgIdSeeds_t* seeds) const;
  bool IsStaticOnlyFor(int32_t slot, const GameServerWorld_c* world) const;

  // Sight and ownership.
  void UpdateSight();
  void DetermineCharacterOwner(GameServerCharacter_i* character, int32_t world, bool tell);
  void TakeCharacterOffClient(GameServerCharacter_i* character, bool tell);
  void GiveCharacterToClient(GameServerCharacter_i* character, int32_t slot, bool tell);
  void ReassignOwners(int32_t world);
  // Unlinks every character the client sees and runs the sight update.
  void DetachClientSight(int32_t slot);

  // Teams: team 0 of the players and team 1 of the characters of team kind 1, each given a team
  // slot on first use; a character of another team kind has a slot of its own. Scores (the slot's
  // second value) count only while the game runs, and every client hears of each addition. At
  // most kTeamSlots slots exist; a character that finds none left has none (entry -1).
  void JoinTeam(GameServerCharacter_i* character, int32_t team);
  void AssignCharacterTeam(GameServerCharacter_i* character);
  // Takes the first free slot with the data; -1, logged, when all are used.
  int32_t AddTeamScoreEntry(GameServerCharacter_i* character, const TeamSlot_t& entry);
  void AddTeamScore(int32_t team, int32_t points);
  void AddScoreForCharacter(GameServerCharacter_i* character, int32_t points);
  // Each team's current score to the client.
  void SendTeamScores();

  // The party of a new game: one player character of the name.
  bool BuildParty(const char* playerName);
  void FireEvent(const char* event, GameServerCharacter_i* character, int32_t value, int32_t tellSlot,
                 GameServerCharacter_i* other = nullptr);
  // An event of the game itself, without arguments ("game_start", "game_end").
  void FireEvent(const char* event) { FireEvent(event, nullptr, kNoEventValue, -1); }
  void FireWorldEvent(const char* event, uint32_t kind, int32_t world, GameServerCharacter_i* character,
                      int32_t playerSlot, const D3DXVECTOR4* place = nullptr);

  // The world at the index, or null for none or an empty entry.
  GameServerWorld_c* GetWorld(int32_t index) const;
  int32_t GetWorldCount() const { return m_Worlds.Count(); }
  int32_t FindWorld(const char* mapName) const;
  GameClient_t& GetGameClient() { return m_GameClient; }
  ServerClient_t& GetClientRecord() { return m_ClientRecord; }

  double m_dActivityTime;
  double m_dLastFrameTime;
  double m_dSecondTimer = 0.0;
  double m_dWorldStepTimer = kGameServerWorldStep;
  int32_t m_iWorldStepIndex = 0;
  rpgTimeManager_c m_Clock;
  uint8_t m_bClockTurnedOn = 1;
  GameEntry_t m_Game;
  // The name of the player whose profile is loaded; the lobby sets it when it makes the game.
  String32_c m_szPlayerName;
  Sha1Digest_c m_Password;                // cleared unless the game was made with one
  int32_t m_aiTeamEntries[2] = {-1, -1};  // the slots of teams 0 and 1
  TeamSlotPool m_TeamPool;
  uint32_t m_uSeed;
  int32_t m_iEventNamespace = 0;
  int32_t m_iGameState = GAME_NOT_STARTED;
  // The times a save and an auto-save went back to a client whose world was busy.
  int32_t m_iSaveRetries = 0;
  int32_t m_iAutosaveRetries = 0;
  // The game's server scripts (the scripts layer's system), owned from the construction: the
  // game's events, the script messages' events, triggers and dialogue decisions go to them, and
  // they run each frame of play. Null when the game has none.
  ScriptSystem_c* m_pScripts = nullptr;

  // The game's own timed scripts, which count the game clock's advance in game seconds (the script
  // system's count frame time).
  DemonManager_c m_TimedScripts;

  GameServerIdTable_T<16384, void> m_Items{"item"};  // the rules layer's server items
  GameServerIdTable_T<16384, GameServerCharacter_i> m_Characters{"character"};
  GameServerIdTable_T<1024, GameServerProjectile_i> m_Projectiles{"projectile"};
  GameServerIdTable_T<1024, void> m_AttachedCasts{"attached cast"};
  GameServerIdTable_T<4096, GameServerEffect_i> m_GameEffects{"game effect"};  // owned
  // The map objects the creators' clients reported, owned; their counters number them.
  GameServerIdTable_T<4096, GameServerWorldObject_i> m_Containers{"container"};
  GameServerIdTable_T<1024, GameServerWorldObject_i> m_Levers{"lever"};
  GameServerIdTable_T<1024, GameServerWorldObject_i> m_Movers{"mover"};

 protected:
  friend bool SerializeSingleGame(Serializeable_c& stream, GameServer_c* server, int32_t slot);
  // Called when a world reaches the running state with the client on it.
  void CheckGameStart(int32_t world);
  GameServerWorld_c* CreateWorld(int32_t slot, const char* mapName);
  void ClearGameClient();
  void ReleaseParty();

  ServerClient_t m_ClientRecord;
  GameClient_t m_GameClient;
  GrowArray_T<GameServerWorld_c*, 16> m_Worlds;
  GrowArray_T<GameServerCharacter_i*, 16> m_KeptCharacters;          // a reference on each
  StringHash_T<4096, GameServerNamedCharacter_t> m_NamedCharacters;  // the entries are owned

 private:
  void StepClock(double seconds);
  // Releases every game effect and map object and empties their tables.
  void ReleaseGameEffects();
  bool HandleReplicatePacket(int32_t slot, const uint8_t* packet, int32_t length);
  void SendTimeOfDay(int32_t mask);
  void ClearNamedCharacters();
};

// The character filed under the current player's name in the server's table of named characters,
// or null: the player's character that the server scripts' money, quest, note and mark words act on.
GameServerCharacter_i* FindCurrentPlayerData(GameServer_c* server);

class GameServerSingle_c : public GameServer_c {
 public:
  using GameServer_c::GameServer_c;
  int32_t SaveGame(int32_t slot, const char* saveName, const void* header,
                   GrowArray_T<GameServerCharacter_i*, 8>* characters) override;
};

class GameServerLocalNet_c : public GameServer_c {
 public:
  using GameServer_c::GameServer_c;
};
