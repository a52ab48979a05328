// rpgCharacter.h -- a character of the game server: its role-playing data, network id, name,
// replicate priority, party flag and the behaviour state its client sent.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "net/ReplicateObjects.h"
#include "rpg/rpgCharacterInfo.h"

class rpgCharacter_c : public rpgCharacterInfo_c, public ReplicateServerCharacter_i {
 public:
  rpgCharacter_c(uint32_t networkId, const char* name) : m_uNetworkId(networkId), m_szName(name) {}

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  int32_t GetReplicatePriority() override { return m_iReplicatePriority; }
  bool IsPartyCharacter() override { return m_bPartyCharacter != 0; }
  // The server's "server" chunk: the same parts as the client's.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override {
    return rpgCharacterInfo_c::ReplicateRpgInfo(replicate);
  }
  ReplicateBehaviorStore_t* GetBehaviorStore() override { return &m_BehaviorStore; }

  uint32_t m_uNetworkId;
  String_T<32> m_szName;
  int32_t m_iReplicatePriority = 0;
  uint8_t m_bPartyCharacter = 0;
  ReplicateBehaviorStore_t m_BehaviorStore;  // the client's "clientcharacter" chunk body, raw
};
