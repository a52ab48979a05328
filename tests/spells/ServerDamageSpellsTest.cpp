// ServerDamageSpellsTest.cpp -- the server behaviours of the damage spells on a played map: the
// spells that strike at once (killing touch, share of health, drain life), the area spells and
// their chance of an effect, and the strikes (radius 0, whirlwind, stun, shield bash, knock-down),
// each over a test information with the parameters a case needs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgSecondaryEffects.h"
#include "spells/rpgStunt.h"
#include "spells/rpgSpellDirectDamage.h"
#include "spells/rpgSpellProjectiles.h"
#include "spells/rpgSpellStrikes.h"
#include "spells/rpgWeaponDamage.h"
#include "tests/spells/CastObjectsTestSupport.h"

namespace test {
namespace {

// What a case gives its spell: parameters A, B, C, a radius and the physical damage of a hit.
struct SpellValues_t {
  // The defaults let a case name only the values it tests. With A, B, C and the radius at 0, a
  // chance fails and an area reaches no one unless the case asks for it.
  float m_fA = 0.0f;
  float m_fB = 0.0f;
  float m_fC = 0.0f;
  float m_fRadius = 0.0f;
  // A hit of 10 is well below the 100 health most cases start from, so its victim survives and an
  // effect that needs a living target can follow.
  float m_fDamage = 10.0f;
};

// A hostile castable spell's information with the values at every level.
rpgSpellInfo_c* TestInfo(const SpellValues_t& values) {
  // The information goes straight into a spell's constructor at each call; nothing here deletes
  // it.
  auto* info = new rpgSpellInfo_c;
  // The page must differ from the weapon page, because a cast of a weapon page spell also takes
  // the damage entries of worn items. The claim the past test learns its spell under this page and
  // index.
  info->m_iPage = 4;
  info->m_iIndex = 17;
  info->m_uFlags = kSpellInfoHostile | kSpellInfoCastable;
  info->m_szName = "test_damage_spell";
  rpgSpellTable_c& record = info->m_Record;
  // The list is emptied first so that the pushes land at places 0, 1 and 2, where the spells read
  // A, B and C.
  record.m_Params.Empty();
  for (float value : {values.m_fA, values.m_fB, values.m_fC})
    record.m_Params.Push(rpgLevelPair_t{value, value});
  // A pair holds the value at level 1 and at level 20, with a straight line between them. Equal
  // ends give the same radius whatever level the cast has.
  record.m_Radius = {values.m_fRadius, values.m_fRadius};
  return info;
}

// The rules of a family whose hits take the case's damage whatever the time of day: the tests
// load no coefficients of the pages' states.
template <class Rules>
class FixedDamage_T : public Rules {
 public:
  // Everything but the damage range stays with Rules, so targeting, chances and effects run
  // through the spell class under test.
  FixedDamage_T(rpgSpellInfo_c* info, float damage) : Rules(info), m_fDamage(damage) {}
  bool ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) override {
    // The same amount goes to both ends, so a draw between them cannot vary the hit. It is added,
    // not assigned, so what the range already holds stays: worn items' entries survive beside it.
    range.m_pMin->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += m_fDamage;
    range.m_pMax->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += m_fDamage;
    // True reports that the spell deals damage; the weapon spells further down return false when
    // they have none to give.
    return true;
  }
  float m_fDamage;
};

// Rules is named at the call and the values come as designated initialisers, as in
// Make<rpgStrikeSpell_c>({.m_fRadius = 4.0f}). The result is held by the base class, so the cases
// reach it through the common spell interface.
template <class Rules>
std::unique_ptr<rpgSpell_c> Make(const SpellValues_t& values) {
  return std::make_unique<FixedDamage_T<Rules>>(TestInfo(values), values.m_fDamage);
}

// The hero of the base fixture is the caster in every case. It stands at x 10, z 10, so a
// character spawned at (13, 10) is 3 away.
class ServerDamageSpellsTest : public CastObjectsTest {
 protected:
  void SetUp() override {
    // The base comes first because it makes the hero that the lines below use.
    CastObjectsTest::SetUp();
    // The effect spells the hits cast, which the caster casts at its learned level.
    ASSERT_GT(SpellServerRegisterAll(), 0);
    // The book has to exist before Change can enter levels in it.
    m_pHero->CreateSpellBook();
    for (int32_t index :
         {kRpgEffectStun, kRpgEffectKnockdown, kRpgEffectFreeze, kRpgEffectPoison, kRpgEffectBleeding})
      m_pHero->m_SpellBook.Change(SPELL_PAGE_UNOFFICIAL, index, 1.0f);
  }
  void TearDown() override {
    // The effects the table's spells attached end with the game, before their spells go.
    CastObjectsTest::TearDown();
    ServerSpellTableDelete();
  }
  D3DXVECTOR4 HeroAt() { return m_pHero->GetPosition(); }
  // The cast of the spell by the hero, performed at the target; the cast let go.
  bool CastAt(rpgSpell_c* spell, rpgCharacter_c* target) {
    // Apply is called directly and CanApply is not asked, so these cases show what Apply itself
    // does with a null, friendly or dead target. Its result is kept before the test's hold on the
    // cast is released.
    rpgCast_c* cast = MakeCast(spell, m_pHero, HeroAt());
    const bool applied = spell->Apply(cast, target, HeroAt());
    cast->Release();
    return applied;
  }
  // The casts of the unofficial spell at the index the clients were told of.
  static int EffectCasts(const std::vector<Bytes>& packets, int32_t index) {
    // Packets are unpacked one at a time, each wrapped in a list of its own, so that two casts of
    // the same effect count as two. Only casts in the applied mode that are not managed elsewhere
    // count, which leaves out other creation messages of the same spell.
    int n = 0;
    for (const Bytes& packet : packets) {
      NetMsgCastCreate_t message;
      if (Unpack(std::vector<Bytes>{packet}, NET_MSG_CAST_CREATE, &message) &&
          message.m_iPage == SPELL_PAGE_UNOFFICIAL && message.m_iIndex == index &&
          !message.m_bManagedElsewhere && message.m_iMode == RPG_CAST_APPLIED)
        ++n;
    }
    return n;
  }
  // A hit writes its duration into the information of the effect spell in the shared table, so
  // this reads what the latest hit left there. The cast to the injected class is unchecked: the
  // index must be that of an effect whose information is of that class.
  static float Injected(int32_t index) {
    return static_cast<float>(
        static_cast<rpgSpellInfoInjected_c*>(ServerSpellGet(SPELL_PAGE_UNOFFICIAL, index)->m_pInfo)
            ->m_dInjectedDuration);
  }
};

// Direct damage ---------------------------------------------------------------------------------

TEST_F(ServerDamageSpellsTest, AKillingTouchTakesAllTheHealthOfAnEnemyByItsChanceAndSparesFriends) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 9.0f, 10.0f);
  // The row that kills stands last, because the enemy is not brought back between rows.
  const struct {
    const char* m_pName;
    rpgCharacter_c* m_pTarget;
    float m_fChance;
    bool m_bDies;
  } cases[] = {
      {"no target", nullptr, 100.0f, false},         {"the caster", m_pHero, 100.0f, false},
      {"a friend", friendly, 100.0f, false},         {"an enemy, chance 0", enemy, 0.0f, false},
      {"an enemy, chance 100", enemy, 100.0f, true},
  };
  for (const auto& c : cases) {
    auto spell = Make<rpgInstantDeathSpell_c>({.m_fA = c.m_fChance});
    // Apply returns true even when there is no target or the target is spared, so the result says
    // nothing about a death; the checks below do.
    EXPECT_TRUE(CastAt(spell.get(), c.m_pTarget)) << c.m_pName;
    EXPECT_TRUE(m_pHero->IsAlive()) << c.m_pName;
    EXPECT_TRUE(friendly->IsAlive() && !Hurt(friendly)) << c.m_pName;
    EXPECT_EQ(!enemy->IsAlive(), c.m_bDies) << c.m_pName;
  }
}

