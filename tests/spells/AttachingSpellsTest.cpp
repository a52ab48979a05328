// AttachingSpellsTest.cpp -- the spells whose work an attached effect does, on the server: whom
// they attach to, the effects they make, the injected values of the unofficial spells and the
// placed area effects.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/NamedRandomGenerators.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoSkill.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/rpgSpellAttaching.h"
#include "tests/spells/GivingSpellsTestSupport.h"

namespace test {
namespace {

// A stone spire whose hits deal a fixed physical amount, whatever the time of day's coefficients.
class FixedSpire_c : public rpgSpell_Earth_StoneSpire_c<rpgSpellInfo_earth_stone_spire_c> {
 public:
  // Both ends of the radius get one value, so the reach does not depend on the level.
  FixedSpire_c(float damage, float radius)
      : rpgSpell_Earth_StoneSpire_c(new rpgSpellInfo_earth_stone_spire_c), m_fDamage(damage) {
    m_pInfo->m_Record.m_Radius = {radius, radius};
  }
  // Replaces the spell's own formula. Adding the same amount to the minimum and the maximum leaves
  // no spread to roll in.
  bool ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) override {
    range.m_pMin->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += m_fDamage;
    range.m_pMax->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += m_fDamage;
    return true;
  }
  float m_fDamage;
};

// The tests build a spell with its information, fix the values that would vary, apply it through a
// cast, and then look at the effects on a character or, for placed effects, in the world.
class AttachingSpellsTest : public GivingSpellsTest {
 protected:
  // The attached effects of the world's class list.
  std::vector<rpgAttachedCast_c*> WorldEffects() const {
    // The world links its objects through a member of each, so every link is first turned back
    // into its object and then cast to the effect type. Placed effects have no target character to
    // be looked up on, which is why the world is searched.
    std::vector<rpgAttachedCast_c*> effects;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[SERVER_CLASS_ATTACHEDCAST]; link; link = link->m_pNext)
      effects.push_back(
          dynamic_cast<rpgAttachedCast_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link))));
    return effects;
  }
};

TEST_F(AttachingSpellsTest, APrisonHoldsLivingEnemiesAroundByChanceAndNeverAFriend) {
  auto* prison = Make<rpgSpell_Water_Prison_c<rpgSpellInfo_water_prison_c>, rpgSpellInfo_water_prison_c>();
  Constant(prison->m_pInfo->m_Record.m_Radius, 6.0f);
  // At 100 and 0 the roll cannot go either way, so the test does not depend on the random
  // generator.
  for (float chance : {100.0f, 0.0f}) {
    Params(prison, {chance});
    // The caster stands at (10, 10) and these are 2, 3 and about 2.2 away, well inside the radius
    // of 6. The dead enemy and the friend are inside it too, so only their state and side keep
    // them out; the far one is 20 away.
    rpgCharacter_c* enemies[] = {Spawn(kEvil, 12.0f, 10.0f), Spawn(kEvil, 10.0f, 13.0f),
                                 Spawn(kEvil, 8.0f, 9.0f)};
    rpgCharacter_c* dead = Spawn(kEvil, 10.0f, 8.0f);
    rpgCharacter_c* friendly = Spawn(kGood, 11.0f, 11.0f);
    rpgCharacter_c* far = Spawn(kEvil, 30.0f, 10.0f);
    ASSERT_TRUE(dead && friendly && far);
    dead->SetHealthValue(0.0f);
    // The prison reports success even when the chance is 0 and nobody is held.
    EXPECT_TRUE(Apply(prison, m_pHero, nullptr));
    for (rpgCharacter_c* enemy : enemies) EXPECT_EQ(Carries(enemy, prison), chance > 0.0f) << chance;
    EXPECT_FALSE(Carries(dead, prison));
    EXPECT_FALSE(Carries(friendly, prison));
    EXPECT_FALSE(Carries(far, prison));
    EXPECT_FALSE(Carries(m_pHero, prison));
    // Ends the effects of this round; the next round spawns new characters and checks only those.
    for (rpgCharacter_c* enemy : enemies) enemy->DestroyAttachedCasts();
  }
}

