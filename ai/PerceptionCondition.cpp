// PerceptionCondition.cpp -- the health, chi, casting and clock terms.
#include "ai/PerceptionCondition.h"

#include <cmath>
#include <cstring>

#include "ai/PerceptionReads.h"
#include "ai/SenseLineOfSight.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/MathUtil.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "core/String.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/rpgSpellInfo.h"

namespace ai {
namespace {
// A value that reaches a priority: a ramp over a damaged value (NaN) reads 0.
float Finite(float value) { return value == value ? value : 0.0f; }
}  // namespace

// Computes the readings of the owner's health and chi, of castable spells and of the game clock.
// The ramps and the hour window answer straight from Evaluate, while the health limit, the casting
// tests and the day part supply only a Test, which their two-state base smooths over time. A
// casting term resolves its spell once, in its constructor, and its SelectTarget starts the search
// for an enemy that Test can fall back on.
template <ConditionRamp_t Kind>
float PerceptionConditionRamp_T<Kind>::Evaluate(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  if (!owner) return 0.0f;
  const bool health = Kind == CONDITION_LOW_HEALTH || Kind == CONDITION_HIGH_HEALTH;
  const float value = health ? HealthOf(owner) : ChiOf(owner);
  const float maximum = health ? MaxHealthOf(owner) : MaxChiOf(owner);
  // With a maximum of 200 and a fraction of 0.5, the low ramp reads 0.5 at 50 and the high ramp
  // reads 0.5 at 150.
  if constexpr (Kind == CONDITION_LOW_HEALTH || Kind == CONDITION_LOW_CHI)
    return Finite(LerpClamped(value, 0.0f, maximum * m_fFraction, 1.0f, 0.0f));
  else
    return Finite(LerpClamped(value, maximum * m_fFraction, maximum, 0.0f, 1.0f));
}

// The body of Evaluate is in this source file alone, so every kind named by the header's aliases
// has to be instantiated here, or its users would not link.
template class PerceptionConditionRamp_T<CONDITION_LOW_HEALTH>;
template class PerceptionConditionRamp_T<CONDITION_HIGH_HEALTH>;
template class PerceptionConditionRamp_T<CONDITION_LOW_CHI>;
template class PerceptionConditionRamp_T<CONDITION_HIGH_CHI>;

bool PerceptionHealthLimit_c::Test(AIContext* context) {
  NPC_c* subject = m_bOnSelf ? SenseOwnerOf(context) : SenseTargetOf(context);
  if (!subject) return false;
  // The setting is a percentage and is read at each test, so a change reaches terms already made.
  // A setting of 50 gives 0.5: with a maximum of 200, health 99 passes and 100 does not.
  const float limit = m_fLimit >= 0.0f ? m_fLimit : g_EngineSettings.m_fClHealHealthLimit / 100.0f;
  return limit * MaxHealthOf(subject) > HealthOf(subject);
}

namespace {
// Each text for a known kind holds one %s, so the caller must pass the spell name along with it.
const char* NoSpellWarning(CastTest_t kind) {
  switch (kind) {
    case CAST_TEST_CAN:
    case CAST_TEST_CAN_SELF:
      return "PerceptionCanCast_c: No such spell '%s'";
    case CAST_TEST_CANNOT:
      return "PerceptionCannotCast_c: No such spell '%s'";
    case CAST_TEST_CAN_HORIZONTAL:
      return "PerceptionCanCastHorizontal_c: No such spell '%s'";
    case CAST_TEST_CANNOT_HORIZONTAL:
      return "PerceptionCannotCastHorizontal_c: No such spell '%s'";
    case CAST_TEST_CAN_VERTICAL:
      return "PerceptionCanCastVertical_c: No such spell '%s'";
  }
  return "";
}

// The kinds whose spell the owner should not carry already.
bool LastsOnTheOwner(const rpgSpellInfo_c* spell) {
  return spell->m_iKind == SPELL_TYPE_CURSES || spell->m_iKind == SPELL_TYPE_SHIELD ||
         spell->m_iKind == SPELL_TYPE_BLESS;
}

bool Carries(NPC_c* character, const rpgSpellInfo_c* spell) {
  // Packs page and index into one key: page 2, index 5 gives 131077. An index must fit in 16 bits,
  // or it would run into the page.
  return character->CarriesCast((spell->m_iPage << 16) | spell->m_iIndex);
}
}  // namespace

PerceptionCast_c::PerceptionCast_c(float weight, const char* spell, CastTest_t kind, bool checkRange)
    : PerceptionBinary_c(weight, kConditionTimeConstant),
      m_pSpell(SpellInfoFindByName(spell)),
      m_eKind(kind),
      m_bCheckRange(checkRange) {
  const char* name = spell ? spell : "";
  if (!m_pSpell) {
    Warning(NoSpellWarning(kind), name);
  } else if (kind == CAST_TEST_CANNOT_HORIZONTAL && m_pSpell->m_iKind != SPELL_TYPE_HORIZONTAL_ATTACK) {
    // A spell of the wrong kind only warns; the term keeps the record and tests it as usual.
    Warning("PerceptionCannotCastHorizontal_c: Spell '%s' isn't SPELL_TYPE_HORIZONTAL_ATTACK", name);
  } else if (kind == CAST_TEST_CAN_VERTICAL && m_pSpell->m_iKind != SPELL_TYPE_VERTICAL_ATTACK) {
    Warning("PerceptionCanCastVertical_c: Spell '%s' isn't SPELL_TYPE_VERTICAL_ATTACK", name);
  }
}

void PerceptionCast_c::SelectTarget(AIContext* context) {
  // Relies on the order of CastTest_t, where the attack kinds come last. A kind added after them
  // would also search for targets.
  if (!context || m_eKind < CAST_TEST_CAN_HORIZONTAL) return;
  if (SenseTargetOf(context)) return;
  context->SenseFindTargets();
}

bool PerceptionCast_c::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  rpgCharacterInfo_c* rules = RpgOf(owner);
  const bool castable = rules && RpgCanCastNow(m_pSpell, rules, GameTimeOfDay());
  NPC_c* target = SenseTargetOf(context);
  // The learned level and the range of the spell; false when the owner has not learned it.
  float range = 0.0f;
  // Sets range as a side effect, so it has to run before any distance is compared with range.
  const auto learned = [&] {
    const float level =
        m_pSpell && rules ? rules->GetSpellLevel(m_pSpell->m_iPage, m_pSpell->m_iIndex) : 0.0f;
    if (!(level > 0.0f)) return false;
    range = m_pSpell->GetRange(level);
    return true;
  };
  switch (m_eKind) {
    case CAST_TEST_CAN:
      if (!castable) return false;
      // Without a target there is nothing to measure, so being castable is enough; the
      // carried-spell check is skipped too.
      if (!target) return true;
      if (!m_pSpell || !learned()) return false;
      if (m_bCheckRange && std::sqrt(DistanceSquared(owner, target)) > range) return false;
      return LastsOnTheOwner(m_pSpell) ? !Carries(owner, m_pSpell) : true;
    case CAST_TEST_CAN_SELF:
      if (!castable) return false;
      return LastsOnTheOwner(m_pSpell) ? !Carries(owner, m_pSpell) : true;
    // Mirrors the CAN steps with the answers turned round, except that the range always counts
    // here, whatever m_bCheckRange says.
    case CAST_TEST_CANNOT:
      if (!castable) return true;
      if (!target || !m_pSpell) return false;
      if (!learned()) return true;
      if (std::sqrt(DistanceSquared(owner, target)) > range) return true;
      return LastsOnTheOwner(m_pSpell) ? Carries(owner, m_pSpell) : false;
    case CAST_TEST_CAN_HORIZONTAL:
    case CAST_TEST_CANNOT_HORIZONTAL:
    case CAST_TEST_CAN_VERTICAL: {
      const bool negate = m_eKind == CAST_TEST_CANNOT_HORIZONTAL;
      NPC_c* subject = target ? target : context ? context->m_pEnemy : nullptr;
      // Any unmet requirement gives false to the CAN kinds and true to CANNOT. The order matters:
      // learned() fills range before the distance is held against it.
      if (!m_pSpell || !subject || !castable || !learned() ||
          std::sqrt(DistanceSquared(owner, subject)) > range)
        return negate;
      if (m_eKind == CAST_TEST_CAN_VERTICAL) return true;
      // A clear line answers true for CAN and false for CANNOT; a blocked one the reverse.
      return SenseLineOfSight(context, subject) != negate;
    }
  }
  return false;
}

