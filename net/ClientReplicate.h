// ClientReplicate.h -- the client's replicates: the character replicate it writes of the
// characters it owns (and reads from the server), the behaviour replicate of their brains, and
// the item replicate it reads.
//
// Channel 3 for every delta. A character record is [u32 network id]["client" chunk: the
// character's own state]["server" chunk: its role-playing state]; a behaviour record is
// [u32 id]["clientcharacter" chunk]; an item record [u32 id]["item" chunk]. The readers look ids up
// in the client's object-id tables (ReplicateObjects.h) and skip a record whose id is not found.
// A failing apply leaves the records before it applied.
#pragma once
#include "net/GameReplicate.h"
#include "net/ReplicateObjects.h"

class ClientReplicateChar_c : public GameReplicateList_T<ReplicateCharacter_i> {
 public:
  // A writer: full replicates carry every changed field, partial ones only the volatile fields.
  explicit ClientReplicateChar_c(bool full);
  // A reader over a copy of a received body.
  ClientReplicateChar_c(const void* data, int32_t size);

  // One character's record, with the log line "Creating replicate for character '%s', object
  // id=%i" (channel 3, level 3).
  virtual bool AddCharacter(ReplicateCharacter_i* character);
  // Applies a character replicate body: each found character reads its "client" chunk (unless
  // empty) and its "server" chunk. False, with a "ZARVE: ..." line, on a record that does not read.
  static bool Apply(GameReplicate_c* replicate);

 protected:
  ClientReplicateChar_c(uint8_t packetTag, bool full);
  bool WriteEntry(ReplicateCharacter_i* character) override { return AddCharacter(character); }
};

class ClientReplicateCharBehaviors_c : public ClientReplicateChar_c {
 public:
  ClientReplicateCharBehaviors_c();
  // "Creating behavior replicate for character '%s', object id=%i"; the id and the brains' chunk.
  bool AddCharacter(ReplicateCharacter_i* character) override;
  // Applies the server's behaviour replicate: each found character reads its brains from a chunk
  // that is not empty.
  static bool Apply(GameReplicate_c* replicate);
};

class ClientReplicateItem_c : public GameReplicate_c {
 public:
  ClientReplicateItem_c(const void* data, int32_t size);
  // Applies an item replicate body to the found items' role-playing data.
  static bool Apply(GameReplicate_c* replicate);
};

// Adds the character to the replicate's list with its priority: the character the player
// controls (PartyGetActive) first of all, with 2147483647.
void ReplicateAddEntry(ClientReplicateChar_c* replicate, ReplicateCharacter_i* character);