TEST_F(AttachingSpellsTest, AHoldNeedsAValidTargetAndItsChance) {
  auto* hold = Make<rpgSpell_Air_Hold_c, rpgSpellInfo_air_hold_c>();
  hold->m_pInfo->m_Record.m_iTarget = RPG_TARGET_ENEMY;
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 8.0f, 10.0f);
  ASSERT_TRUE(enemy && friendly);
  // Each refusal has one cause: the chance, the side or the missing target. Unlike the prison, the
  // hold reports failure when its chance fails.
  const struct {
    rpgCharacter_c* target;
    float chance;
    bool held;
  } cases[] = {
      {enemy, 100.0f, true}, {enemy, 0.0f, false}, {friendly, 100.0f, false}, {nullptr, 100.0f, false}};
  for (const auto& c : cases) {
    Params(hold, {c.chance});
    EXPECT_EQ(Apply(hold, m_pHero, c.target), c.held) << c.chance;
    if (!c.target) continue;
    EXPECT_EQ(Carries(c.target, hold), c.held);
    c.target->DestroyAttachedCasts();
  }
}

TEST_F(AttachingSpellsTest, DamageOverTimeAndTheKillingCurseAreNotRenewedOnACarrier) {
  auto* poison = Make<rpgSpell_DOT_c<rpgSpellInfo_Unofficial_Poison_c>, rpgSpellInfo_Unofficial_Poison_c>();
  auto* curse = Make<rpgSpell_Unofficial_Kill_c, rpgSpellInfo_Unofficial_Kill_c>();
  auto* injected = dynamic_cast<rpgSpellInfoInjected_c*>(poison->m_pInfo);
  ASSERT_NE(injected, nullptr);
  rpgCharacter_c* victim = Spawn(kEvil, 12.0f, 10.0f);
  ASSERT_NE(victim, nullptr);
  for (rpgSpell_c* spell : {static_cast<rpgSpell_c*>(poison), static_cast<rpgSpell_c*>(curse)}) {
    // The duration is a member of the injected information, while the spell holds a pointer to the
    // base type, hence the cast.
    static_cast<rpgSpellInfoInjected_c*>(spell->m_pInfo)->m_dInjectedDuration = 10.0;
    EXPECT_TRUE(Apply(spell, m_pHero, victim));
    std::vector<rpgAttachedCast_c*> first = Effects(victim);
    rpgAttachedCast_c* effect = nullptr;
    // In the second round the victim already carries the poison, so the effect is picked by its
    // spell and not by its place.
    for (rpgAttachedCast_c* each : first)
      if (each->GetSpell() == spell) effect = each;
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->m_dRemaining, 10.0);
    // A second cast, however long it would last, leaves the running effect as it is.
    static_cast<rpgSpellInfoInjected_c*>(spell->m_pInfo)->m_dInjectedDuration = 50.0;
    // The repeated cast still reports success, so the result does not tell whether an effect was
    // made. The remaining 10 seconds do: a renewed effect would show 50.
    EXPECT_TRUE(Apply(spell, m_pHero, victim));
    EXPECT_EQ(Effects(victim), first);
    EXPECT_DOUBLE_EQ(effect->m_dRemaining, 10.0);
    // A missing target is no failure for these two spells either.
    EXPECT_TRUE(Apply(spell, m_pHero, nullptr));
  }
  // Each made its own kind of effect.
  std::vector<rpgAttachedCast_c*> effects = Effects(victim);
  // The curse did not push out the poison: both run on the victim side by side.
  ASSERT_EQ(effects.size(), 2u);
  for (rpgAttachedCast_c* effect : effects) {
    const bool dot = dynamic_cast<rpgAC_Unofficial_DOT_c*>(effect) != nullptr;
    const bool kill = dynamic_cast<rpgAC_Unofficial_Kill_c*>(effect) != nullptr;
    EXPECT_EQ(dot, effect->GetSpell() == poison);
    EXPECT_EQ(kill, effect->GetSpell() == curse);
  }
}