TEST_F(ServerDamageSpellsTest, AShareOfHealthTakesTheShareOfWhatTheEnemyHas) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 9.0f, 10.0f);
  // Starting below 100 tells a share of the present health from a share of a full 100: 25 percent
  // of 80 leaves 60, while 25 percent of 100 would leave 55.
  enemy->SetHealthValue(80.0f);
  friendly->SetHealthValue(80.0f);
  auto spell = Make<rpgSpell_Tel_Mass_Teleport_c>({.m_fA = 25.0f});
  EXPECT_TRUE(CastAt(spell.get(), enemy));
  EXPECT_FLOAT_EQ(enemy->GetHealth(), 60.0f);
  // Friend, caster and null target are accepted with true but lose nothing, unlike drain life,
  // which returns false for a friend.
  EXPECT_TRUE(CastAt(spell.get(), friendly));
  EXPECT_TRUE(CastAt(spell.get(), m_pHero));
  EXPECT_TRUE(CastAt(spell.get(), nullptr));
  EXPECT_FLOAT_EQ(friendly->GetHealth(), 80.0f);
}

TEST_F(ServerDamageSpellsTest, DrainLifeHealsTheCasterByWhatTheHitTookTimesA) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  // The higher maximum leaves room for the healing, which would otherwise have nowhere to go at
  // 100 health.
  m_pHero->m_afCharacteristics[RPG_MAX_HP] = 1000.0f;
  m_pHero->SetHealthValue(100.0f);
  auto spell = Make<rpgDrainLifeSpell_c>({.m_fA = 0.5f, .m_fDamage = 30.0f});
  EXPECT_TRUE(CastAt(spell.get(), enemy));
  // The loss is measured, not assumed to be 30, so the check holds whatever the enemy's defences
  // take off. A loss of 30 would bring the caster to 115.
  const float taken = 100.0f - enemy->GetHealth();
  ASSERT_GT(taken, 0.0f);
  EXPECT_FLOAT_EQ(m_pHero->GetHealth(), 100.0f + taken * 0.5f);
  // A friend is not struck, so nothing is drained.
  rpgCharacter_c* friendly = Spawn(kGood, 9.0f, 10.0f);
  // Apply passes on that no hit was made, and the caster's health must be exactly what the first
  // cast left.
  EXPECT_FALSE(CastAt(spell.get(), friendly));
  EXPECT_FLOAT_EQ(m_pHero->GetHealth(), 100.0f + taken * 0.5f);
}

// Area spells ------------------------------------------------------------------------------------

TEST_F(ServerDamageSpellsTest, AnAreaSpellStrikesTheEnemiesWithinItsRadiusAroundTheCaster) {
  // Distances from the caster are 3 for near, 20 for far and 2 for the friend. At radius 5 the
  // friend is inside the circle, so only its side can spare it.
  rpgCharacter_c* near = Spawn(kEvil, 13.0f, 10.0f);
  rpgCharacter_c* far = Spawn(kEvil, 30.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 12.0f, 10.0f);
  const struct {
    float m_fRadius;
    bool m_bNearHurt;
  } cases[] = {{0.0f, false}, {5.0f, true}};
  for (const auto& c : cases) {
    // Everyone starts each row at full health, so damage from one radius cannot be taken for
    // damage from the next.
    for (rpgCharacter_c* each : {near, far, friendly, m_pHero}) each->SetHealthValue(100.0f);
    auto spell = Make<rpgAreaDamageSpell_c>({.m_fRadius = c.m_fRadius});
    // No target is needed, since the circle is drawn around the given position, and a cast that
    // reaches nobody still returns true.
    EXPECT_TRUE(CastAt(spell.get(), nullptr)) << c.m_fRadius;
    EXPECT_EQ(Hurt(near), c.m_bNearHurt) << c.m_fRadius;
    EXPECT_FALSE(Hurt(far) || Hurt(friendly) || Hurt(m_pHero)) << c.m_fRadius;
  }
}

TEST_F(ServerDamageSpellsTest, AnAreaSpellCastForAnotherSpellTakesTheRadiusOfLevelZero) {
  rpgCharacter_c* enemy = Spawn(kEvil, 18.0f, 10.0f);
  auto spell = Make<rpgAreaDamageSpell_c>({});
  // At level 20 the radius is 20, and at level 0 the pair gives its first value, 1. The enemy at
  // distance 8 lies between the two, so being hurt shows which radius was used.
  spell->m_pInfo->m_Record.m_Radius = {1.0f, 20.0f};
  auto other = Make<rpgAreaDamageSpell_c>({});
  // The cast belongs to the other spell. Its level says nothing about the spell being applied, so
  // level 20 must not widen the radius here.
  rpgCast_c* cast = MakeCast(other.get(), m_pHero, HeroAt());
  cast->m_fLevel = 20.0f;
  EXPECT_TRUE(spell->Apply(cast, nullptr, HeroAt()));
  EXPECT_FALSE(Hurt(enemy));
  // Its own cast at level 20 reaches the enemy 8 away.
  cast->m_pSpell = spell.get();
  EXPECT_TRUE(spell->Apply(cast, nullptr, HeroAt()));
  EXPECT_TRUE(Hurt(enemy));
  cast->Release();
}

