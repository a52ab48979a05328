// ServerReplicate.h -- the game server's replicates: the character replicate it writes of the
// characters it changed (and reads from the client, taking only the role-playing part), the
// behaviour replicate of the brains states it keeps, and the item replicate.
//
// Channel 4 for every delta; records as on the client (ClientReplicate.h), the server writing each
// "client" chunk empty and skipping it unread.
#pragma once
#include "net/GameReplicate.h"
#include "net/ReplicateObjects.h"

class ServerReplicateChar_c : public GameReplicateList_T<ReplicateServerCharacter_i> {
 public:
  explicit ServerReplicateChar_c(bool full);
  ServerReplicateChar_c(const void* data, int32_t size);

  // "Creating replicate for character '%s', object id=%i" (channel 4, level 3); the id, an empty
  // "client" chunk and the "server" chunk.
  virtual bool Write(ReplicateServerCharacter_i* character);
  // Applies a client's character replicate to the world: the "server" chunk of each found
  // character, whose placement the world then updates.
  static bool Apply(GameReplicate_c* replicate, ReplicateServerWorld_i* world);

 protected:
  ServerReplicateChar_c(uint8_t packetTag, bool full);
  ServerReplicateChar_c(uint8_t packetTag, const void* data, int32_t size);
  bool WriteEntry(ReplicateServerCharacter_i* character) override { return Write(character); }
};

class ServerReplicateCharBehaviors_c : public ServerReplicateChar_c {
 public:
  ServerReplicateCharBehaviors_c();
  ServerReplicateCharBehaviors_c(const void* data, int32_t size);
  // "Creating replicate behaviors for character '%s', object id=%i"; the id and a
  // "clientcharacter" chunk of the bytes stored with the character.
  bool Write(ReplicateServerCharacter_i* character) override;
  // Stores each found character's "clientcharacter" chunk body with the character.
  static bool Apply(GameReplicate_c* replicate, ReplicateServerWorld_i* world);
};

class ServerReplicateItem_c : public GameReplicateList_T<ReplicateItem_i> {
 public:
  ServerReplicateItem_c();
  // Lists the item when its role-playing data changed since it was last sent (no limit).
  void AddItem(ReplicateItem_i* item);

 protected:
  // "Creating replicate for item '%s', object id=%i"; the id and the "item" chunk.
  bool WriteEntry(ReplicateItem_i* item) override;
};

// Adds the server character with its own priority, a party character with 2147483647.
void ReplicateAddEntry(ServerReplicateChar_c* replicate, ReplicateServerCharacter_i* character);
// The same without the limit of 32 entries.
void ReplicateAppendEntry(ServerReplicateChar_c* replicate, ReplicateServerCharacter_i* character);
