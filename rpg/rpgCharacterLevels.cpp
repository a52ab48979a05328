// rpgCharacterLevels.cpp -- a character's experience turned into levels, with the stat, skill,
// spell and perk points the levels bring.
#include <cmath>

#include "rpg/RpgLevels.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// The expert perk: page 12 (perks), index 78; with it perk points come every fifth level, two.
constexpr int32_t kPerkPage = 12;
constexpr int32_t kExpertPerk = 78;
// The spell book's point kinds: skill, spell and perk points.
constexpr int32_t kSkillPoints = 0, kSpellPoints = 1, kPerkPoints = 2;

int32_t RoundHalfAway(float value) {
  const float rounded = std::round(value);
  if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) return 0;
  return static_cast<int32_t>(rounded);
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = int64_t{a} + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}
}  // namespace

void rpgCharacterInfo_c::AddExperience(int32_t experience) {
  m_iExperience = SaturatingAdd(m_iExperience, experience);
  if (m_iExperience < 0) m_iExperience = 0;
  if (!m_pLevelTable) return;
  const float gained = RpgLevelsFromExperience(m_pLevelTable, m_fLevel, &m_iExperience);
  if (gained == 0.0f) return;
  const bool expert = m_bHasSpellBook && GetSpellLevel(kPerkPage, kExpertPerk) > 0.0f;
  AddLevels(gained);
  const float perLevel = m_pCharacterRecord ? m_pCharacterRecord->m_fStatPointsPerLevel : 1.0f;
  AddStatPoints(RoundHalfAway(perLevel * gained));
  const int32_t levels = RoundHalfAway(gained);
  if (m_bHasSpellBook) {
    int32_t* points = m_SpellBook.m_aiPoints;
    points[kSkillPoints] = SaturatingAdd(points[kSkillPoints], levels);
    OnSkillPointsChanged(points[kSkillPoints]);
    const int32_t spellsPerLevel = m_pCharacterRecord ? m_pCharacterRecord->m_iSpellPointsPerLevel : 1;
    points[kSpellPoints] = SaturatingAdd(points[kSpellPoints], int64_t{levels} * spellsPerLevel);
    OnSpellPointsChanged(points[kSpellPoints]);
  }
  // Each level passed in this gain, in steps of one.
  int32_t steps = 0;
  for (float v = m_fLevel - gained + 1.0f; v <= m_fLevel && steps < kRpgLevelTableRows; v += 1.0f, ++steps) {
    const int32_t perks = RpgPerkPointsAt(v, expert);
    if (perks == 0 || !m_bHasSpellBook) continue;
    m_SpellBook.m_aiPoints[kPerkPoints] = SaturatingAdd(m_SpellBook.m_aiPoints[kPerkPoints], perks);
    OnPerkPointsChanged(m_SpellBook.m_aiPoints[kPerkPoints]);
    m_SpellBook.UpdateLearnable(this);
  }
}

void rpgCharacterInfo_c::AddLevels(float levels) {
  if (!std::isfinite(levels)) return;
  const float old = m_fLevel;
  const bool crossing = RpgCrossesPerkTier(old, levels);
  m_fLevel = old + levels;
  const float base = m_pCharacterRecord ? m_pCharacterRecord->m_fLevel : 1.0f;
  if (base > m_fLevel)
    m_fLevel = base;
  else if (m_fLevel > kRpgLevelCap)
    m_fLevel = kRpgLevelCap;
  m_bChanged = 1;
  OnLevelChanged();
  if (crossing && m_bHasSpellBook) m_SpellBook.UpdateLearnable(this);
}