TEST_F(ServerDamageSpellsTest, AStormFreezesASurvivorByItsChanceThroughTheEffectSpellItFinds) {
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  // The enemy must outlive the hit, because the dead get no effect.
  enemy->m_afCharacteristics[RPG_MAX_HP] = 1000.0f;
  const struct {
    const char* m_pName;
    float m_fChance;
    int m_iTable;  // 0 the registered table, 1 none, 2 every slot a behaviour of plain information
    int m_iFreezes;
  } cases[] = {
      {"chance 100", 100.0f, 0, 1},
      {"chance 0", 0.0f, 0, 0},
      {"no effect spell", 100.0f, 1, 0},
      {"the effect spell of another class", 100.0f, 2, 0},
  };
  for (const auto& c : cases) {
    // The table is filled again for each row because the end of the row deletes it.
    SpellServerRegisterAll();
    if (c.m_iTable != 0) ServerSpellTableDelete();
    // Here the lookup succeeds but finds information without the injected fields. The storm has to
    // check the class before it writes a duration or magnitude, and then cast nothing.
    if (c.m_iTable == 2) ServerSpellTableFill(new rpgSpell_c(new rpgSpellInfo_c));
    enemy->SetHealthValue(1000.0f);
    // A is the chance, B the seconds of freezing and C its magnitude, which the checks below find
    // again as 4 and 30.
    auto storm =
        Make<rpgSpell_Victor_Storm_c>({.m_fA = c.m_fChance, .m_fB = 4.0f, .m_fC = 30.0f, .m_fRadius = 5.0f});
    // Reading the messages and dropping them clears what was sent so far, so the count after the
    // cast covers this cast alone.
    ToClient();
    EXPECT_TRUE(CastAt(storm.get(), nullptr)) << c.m_pName;
    // The damage does not depend on the effect: it lands in every row, also with no table at all.
    EXPECT_LT(enemy->GetHealth(), 1000.0f) << c.m_pName;
    EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectFreeze), c.m_iFreezes) << c.m_pName;
    if (c.m_iFreezes) {
      // This lookup is made only where a freeze is expected, which is the row with the registered
      // table and so with information of this class.
      auto* info = static_cast<rpgSpellInfoInjectedMagnitude_c*>(
          ServerSpellGet(SPELL_PAGE_UNOFFICIAL, kRpgEffectFreeze)->m_pInfo);
      EXPECT_DOUBLE_EQ(info->m_dInjectedDuration, 4.0);
      EXPECT_FLOAT_EQ(info->m_fInjectedMagnitude, 30.0f);
    }
    // The attached freeze refers to a spell of the table, so it has to end before the table is
    // deleted.
    enemy->DestroyAttachedCasts();
    ServerSpellTableDelete();
  }
}

TEST_F(ServerDamageSpellsTest, AnAreaWalkOutlivesAHitThatKillsAndRemovesItsVictim) {
  // Two enemies a hit kills; the world lets each go as it dies and is removed (ASan watches).
  rpgCharacter_c* first = Spawn(kEvil, 11.0f, 10.0f);
  rpgCharacter_c* second = Spawn(kEvil, 12.0f, 10.0f);
  // With 1 health against a hit of 500 both die within the same walk over the area, the first
  // while the second is still to be visited.
  for (rpgCharacter_c* each : {first, second}) each->SetHealthValue(1.0f);
  // A sure chance rules out luck: if no stun is sent, it is because the victims are dead.
  auto spell = Make<rpgSpell_Victor_SealOfCremate_c>(
      {.m_fA = 100.0f, .m_fB = 2.0f, .m_fRadius = 5.0f, .m_fDamage = 500.0f});
  ToClient();
  EXPECT_TRUE(CastAt(spell.get(), nullptr));
  EXPECT_FALSE(first->IsAlive());
  EXPECT_FALSE(second->IsAlive());
  // The dead are not stunned.
  EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectStun), 0);
}

// Strikes ----------------------------------------------------------------------------------------

TEST_F(ServerDamageSpellsTest, AStrikeWithoutARadiusHitsOnlyItsTargetWhenItIsALivingEnemy) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  // Half a unit from the target, this enemy would be caught by almost any splash.
  rpgCharacter_c* beside = Spawn(kEvil, 11.5f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 9.0f, 10.0f);
  auto strike = Make<rpgStrikeSpell_c>({});
  const struct {
    const char* m_pName;
    rpgCharacter_c* m_pTarget;
    float m_fHealth;  // the target's before
    bool m_bHurt;
  } cases[] = {
      {"an enemy", enemy, 100.0f, true},
      {"a friend", friendly, 100.0f, false},
      {"the caster", m_pHero, 100.0f, false},
      {"a dead enemy", enemy, 0.0f, false},
  };
  for (const auto& c : cases) {
    // The reset comes before the row's own health is set; the other way round, the dead enemy
    // would be revived before the strike.
    for (rpgCharacter_c* each : {enemy, beside, friendly, m_pHero}) each->SetHealthValue(100.0f);
    c.m_pTarget->SetHealthValue(c.m_fHealth);
    EXPECT_TRUE(CastAt(strike.get(), c.m_pTarget)) << c.m_pName;
    // The comparison is with the health the row set, not with 100, so the dead enemy counts as
    // unhurt: 0 is not below 0.
    EXPECT_EQ(c.m_pTarget->GetHealth() < c.m_fHealth, c.m_bHurt) << c.m_pName;
    EXPECT_FALSE(Hurt(beside)) << c.m_pName;
  }
}