TEST_F(AttachingSpellsTest, TheInjectedAmountDealsItsChannelOnlyWithinTheChannels) {
  auto* dot = Make<rpgSpell_DOT_c<rpgSpellInfo_Unofficial_DOT_c>, rpgSpellInfo_Unofficial_DOT_c>();
  auto* info = dynamic_cast<rpgSpellInfoInjectedDamage_c*>(dot->m_pInfo);
  ASSERT_NE(info, nullptr);
  info->m_iInjectedAmount = 7;
  // Covers channels inside the range and outside it on both sides. For one outside, no type
  // matches and all amounts stay 0, yet the call still returns true.
  for (int32_t channel : {-1, 0, 3, 6, 7, 1000}) {
    info->m_iInjectedChannel = channel;
    // New records for each channel, so an amount from the pass before cannot be mistaken for this
    // one's.
    rpgDamageRecord_t min, max;
    rpgDamageRange_t range{m_pHero, &min, &max, Cast(dot, m_pHero)};
    EXPECT_TRUE(dot->ComputeDamage(m_pHero, 2, 1.0f, range));
    for (int32_t type = 0; type < kRpgDamageTypes; ++type) {
      const float expected = type == channel ? 7.0f : 0.0f;
      EXPECT_FLOAT_EQ(min.m_aChannels[type].m_fValue, expected) << channel << " " << type;
      EXPECT_FLOAT_EQ(max.m_aChannels[type].m_fValue, expected) << channel << " " << type;
    }
  }
  // Injected values live in the one shared information: each sub-cast overwrites the last.
  info->m_iInjectedChannel = RPG_POISON_DAMAGE;
  info->m_iInjectedAmount = 3;
  rpgDamageRecord_t min, max;
  rpgDamageRange_t range{m_pHero, &min, &max, Cast(dot, m_pHero)};
  EXPECT_TRUE(dot->ComputeDamage(m_pHero, 2, 1.0f, range));
  // The 3 replaces the 7 injected before; the two do not add up.
  EXPECT_FLOAT_EQ(max.m_aChannels[RPG_POISON_DAMAGE].m_fValue, 3.0f);
}

TEST_F(AttachingSpellsTest, TheFreezeSlowsTheSpeedTermByItsInjectedMagnitude) {
  auto* freeze = Make<rpgSpell_Unofficial_Freeze_c, rpgSpellInfo_Unofficial_Freeze_c>();
  auto* info = dynamic_cast<rpgSpellInfoInjectedMagnitude_c*>(freeze->m_pInfo);
  ASSERT_NE(info, nullptr);
  // The term is an offset from normal speed, and the freeze scales the whole speed: (1 + term) x
  // (1 - magnitude / 100) - 1. A term of 1 at magnitude 50 gives 2 x 0.5 - 1 = 0, not 0.5, and
  // magnitude 100 gives -1, a standstill.
  const struct {
    float term, magnitude, after;
  } cases[] = {{0.0f, 50.0f, -0.5f}, {1.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.5f, 100.0f, -1.0f}};
  for (const auto& c : cases) {
    info->m_fInjectedMagnitude = c.magnitude;
    float term = c.term;
    EXPECT_TRUE(freeze->AttachedMovement(Cast(freeze, m_pHero), &term));
    EXPECT_FLOAT_EQ(term, c.after) << c.term << " " << c.magnitude;
  }
}

TEST_F(AttachingSpellsTest, TheStunNeedsATargetAndTheFreezeTakesOneWhenGiven) {
  auto* stun = Make<rpgSpell_Unofficial_Stun_c, rpgSpellInfo_Unofficial_Stun_c>();
  auto* freeze = Make<rpgSpell_Unofficial_Freeze_c, rpgSpellInfo_Unofficial_Freeze_c>();
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  // A second enemy shows the freeze on its own, before it meets the stun on the first.
  rpgCharacter_c* other = Spawn(kEvil, 8.0f, 10.0f);
  ASSERT_TRUE(enemy && other);
  // The stun is refused before it is applied, while the freeze below reports success without a
  // target.
  EXPECT_FALSE(stun->CanApply(Cast(stun, m_pHero), nullptr));
  EXPECT_TRUE(stun->CanApply(Cast(stun, m_pHero), enemy));
  EXPECT_TRUE(Apply(stun, m_pHero, enemy));
  EXPECT_TRUE(Apply(freeze, m_pHero, other));
  EXPECT_TRUE(Apply(freeze, m_pHero, nullptr));
  EXPECT_TRUE(Carries(enemy, stun));
  EXPECT_TRUE(Carries(other, freeze));
  // The two share an effect group: a freeze ends the stun it meets.
  EXPECT_TRUE(Apply(freeze, m_pHero, enemy));
  EXPECT_FALSE(Carries(enemy, stun));
}

