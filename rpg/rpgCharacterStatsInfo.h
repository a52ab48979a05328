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

  // Value index (0..6) of a group (0..4) and a single value (0..5); the setters mark what they
  // change for the send cycle.
  float GetGroupValue(int32_t group, int32_t index) const { return m_aafGroups[group][index]; }
  const float* GetGroup(int32_t group) const { return m_aafGroups[group]; }
  void SetGroupValue(int32_t group, int32_t index, float value) {
    m_Changes.Write(&m_aafGroups[group][index], value, group);
  }
  float GetSingle(int32_t index) const { return m_afSingles[index]; }
  void SetSingle(int32_t index, float value) { m_Changes.Write(&m_afSingles[index], value, kStatsGroups + index); }
  // The saved values (see rpgCharacterStatsInfoTransfer) and the replicated part's own form.
  bool TransferBody(Serializeable_c* stream);

  GameNetDataStateObject_T<rpgCharacterStatsInfo_c> m_NetState;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  // The fields, in table order: the five groups, then the six single values.
  void RegisterFields() const;

  float m_afSingles[kStatsSingles] = {};
  float m_aafGroups[kStatsGroups][kStatsGroupValues] = {};
  GameNetDataChanges_c m_Changes;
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