TEST_F(ServerDamageSpellsTest, AWhirlwindHitsEveryLivingEnemyAroundOnceAndLeavesFriendsAlone) {
  rpgCharacter_c* target = Spawn(kEvil, 11.0f, 10.0f);
  // The enemies stand on different sides of the hero, so a strike that covered only the direction
  // of the target would miss some. With radius 4 the two others at distance 2 are inside and far,
  // at 10, is outside.
  rpgCharacter_c* left = Spawn(kEvil, 8.0f, 10.0f);
  rpgCharacter_c* behind = Spawn(kEvil, 10.0f, 12.0f);
  rpgCharacter_c* far = Spawn(kEvil, 20.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 10.0f, 8.0f);
  auto whirlwind = Make<rpgKnockdownStrikeSpell_c>({.m_fRadius = 4.0f});
  EXPECT_TRUE(CastAt(whirlwind.get(), target));
  // The target, inside the circle too, is hit once: as much as the others.
  EXPECT_TRUE(Hurt(target));
  // A second hit on the target would show as a difference, for example 80 health against 90.
  EXPECT_FLOAT_EQ(left->GetHealth(), target->GetHealth());
  EXPECT_FLOAT_EQ(behind->GetHealth(), target->GetHealth());
  EXPECT_FALSE(Hurt(far) || Hurt(friendly) || Hurt(m_pHero));
}

TEST_F(ServerDamageSpellsTest, AStrikeEffectComesByItsChanceOnlyToAnEnemyItHitAndThatLives) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 9.0f, 10.0f);
  // The friend's row has a sure chance, so only the missing hit can keep the stun away.
  const struct {
    const char* m_pName;
    rpgCharacter_c* m_pTarget;
    float m_fChance;
    float m_fDamage;
    int m_iStuns;
  } cases[] = {
      {"chance 100", enemy, 100.0f, 10.0f, 1},
      {"chance 0", enemy, 0.0f, 10.0f, 0},
      {"a friend", friendly, 100.0f, 10.0f, 0},
  };
  for (const auto& c : cases) {
    for (rpgCharacter_c* each : {enemy, friendly}) each->SetHealthValue(100.0f);
    // A is the chance and B the seconds of the stun.
    auto stun = Make<rpgStunStrikeSpell_c>({.m_fA = c.m_fChance, .m_fB = 3.0f, .m_fDamage = c.m_fDamage});
    ToClient();
    EXPECT_TRUE(CastAt(stun.get(), c.m_pTarget)) << c.m_pName;
    EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectStun), c.m_iStuns) << c.m_pName;
    if (c.m_iStuns) {
      // Read only after a stun was sent, since the shared information would otherwise still hold
      // an earlier value.
      EXPECT_FLOAT_EQ(Injected(kRpgEffectStun), 3.0f);
    }
  }
  // Bleeding: its amount cut to a whole number, for B seconds.
  auto bleed = Make<rpgBleedStrikeSpell_c>({.m_fA = 100.0f, .m_fB = 5.0f, .m_fC = 2.75f});
  ToClient();
  EXPECT_TRUE(CastAt(bleed.get(), enemy));
  EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectBleeding), 1);
  auto* bleeding = static_cast<rpgSpellInfoInjectedDamage_c*>(
      ServerSpellGet(SPELL_PAGE_UNOFFICIAL, kRpgEffectBleeding)->m_pInfo);
  // Rounding to the nearest would give 3 for 2.75, so 2 proves the fraction is dropped.
  EXPECT_EQ(bleeding->m_iInjectedAmount, 2);
  EXPECT_DOUBLE_EQ(bleeding->m_dInjectedDuration, 5.0);
}

TEST_F(ServerDamageSpellsTest, AShieldBashTellsItsKnockBackOnlyWhenItsChancePasses) {
  // The enemy is 3 away in x and 4 in z, a distance of 5, which makes the direction come out in
  // round tenths.
  rpgCharacter_c* enemy = Spawn(kEvil, 13.0f, 14.0f);
  for (float chance : {0.0f, 100.0f}) {
    enemy->SetHealthValue(100.0f);
    // A is the chance of the push and B its strength.
    auto bash = Make<rpgSpell_SkillFighter_BashAndKnockBack_c>({.m_fA = chance, .m_fB = 10.0f});
    ToClient();
    EXPECT_TRUE(CastAt(bash.get(), enemy));
    NetMsgKnockback_t push;
    const bool told = Unpack(ToClient(), NET_MSG_KNOCKBACK, &push);
    EXPECT_EQ(told, chance > 0.0f) << chance;
    // Without a message nothing was unpacked into push, so its fields must not be read.
    if (!told) continue;
    EXPECT_EQ(push.m_iCharacter, static_cast<int32_t>(enemy->GetNetworkId()));
    // From (10, 0, 10) to (13, 0, 14): the unit vector (0.6, 0, 0.8), its height 0.6, times 10.
    EXPECT_NEAR(push.m_afPush[0], 6.0f, 1e-4f);
    EXPECT_NEAR(push.m_afPush[1], 6.0f, 1e-4f);
    EXPECT_NEAR(push.m_afPush[2], 8.0f, 1e-4f);
  }
}

