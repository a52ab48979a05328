// rpgItemInfo.cpp -- the item role-playing data's field table and its "item" chunk.
#include "rpg/rpgItemInfo.h"

#include <climits>

#include "net/GameReplicate.h"

rpgItemInfo_c::rpgItemInfo_c(uint32_t networkId, const char* name) : m_uNetworkId(networkId), m_szName(name) {
  GameNetDataTracker_T<rpgItemInfo_c>& table = GameNetDataTrackerOf<rpgItemInfo_c>();
  if (!table.IsEmpty()) return;
  // The server owns items; the clients show them.
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 65535), this, &m_iCount);
  table.PushMember(new GameNetDataClassInt_c(1, -1, INT_MAX), this, &m_iOwnerId);
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000.0f, 0.1f), this, &m_fDurability);
  table.PushMember(new GameNetDataClassInt_c(2, 0, 255), this, m_aiAppearance);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bIdentified);
}

bool rpgItemInfo_c::WasItemChanged() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgItemInfo_c>();
  return m_NetState.WasChangedSinceSent(this, &scratch);
}

bool rpgItemInfo_c::ReplicateItemInfo(GameReplicate_c* replicate) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgItemInfo_c>(), &m_NetState, this);
}