TEST_F(AttachingSpellsTest, AStoneSpireReportsFailureWithNoEnemyInReachAndTossesTheEnemiesItHits) {
  // Damage 5 leaves an enemy alive to be tossed, and radius 4 reaches the characters placed one
  // unit from the point.
  auto* spire = Keep(new FixedSpire_c(5.0f, 4.0f));
  rpgCharacter_c* friendly = Spawn(kGood, 31.0f, 30.0f);
  ASSERT_NE(friendly, nullptr);
  rpgCast_c* cast = Cast(spire, m_pHero);
  // The friend stands one unit from this point but does not count as a hit, so the spell reports
  // failure.
  EXPECT_FALSE(spire->Apply(cast, nullptr, D3DXVECTOR4(30.0f, 0.0f, 30.0f, 1.0f)));
  EXPECT_FALSE(spire->Apply(cast, nullptr, D3DXVECTOR4(10.0f, 0.0f, 10.0f, 1.0f)));  // only the caster
  EXPECT_FALSE(Carries(friendly, spire));
  rpgCharacter_c* enemy = Spawn(kEvil, 30.0f, 31.0f);
  ASSERT_NE(enemy, nullptr);
  // The same cast and point as in the first try; the enemy that now stands there makes the
  // difference.
  EXPECT_TRUE(spire->Apply(cast, nullptr, D3DXVECTOR4(30.0f, 0.0f, 30.0f, 1.0f)));
  EXPECT_LT(enemy->GetHealth(), 100.0f);
  std::vector<rpgAttachedCast_c*> effects = Effects(enemy);
  // The hit leaves exactly one effect, the toss; the damage itself attaches nothing.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NE(dynamic_cast<rpgAC_Tosser_c*>(effects[0]), nullptr);
}

TEST_F(AttachingSpellsTest, AStoneSpireThatKillsKeepsEveryCharacterItWalksAlive) {
  // Many enemies of one blow: each may die and leave its world during the walk.
  auto* spire = Keep(new FixedSpire_c(100000.0f, 5.0f));
  std::vector<rpgCharacter_c*> enemies;
  // Places the 40 in rows of six, 0.1 apart, so they all stand within 0.8 of the point and far
  // inside the radius of 5.
  for (int32_t i = 0; i < 40; ++i)
    enemies.push_back(Spawn(kEvil, 50.0f + 0.1f * (i % 6), 50.0f + 0.1f * (i / 6)));
  EXPECT_TRUE(spire->Apply(Cast(spire, m_pHero), nullptr, D3DXVECTOR4(50.0f, 0.0f, 50.0f, 1.0f)));
  const auto dead =
      std::count_if(enemies.begin(), enemies.end(), [](rpgCharacter_c* c) { return !c->IsAlive(); });
  // All 40 are in reach of a deadly blow, so 32 is the most that one spire hits. The pointers are
  // read here, before the world steps on.
  EXPECT_EQ(dead, 32);
  // The following frames have to cope with the characters that died during the walk.
  for (int32_t i = 0; i < 10; ++i) Step();
}

