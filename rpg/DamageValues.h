// DamageValues.h -- the damage value record of the server's characters and spells: one value and
// one flag byte per damage kind, optionally followed by a word.
#pragma once
#include <cstdint>

constexpr int32_t kDamageKinds = 7;

struct DamagePair_t {
  float m_fValue;
  uint8_t m_uFlags;  // bits 0 and 1 belong to the record; the others to its user
};

struct DamageValues_t {
  DamagePair_t m_aPairs[kDamageKinds];
};

struct DamageRecord_t {
  DamageValues_t m_Values;
  uint32_t m_uWord;
};

// Zeroes the seven values and clears bits 0 and 1 of each flag byte (the other bits stay).
void ClearDamageValues(DamageValues_t* values);
// The same, and the trailing word zeroed.
void ClearDamageRecord(DamageRecord_t* record);
// The seven values added in order to 0, each partial sum rounded to a float (not summed wider).
float SumDamageValues(const DamageValues_t& values);
