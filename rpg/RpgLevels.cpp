// RpgLevels.cpp -- levels bought with experience, perk tiers and perk points.
#include "rpg/RpgLevels.h"

#include <cmath>
#include <cstdint>

#include "rpg/rpgCharacterInfo.h"

// Converts experience into levels, detects a crossed perk tier and gives the perk points of a
// level. Each function works only on its arguments. With level 5.4, 180 experience and entries 5
// and 6 of 100 and 150, one level is bought, 80 is left and the result is 0.6.
float RpgLevelsFromExperience(const rpgLevelTable_t* table, float level, int32_t* experience) {
  if (!table || !experience || !std::isfinite(level)) return 0.0f;
  const float rounded = std::round(level);
  if (!(rounded >= 0.0f && rounded <= 99.0f)) return 0.0f;
  int32_t at = static_cast<int32_t>(rounded);
  // Wide, so that entries below 0 from a damaged table cannot overflow what is left.
  int64_t left = *experience;
  int64_t need = table->m_aiExperience[at];
  if (left < need) return static_cast<float>(at) - level;
  do {
    left -= need;
    // Stops before entry 100 would be read; the experience left over stays with the caller.
    if (++at == kRpgLevelTableRows) break;
    need = table->m_aiExperience[at];
  } while (left >= need);
  *experience = left > INT32_MAX ? INT32_MAX : left < 0 ? 0 : static_cast<int32_t>(left);
  return static_cast<float>(at) - level;
}

bool RpgCrossesPerkTier(float oldLevel, float levels) {
  for (float tier : kRpgPerkTierLevels)
    if (oldLevel < tier && oldLevel + levels >= tier) return true;
  return false;
}

int32_t RpgPerkPointsAt(float level, bool expert) {
  // The negated test also rejects NaN, and the upper bound keeps the cast within int32_t.
  if (!(level >= 0.0f && level < 2147483648.0f)) return 0;
  const int32_t whole = static_cast<int32_t>(level);
  if (expert) return whole % 5 == 0 ? 2 : 0;
  return whole % 3 == 0 ? 1 : 0;
}