// The push is a plain function of two positions and a strength, so it needs no world or fixture. A
// length of 5 in the first row gives (0.6, 0, 0.8); the height becomes 0.6 and the strength 2
// doubles all three.
TEST(StrikeKnockbackTest, NormalisesInSpaceThenSetsTheHeightAndIsStraightUpAtOneSpot) {
  const struct {
    D3DXVECTOR4 m_From, m_To;
    float m_fStrength;
    float m_afExpected[3];
  } cases[] = {
      {{0, 0, 0, 1}, {3, 0, 4, 1}, 2.0f, {1.2f, 1.2f, 1.6f}},
      // The height difference takes its share of the length before it is replaced.
      {{0, 0, 0, 1}, {3, 4, 0, 1}, 1.0f, {0.6f, 0.6f, 0.0f}},
      {{5, 1, 5, 1}, {5, 1, 5, 1}, 10.0f, {0.0f, 6.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    // In the second row the length is 5 with the height counted, so x is 3 / 5 = 0.6; dropping the
    // height first would give 1. In the third row the length is 0, where a plain division would
    // give no number, and only the height 0.6 times 10 is left.
    const D3DXVECTOR4 push = RpgStrikeKnockback(c.m_From, c.m_To, c.m_fStrength);
    EXPECT_NEAR(push.x, c.m_afExpected[0], 1e-5f);
    EXPECT_NEAR(push.y, c.m_afExpected[1], 1e-5f);
    EXPECT_NEAR(push.z, c.m_afExpected[2], 1e-5f);
    EXPECT_FALSE(std::isnan(push.x) || std::isnan(push.z));
  }
}

TEST_F(ServerDamageSpellsTest, AKnockDownHitsItsTargetAndAttachesTheCast) {
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  auto knockDown = Make<rpgSpell_SkillFighter_KnockDown_c>({});
  // The cast is made by hand instead of through CastAt because its address is compared with the
  // attached one below.
  rpgCast_c* cast = MakeCast(knockDown.get(), m_pHero, HeroAt());
  // This spell needs a target, which CanApply decides before anything is struck.
  EXPECT_FALSE(knockDown->CanApply(cast, nullptr));
  EXPECT_TRUE(knockDown->CanApply(cast, enemy));
  EXPECT_TRUE(knockDown->Apply(cast, enemy, HeroAt()));
  EXPECT_TRUE(Hurt(enemy));
  // Fatal on failure, because the next line follows this pointer.
  ASSERT_NE(enemy->m_pCastIntersects, nullptr);
  EXPECT_EQ(enemy->m_pCastIntersects->m_pAttached->m_pCast, cast);
  // The attachment ends before the cast is released and before the spell, which lives only in this
  // test, is destroyed.
  enemy->DestroyAttachedCasts();
  cast->Release();
}

// Projectile spells -----------------------------------------------------------------------------

TEST_F(ServerDamageSpellsTest, AProjectileSpellLaunchesItsMembersProjectileBoundToTheCastWhereItStarts) {
  const struct {
    const char* m_pName;
    rpgSpell_c* m_pSpell;
    // A reference is enough, since type information objects live as long as the program.
    const std::type_info& m_Projectile;
  } cases[] = {
      {"damage", new rpgProjectileSpellOf_T<rpgProjectile_Damage_c>(TestInfo({})),
       typeid(rpgProjectile_Damage_c)},
      {"ray", new rpgProjectileSpellOf_T<rpgStunt_Damage_c>(TestInfo({})), typeid(rpgStunt_Damage_c)},
      {"rail", new rpgProjectileSpellOf_T<rpgStunt_Rail_c>(TestInfo({})), typeid(rpgStunt_Rail_c)},
      {"claim the past", new rpgSpell_Tel_ClaimThePast_c(TestInfo({})), typeid(rpgProjectile_Damage_c)},
      {"freezing arrow", new rpgSpell_Water_FreezingArrow_c(TestInfo({})),
       typeid(rpgProjectile_DamageAndFreeze_c)},
      {"stun shot", new rpgSpell_SkillFighter_StunShot(TestInfo({})), typeid(rpgProjectile_DamageAndStun_c)},
      {"breathless pain", new rpgSpell_Air_BreathlessPain_c(TestInfo({})), typeid(rpgProjectile_Attach_c)},
  };
  for (const auto& c : cases) {
    // The row's raw pointer gets its owner here, so the spell is deleted at the end of each pass.
    std::unique_ptr<rpgSpell_c> spell(c.m_pSpell);
    // The start differs from the hero's own position, so a projectile launched from the caster
    // would be noticed.
    const D3DXVECTOR4 from(12.0f, 1.0f, 13.0f, 1.0f);
    rpgCast_c* cast = MakeCast(spell.get(), m_pHero, from);
    const int32_t before = ObjectsOfClass(SERVER_CLASS_PROJECTILE);
    EXPECT_TRUE(spell->Apply(cast, nullptr, from)) << c.m_pName;
    EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_PROJECTILE), before + 1) << c.m_pName;
    // Ids are given out in rising order, so the one before the next free id is the projectile just
    // launched.
    auto* projectile =
        dynamic_cast<rpgProjectile_c*>(FindById(Game()->m_Projectiles, Game()->m_Projectiles.m_uNextId - 1));
    ASSERT_NE(projectile, nullptr) << c.m_pName;
    // The exact class is compared; the cast above would also accept a class derived from the
    // expected one.
    EXPECT_EQ(typeid(*projectile), c.m_Projectile) << c.m_pName;
    EXPECT_EQ(projectile->m_pCast, cast) << c.m_pName;
    EXPECT_EQ(projectile->GetManager(), m_pHero->GetOwner()) << c.m_pName;
    EXPECT_EQ(projectile->GetWorld(), m_pWorld->m_iWorldId) << c.m_pName;
    // The fourth row of a Direct3D matrix holds the translation.
    const D3DXMATRIX& at = projectile->GetTransform();
    EXPECT_EQ(D3DXVECTOR3(at._41, at._42, at._43), D3DXVECTOR3(12.0f, 1.0f, 13.0f)) << c.m_pName;
    // The projectile still points to the cast, whose spell goes at the end of this pass, so it is
    // ended first.
    projectile->Vanish();
    cast->Release();
  }
  // Breathless pain's effect is a damage over time of the cast's world.
  rpgSpell_Air_BreathlessPain_c pain(TestInfo({}));
  rpgCast_c* cast = MakeCast(&pain, m_pHero, HeroAt());
  // The effect is created without being attached to anyone, so the test releases it itself.
  rpgAttachedCast_c* effect = pain.CreateAttachedCast(cast, m_pHero);
  EXPECT_NE(dynamic_cast<rpgAC_DOT_c*>(effect), nullptr);
  effect->Release();
  // A null cast gives no effect instead of being followed.
  EXPECT_EQ(pain.CreateAttachedCast(nullptr, m_pHero), nullptr);
  cast->Release();
}

TEST_F(ServerDamageSpellsTest, AFreezingArrowFreezesByItsChanceAfterItsHit) {
  rpgCharacter_c* enemy = Spawn(kEvil, 14.0f, 10.0f);
  enemy->m_afCharacteristics[RPG_MAX_HP] = 1000.0f;
  for (float chance : {0.0f, 100.0f}) {
    enemy->SetHealthValue(1000.0f);
    auto arrow = Make<rpgSpell_Water_FreezingArrow_c>({.m_fA = chance, .m_fB = 3.0f, .m_fC = 40.0f});
    rpgCast_c* cast = MakeCast(arrow.get(), m_pHero, HeroAt());
    // Apply only launches the arrow; the damage and the chance of freezing are worked out in
    // OnHit.
    EXPECT_TRUE(arrow->Apply(cast, enemy, HeroAt()));
    auto* shot =
        dynamic_cast<rpgProjectile_c*>(FindById(Game()->m_Projectiles, Game()->m_Projectiles.m_uNextId - 1));
    ASSERT_NE(shot, nullptr);
    // The launch may have sent messages of its own, so they are cleared before the hit.
    ToClient();
    // The hit is called directly, without letting the arrow fly, so no time has to pass in the
    // world.
    shot->OnHit(enemy, enemy->GetPosition());
    EXPECT_LT(enemy->GetHealth(), 1000.0f) << chance;
    EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectFreeze), chance > 0.0f ? 1 : 0) << chance;
    cast->Release();
  }
}