TEST_F(AttachingSpellsTest, PlacedRainsTickEachSecondAndTheUltimaEveryTwo) {
  auto* rain = Make<rpgSpell_Ranged_Damage_c<rpgSpellInfo_Earth_StoneRain_c, rpgAC_Earth_StoneRain_c>,
                    rpgSpellInfo_Earth_StoneRain_c>();
  auto* ultima = Make<rpgSpell_Victor_Ultima_c, rpgSpellInfo_victor_ultima_c>();
  using Is_t = bool (*)(rpgAttachedCast_c*);
  const struct {
    rpgSpell_c* spell;
    double period;
    Is_t is;
  } cases[] = {{rain, 1.0, [](rpgAttachedCast_c* e) { return !!dynamic_cast<rpgAC_Earth_StoneRain_c*>(e); }},
               {ultima, 2.0,
                [](rpgAttachedCast_c* e) { return !!dynamic_cast<rpgAC_Victor_StormOfVengeance_c*>(e); }}};
  for (const auto& c : cases) {
    Constant(c.spell->m_pInfo->m_Record.m_Radius, 7.0f);
    Constant(c.spell->m_pInfo->m_Record.m_Duration, 12.0f);
    // Apply returns only success or failure, so the new effect is found by comparing the world's
    // list before and after.
    const std::vector<rpgAttachedCast_c*> before = WorldEffects();
    const D3DXVECTOR4 point(40.0f, 0.0f, 20.0f, 1.0f);
    EXPECT_TRUE(c.spell->Apply(Cast(c.spell, m_pHero), nullptr, point));
    std::vector<rpgAttachedCast_c*> after = WorldEffects();
    ASSERT_EQ(after.size(), before.size() + 1);
    rpgAttachedCast_c* placed = nullptr;
    for (rpgAttachedCast_c* effect : after)
      if (std::find(before.begin(), before.end(), effect) == before.end()) placed = effect;
    auto* periodic = dynamic_cast<rpgAC_Periodic_c*>(placed);
    ASSERT_NE(periodic, nullptr);
    EXPECT_TRUE(c.is(placed));
    EXPECT_DOUBLE_EQ(periodic->m_dPeriod, c.period);
    // No tick has been counted yet when the effect has just been placed.
    EXPECT_DOUBLE_EQ(periodic->m_dLastTime, 0.0);
    // The radius, the point and the duration are taken over when the effect is placed; the height
    // of the point is not checked.
    EXPECT_FLOAT_EQ(periodic->m_Sphere.radius, 7.0f);
    EXPECT_FLOAT_EQ(periodic->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(periodic->GetPosition().z, 20.0f);
    EXPECT_DOUBLE_EQ(periodic->m_dRemaining, 12.0);
    EXPECT_EQ(periodic->m_bAreaIndependent, 1);
  }
}

TEST_F(AttachingSpellsTest, TheEarthquakeShakesAroundItsCasterEachSecond) {
  auto* quake =
      Make<rpgSpell_Earth_EarthQuake_c<rpgSpellInfo_earth_earthquake_c>, rpgSpellInfo_earth_earthquake_c>();
  Constant(quake->m_pInfo->m_Record.m_Duration, 5.0f);
  // No target is given: the effect goes onto the caster.
  EXPECT_TRUE(Apply(quake, m_pHero, nullptr));
  std::vector<rpgAttachedCast_c*> effects = Effects(m_pHero);
  ASSERT_EQ(effects.size(), 1u);
  auto* shaking = dynamic_cast<rpgAC_Earth_Quake_c*>(effects[0]);
  ASSERT_NE(shaking, nullptr);
  EXPECT_DOUBLE_EQ(shaking->m_dPeriod, 1.0);
  // The effect's position is compared with the caster's own, so the test holds wherever the hero
  // is set up.
  EXPECT_FLOAT_EQ(shaking->GetPosition().x, m_pHero->GetPosition().x);
}

TEST_F(AttachingSpellsTest, TheFlareBurnsOnlyTheLivingAndTeleportMovesTheCaster) {
  auto* flare = Make<rpgSpell_Tel_Flare_c, rpgSpellInfo_tel_flare_c>();
  rpgCharacter_c* living = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* dead = Spawn(kEvil, 8.0f, 10.0f);
  ASSERT_TRUE(living && dead);
  dead->SetHealthValue(0.0f);
  EXPECT_TRUE(Apply(flare, m_pHero, living));
  // On a dead target the flare reports success but attaches nothing, so only the list of effects
  // shows the difference.
  EXPECT_TRUE(Apply(flare, m_pHero, dead));
  ASSERT_EQ(Effects(living).size(), 1u);
  EXPECT_NE(dynamic_cast<rpgAC_DOT_c*>(Effects(living)[0]), nullptr);
  EXPECT_TRUE(Effects(dead).empty());

  auto* teleport = Make<rpgSpell_Skill_Teleport_c, rpgSpellInfo_Skill_Teleport_c>();
  rpgCast_c* cast = Cast(teleport, m_pHero);
  EXPECT_TRUE(teleport->CanApply(cast, nullptr));
  // The destination is the point of the cast; no target character is involved.
  EXPECT_TRUE(teleport->Apply(cast, nullptr, D3DXVECTOR4(25.0f, 0.0f, 26.0f, 1.0f)));
  EXPECT_FLOAT_EQ(m_pHero->GetPosition().x, 25.0f);
  EXPECT_FLOAT_EQ(m_pHero->GetPosition().z, 26.0f);
}

}  // namespace
}  // namespace test
