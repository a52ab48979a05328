// RpgBonuses.h -- the bonus records the characteristic recomputation of a character collects:
// integer bonuses of the six base stats, and float and integer bonuses of the 23 characteristics.
#pragma once
#include <cstdint>

#include "rpg/rpgVocabulary.h"

// By RpgStat_t.
struct rpgAttributeBonuses_t {
  int32_t m_aiAttributes[kRpgBaseStats] = {};
};

// By RpgCharacteristic_t.
struct rpgCharacteristicBonuses_t {
  float m_afValues[kRpgCharacteristics] = {};
  int32_t m_aiValues[kRpgCharacteristics] = {};
};