// Weapon shots' poison and bleeding -------------------------------------------------------------

TEST_F(ServerDamageSpellsTest, ABulletPoisonsAndBleedsByTheLearnedSkillsButNeverTwice) {
  // The steampunk poisons (a sure chance, 6 s of 3 a tick) and shattering bullets (a sure chance,
  // 2 a tick for 5 s), learned on the real table.
  const struct {
    // The two skills keep their parameters in different orders: the first has chance, seconds,
    // amount and the second amount, seconds, chance.
    int32_t m_iIndex;
    float m_afParams[3];
  } skills[] = {{9, {100.0f, 6.0f, 3.0f}}, {10, {2.0f, 5.0f, 100.0f}}};
  for (const auto& skill : skills) {
    rpgSpellTable_c& record = ServerSpellGet(6, skill.m_iIndex)->m_pInfo->m_Record;
    // The registered values are replaced through the shared information, so this holds for the
    // table until it is deleted in TearDown.
    record.m_Params.Empty();
    for (float value : skill.m_afParams) record.m_Params.Push(rpgLevelPair_t{value, value});
    m_pHero->m_SpellBook.Change(6, skill.m_iIndex, 1.0f);
  }
  // High accuracy against no evasion brings the hit chance to its upper value, 0.95, which still
  // leaves a miss possible.
  m_pHero->m_afCharacteristics[RPG_ACCURACY] = 1000.0f;
  rpgCharacter_c* enemy = Spawn(kEvil, 14.0f, 10.0f);
  enemy->m_afCharacteristics[RPG_EVASION] = 0.0f;
  auto gun = Make<rpgSpell_c>({});
  const struct {
    const char* m_pName;
    // An effect already carried blocks only its own kind: a bleeding enemy is still poisoned and a
    // poisoned one still bleeds.
    int32_t m_iCarries;  // the effect the enemy carries before, -1 none
    int m_iPoisons, m_iBleedings;
  } cases[] = {
      {"poison and bleeding", -1, 1, 1},
      {"already bleeding", kRpgEffectBleeding, 1, 0},
      {"already poisoned", kRpgEffectPoison, 0, 1},
  };
  for (const auto& c : cases) {
    enemy->SetHealthValue(100.0f);
    rpgCast_c carried(m_pWorld, true);
    if (c.m_iCarries >= 0) {
      carried.Setup(-1, ServerSpellGet(SPELL_PAGE_UNOFFICIAL, c.m_iCarries), m_pHero);
      ASSERT_NE(enemy->AttachCast(&carried), nullptr) << c.m_pName;
    }
    // A draw the hit chance of 0.95 lets through.
    uint32_t seed = 1;
    for (;; ++seed) {
      // The draw is tried on a copy of the seed, so the generator later starts from the seed
      // itself and repeats the draw that was found.
      uint32_t state = seed;
      if (RandomLcgFloatRange(&state, 0.0f, 1.0f) < 0.5f) break;
    }
    // The seed is set right before the shot, so that the hit takes the first draw.
    g_CharacterRandom.SetSeed(seed);
    rpgCast_c* cast = MakeCast(gun.get(), m_pHero, HeroAt());
    auto* bullet = Launch<rpgProjectileWeaponBullet_Damage_c>(cast);
    // Attaching the carried effect and launching the bullet come before this, so neither can be
    // counted as an effect of the hit.
    ToClient();
    bullet->OnHit(enemy, enemy->GetPosition());
    // The messages are kept because reading them clears them, and two effects are counted from the
    // same list.
    const std::vector<Bytes> told = ToClient();
    EXPECT_TRUE(Hurt(enemy)) << c.m_pName;
    EXPECT_EQ(EffectCasts(told, kRpgEffectPoison), c.m_iPoisons) << c.m_pName;
    EXPECT_EQ(EffectCasts(told, kRpgEffectBleeding), c.m_iBleedings) << c.m_pName;
    if (c.m_iPoisons) {
      auto* poison = static_cast<rpgSpellInfoInjectedDamage_c*>(
          ServerSpellGet(SPELL_PAGE_UNOFFICIAL, kRpgEffectPoison)->m_pInfo);
      EXPECT_EQ(poison->m_iInjectedChannel, RPG_POISON_DAMAGE) << c.m_pName;
      EXPECT_EQ(poison->m_iInjectedAmount, 3) << c.m_pName;
      EXPECT_DOUBLE_EQ(poison->m_dInjectedDuration, 6.0) << c.m_pName;
    }
    // The carried cast is a local of this pass, so the enemy has to drop it before it goes out of
    // scope.
    enemy->DestroyAttachedCasts();
    cast->Release();
  }
}

// Weapon damage ----------------------------------------------------------------------------------

// The weapons and ammunition of the cases, filed in the items table for one test.
class ServerWeaponSpellsTest : public ServerDamageSpellsTest {
 protected:
  // A weapon names the class of ammunition it fires. Bolts have the class the crossbow asks for
  // and arrows do not, which gives one matching and one failing pair.
  static constexpr uint32_t kBoltClass = 0x0102;
  static constexpr uint32_t kArrowClass = 0x0103;
  void SetUp() override {
    ServerDamageSpellsTest::SetUp();
    File(m_Crossbow, "test_crossbow", 0x0101, 10, 20, kBoltClass);
    File(m_Bolts, "test_bolts", kBoltClass, 2, 4, 0);
    File(m_Arrows, "test_arrows", kArrowClass, 1, 1, 0);
    // The class 0 as ammunition means that the bow needs none.
    File(m_Bow, "test_bow", 0x0104, 5, 5, 0);
    // The hero's own 3 to 7 differs at both ends from the weapons' ranges, so a sum shows whether
    // it was included.
    m_pHero->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MIN] = 3.0f;
    m_pHero->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MAX] = 7.0f;
  }
  void TearDown() override {
    // The items are members of the fixture and were registered by address, so the tables are freed
    // while the items still exist.
    ItemTablesFree();
    ServerDamageSpellsTest::TearDown();
  }
  static void File(rpgItemClass_t& item, const char* name, uint32_t itemClass, int32_t min, int32_t max,
                   uint32_t fires) {
    item.m_szName = name;
    item.m_uClass = itemClass;
    item.m_iPhysicalDamageMin = min;
    item.m_iPhysicalDamageMax = max;
    item.m_uAmmunitionClass = fires;
    ASSERT_TRUE(rpgItemClassRegister(&item));
  }
  // The physical damage range the spell gives a cast with the weapon and ammunition names; false
  // when it gives none.
  bool Range(rpgSpell_c* spell, const char* weapon, const char* ammunition, float* min, float* max) {
    rpgCast_c* cast = MakeCast(spell, m_pHero, HeroAt());
    // The cast carries names, not records, and the spell looks them up; an empty or unknown name
    // therefore stands for a missing weapon.
    std::snprintf(cast->m_szWeapon, sizeof(cast->m_szWeapon), "%s", weapon);
    std::snprintf(cast->m_szAmmunition, sizeof(cast->m_szAmmunition), "%s", ammunition);
    rpgDamageRecord_t low, high;
    rpgDamageRange_t range{m_pHero, &low, &high, cast};
    const bool dealt = spell->ComputeDamage(m_pHero, 2, 1.0f, range);
    *min = low.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue;
    *max = high.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue;
    cast->Release();
    return dealt;
  }

  rpgItemClass_t m_Crossbow, m_Bolts, m_Arrows, m_Bow;
};

