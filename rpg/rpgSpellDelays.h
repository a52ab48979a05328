// rpgSpellDelays.h -- a character's two spell-delay tables, the spell-delay part of the "server"
// chunk.
#pragma once
#include "net/GameNetDataStateObject.h"

class GameReplicate_c;

constexpr int32_t kSpellDelaySlots = 16;

class rpgSpellDelays_c {
 public:
  rpgSpellDelays_c();

  // Seconds left before each spell of the two tables can be cast again.
  float m_afDelays[2][kSpellDelaySlots] = {};
  GameNetDataStateObject_T<rpgSpellDelays_c> m_NetState;
};

// The delays' delta, written or read and applied.
bool ReplicateSpellDelays(GameReplicate_c* replicate, rpgSpellDelays_c* delays);
