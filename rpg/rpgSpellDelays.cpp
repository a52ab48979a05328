// rpgSpellDelays.cpp -- the spell delays' field table and their replication.
#include "rpg/rpgSpellDelays.h"

#include "net/GameReplicate.h"

rpgSpellDelays_c::rpgSpellDelays_c() {
  GameNetDataTracker_T<rpgSpellDelays_c>& table = GameNetDataTrackerOf<rpgSpellDelays_c>();
  if (!table.IsEmpty()) return;
  // The server runs the delays; the client shows them.
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  for (const auto& delays : m_afDelays)
    table.PushMember(new GameNetDataClassFloat_c(kSpellDelaySlots, 0.0f, 3600.0f, 0.05f), this, delays);
}

bool ReplicateSpellDelays(GameReplicate_c* replicate, rpgSpellDelays_c* delays) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgSpellDelays_c>(), &delays->m_NetState, delays);
}
