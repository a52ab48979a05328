// ServerHandler.h -- what the game server's handlers share: the typed handler base, the sender
// and world checks, the character lookups that hold a client to its own characters, and the full
// replicate of one character.
#pragma once
#include <cstdint>

#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/ServerReplicate.h"
#include "net/ReplicateObjects.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"

template <typename Record_t>
class ServerHandler_c : public ServerMessage_c {
 public:
  using ServerMessage_c::ServerMessage_c;
  void Execute(void* record, int32_t slot, GameServer_c* server) override {
    Run(*static_cast<Record_t*>(record), slot, server);
  }

 protected:
  virtual void Run(Record_t& record, int32_t slot, GameServer_c* server) = 0;
  // Logged in as slot 0 with a flag of the mask.
  static bool SenderHas(GameServer_c* server, int32_t slot, int32_t mask) {
    return slot == 0 && server->ClientHasFlags(slot, mask);
  }
  // The world of the index exists and runs.
  static bool IsWorldInGame(GameServer_c* server, int32_t world) {
    const GameServerWorld_c* found = server->GetWorld(world);
    return found && found->m_iState == SERVER_WORLD_RUNNING;
  }
  // The server character of the network id, or null.
  static rpgCharacter_c* FindRpgCharacter(GameServer_c* server, int32_t id) {
    return dynamic_cast<rpgCharacter_c*>(server->FindCharacter(static_cast<uint32_t>(id)));
  }
  // A character the sender owns on a world in game, or null.
  static rpgCharacter_c* FindOwnedCharacterInGame(GameServer_c* server, int32_t slot, int32_t id) {
    rpgCharacter_c* character = FindRpgCharacter(server, id);
    return character && character->GetOwner() == slot && IsWorldInGame(server, character->GetWorld())
               ? character
               : nullptr;
  }
  // A character the sender owns; null with a log line when it is missing or another's.
  rpgCharacter_c* FindOwnedCharacter(GameServer_c* server, int32_t slot, int32_t id) const {
    rpgCharacter_c* character = FindRpgCharacter(server, id);
    if (!character) {
      NetLogHandlerPrintf(this, "unknown character id");
      return nullptr;
    }
    if (character->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "character doesn't belong to this client, message ignored");
      return nullptr;
    }
    return character;
  }
  // A full replicate of the character to the clients of its world with a flag of the mask.
  static void SendFullReplicate(GameServer_c* server, rpgCharacter_c* character, int32_t mask) {
    ServerReplicateChar_c replicate(true);
    ReplicateAddEntry(&replicate, character);
    replicate.Build();
    server->SendReplicateToAll(&replicate, mask, character->GetWorld(), -1);
  }
};

// Every state flag of a game client: for messages to all the clients of a world.
constexpr int32_t kGameClientAnyState =
    GAME_CLIENT_REGISTERED | GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME | GAME_CLIENT_LEAVING;

// The rules' character of the network id, or null (-1 and characters of other kinds too).
inline rpgCharacter_c* FindServerCharacter(GameServer_c* server, int32_t id) {
  return id == -1 ? nullptr : dynamic_cast<rpgCharacter_c*>(server->FindCharacter(static_cast<uint32_t>(id)));
}

// The game server's characters as the world a client's replicate or brains are applied to: only
// those on the client's world that it simulates, or that no client simulates yet (the characters
// a generating client has just placed). Any other is logged and not found, so its record is
// skipped and the rest still apply.
class ServerCharacters_c : public ReplicateServerWorld_i {
 public:
  ServerCharacters_c(GameServer_c* server, int32_t slot, int32_t world)
      : m_pServer(server), m_iSlot(slot), m_iWorld(world) {}
  ReplicateServerCharacter_i* FindCharacter(uint32_t id) override {
    GameServerCharacter_i* character = m_pServer->FindCharacter(id);
    if (!character) return nullptr;
    const int32_t owner = character->GetOwner();
    const bool mine = owner == m_iSlot || (owner < 0 && character->MayBeOwnedByAnyClient());
    if (m_iSlot == 0 && mine && character->GetWorld() == m_iWorld) return character;
    NetLogPrintf(NET_LOG_SERVER, 2, "\tclient %i may not change character Id=%u", m_iSlot, id);
    return nullptr;
  }
  // A character its client moved is placed again at its transform (its world files it anew)
  // and uncovers the fog of its world.
  void UpdatePlacement(ReplicateServerCharacter_i* character) override {
    auto* placed = static_cast<GameServerCharacter_i*>(character);
    placed->SetPosition(placed->GetPosition());
    if (auto* world = dynamic_cast<ServerWorld_c*>(m_pServer->GetWorld(m_iWorld))) world->RevealFog(placed);
  }

 private:
  GameServer_c* m_pServer;
  int32_t m_iSlot;
  int32_t m_iWorld;
};