TEST_F(ServerWeaponSpellsTest, ARangedWeaponDealsItsRecordsAndItsAmmunitionsDamageAndTheBowTheArchersToo) {
  // The last template argument decides whether the shooter's own damage is added.
  rpgRangedWeaponSpellOf_T<rpgProjectileWeapon_Damage_c, false> crossbow(TestInfo({}));
  rpgRangedWeaponSpellOf_T<rpgProjectileWeapon_Damage_c, true> bow(TestInfo({}));
  const struct {
    const char* m_pName;
    rpgSpell_c* m_pSpell;
    const char* m_pWeapon;
    const char* m_pAmmunition;
    bool m_bDealt;
    float m_fMin, m_fMax;
  } cases[] = {
      {"crossbow and bolts", &crossbow, "test_crossbow", "test_bolts", true, 12.0f, 24.0f},
      {"crossbow and arrows", &crossbow, "test_crossbow", "test_arrows", false, 0.0f, 0.0f},
      {"crossbow without ammunition", &crossbow, "test_crossbow", "", false, 0.0f, 0.0f},
      {"no weapon record", &crossbow, "no_such_weapon", "test_bolts", false, 0.0f, 0.0f},
      {"bow", &bow, "test_bow", "", true, 8.0f, 12.0f},
      {"the bow's form with a crossbow", &bow, "test_crossbow", "test_bolts", true, 15.0f, 31.0f},
  };
  // Crossbow and bolts give 10 + 2 = 12 and 20 + 4 = 24. The bow adds the archer: 5 + 3 = 8 and 5
  // + 7 = 12. The bow's form with the crossbow adds all three: 10 + 2 + 3 = 15 and 20 + 4 + 7 =
  // 31.
  for (const auto& c : cases) {
    float min = -1.0f, max = -1.0f;
    EXPECT_EQ(Range(c.m_pSpell, c.m_pWeapon, c.m_pAmmunition, &min, &max), c.m_bDealt) << c.m_pName;
    // A refused range is not compared, so the zeros in those rows are only fillers.
    if (!c.m_bDealt) continue;
    EXPECT_FLOAT_EQ(min, c.m_fMin) << c.m_pName;
    EXPECT_FLOAT_EQ(max, c.m_fMax) << c.m_pName;
  }
}

