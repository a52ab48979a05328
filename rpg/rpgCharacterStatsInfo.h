// rpgCharacterStatsInfo.h -- the replicated statistics block of a character, the last part of its
// "server" chunk: six single values and five groups of seven, which the server's character
// computes and the character screens show; and the block's saved form.
//
// The role-playing data owns the block (made when a replicate brings one). Its field table is
// registered once, by the role-playing module's start or by the first block made. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "net/GameNetDataStateObject.h"

class GameReplicate_c;
class Serializeable_c;

constexpr int32_t kStatsSingles = 6;
constexpr int32_t kStatsGroups = 5;
constexpr int32_t kStatsGroupValues = 7;

class rpgCharacterStatsInfo_c final {
 public:
  rpgCharacterStatsInfo_c();
  // The replicated-state class the block's fields belong to.
  virtual GameNetDataTracker_c* GetNetClass();

  float m_afSingles[kStatsSingles] = {};
  float m_aafGroups[kStatsGroups][kStatsGroupValues] = {};
  GameNetDataStateObject_T<rpgCharacterStatsInfo_c> m_NetState;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// The block's replicated fields, registered when the table is empty: the first four groups as one
// field of seven floats each that moves by 0.5, the fifth by 0.1, then each single value by 0.5,
// all within the range of a float.
void rpgCharacterStatsInfoRegister();
// Writes the block's delta (one without fields while there is no block), or reads one, making the
// block when the delta brings a value and there is none yet.
bool ReplicateCharacterStatsInfo(GameReplicate_c* replicate, rpgCharacterStatsInfo_c** statistics);
// Deletes a block (null does nothing).
void rpgCharacterStatsInfoDelete(rpgCharacterStatsInfo_c* statistics);
// The saved form: the label "rpgCharacterStatsInfo_c"; for i from 0 to 6 value i of each group in
// group order; the six single values; the replicated part's own form. Reading makes the block
// when the slot is empty; a wrong label on a stream that refuses damage is its error.
bool rpgCharacterStatsInfoTransfer(Serializeable_c* stream, rpgCharacterStatsInfo_c** statistics);
