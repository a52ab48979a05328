// rpgSpellTest.cpp -- the server's base spell behaviour: which casts it lets through, its answers
// that change nothing, and the damage spells' range from the instant damage pairs.
#include <gtest/gtest.h>

#include "rpg/rpgCharacter.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {

// Only the flags are set, and the rest of the info keeps its defaults. The caller owns the
// returned spell, which the tests put into a unique_ptr.
rpgSpell_c* Spell(uint32_t flags) {
  auto* info = new rpgSpellInfo_c;
  info->m_uFlags = flags;
  return new rpgSpell_c(info);
}

// The castable bit alone decides: with it a null target is refused, even when the passive bit is
// set too, and without it no target is needed. The caster is null throughout, so CanApply must not
// rely on one.
TEST(rpgSpellTest, ACastableSpellNeedsATargetAndOthersDoNot) {
  rpgCharacter_c target(7, "wolf");
  const struct {
    uint32_t flags;
    bool withTarget, passes;
  } cases[] = {
      {kSpellInfoCastable, false, false},
      {kSpellInfoCastable, true, true},
      {kSpellInfoPassive, false, true},
      {kSpellInfoPassive | kSpellInfoCastable, false, false},
      {0, false, true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<rpgSpell_c> spell(Spell(c.flags));
    EXPECT_EQ(spell->CanApply(nullptr, c.withTarget ? &target : nullptr), c.passes) << c.flags;
  }
  // A behaviour of no spell lets everything through and answers every hook without a change.
  rpgSpell_c none;
  EXPECT_TRUE(none.CanApply(nullptr, nullptr));
  EXPECT_TRUE(none.Apply(nullptr, nullptr, D3DXVECTOR4(0, 0, 0, 1)));
  rpgDamageRecord_t min, max;
  rpgDamageRange_t range{nullptr, &min, &max, nullptr};
  EXPECT_TRUE(none.ComputeDamage(nullptr, 2, 1.0f, range));
  EXPECT_TRUE(none.BoostCastDamage(nullptr, range));
  EXPECT_EQ(none.CreateAttachedCast(nullptr, nullptr), nullptr);
  EXPECT_EQ(min.m_aChannels[0].m_fValue, 0.0f);
  EXPECT_EQ(none.GetParam('A', 1.0f, 2), 0.0f);
}

TEST(rpgSpellTest, TheInstantDamageRangeAddsOnlyThePairsAboveZeroToBothEnds) {
  SpellStateTablesInit();
  std::unique_ptr<rpgSpell_c> spell(Spell(kSpellInfoHostile | kSpellInfoCastable));
  spell->m_pInfo->m_iPage = 4;
  spell->m_pInfo->m_Record.m_aInstantDamage[RPG_FIRE_DAMAGE] = {10.0f, 48.0f};
  spell->m_pInfo->m_Record.m_aInstantDamage[RPG_POISON_DAMAGE] = {-5.0f, -5.0f};
  rpgDamageRecord_t min, max;
  // The two ends start from different amounts to show that the damage is added and does not
  // replace them: fire ends at 1 + 14 = 15 in the low record and 0 + 14 = 14 in the high one.
  min.m_aChannels[RPG_FIRE_DAMAGE].m_fValue = 1.0f;
  max.m_aChannels[RPG_POISON_DAMAGE].m_fValue = 3.0f;
  // Level 3 of 1..20: 10 + 2 x 2.
  for (int32_t timeOfDay : {2, -1, 6}) {
    // Fresh copies in each turn keep the sums from piling up over the three times of day. Times -1
    // and 6 lie outside the named ones, 0 to 5, and must give the same damage as 2.
    rpgDamageRecord_t low = min, high = max;
    rpgDamageRange_t each{nullptr, &low, &high, nullptr};
    EXPECT_TRUE(spell->ComputeInstantDamage(nullptr, timeOfDay, 3.0f, each));
    EXPECT_FLOAT_EQ(low.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, 15.0f) << timeOfDay;
    EXPECT_FLOAT_EQ(high.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, 14.0f) << timeOfDay;
    EXPECT_FLOAT_EQ(low.m_aChannels[RPG_POISON_DAMAGE].m_fValue, 0.0f) << "a pair not above 0 adds nothing";
    EXPECT_FLOAT_EQ(high.m_aChannels[RPG_POISON_DAMAGE].m_fValue, 3.0f);
  }
}

}  // namespace
