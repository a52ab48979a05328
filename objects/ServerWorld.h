// ServerWorld.h -- a world of the game server, as far as replication goes: the server characters
// filed by network id, the placement that follows an applied replicate, and the behaviour
// replicate sent when the world is handed to a client.
//
// The world does not own its characters; the game server does. The id table stands for the game
// server's object-id table until the game server holds one. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "net/ReplicateBrains.h"
#include "net/ReplicateObjects.h"

class ServerWorld_c;

// Places a character anew after its replicate was applied.
using ServerWorldPlacement_t = void (*)(ServerWorld_c* world, ReplicateServerCharacter_i* character);
// Sends NET_MSG_BRAINS with the buffer's serial and length to every client on the world.
using ServerWorldSendBrains_t = void (*)(ServerWorld_c* world, ReplicateBrainsRef_t brains);

class ServerWorld_c : public ReplicateServerWorld_i {
 public:
  ServerWorld_c() = default;
  ServerWorld_c(const ServerWorld_c&) = delete;
  ServerWorld_c& operator=(const ServerWorld_c&) = delete;

  // Files the character under its network id; false when the id is taken or the table is full.
  bool AddCharacter(ReplicateServerCharacter_i* character);
  bool RemoveCharacter(uint32_t id);

  ReplicateServerCharacter_i* FindCharacter(uint32_t id) override;
  // Hands the character to the placement hook, when one is set.
  void UpdatePlacement(ReplicateServerCharacter_i* character) override;

  // Writes the stored behaviour state of every character of the world (no limit) into a behaviour
  // replicate, publishes its body in the server's buffer and hands the message's integers to the
  // send hook; returns them.
  ReplicateBrainsRef_t SendBrains();

  ServerWorldPlacement_t m_pPlacement = nullptr;
  ServerWorldSendBrains_t m_pSendBrains = nullptr;

 private:
  IdHash_T<16384, ReplicateServerCharacter_i*> m_Characters;
};