TEST_F(ServerWeaponSpellsTest, AStrikesWeaponAddsToTheStrikersOwnDamageOrStandsAloneForTheMechanic) {
  // Electro starts from the striker's 3 to 7 and adds the weapon's 5, giving 8 to 12; the mechanic
  // takes the weapon's 5 alone.
  rpgSpell_Weapon_Electro_c electro(TestInfo({}));
  rpgSpell_Weapon_BashSteampunk_c mechanic(TestInfo({}));
  const struct {
    const char* m_pName;
    rpgSpell_c* m_pSpell;
    const char* m_pWeapon;
    float m_fMin, m_fMax;
  } cases[] = {
      {"electro and a weapon", &electro, "test_bow", 8.0f, 12.0f},
      {"electro without a weapon record", &electro, "", 3.0f, 7.0f},
      {"mechanic and a weapon", &mechanic, "test_bow", 5.0f, 5.0f},
      {"mechanic without a weapon record", &mechanic, "", 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    float min = -1.0f, max = -1.0f;
    // A strike without a weapon record is still dealt, even when its range is 0 to 0, where a
    // ranged weapon would be refused.
    EXPECT_TRUE(Range(c.m_pSpell, c.m_pWeapon, "", &min, &max)) << c.m_pName;
    EXPECT_FLOAT_EQ(min, c.m_fMin) << c.m_pName;
    EXPECT_FLOAT_EQ(max, c.m_fMax) << c.m_pName;
  }
}

TEST_F(ServerWeaponSpellsTest, AWeaponStrikeStunsOnlyAfterAHitWithTheGeneratorLearned) {
  // The electric generator: a sure chance B of a 3 s stun.
  rpgSpellTable_c& generator = ServerSpellGet(6, 14)->m_pInfo->m_Record;
  // The chance is the second parameter and the seconds the third, so the first is only there to
  // keep the places.
  generator.m_Params.Empty();
  for (float value : {0.0f, 100.0f, 3.0f}) generator.m_Params.Push(rpgLevelPair_t{value, value});
  rpgCharacter_c* enemy = Spawn(kEvil, 11.0f, 10.0f);
  // The enemy has to live through the hits for the stun to be possible.
  enemy->m_afCharacteristics[RPG_MAX_HP] = 1000.0f;
  rpgSpell_Weapon_Electro_c electro(TestInfo({}));
  // A draw above one half: a hit at the chance 0.95, a miss at 0.10.
  uint32_t seed = 1;
  for (;; ++seed) {
    uint32_t state = seed;
    const float draw = RandomLcgFloatRange(&state, 0.0f, 1.0f);
    // The band from 0.5 to 0.9 lies between the two hit chances, so one seed serves for both the
    // hit and the miss.
    if (draw > 0.5f && draw < 0.9f) break;
  }
  const struct {
    const char* m_pName;
    float m_fAccuracy;
    float m_fLearned;  // the generator's level
    int m_iStuns;
  } cases[] = {
      {"a hit", 1000.0f, 1.0f, 1},
      {"a miss", 0.0f, 1.0f, 0},
      {"a hit without the generator", 1000.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    // Level 0 takes the skill away again, so the last row differs from the first only in what was
    // learned.
    m_pHero->m_SpellBook.Change(6, 14, c.m_fLearned);
    m_pHero->m_afCharacteristics[RPG_ACCURACY] = c.m_fAccuracy;
    // Evasion is set against accuracy, which puts the hit chance at one end of its range or the
    // other.
    enemy->m_afCharacteristics[RPG_EVASION] = c.m_fAccuracy > 0.0f ? 0.0f : 1000.0f;
    enemy->SetHealthValue(1000.0f);
    // Each row starts from the same seed and so meets the same first draw; only the hit chance
    // differs.
    g_CharacterRandom.SetSeed(seed);
    ToClient();
    // Apply returns true for a miss too, so the health and not the result tells whether the blow
    // landed.
    EXPECT_TRUE(CastAt(&electro, enemy)) << c.m_pName;
    EXPECT_EQ(enemy->GetHealth() < 1000.0f, c.m_fAccuracy > 0.0f) << c.m_pName;
    EXPECT_EQ(EffectCasts(ToClient(), kRpgEffectStun), c.m_iStuns) << c.m_pName;
  }
}

// A weapon attack (a spell of the weapon page) takes the worn items' damage entries into both ends
// of their channels; a spell of another page does not.
TEST_F(ServerDamageSpellsTest, AWeaponAttackTakesTheWornItemsDamageEntries) {
  rpgItemClass_t axe;
  axe.m_szName = "fire_axe";
  // The count tells how many entries of the array are in use, here only the first.
  axe.m_iDamageTypes = 1;
  axe.m_aDamageTypes[0] = {RPG_FIRE_DAMAGE, 3};
  rpgServerItem_c worn(9001, &axe);
  // All three arrays need slot 0 set for the item to be worn: the item, its equipped bit and its
  // place.
  m_pHero->m_apInventory[0] = &worn;
  m_pHero->m_auEquipBits[0] = kRpgEquipWeapon;
  m_pHero->m_aiPlace[0] = 0;
  struct Case {
    int32_t page;
    float fire;
  } const cases[] = {{SPELL_PAGE_WEAPON, 3.0f}, {4, 0.0f}};
  for (const Case& c : cases) {
    std::unique_ptr<rpgSpell_c> spell = Make<rpgSpell_c>({});
    // Only the page changes between the rows, so the fire damage can depend on nothing else.
    spell->m_pInfo->m_iPage = c.page;
    rpgCast_c* cast = MakeCast(spell.get(), m_pHero, HeroAt());
    rpgDamageRecord_t min, max;
    ASSERT_TRUE(m_pHero->GetCastDamageRange(&min, &max, cast)) << c.page;
    // The entry of 3 is a fixed amount and appears at both the low and the high end.
    EXPECT_FLOAT_EQ(min.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, c.fire) << c.page;
    EXPECT_FLOAT_EQ(max.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, c.fire) << c.page;
    EXPECT_FLOAT_EQ(min.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue, 10.0f) << "the spell's own damage";
    cast->Release();
  }
  // The item is a local of this test, so the hero must let go of it before the test returns and
  // the fixture is torn down.
  m_pHero->m_apInventory[0] = nullptr;
  m_pHero->m_auEquipBits[0] = 0;
  m_pHero->m_aiPlace[0] = -1;
}

// Claim the past gives back, over a running world, each damage type it deals at the character's
// learned level; it adds nothing without the world, over a world not running, or unlearned.
TEST_F(ServerDamageSpellsTest, ClaimThePastAddsTheDamageItDealsAtTheLearnedLevelOverARunningWorld) {
  rpgSpell_Tel_ClaimThePast_c spell(TestInfo({}));
  rpgSpellTable_c& record = spell.m_pInfo->m_Record;
  // One level is worth (48 - 10) / 19 = 2, so level 3 gives 10 + 2 * 2 = 14.
  record.m_aInstantDamage[RPG_PHYSICAL_DAMAGE] = {10.0f, 48.0f};  // 14 at level 3
  record.m_aInstantDamage[2] = {-5.0f, -5.0f};                    // none below 0
  // The learned level is looked up in the book by the spell's own page and index, so the book is
  // changed under the same two.
  const int32_t page = spell.m_pInfo->m_iPage, index = spell.m_pInfo->m_iIndex;
  const struct {
    const char* m_pName;
    float m_fLearned;
    bool m_bWorld;
    int32_t m_iState;
    float m_fPhysical;
  } cases[] = {
      {"learned at 3, running", 3.0f, true, SERVER_WORLD_RUNNING, 15.0f},
      {"no world", 3.0f, false, SERVER_WORLD_RUNNING, 1.0f},
      {"a world generating", 3.0f, true, SERVER_WORLD_GENERATING, 1.0f},
      {"unlearned", 0.0f, true, SERVER_WORLD_RUNNING, 11.0f},  // the pair below level 1 is its first value
  };
  const int32_t state = m_pWorld->m_iState;
  for (const auto& c : cases) {
    // Level 0 still gives the pair's first value, 10, so that row ends at 1 + 10 = 11.
    m_pHero->m_SpellBook.Change(page, index, c.m_fLearned);
    m_pWorld->m_iState = c.m_iState;
    float loss[kRpgDamageTypes];
    // Starting from 1 shows that the amounts are added to the losses and do not replace them:
    // level 3 ends at 15, not 14.
    std::fill(std::begin(loss), std::end(loss), 1.0f);
    EXPECT_TRUE(spell.ModifyClaimedLoss(m_pHero, c.m_bWorld ? m_pWorld : nullptr, loss)) << c.m_pName;
    EXPECT_FLOAT_EQ(loss[RPG_PHYSICAL_DAMAGE], c.m_fPhysical) << c.m_pName;
    // The negative pair must leave this type at 1; adding it would give -4.
    EXPECT_FLOAT_EQ(loss[2], 1.0f) << c.m_pName;
  }
  // The world belongs to the fixture, so its state is put back before the tear-down.
  m_pWorld->m_iState = state;
  // Without a character the call returns before it touches the losses, so a null array is accepted
  // here.
  EXPECT_TRUE(spell.ModifyClaimedLoss(nullptr, m_pWorld, nullptr));
}

}  // namespace
}  // namespace test
