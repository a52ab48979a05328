// HealingSpellsTest.cpp -- the spells that give on the server: heals, the cures of poison,
// resurrection, the feigned death and summoning.
#include <gtest/gtest.h>

#include "core/NamedRandomGenerators.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoWater.h"
#include "spells/rpgSpellHealing.h"
#include "tests/spells/GivingSpellsTestSupport.h"

namespace test {
namespace {

// Drives the giving spells through the fixture's Apply and judges them by what is left on the
// target, since Apply returns true even where a spell changes nothing. Wounded makes a target of
// known health out of 100 and Poison hangs an effect on it; the parameters are then set by hand to
// the same value at every level, so the expected numbers don't depend on the cast's level. Chances
// are tested at 0 and 100 alone, which leaves nothing to the random generator.
class HealingSpellsTest : public GivingSpellsTest {
 protected:
  // A wolf of the alignment at (x, z) with the health of a maximum of 100.
  rpgCharacter_c* Wounded(int32_t alignment, float x, float z, float health) {
    rpgCharacter_c* character = Spawn(alignment, x, z);
    // A failed spawn is passed on as null for the test's own ASSERT to stop on, before the health
    // is touched.
    if (!character) return nullptr;
    character->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    character->SetHealthValue(health);
    return character;
  }
  // The unofficial poison attached to the character, as the weapons' poison chance does.
  rpgSpell_c* Poison(rpgCharacter_c* character) {
    // Each call makes a new spell, and Carries compares spells by pointer, so a test can tell its
    // own poison from one made earlier.
    auto* poison = Make<rpgSpell_c, rpgSpellInfo_Unofficial_Poison_c>();
    Constant(poison->m_pInfo->m_Record.m_Duration, 30.0f);
    // The poison has no caster; Cast then places it at the origin instead of at a caster's
    // position.
    EXPECT_NE(character->AttachCast(Cast(poison, nullptr)), nullptr);
    return poison;
  }
};

TEST_F(HealingSpellsTest, AHealReachesOnlyTheLivingWhomTheCasterIsNoEnemyOf) {
  auto* heal = Make<rpgSpell_Heal_c<rpgSpellInfo_tel_tear_of_eva_c>, rpgSpellInfo_tel_tear_of_eva_c>();
  Params(heal, {30.0f});
  const struct {
    int32_t alignment;
    // The heal is 30: 50 becomes 80, and 90 would become 120 but stops at the maximum of 100.
    // Health of 0 or below means dead and stays as it was, -5 included, while an enemy keeps its
    // 50.
    float health, after;
  } cases[] = {{kGood, 50.0f, 80.0f}, {kGood, 90.0f, 100.0f}, {kNeutral, 50.0f, 80.0f},
               {kGood, 0.0f, 0.0f},   {kEvil, 50.0f, 50.0f},  {kGood, -5.0f, -5.0f}};
  for (const auto& c : cases) {
    rpgCharacter_c* target = Wounded(c.alignment, 12.0f, 10.0f, c.health);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Apply(heal, m_pHero, target));
    EXPECT_FLOAT_EQ(target->GetHealth(), c.after) << c.alignment << " " << c.health;
  }
  // The caster heals itself whatever it is.
  m_pHero->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  m_pHero->SetHealthValue(10.0f);
  EXPECT_TRUE(Apply(heal, m_pHero, m_pHero));
  EXPECT_FLOAT_EQ(m_pHero->GetHealth(), 40.0f);
  // With no target the cast still reports success; the helper takes the caster's position as the
  // point.
  EXPECT_TRUE(Apply(heal, m_pHero, nullptr));
}

TEST_F(HealingSpellsTest, TheKissOfEvaCuresAFriendAtFullHealthAndPrayingCuresByChance) {
  auto* kiss = Make<rpgSpell_Water_KissOfEva_c, rpgSpellInfo_water_kiss_of_eva_c>();
  Params(kiss, {10.0f});
  // At full health the heal of 10 has nothing to add, so the cure must not depend on health being
  // restored.
  rpgCharacter_c* friendly = Wounded(kGood, 12.0f, 10.0f, 100.0f);
  ASSERT_NE(friendly, nullptr);
  rpgSpell_c* poison = Poison(friendly);
  ASSERT_TRUE(Carries(friendly, poison));
  EXPECT_TRUE(Apply(kiss, m_pHero, friendly));
  EXPECT_FALSE(Carries(friendly, poison));
  EXPECT_FLOAT_EQ(friendly->GetHealth(), 100.0f);

  auto* praying = Make<rpgSpell_Tel_EvasPraying_c, rpgSpellInfo_tel_evas_praying_c>();
  // The second parameter is the chance of the cure in percent. The heal of 20 comes either way, 40
  // to 60; at 0 the poison stays and at 100 it goes.
  for (float chance : {0.0f, 100.0f}) {
    rpgCharacter_c* sick = Wounded(kGood, 8.0f, 10.0f, 40.0f);
    ASSERT_NE(sick, nullptr);
    poison = Poison(sick);
    Params(praying, {20.0f, chance});
    EXPECT_TRUE(Apply(praying, m_pHero, sick));
    EXPECT_FLOAT_EQ(sick->GetHealth(), 60.0f);
    EXPECT_EQ(Carries(sick, poison), chance == 0.0f) << chance;
  }
}

TEST_F(HealingSpellsTest, AMassHealHealsTheLivingOfTheCastersAlignmentAround) {
  auto* mass = Make<rpgSpell_Tel_MassHeal_c, rpgSpellInfo_tel_mass_heal_c>();
  Params(mass, {25.0f});
  // Around (10, 10), three of the targets stand 3 units off, inside the radius of 6, and the far
  // one stands 20 off.
  Constant(mass->m_pInfo->m_Record.m_Radius, 6.0f);
  rpgCharacter_c* near = Wounded(kGood, 13.0f, 10.0f, 50.0f);
  rpgCharacter_c* far = Wounded(kGood, 30.0f, 10.0f, 50.0f);
  rpgCharacter_c* neutral = Wounded(kNeutral, 10.0f, 13.0f, 50.0f);
  rpgCharacter_c* dead = Wounded(kGood, 10.0f, 7.0f, 0.0f);
  ASSERT_TRUE(near && far && neutral && dead);
  EXPECT_TRUE(Apply(mass, m_pHero, nullptr));
  EXPECT_FLOAT_EQ(near->GetHealth(), 75.0f);
  EXPECT_FLOAT_EQ(far->GetHealth(), 50.0f);
  // A neutral is healed by the single heal above but not by the mass heal, which asks for the
  // caster's own alignment.
  EXPECT_FLOAT_EQ(neutral->GetHealth(), 50.0f);
  EXPECT_FLOAT_EQ(dead->GetHealth(), 0.0f);
}

TEST_F(HealingSpellsTest, ResurrectionRaisesOnlyADeadPartyMember) {
  auto* raise = Make<rpgSpell_Tel_Ressurect_c, rpgSpellInfo_tel_resurrect_c>();
  Params(raise, {40.0f});
  const struct {
    bool member;
    // A dead member rises with the parameter's 40. A living one keeps 30, neither set to 40 nor
    // healed to 70, and a dead stranger stays at 0.
    float health, after;
  } cases[] = {{true, 0.0f, 40.0f}, {true, 30.0f, 30.0f}, {false, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    rpgCharacter_c* target = Wounded(kGood, 12.0f, 10.0f, c.health);
    ASSERT_NE(target, nullptr);
    target->SetPartyCharacter(c.member);
    EXPECT_TRUE(Apply(raise, m_pHero, target));
    EXPECT_FLOAT_EQ(target->GetHealth(), c.after) << c.member << " " << c.health;
  }
}

TEST_F(HealingSpellsTest, AFeignedDeathBringsBackOnlyADeadCasterByChance) {
  auto* fake = Make<rpgSpell_SkillCat_Fake_c, rpgSpellInfo_cat_fake_c>();
  Constant(fake->m_pInfo->m_Record.m_Duration, 10.0f);
  const struct {
    // The parameters are the chance and the health to return with. At a chance of 100 a dead cat
    // comes back with 50 and a living one keeps its 20; at 0 the dead one stays dead.
    float chance, health, after;
  } cases[] = {{100.0f, 0.0f, 50.0f}, {100.0f, 20.0f, 20.0f}, {0.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    // The cat is alive when the effect is attached; its health is changed afterwards, just before
    // the effect ends.
    rpgCharacter_c* cat = Wounded(kGood, 12.0f, 10.0f, 100.0f);
    ASSERT_NE(cat, nullptr);
    cat->SetPartyCharacter(true);
    Params(fake, {c.chance, 50.0f});
    EXPECT_TRUE(Apply(fake, cat, cat));
    std::vector<rpgAttachedCast_c*> effects = Effects(cat);
    ASSERT_EQ(effects.size(), 1u);
    // The effect is kept through the death it feigns.
    EXPECT_EQ(effects[0]->m_bAreaIndependent, 1);
    cat->SetHealthValue(c.health);
    // The return happens as the effect ends, so destroying the effects is the step under test.
    cat->DestroyAttachedCasts();
    EXPECT_FLOAT_EQ(cat->GetHealth(), c.after) << c.chance << " " << c.health;
  }
}

TEST_F(HealingSpellsTest, SummoningKeepsTheSpellsCountAndANegativeCountSummonsNobody) {
  auto* summon =
      Keep(new rpgSpell_Summon_c<rpgSpellInfo_cat_summon_beast_c>(new rpgSpellInfo_cat_summon_beast_c));
  summon->m_pInfo->m_Record.m_szSummonName = "wolf";
  Constant(summon->m_pInfo->m_Record.m_Duration, 40.0f);
  EXPECT_TRUE(summon->CanApply(Cast(summon, m_pHero), nullptr));
  // The hero's living summons in the world.
  auto summoned = [&] {
    std::vector<rpgCharacter_c*> found;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext) {
      auto* character =
          dynamic_cast<rpgCharacter_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link)));
      // Summons that have died or belong to someone else are left out, so the count is of those
      // the spell keeps at this moment.
      if (character && character->IsAlive() && character->m_uSummoner == m_pHero->GetNetworkId())
        found.push_back(character);
    }
    return found;
  };
  auto summons = [&] { return static_cast<int32_t>(summoned().size()); };
  // An ordinary wolf, placed far off, gives the level that the summons are measured against.
  rpgCharacter_c* plain = Spawn(kNeutral, 40.0f, 40.0f);
  ASSERT_NE(plain, nullptr);
  // The first parameter is added to the summon's level and the second is the number to summon.
  Params(summon, {2.0f, 2.0f});
  EXPECT_TRUE(Apply(summon, m_pHero, nullptr));
  EXPECT_EQ(summons(), 2);
  EXPECT_EQ(m_pHero->m_iSummoned, 2);
  for (rpgCharacter_c* character : summoned()) {
    EXPECT_FLOAT_EQ(character->m_fLifetime, 40.0f);
    EXPECT_FLOAT_EQ(character->GetLevel(), plain->GetLevel() + 2.0f);
    EXPECT_EQ(character->GetTeam(), m_pHero->GetTeam());
    EXPECT_EQ(character->GetAlignment(), m_pHero->GetAlignment());
  }
  // Another cast: the old pair gives way, the spell still keeps two.
  EXPECT_TRUE(Apply(summon, m_pHero, nullptr));
  EXPECT_EQ(summons(), 2);
  EXPECT_EQ(m_pHero->m_iSummoned, 2);
  // A count of 0 or -3 adds nobody and also leaves the standing pair in place, so the number stays
  // 2.
  for (float count : {0.0f, -3.0f}) {
    Params(summon, {2.0f, count});
    EXPECT_TRUE(Apply(summon, m_pHero, nullptr));
    EXPECT_EQ(summons(), 2) << count;
  }
}

}  // namespace
}  // namespace test
