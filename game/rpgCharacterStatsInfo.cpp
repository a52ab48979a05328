// rpgCharacterStatsInfo.cpp -- the statistics block's field table and its part of the "server"
// chunk.
#include "game/rpgCharacterStatsInfo.h"

#include <climits>

#include "net/GameReplicate.h"
#include "rpg/rpgCharacterStats.h"

rpgCharacterStatsInfo_c::rpgCharacterStatsInfo_c() {
  GameNetDataTracker_T<rpgCharacterStatsInfo_c>& table = GameNetDataTrackerOf<rpgCharacterStatsInfo_c>();
  if (!table.IsEmpty()) return;
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), this, &m_iKills);
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), this, &m_iDeaths);
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), this, &m_iQuestsDone);
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), this, &m_iGoldFound);
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1.0e9f, 1.0f), this, &m_fDamageDealt);
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1.0e9f, 1.0f), this, &m_fDistanceWalked);
}

bool ReplicateCharacterStatsInfo(GameReplicate_c* replicate, rpgCharacterStatsInfo_c** statistics) {
  // A delta may come before any block exists: the first block made builds the field table.
  if (GameNetDataTrackerOf<rpgCharacterStatsInfo_c>().IsEmpty()) rpgCharacterStatsInfo_c();
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgCharacterStatsInfo_c>();
  if (!replicate->IsReading()) {
    if (*statistics) return replicate->TransferDelta(&scratch, &(*statistics)->m_NetState, *statistics);
    // No block yet: a delta without fields.
    uint8_t none = 0;
    return replicate->Transfer(&none, 1);
  }
  GameNetBuffer_t window = replicate->ReserveWindow();
  if (!scratch.ReadDelta(&window)) return false;
  if (!*statistics && !scratch.IsClean()) *statistics = new rpgCharacterStatsInfo_c;
  if (*statistics) scratch.Apply(*statistics);
  replicate->Advance(window.m_iPosition);
  return true;
}

void rpgCharacterStatsInfoDelete(rpgCharacterStatsInfo_c* statistics) { delete statistics; }