int32_t ParseDayPart(const char* text) {
  String_T<256> lowered(text ? text : "");
  lowered.ToLower();
  static constexpr const char* kParts[] = {"night", "dawn", "morning", "day", "sunset", "evening"};
  // Starts at 1 because "night" and unmatched text share the answer 0.
  for (int32_t i = 1; i < 6; ++i)
    if (std::strcmp(lowered.Get(), kParts[i]) == 0) return i;
  return 0;
}

PerceptionDayTime_c::PerceptionDayTime_c(float weight, const char* dayPart)
    : PerceptionBinary_c(weight, kConditionTimeConstant), m_iDayPart(ParseDayPart(dayPart)) {}

bool PerceptionDayTime_c::Test(AIContext*) {
  float hour = 0.0f;
  // Each part spans four hours: 13.5 x 0.25 is 3.375, cut to 3, which is "day".
  return GameHour(&hour) && static_cast<int32_t>(hour * 0.25f) == m_iDayPart;
}

float PerceptionTime_c::Evaluate(AIContext*) {
  float hour = 0.0f;
  if (!GameHour(&hour)) return 0.0f;
  if (m_fTo > m_fFrom) return m_fFrom < hour && hour < m_fTo ? 1.0f : 0.0f;
  // Wrapped window: from 22 to 6, hour 23 reads 1 and hour 12 reads 0. The ends themselves count
  // as inside here, and with equal ends the condition cannot hold, so the reading is 1.
  return m_fTo < hour && hour < m_fFrom ? 0.0f : 1.0f;
}
}  // namespace ai
