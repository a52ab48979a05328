// rpgCharacterCharacteristics.cpp -- a server character's recompute step: attributes and
// characteristics through the modifier passes, the movement factor, the statistics block, and the
// spending of stat points by hand and by strategy.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/MathUtil.h"
#include "net/GameServer.h"
#include "rpg/RpgCharacteristics.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterItemPasses.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// The target share of each stat in per cent (stat order STR, INT, CON, DEX, PER, LUC), rows 1..4.
constexpr float kStrategyShares[kRpgStatStrategies][kRpgStats] = {
    {33.3f, 16.6f, 33.3f, 16.6f, 0.0f, 0.0f},
    {8.4f, 66.6f, 16.6f, 8.4f, 0.0f, 0.0f},
    {33.3f, 0.0f, 16.6f, 50.0f, 0.0f, 0.0f},
    {16.6f, 0.0f, 16.6f, 33.3f, 16.6f, 16.6f},
};
// What a strategy step spends.
constexpr float kStrategyStep = 4.0f;
// The steps towards the shares one spending takes at most: a count of points that a level or a
// gift can give spends in far fewer, and a cheat of two billion points ends in time all the same
// (what is left then goes to the row's first stat at once).
constexpr int32_t kStrategyShareSteps = 65536;

// The characteristics held within bounds, and each bound.
struct Clamp_t {
  int32_t m_iCharacteristic;
  float m_fLow, m_fHigh;
};
constexpr float kUnbounded = std::numeric_limits<float>::max();
constexpr Clamp_t kClamps[] = {
    {RPG_MAX_HP, 0.0f, kUnbounded},
    {RPG_MAX_MP, 0.0f, kUnbounded},
    {RPG_HP_REGENERATION, 0.0f, kUnbounded},
    {RPG_MP_REGENERATION, 0.0f, kUnbounded},
    {RPG_PHYSICAL_DAMAGE_MIN, 0.0f, 2147483648.0f},
    {RPG_PHYSICAL_DAMAGE_MAX, 0.0f, 2147483648.0f},
    {RPG_PHYSICAL_DEFENSE, 0.0f, 2147483648.0f},
    {RPG_MAGIC_DAMAGE_MIN, 0.0f, 2147483648.0f},
    {RPG_MAGIC_DAMAGE_MAX, 0.0f, 2147483648.0f},
    {RPG_RESIST_EARTH, -100.0f, 100.0f},
    {RPG_RESIST_WATER, -100.0f, 100.0f},
    {RPG_RESIST_AIR, -100.0f, 100.0f},
    {RPG_RESIST_FIRE, -100.0f, 100.0f},
    {RPG_RESIST_POISON, -100.0f, 100.0f},
    {RPG_RESIST_MAGIC, -100.0f, 100.0f},
};

// The table's value of the stat at the level; 0 without a record.
float TableStat(const rpgCharacter_c& character, int32_t stat) {
  const RpgCharacterRecord_t* record = character.m_pCharacterRecord;
  return record ? RpgLevelPairAt(record->m_aafStats[stat], character.m_fLevel) : 0.0f;
}
}  // namespace

int32_t rpgCharacter_c::AddedStatSlot(int32_t stat) {
  // The spent points are kept in the order LUC, STR, CON, INT, DEX, PER.
  static constexpr int32_t kSlots[kRpgStats] = {1, 3, 2, 4, 5, 0};
  return stat >= 0 && stat < kRpgStats ? kSlots[stat] : 0;
}

int32_t rpgCharacter_c::GetTimeOfDay() const {
  if (!m_pServer || !m_pWorld) return 2;
  return m_pServer->m_Clock.GetTimeOfDay();
}

void rpgCharacter_c::RecalcCharacteristics() {
  ++m_iRecalculations;
  const int32_t timeOfDay = GetTimeOfDay();
  RecalcAttributes(timeOfDay);
  RecalcCharacteristicValues(timeOfDay);
  UpdateMovementFactor();
  RefreshTradeBill();
  UpdateStatsInfo(timeOfDay);

  // Entered a world; inventory, equipment, learned spells, attached effects, points, level.
  uint8_t* flags = m_abChangeFlags;
  if (flags[0]) flags[4] = 1;
  bool displayed = true;
  if (flags[2] || flags[3]) displayed = RefreshEquipmentDisplay();
  if (flags[2] || flags[1] || flags[4] || flags[3] || flags[6]) CheckItemRequirements();
  if (flags[5] || flags[3] || flags[1]) RefreshLearnableMarks();
  const uint8_t retryDisplay = flags[2] && !displayed ? 1 : 0;
  SetChangeFlags(0);
  flags[2] = retryDisplay;
  if (m_iClass == RPG_CLASS_TRADER) m_iMoney = INT32_MAX;
}

