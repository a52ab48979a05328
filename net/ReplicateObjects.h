// ReplicateObjects.h -- what the replicate classes call of the objects they carry: client and
// server characters, items, the server world, and the client's object-id tables.
//
// The characters, world objects and rules layers implement these interfaces; the replicate classes
// never include them. The objects are owned by their layers and outlive every replicate that
// lists them (a replicate lives for one build or one apply). Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class GameReplicate_c;
class SceneObject_c;

// A character of the client (NPC_c).
class ReplicateCharacter_i {
 public:
  virtual uint32_t GetNetworkId() = 0;
  // The name its log lines give.
  virtual const char* GetReplicateName() = 0;
  // The scene object that PartyGetActive names when the player controls this character.
  virtual SceneObject_c* GetReplicateObject() = 0;
  // 0 while nothing changed, else the milliseconds since its last send (capped at 2147483647).
  virtual int32_t GetReplicatePriority() = 0;
  // The "client" chunk: its own state's delta, written (with the replicate's full flag) or read
  // and applied.
  virtual bool ReplicateState(GameReplicate_c* replicate) = 0;
  // The "server" chunk: its role-playing state.
  virtual bool ReplicateRpgInfo(GameReplicate_c* replicate) = 0;
  // The "clientcharacter" chunk of a behaviour replicate: its brains' state.
  virtual bool ReplicateBrains(GameReplicate_c* replicate) = 0;

 protected:
  ~ReplicateCharacter_i() = default;
};

// The raw behaviour state the server keeps for a character between a client's NET_MSG_BRAINS and
// the next handing of the world to a client.
using ReplicateBehaviorStore_t = GrowArray_T<uint8_t, 1024>;

// A character of the game server (rpgCharacter_c).
class ReplicateServerCharacter_i {
 public:
  virtual uint32_t GetNetworkId() = 0;
  virtual const char* GetReplicateName() = 0;
  // The name the log line of its written record gives: by default its replicate name.
  virtual const char* GetReplicateLogName() { return GetReplicateName(); }
  // The server character's own priority.
  virtual int32_t GetReplicatePriority() = 0;
  // Just before its record is written: it recomputes what its replicated state derives from and
  // counts as replicated from now on.
  virtual void PrepareReplicate() {}
  // A member of a player's party: always written first.
  virtual bool IsPartyCharacter() = 0;
  // The "server" chunk, written or read and applied.
  virtual bool ReplicateRpgInfo(GameReplicate_c* replicate) = 0;
  virtual ReplicateBehaviorStore_t* GetBehaviorStore() = 0;

 protected:
  ~ReplicateServerCharacter_i() = default;
};

// An item with its role-playing data (rpgItemInfo_c).
class ReplicateItem_i {
 public:
  virtual uint32_t GetNetworkId() = 0;
  virtual const char* GetReplicateName() = 0;
  // The role-playing data differs from what it sent last.
  virtual bool WasItemChanged() = 0;
  // The "item" chunk: the role-playing data's delta, written or read and applied.
  virtual bool ReplicateItemInfo(GameReplicate_c* replicate) = 0;

 protected:
  ~ReplicateItem_i() = default;
};

// The world of the game server that a client's replicate is applied to.
class ReplicateServerWorld_i {
 public:
  // The character of the network id in the game server's object-id table, or null.
  virtual ReplicateServerCharacter_i* FindCharacter(uint32_t id) = 0;
  // After a character's record applied: the world places the character anew.
  virtual void UpdatePlacement(ReplicateServerCharacter_i* character) = 0;

 protected:
  ~ReplicateServerWorld_i() = default;
};

// The client's object-id tables of characters and items, as its replicate readers search them.
class ReplicateClientObjects_i {
 public:
  virtual ReplicateCharacter_i* FindCharacter(uint32_t id) = 0;
  virtual ReplicateItem_i* FindItem(uint32_t id) = 0;

 protected:
  ~ReplicateClientObjects_i() = default;
};

// The tables the client's readers search; set by the layer that owns them. Without any, no id is
// found.
void ReplicateSetClientObjects(ReplicateClientObjects_i* objects);
ReplicateClientObjects_i* ReplicateGetClientObjects();
