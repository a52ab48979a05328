// NPC.cpp -- the client character's field table, its replicated state and its brains' bytes.
#include "characters/NPC.h"

#include <algorithm>
#include <climits>

#include "core/Clock.h"
#include "net/GameReplicate.h"

namespace {
void BuildFieldTable(GameNetDataTracker_T<NPC_c>& table, const NPC_c* npc) {
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(3, -100000.0f, 100000.0f, 0.01f), npc, npc->m_afPosition);
  table.PushMember(new GameNetDataClassFloat_c(1, -7.0f, 7.0f, 0.001f), npc, &npc->m_fDirection);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), npc, &npc->m_bRunning);
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 1023), npc, &npc->m_iAnimationState);
  table.PushMember(new GameNetDataClassInt_c(1, -1, INT_MAX), npc, &npc->m_iTargetId);
  table.PushMember(new GameNetDataClassInt_c(10, 0, 65535), npc, npc->m_aiWaypoints);
}
}  // namespace

NPC_c::NPC_c(uint32_t networkId, const char* name)
    : SceneObject_c(nullptr), m_uNetworkId(networkId), m_szName(name), m_dLastSendTime(TimeGetSeconds()) {
  GameNetDataTracker_T<NPC_c>& table = GameNetDataTrackerOf<NPC_c>();
  if (table.IsEmpty()) BuildFieldTable(table, this);
}

bool NPC_c::NeedsReplicate() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (!scratch.CopyFrom(&m_NetState) || scratch.WasChanged(this)) return true;
  return m_pRpgData && m_pRpgData->WasRpgChanged();
}

int32_t NPC_c::GetReplicatePriority() {
  if (!NeedsReplicate()) return 0;
  const double milliseconds = (TimeGetSeconds() - m_dLastSendTime) * 1000.0;
  return milliseconds >= INT_MAX ? INT_MAX : std::max(0, static_cast<int32_t>(milliseconds));
}

bool NPC_c::ReplicateState(GameReplicate_c* replicate) {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (!replicate->TransferDelta(&scratch, &m_NetState, this)) return false;
  if (!replicate->IsReading() && !scratch.IsClean()) m_dLastSendTime = TimeGetSeconds();
  return true;
}

bool NPC_c::ReplicateBrains(GameReplicate_c* replicate) {
  if (replicate->IsReading()) {
    const int32_t body = replicate->GetChunkBodySize();
    m_Brains.Resize(body);
    return body == 0 || replicate->Transfer(m_Brains.Data(), static_cast<uint32_t>(body));
  }
  return m_Brains.Count() == 0 ||
         replicate->Transfer(m_Brains.Data(), static_cast<uint32_t>(m_Brains.Count()));
}