void rpgCharacter_c::RecalcAttributes(int32_t timeOfDay) {
  for (int32_t stat = 0; stat < kRpgStats; ++stat) {
    const float value = TableStat(*this, stat) * 4.0f + m_afAddedStats[AddedStatSlot(stat)];
    // Cut to 16 bits as the attribute is kept on the wire.
    m_aiLevelStats[stat] = static_cast<int16_t>(RoundToInt(value));
  }
  RpgCharacterPassArgs_t pass;
  pass.m_iTimeOfDay = timeOfDay;
  pass.m_piLevelAttributes = m_aiLevelStats;
  g_RpgSpellLinks.m_pfnCharacterPass(this, RPG_PASS_ATTRIBUTES, &pass);
  RpgEquippedItemsAddAttributes(this, m_aiLevelStats, pass.m_aiAdded);
  for (int32_t stat = 0; stat < kRpgStats; ++stat) {
    const int64_t sum = int64_t{m_aiLevelStats[stat]} + int64_t{4} * pass.m_aiAdded[stat];
    const int32_t final = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    if (final == m_aiStats[stat]) continue;
    m_aiStats[stat] = final;
    OnLevelChanged();
  }
}

void rpgCharacter_c::RecalcCharacteristicValues(int32_t timeOfDay) {
  // Without a record there is nothing to derive from: the character keeps what it has (a new
  // one's defaults), rather than a health of 0 that would leave it dead at its next frame.
  if (!m_pCharacterRecord) return;
  RpgComputeCharacteristics(this, m_aiStats, m_afBaseCharacteristics);
  float flat[kRpgInfoCharacteristics] = {};
  int32_t percent[kRpgInfoCharacteristics] = {};
  RpgCharacterPassArgs_t pass;
  pass.m_iTimeOfDay = timeOfDay;
  pass.m_pfBase = m_afBaseCharacteristics;
  pass.m_pfFlat = flat;
  pass.m_piPercent = percent;
  g_RpgSpellLinks.m_pfnCharacterPass(this, RPG_PASS_CHARACTERISTICS, &pass);
  RpgEquippedItemsAddCharacteristics(this, timeOfDay, flat, percent);
  for (int32_t i = 0; i < kRpgInfoCharacteristics; ++i) {
    const float base = m_afBaseCharacteristics[i];
    m_afCharacteristics[i] = (base + flat[i]) + base * static_cast<float>(percent[i]) / 100.0f;
  }
  for (const Clamp_t& clamp : kClamps) {
    float& value = m_afCharacteristics[clamp.m_iCharacteristic];
    // A value that is not a number takes the low bound, as no hook can mean it.
    value = std::isnan(value) ? clamp.m_fLow : std::clamp(value, clamp.m_fLow, clamp.m_fHigh);
  }
}

void rpgCharacter_c::UpdateMovementFactor() {
  float term = std::clamp(m_afCharacteristics[RPG_MOVEMENT_SPEED] / 100.0f - 1.0f, -1.0f, 1.0f);
  if (std::isnan(term)) term = 0.0f;
  if (m_bPartyCharacter) {
    const float weight = GetInventoryWeight();
    const float capacity = m_afCharacteristics[RPG_CARRING_CAPACITY];
    const float half = capacity / 2.0f;
    if (weight > half) {
      // No capacity to speak of: any load overloads fully.
      const float room = capacity - half;
      const float over = room > 0.0f ? std::clamp((weight - half) / room, 0.0f, 5.0f) : 5.0f;
      term -= std::isnan(over) ? 5.0f : over;
    }
    term = std::clamp(term, -1.0f, 1.0f);
  }
  RpgCharacterPassArgs_t pass;
  pass.m_fSpeedTerm = term;
  if (g_RpgSpellLinks.m_pfnCharacterPass(this, RPG_PASS_MOVEMENT, &pass))
    term = std::clamp(pass.m_fSpeedTerm, -1.0f, 1.0f);
  else
    term = pass.m_fSpeedTerm;
  if (!std::isfinite(term)) term = std::isnan(term) ? 0.0f : std::clamp(term, -1.0f, 1.0f);
  m_fSpeedFactor = term > 0.0f ? 1.0f + term : 1.0f / (1.0f - term);
}

float rpgCharacter_c::GetInventoryWeight() const { return RpgInventoryWeight(*this); }

