// rpgCharacterStatsInfo.h -- the replicated statistics block of a character: what the game counts
// of its deeds, the last part of the "server" chunk.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "net/GameNetDataStateObject.h"

class rpgCharacterStatsInfo_c {
 public:
  rpgCharacterStatsInfo_c();

  int32_t m_iKills = 0;
  int32_t m_iDeaths = 0;
  int32_t m_iQuestsDone = 0;
  int32_t m_iGoldFound = 0;
  float m_fDamageDealt = 0.0f;
  float m_fDistanceWalked = 0.0f;
  GameNetDataStateObject_T<rpgCharacterStatsInfo_c> m_NetState;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};
