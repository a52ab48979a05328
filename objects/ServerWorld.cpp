// ServerWorld.cpp -- the server world's character table, placement and behaviour replicate.
#include "objects/ServerWorld.h"

#include "net/ServerReplicate.h"

bool ServerWorld_c::AddCharacter(ReplicateServerCharacter_i* character) {
  return m_Characters.Insert(character->GetNetworkId(), character) == HASH_INSERTED;
}

bool ServerWorld_c::RemoveCharacter(uint32_t id) { return m_Characters.Remove(id); }

ReplicateServerCharacter_i* ServerWorld_c::FindCharacter(uint32_t id) {
  auto* entry = m_Characters.Lookup(id);
  return entry ? entry->m_Value : nullptr;
}

void ServerWorld_c::UpdatePlacement(ReplicateServerCharacter_i* character) {
  if (m_pPlacement) m_pPlacement(this, character);
}

ReplicateBrainsRef_t ServerWorld_c::SendBrains() {
  ServerReplicateCharBehaviors_c replicate;
  for (auto* entry = m_Characters.First(); entry; entry = m_Characters.Next())
    replicate.AppendEntry(entry->m_Value, 0);
  replicate.Build();
  const ReplicateBrainsRef_t brains = ReplicateBrainsPublish(REPLICATE_BRAINS_SERVER, &replicate);
  if (m_pSendBrains) m_pSendBrains(this, brains);
  return brains;
}