void rpgCharacter_c::UpdateStatsInfo(int32_t timeOfDay) {
  if (!m_pStatistics) return;
  // The block shows the stats in the order STR, INT, CON, LUC, DEX, PER.
  static constexpr int32_t kShown[kRpgStats] = {RPG_STAT_STR, RPG_STAT_INT, RPG_STAT_CON,
                                                RPG_STAT_LUC, RPG_STAT_DEX, RPG_STAT_PER};
  for (int32_t i = 0; i < kRpgStats; ++i) {
    const int32_t stat = kShown[i];
    m_pStatistics->SetSingle(
        i, static_cast<float>(RoundToInt(TableStat(*this, stat))) + m_afAddedStats[AddedStatSlot(stat)]);
  }
  rpgDamageRecord_t min, max;
  if (g_RpgSpellLinks.m_pfnAttackDamageRange(this, timeOfDay, &min, &max)) {
    for (int32_t channel = 0; channel < kStatsGroupValues; ++channel) {
      m_pStatistics->SetGroupValue(0, channel, min.m_aChannels[channel].m_fValue);
      m_pStatistics->SetGroupValue(1, channel, max.m_aChannels[channel].m_fValue);
    }
    return;
  }
  for (int32_t group = 0; group < kStatsGroups; ++group)
    for (int32_t channel = 0; channel < kStatsGroupValues; ++channel) m_pStatistics->SetGroupValue(group, channel, 0.0f);
}

void rpgCharacter_c::GetStatShares(float (&shares)[kRpgStats]) const {
  float sum = 0.0f;
  for (int32_t stat = 0; stat < kRpgStats; ++stat) sum += static_cast<float>(m_aiStats[stat]);
  for (int32_t stat = 0; stat < kRpgStats; ++stat)
    shares[stat] = sum > 0.0f ? static_cast<float>(m_aiStats[stat]) * 100.0f / sum : 0.0f;
}

int32_t rpgCharacter_c::GetWeaponBonus(rpgServerItem_c* weapon) {
  if (!weapon) return 0;
  RpgCharacterPassArgs_t pass;
  pass.m_iTimeOfDay = GetTimeOfDay();
  pass.m_pWeapon = weapon;
  return g_RpgSpellLinks.m_pfnCharacterPass(this, RPG_PASS_WEAPON_BONUS, &pass) ? pass.m_iBonus : 0;
}

bool rpgCharacter_c::GetExperienceBonus(int32_t* percent) {
  RpgCharacterPassArgs_t pass;
  // The experience perks read the day's middle, whatever the clock says.
  pass.m_iTimeOfDay = 2;
  const bool answered = g_RpgSpellLinks.m_pfnCharacterPass(this, RPG_PASS_EXPERIENCE_BONUS, &pass);
  *percent = pass.m_iPercent;
  return answered;
}

bool rpgCharacter_c::AddStatPointsTo(int32_t stat, float amount) {
  if (stat < 0 || stat >= kRpgStats || !std::isfinite(amount) || !(amount > 0.0f)) return false;
  // Only the points taken are added, so no fraction of a point is ever gained for nothing.
  const double points = std::round(static_cast<double>(amount));
  if (points < 1.0 || static_cast<double>(amount) > static_cast<double>(m_iStatPoints)) return false;
  m_iStatPoints -= static_cast<int32_t>(points);
  m_afAddedStats[AddedStatSlot(stat)] += static_cast<float>(points);
  return true;
}

int32_t rpgCharacter_c::AddStatPoints(int32_t points) {
  m_iStatPoints = RpgSaturatingAdd(m_iStatPoints, points);
  SpendStatPointsByStrategy();
  return points;
}

bool rpgCharacter_c::SetStatStrategy(int32_t strategy) {
  if (strategy < 0 || strategy > kRpgHighestStatStrategy) return false;
  m_iStatStrategy = strategy;
  return true;
}

void rpgCharacter_c::SpendStatPointsByStrategy() {
  if (m_iStatStrategy < 1 || m_iStatStrategy > kRpgStatStrategies) return;
  if (m_iStatPoints < 4) return;
  const float* targets = kStrategyShares[m_iStatStrategy - 1];
  const int32_t timeOfDay = GetTimeOfDay();
  float shares[kRpgStats];
  GetStatShares(shares);
  for (int32_t step = 0; m_iStatPoints >= 4 && step < kStrategyShareSteps; ++step) {
    int32_t behind = -1;
    for (int32_t stat = 0; stat < kRpgStats && behind < 0; ++stat)
      if (shares[stat] < targets[stat]) behind = stat;
    if (behind < 0) break;
    AddStatPointsTo(behind, kStrategyStep);
    RecalcAttributes(timeOfDay);
    GetStatShares(shares);
  }
  int32_t first = -1;
  for (int32_t stat = 0; stat < kRpgStats && first < 0; ++stat)
    if (targets[stat] > 0.0f) first = stat;
  if (first >= 0 && m_iStatPoints >= 4) {
    // The rest goes to one stat four at a time: all of it at once comes to the same.
    const int32_t fours = m_iStatPoints / 4;
    m_iStatPoints -= 4 * fours;
    m_afAddedStats[AddedStatSlot(first)] += 4.0f * static_cast<float>(fours);
    RecalcAttributes(timeOfDay);
  }
  RecalcCharacteristics();
}
