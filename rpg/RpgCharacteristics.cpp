// RpgCharacteristics.cpp -- the derived characteristics and the defence curve.
#include "rpg/RpgCharacteristics.h"

#include <algorithm>

#include "core/MathUtil.h"
#include "net/ProfileLinks.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

// Derives all 23 characteristics from a character's record, level and six stats, then scales a few
// by the profile's difficulty. The output is cleared first, so a character without a record gets
// zeros. Most values are the record's base plus weighted stats, while health, mana, regeneration
// and speed start from a level-dependent pair instead. Difficulty comes last because it multiplies
// the finished sums. The defence curve is separate: it turns a physical defence into a percentage.
void RpgComputeCharacteristics(const rpgCharacterInfo_c* info, const int32_t (&stats)[6], float (&out)[23]) {
  std::fill(std::begin(out), std::end(out), 0.0f);
  const RpgCharacterRecord_t* record = info->m_pCharacterRecord;
  if (!record) return;
  const float level = info->m_fLevel;
  auto at = [level](const float(&pair)[2]) { return RpgLevelPairAt(pair, level); };
  // Stats count in quarter points, but for the regeneration terms, which take the whole stat.
  const float str = stats[RPG_STAT_STR] * 0.25f, intellect = stats[RPG_STAT_INT] * 0.25f;
  const float con = stats[RPG_STAT_CON] * 0.25f, dex = stats[RPG_STAT_DEX] * 0.25f;
  const float per = stats[RPG_STAT_PER] * 0.25f, luc = stats[RPG_STAT_LUC] * 0.25f;
  const float* base = record->m_afCharacteristics;
  // Constitution is worth more with each level: a stat of 40 counts as 10, and at level 20 with 2
  // life per point it adds 10 * (10 + 2) = 120.
  out[RPG_MAX_HP] = at(record->m_afLife) + con * (level / 2.0f + record->m_fLifePerConst);
  out[RPG_MAX_MP] = at(record->m_afChi) + intellect * record->m_fChiPerIntellect;
  out[RPG_HP_REGENERATION] =
      at(record->m_afLifeReg) + record->m_fLifeRegPerConst * static_cast<float>(stats[RPG_STAT_CON]);
  out[RPG_MP_REGENERATION] =
      at(record->m_afChiReg) + record->m_fChiRegPerIntellect * static_cast<float>(stats[RPG_STAT_INT]);
  // A strength stat of 40 counts as 10 and at level 20 gives 15 + 1 * 20 = 35. Minimum and maximum
  // grow alike, so the base spread is kept.
  const float strength = str * 1.5f + (str / 10.0f) * level;
  out[RPG_PHYSICAL_DAMAGE_MIN] = strength + base[RPG_PHYSICAL_DAMAGE_MIN];
  out[RPG_PHYSICAL_DAMAGE_MAX] = strength + base[RPG_PHYSICAL_DAMAGE_MAX];
  out[RPG_PHYSICAL_DEFENSE] = base[RPG_PHYSICAL_DEFENSE];
  out[RPG_MAGIC_DAMAGE_MIN] = intellect / 3.0f + base[RPG_MAGIC_DAMAGE_MIN];
  out[RPG_MAGIC_DAMAGE_MAX] = intellect / 3.0f + base[RPG_MAGIC_DAMAGE_MAX];
  const float elements = con / 6.0f + per / 3.0f + intellect / 5.0f;
  for (int32_t resist : {RPG_RESIST_EARTH, RPG_RESIST_WATER, RPG_RESIST_AIR, RPG_RESIST_FIRE})
    out[resist] = elements + base[resist];
  out[RPG_RESIST_POISON] = con / 3.0f + base[RPG_RESIST_POISON];
  out[RPG_EVASION] = luc / 5.0f + dex + 2.0f * level + base[RPG_EVASION];
  out[RPG_ACCURACY] = str / 5.0f + dex + 2.0f * level + base[RPG_ACCURACY];
  out[RPG_ATTACK_SPEED] = dex + base[RPG_ATTACK_SPEED];
  out[RPG_CRITICAL_RATE] = per + base[RPG_CRITICAL_RATE];
  // The base is inside the division: perception 8, luck 10 and a base of 39 give (1 + 10 + 39) /
  // 50 = 1.
  out[RPG_CRITICAL_MULTIPLIER] = (per * 0.125f + luc + base[RPG_CRITICAL_MULTIPLIER]) / 50.0f;
  out[RPG_CASTING_SPEED] = intellect + dex + base[RPG_CASTING_SPEED];
  // The speed pair takes the place of the movement speed's base value.
  out[RPG_MOVEMENT_SPEED] = at(record->m_afSpeed) + dex + 90.0f;
  // The base is a factor here, not an addend, so zero strength means zero capacity.
  out[RPG_CARRING_CAPACITY] = str * base[RPG_CARRING_CAPACITY];
  out[RPG_RESIST_MAGIC] = per * 0.125f + intellect * 0.5f + base[RPG_RESIST_MAGIC];

  const bool hero = record->m_iClass == RPG_CLASS_HERO || record->m_iClass == RPG_CLASS_STORYHERO;
  const bool evil = info->m_iAlignment == RPG_ALIGNMENT_EVIL;
  // The hero test comes first in both cases, so an evil hero is scaled as a hero. Any difficulty
  // but 0 and 2 leaves the values as computed.
  switch (ProfileDifficulty()) {
    case 0:
      if (hero) {
        out[RPG_MAX_HP] *= 2.0f;
      } else if (evil) {
        out[RPG_CRITICAL_RATE] *= 0.0f;
        out[RPG_MAX_HP] *= 0.5f;
      }
      break;
    case 2:
      if (hero) {
        out[RPG_MAX_HP] *= 0.25f;
        out[RPG_HP_REGENERATION] *= 0.25f;
      } else if (evil) {
        out[RPG_MAX_HP] *= 2.5f;
      }
      break;
    default:
      break;
  }
}

// Linear at two thirds of a per cent per point: 45 gives 30, and 135 or more gives 90, so some
// damage always remains.
float RpgDefenseReductionPercent(float defence) { return LerpClamped(defence, 0.0f, 135.0f, 0.0f, 90.0f); }
