// DamageValues.cpp -- clearing and summing damage values.
#include "rpg/DamageValues.h"

void ClearDamageValues(DamageValues_t* values) {
  for (DamagePair_t& pair : values->m_aPairs) {
    pair.m_fValue = 0.0f;
    pair.m_uFlags = static_cast<uint8_t>(pair.m_uFlags & ~3u);
  }
}

void ClearDamageRecord(DamageRecord_t* record) {
  ClearDamageValues(&record->m_Values);
  record->m_uWord = 0;
}

float SumDamageValues(const DamageValues_t& values) {
  float sum = 0.0f;
  // A float sum, not a wider one: the server's totals must match the rules' own rounding.
  for (const DamagePair_t& pair : values.m_aPairs) sum = static_cast<float>(sum + pair.m_fValue);
  return sum;
}
