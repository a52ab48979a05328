// ModifierSpellsTest.cpp -- the spells that change numbers on the server: buffs and passive perks,
// masteries and item buffs, the schools' cast-damage boosts, the flame armour, the adamantine body,
// the shape changes, the electric generator and the trade and experience perks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rpg/rpgItemTable.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/hxSpell.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpellModifiers.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/spells/GivingSpellsTestSupport.h"

namespace test {
namespace {

// The specialization bits of the schools' spell classes the boosts look for.
constexpr uint32_t kAirClass = 256;
// A different bit from the air class, so the two can be combined for a spell of both schools.
constexpr uint32_t kFireClass = 1024;
// Two weapon classes of the items table; masteries name them in their required item classes.
constexpr uint32_t kSwordClass = 0x2;
// Item classes are bits as well: a mastery may require several at once, as the sword and bow case
// does.
constexpr uint32_t kBowClass = 0x10;

// A damaging spell of the classes whose instant damage is 10 in the physical and the air channel.
class DamagingSpell_c : public rpgSpell_c {
 public:
  // Both ends of each damage pair are 10, so the level makes no difference. The other channels
  // keep their defaults, which lets a test see whether a boost spills into them.
  explicit DamagingSpell_c(uint32_t classes) : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_iPage = 4;
    m_pInfo->m_iIndex = 1;
    m_pInfo->m_uFlags = kSpellInfoHostile | kSpellInfoCastable;
    m_pInfo->m_Record.m_uClasses = classes;
    m_pInfo->m_Record.m_aInstantDamage[RPG_PHYSICAL_DAMAGE] = {10.0f, 10.0f};
    m_pInfo->m_Record.m_aInstantDamage[RPG_AIR_DAMAGE] = {10.0f, 10.0f};
  }
};

// An information whose parameters are three times stronger at night (time of day 0) than by day.
class NightStrongInfo_c : public rpgSpellInfo_c {
 public:
  // Each hour but 2 gives 3, those outside the day such as -1 and 9 included. A perk that used the
  // hour it was given would add 15 for a parameter of 5.
  float GetParamCoef(char, int32_t timeOfDay) const override { return timeOfDay == 2 ? 1.0f : 3.0f; }
};

using ModifierSpellsTest = GivingSpellsTest;

TEST_F(ModifierSpellsTest, AKnowledgeBoostsTheDamageOfItsSchoolAndLeavesAnotherAlone) {
  auto* knowledge = Make<rpgSpell_Attach_CastDamageBoost_c<rpgSpellInfo_air_knowledge_c, kAirClass>,
                         rpgSpellInfo_air_knowledge_c>();
  Params(knowledge, {50.0f});
  ASSERT_TRUE(knowledge->Apply(Cast(knowledge, m_pHero), m_pHero, m_pHero->GetPosition()));
  ASSERT_TRUE(Carries(m_pHero, knowledge));
  const struct {
    uint32_t classes;
    // The boost is 50 percent, so 10 becomes 15. One shared class bit is enough, as the spell of
    // both schools shows; a spell of fire alone or of no class stays at 10.
    float expected;
  } cases[] = {{kAirClass, 15.0f}, {kAirClass | kFireClass, 15.0f}, {kFireClass, 10.0f}, {0, 10.0f}};
  for (const auto& c : cases) {
    auto* damaging = Keep(new DamagingSpell_c(c.classes));
    rpgDamageRecord_t min, max;
    rpgDamageRange_t range{m_pHero, &min, &max, Cast(damaging, m_pHero)};
    EXPECT_TRUE(damaging->ComputeInstantDamage(m_pHero, -1, 5.0f, range));
    // The class of the spell decides, not the channel: physical damage of an air spell grows along
    // with its air damage.
    for (int32_t type : {RPG_PHYSICAL_DAMAGE, RPG_AIR_DAMAGE}) {
      EXPECT_FLOAT_EQ(min.m_aChannels[type].m_fValue, c.expected) << c.classes << " " << type;
      EXPECT_FLOAT_EQ(max.m_aChannels[type].m_fValue, c.expected) << c.classes << " " << type;
    }
    // A percentage of nothing is nothing, so the boost must not bring damage to a channel the
    // spell lacks.
    EXPECT_FLOAT_EQ(min.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, 0.0f);
  }
}

TEST_F(ModifierSpellsTest, APrimaryModifierRoundsHalvesAwayFromZeroPassiveAndAttached) {
  auto* perk =
      Make<rpgSpell_Passive_ModifyCaracteristics_c<rpgSpellInfo_perk_con_2_c>, rpgSpellInfo_perk_con_2_c>();
  auto* buff = Make<rpgSpell_Attach_ModifyCaracteristics_c<rpgSpellInfo_earth_stone_hands_c>,
                    rpgSpellInfo_earth_stone_hands_c>();
  const struct {
    float primary;
    // Halves tell the roundings apart. Cutting the fraction off would turn 2.5 into 2 and 0.5 into
    // 0, and rounding to even would do the same; here they give 3 and 1, and -2.5 gives -3.
    int32_t added;
  } cases[] = {{2.5f, 3}, {-2.5f, -3}, {2.4f, 2}, {0.5f, 1}, {-0.4f, 0}};
  for (const auto& c : cases) {
    for (rpgSpell_c* spell : {static_cast<rpgSpell_c*>(perk), static_cast<rpgSpell_c*>(buff)})
      Constant(spell->m_pInfo->m_Record.m_aPrimary[RPG_STAT_CON], c.primary);
    const int32_t levels[kRpgBaseStats] = {};
    // The array starts at 1 so that adding can be told from overwriting: with -2.5 the result is 1
    // - 3 = -2.
    int32_t passive[kRpgBaseStats] = {1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(perk->PassiveAttributes(5.0f, -1, levels, passive));
    EXPECT_EQ(passive[RPG_STAT_CON], 1 + c.added) << c.primary;
    EXPECT_EQ(passive[RPG_STAT_STR], 1);
    int32_t attached[kRpgBaseStats] = {};
    EXPECT_TRUE(buff->AttachedAttributes(Cast(buff, m_pHero), levels, attached));
    EXPECT_EQ(attached[RPG_STAT_CON], c.added) << c.primary;
  }
}

TEST_F(ModifierSpellsTest, SecondaryModifiersAddTheFloatPairAndTheWholePercent) {
  auto* buff = Make<rpgSpell_Attach_ModifyCaracteristics_c<rpgSpellInfo_water_steam_shield_c>,
                    rpgSpellInfo_water_steam_shield_c>();
  Constant(buff->m_pInfo->m_Record.m_aSecondary[RPG_RESIST_FIRE], 12.5f);
  // The percent is cut to a whole number, 20.9 to 20, unlike the primary modifiers, which are
  // rounded.
  Constant(buff->m_pInfo->m_Record.m_aSecondary2[RPG_MAX_HP], 20.9f);
  const float base[kRpgCharacteristics] = {};
  float flat[kRpgCharacteristics] = {};
  int32_t percent[kRpgCharacteristics] = {};
  EXPECT_TRUE(buff->AttachedCharacteristics(Cast(buff, m_pHero), base, flat, percent));
  EXPECT_FLOAT_EQ(flat[RPG_RESIST_FIRE], 12.5f);
  EXPECT_EQ(percent[RPG_MAX_HP], 20);
  // The fire resistance was given in the flat pair alone, so it must not turn up among the
  // percents as well.
  EXPECT_EQ(percent[RPG_RESIST_FIRE], 0);
}

TEST_F(ModifierSpellsTest, AreaBuffsLandOnTheLivingOfTheCastersAlignmentOrOfItsClient) {
  auto* splendor = Make<rpgSpell_AreaAttach_ModifyCaracteristics_c<rpgSpellInfo_water_rainbow_splendor_c, 5>,
                        rpgSpellInfo_water_rainbow_splendor_c>();
  auto* inspire = Make<rpgSpell_AreaAttach_ModifyCaracteristics_c<rpgSpellInfo_tel_inspire_c, 7>,
                       rpgSpellInfo_tel_inspire_c>();
  for (rpgSpell_c* spell : {static_cast<rpgSpell_c*>(splendor), static_cast<rpgSpell_c*>(inspire)})
    Constant(spell->m_pInfo->m_Record.m_Radius, 6.0f);
  rpgCharacter_c* friendOwned = Spawn(kGood, 12.0f, 10.0f);
  rpgCharacter_c* friendUnowned = Spawn(kGood, 8.0f, 10.0f);
  rpgCharacter_c* enemyOwned = Spawn(kEvil, 10.0f, 12.0f);
  rpgCharacter_c* deadFriend = Spawn(kGood, 10.0f, 8.0f);
  // Of the caster's alignment, owned by its client and in reach, so that being dug in is the one
  // thing that sets it apart from friendOwned.
  rpgCharacter_c* dugIn = Spawn(kGood, 11.0f, 11.0f);
  rpgCharacter_c* farFriend = Spawn(kGood, 30.0f, 10.0f);
  ASSERT_TRUE(friendOwned && friendUnowned && enemyOwned && deadFriend && dugIn && farFriend);
  // The hero and five of the others share owner 0. The unowned friend gets -1, which separates
  // belonging to the client from sharing the alignment.
  m_pHero->SetOwner(0);
  for (rpgCharacter_c* c : {friendOwned, enemyOwned, deadFriend, dugIn, farFriend}) c->SetOwner(0);
  friendUnowned->SetOwner(-1);
  deadFriend->SetHealthValue(0.0f);
  dugIn->m_bDugIn = 1;
  EXPECT_TRUE(Apply(splendor, m_pHero, nullptr));
  EXPECT_TRUE(Apply(inspire, m_pHero, nullptr));
  const struct {
    rpgCharacter_c* character;
    // The first buff goes by alignment and the second by owner: the owned enemy gets the second
    // alone, the unowned friend the first alone. A dug-in character is passed over by the second
    // but not by the first, and the dead and the distant get neither.
    bool splendor, inspire;
  } cases[] = {{m_pHero, true, true},     {friendOwned, true, true},  {friendUnowned, true, false},
               {enemyOwned, false, true}, {deadFriend, false, false}, {dugIn, true, false},
               {farFriend, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Carries(c.character, splendor), c.splendor) << c.character->m_szName.Get();
    EXPECT_EQ(Carries(c.character, inspire), c.inspire) << c.character->m_szName.Get();
  }
}

TEST_F(ModifierSpellsTest, AMasteryAddsOnlyToTheSetsOfTheItemsItFits) {
  auto* mastery = Make<rpgSpell_Mastery_ModifyCaracteristics_c<rpgSpellInfo_perk_phys_damage_mele_c>,
                       rpgSpellInfo_perk_phys_damage_mele_c>();
  rpgSpellTable_c& record = mastery->m_pInfo->m_Record;
  // Three pairs of one characteristic go to three different fields of the item's set, so each has
  // its own value: 4.0 stays a float, while 7.8 and 3.0 arrive as the whole numbers 7 and 3.
  Constant(record.m_aSecondary[RPG_ACCURACY], 4.0f);
  Constant(record.m_aSecondaryItem[RPG_ACCURACY], 7.8f);
  Constant(record.m_aSecondary2[RPG_ACCURACY], 3.0f);
  Constant(record.m_PhysicalDamageItem, 5.6f);
  const struct {
    uint32_t required, item;
    // Required classes of 0 fit the bow too. A shared bit is not enough: 0x40000006 has bits in
    // common with both 0x2 and 0x6, yet fits neither, as its bit 0x40000000 is in neither of them.
    bool fits;
  } cases[] = {{kSwordClass, kSwordClass, true},  {kSwordClass | kBowClass, kBowClass, true},
               {kSwordClass, kBowClass, false},   {0, kBowClass, true},
               {kSwordClass, 0x40000006u, false}, {0x6, 0x40000006u, false}};
  for (const auto& c : cases) {
    record.m_uRequiredItemClasses = c.required;
    // A new set for each case, because the mastery adds to the values it finds.
    rpgItemCharacteristics_t item;
    item.m_uItemClass = c.item;
    // The call reports success whether or not the item fits, so the values below have to tell the
    // difference.
    EXPECT_TRUE(mastery->AddMasteryItem(5.0f, -1, item));
    EXPECT_FLOAT_EQ(item.m_afValues[RPG_ACCURACY], c.fits ? 4.0f : 0.0f) << c.required << " " << c.item;
    EXPECT_EQ(item.m_aiFirst[RPG_ACCURACY], c.fits ? 7 : 0);
    EXPECT_EQ(item.m_aiSecond[RPG_ACCURACY], c.fits ? 3 : 0);
    EXPECT_EQ(item.m_aiFirst[RPG_EVASION], 0);
  }
  // The weapon bonus under the same test: the item's damage pair as a whole number.
  rpgItemClass_t sword;
  sword.m_uClass = kSwordClass;
  rpgServerItem_c weapon(0, &sword);
  record.m_uRequiredItemClasses = kSwordClass;
  // Starting from 1 shows that the bonus is added: 5.6 is cut to 5, which makes 6.
  int32_t bonus = 1;
  EXPECT_TRUE(mastery->PassiveWeaponBonus(5.0f, &weapon, &bonus));
  EXPECT_EQ(bonus, 6);
  record.m_uRequiredItemClasses = kBowClass;
  EXPECT_TRUE(mastery->PassiveWeaponBonus(5.0f, &weapon, &bonus));
  // With no weapon in hand the call still succeeds and the bonus stays as it was.
  EXPECT_TRUE(mastery->PassiveWeaponBonus(5.0f, nullptr, &bonus));
  EXPECT_EQ(bonus, 6);
}

TEST_F(ModifierSpellsTest, AnItemBuffCastAtAnEnemyLandsOnTheCaster) {
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* friendly = Spawn(kGood, 8.0f, 10.0f);
  rpgCharacter_c* neutral = Spawn(kNeutral, 10.0f, 12.0f);
  ASSERT_TRUE(enemy && friendly && neutral);
  const struct {
    rpgCharacter_c* target;
    // Of the possible targets the enemy alone is refused, and the buff then goes to the caster, as
    // it does with no target. A neutral carries the buff itself.
    rpgCharacter_c* carrier;
  } cases[] = {
      {enemy, m_pHero}, {nullptr, m_pHero}, {m_pHero, m_pHero}, {friendly, friendly}, {neutral, neutral}};
  for (const auto& c : cases) {
    // A new spell per case, since buffs of earlier cases are still on their carriers and Carries
    // goes by the spell's pointer.
    auto* buff = Make<rpgSpell_Attach_ModifyItemCaracteristics_c<rpgSpellInfo_fighter_focused_eye_c>,
                      rpgSpellInfo_fighter_focused_eye_c>();
    rpgCast_c* cast = Cast(buff, m_pHero);
    EXPECT_TRUE(buff->Apply(cast, c.target, m_pHero->GetPosition()));
    for (rpgCharacter_c* character : {m_pHero, enemy, friendly, neutral})
      EXPECT_EQ(Carries(character, buff), character == c.carrier) << character->m_szName.Get();
  }
}

TEST_F(ModifierSpellsTest, TradeAndExperiencePerksGiveTheMorningValuesAtAnyHour) {
  // The behaviour is given an information of another class than the one in its template argument,
  // so that the hour would show in the result.
  auto* trader = Keep(new rpgSpell_Trader_c<rpgSpellInfo_perk_good_trader_1_c>(new NightStrongInfo_c));
  auto* gain = Keep(new rpgSpell_Perk_ExpGain_c<rpgSpellInfo_perk_good_exp_gain_1_c>(new NightStrongInfo_c));
  Params(trader, {5.0f, -3.0f});
  Params(gain, {7.9f});
  for (int32_t timeOfDay : {0, 1, 2, 5, -1, 9}) {
    // The perks add to what the variables hold, so these are set anew for each hour: 100 + 5 = 105
    // and 66 - 3 = 63.
    float first = 100.0f, second = 66.0f;
    EXPECT_TRUE(trader->ModifyTrade(1.0f, timeOfDay, &first, &second));
    EXPECT_FLOAT_EQ(first, 105.0f) << timeOfDay;
    EXPECT_FLOAT_EQ(second, 63.0f) << timeOfDay;
    int32_t percent = 10;
    EXPECT_TRUE(gain->PassiveExperienceBonus(1.0f, timeOfDay, &percent));
    // The experience bonus is cut to a whole number, 7.9 to 7, and added to the 10 already there.
    EXPECT_EQ(percent, 17) << timeOfDay;
  }
}

TEST_F(ModifierSpellsTest, TheFlameArmourBurnsAnAttackerInReachOnceThroughDirectDamage) {
  auto* armour =
      Make<rpgSpell_FlameArmor_c<rpgSpellInfo_fire_flame_armor_c>, rpgSpellInfo_fire_flame_armor_c>();
  Params(armour, {50.0f});
  Constant(armour->m_pInfo->m_Record.m_Range, 5.0f);
  auto* blow = Keep(new TestHostileSpell_c(4, 2, 0));
  // The burn: half the hit's amount, less the attacker's fire resistance.
  const struct {
    float distance, resistFire;
    // The parameter of 50 returns half the hit, and a fire resistance of 50 halves that again to
    // 0.25. A distance of 5 equals the range and still counts as in reach; 6 does not.
    float share;
  } cases[] = {{3.0f, 0.0f, 0.5f}, {3.0f, 50.0f, 0.25f}, {5.0f, 0.0f, 0.5f}, {6.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    rpgCharacter_c* wearer = Spawn(kGood, 20.0f, 20.0f);
    rpgCharacter_c* attacker = Spawn(kEvil, 20.0f + c.distance, 20.0f);
    ASSERT_TRUE(wearer && attacker);
    attacker->m_afCharacteristics[RPG_RESIST_FIRE] = c.resistFire;
    // The attacker wears an armour too: its burn must not come back through it.
    ASSERT_TRUE(armour->Apply(Cast(armour, wearer), wearer, wearer->GetPosition()));
    // If the burn bounced back once, a wearer without fire resistance would lose 1.25 times the
    // blow. The attacker would then be expected to lose 0.625 of the blow, against the 0.5 it did
    // lose.
    ASSERT_TRUE(armour->Apply(Cast(armour, attacker), attacker, attacker->GetPosition()));
    const float wearerBefore = wearer->GetHealth();
    const float attackerBefore = attacker->GetHealth();
    EXPECT_TRUE(wearer->ApplyHostileSpell(Cast(blow, attacker)));
    // The blow is measured on the wearer instead of being assumed, so the check depends on the
    // share alone and not on how the blow's damage is computed.
    const float hit = wearerBefore - wearer->GetHealth();
    EXPECT_GT(hit, 0.0f);
    EXPECT_NEAR(attackerBefore - attacker->GetHealth(), hit * c.share, 1e-4f)
        << c.distance << " " << c.resistFire;
    // The next pair is spawned around the same place and nothing here removes this one, so both
    // armours are taken off before it arrives.
    attacker->DestroyAttachedCasts();
    wearer->DestroyAttachedCasts();
  }
}

TEST_F(ModifierSpellsTest, TheAdamantineBodyRaisesEveryAbsorbAndWarnsWithoutParameters) {
  auto* body = Make<rpgSpell_Earth_AdamantineBody_c<rpgSpellInfo_earth_adamantine_body_c>,
                    rpgSpellInfo_earth_adamantine_body_c>();
  rpgCast_c* cast = Cast(body, m_pHero);
  // The first channel starts at 0.1 and the rest at 0, to show that the absorb is added to what is
  // there.
  float absorbed[kRpgDamageTypes] = {0.1f};
  {
    // The catcher lives for this block alone. One text is expected although several channels are
    // raised, so the missing parameter may be reported just once per call.
    WarningCatcher warnings;
    EXPECT_TRUE(body->AttachedAbsorb(cast, m_pHero, absorbed));
    ASSERT_EQ(warnings.Texts().size(), 1u);
    EXPECT_EQ(warnings.Texts()[0],
              "[ rpgSpellTable_c::GetFloat ] invalid param index %A for earth_adamantine_body");
  }
  // Without its parameter the spell still adds 0.01 to a channel: 0.1 becomes 0.11 and 0 becomes
  // 0.01.
  EXPECT_FLOAT_EQ(absorbed[0], 0.11f);
  EXPECT_FLOAT_EQ(absorbed[RPG_POISON_DAMAGE], 0.01f);
  Params(body, {30.0f});
  EXPECT_TRUE(body->AttachedAbsorb(cast, m_pHero, absorbed));
  // The same array is used again, so the 0.01 of the first call is still in it: 0.01 + 0.30 =
  // 0.31.
  EXPECT_FLOAT_EQ(absorbed[RPG_FIRE_DAMAGE], 0.31f);
}

TEST_F(ModifierSpellsTest, AChangeOfShapeKeepsOnlyItsOwnDelayAndStartsWhole) {
  auto* shape = Make<rpgSpell_Attach_Transmutate_c<rpgSpellInfo_bear_dire_bear_transformation_c>,
                     rpgSpellInfo_bear_dire_bear_transformation_c>();
  const int32_t page = shape->m_pInfo->m_iPage, index = shape->m_pInfo->m_iIndex;
  // SetSpellDelay takes the index before the page, whereas GetSpellDelay and the full delays take
  // the page first. Swapping the two here would set the delay of another spell.
  m_pHero->SetSpellDelay(index, page, 4.0f, 0.0f);
  m_pHero->SetSpellDelay(1, 4, 2.0f, 3.0f);
  m_pHero->m_afCharacteristics[RPG_MAX_HP] = 150.0f;
  m_pHero->SetHealthValue(10.0f);
  // The count is compared before and after, because the change of shape must also make the hero's
  // characteristics be computed again.
  const int32_t recalculations = m_pHero->m_iRecalculations;
  rpgCast_c* cast = Cast(shape, m_pHero);
  EXPECT_TRUE(shape->Apply(cast, m_pHero, m_pHero->GetPosition()));
  EXPECT_TRUE(Carries(m_pHero, shape));
  EXPECT_GT(m_pHero->m_iRecalculations, recalculations);
  // The shape's own delay survives with its 4 seconds, while the one set for page 4, index 1 is
  // cleared.
  EXPECT_FLOAT_EQ(m_pHero->GetSpellDelay(page, index), 4.0f);
  EXPECT_FLOAT_EQ(m_pHero->m_FullDelays.Get(page, index), 4.0f);
  EXPECT_FLOAT_EQ(m_pHero->GetSpellDelay(4, 1), 0.0f);
  // Compared with the current maximum and not with 150, since the recalculation may have changed
  // it.
  EXPECT_FLOAT_EQ(m_pHero->GetHealth(), m_pHero->GetMaxHealth());
  // The effect's end refreshes its caster again; the dead stay dead.
  m_pHero->SetSpellDelay(1, 4, 2.0f, 3.0f);
  // Health is 0 as the effect ends: the refresh clears the delays but must not fill the health of
  // the dead.
  m_pHero->SetHealthValue(0.0f);
  m_pHero->DestroyAttachedCasts();
  EXPECT_FLOAT_EQ(m_pHero->GetSpellDelay(4, 1), 0.0f);
  EXPECT_FLOAT_EQ(m_pHero->GetHealth(), 0.0f);
}

TEST_F(ModifierSpellsTest, TheElectricGeneratorChargesOnlyTheElectroWeapon) {
  auto* generator =
      Make<rpgSpell_Steampunk_ElectricGenerator_c, rpgSpellInfo_steampunk_electric_generator_c>();
  Params(generator, {6.0f});
  auto* electro = Make<rpgSpell_c, rpgSpellInfo_weapon_electro_c>();
  // This spell deals air damage too, so a generator that went by the channel would wrongly charge
  // it.
  auto* other = Keep(new DamagingSpell_c(0));
  for (rpgSpell_c* weapon : {static_cast<rpgSpell_c*>(electro), static_cast<rpgSpell_c*>(other)}) {
    // The bonus goes into records of its own, apart from the weapon's damage; new ones for each
    // weapon keep the first charge out of the second check.
    rpgDamageRecord_t bonusMin, bonusMax, min, max;
    rpgAttackBonus_t bonus{&bonusMin, &bonusMax, &min, &max, Cast(weapon, m_pHero)};
    // The call succeeds for both weapons, so the bonus is what tells them apart.
    EXPECT_TRUE(generator->PassiveAttackBonus(3.0f, 2, bonus));
    const float expected = weapon == electro ? 6.0f : 0.0f;
    EXPECT_FLOAT_EQ(bonusMin.m_aChannels[RPG_AIR_DAMAGE].m_fValue, expected);
    EXPECT_FLOAT_EQ(bonusMax.m_aChannels[RPG_AIR_DAMAGE].m_fValue, expected);
    EXPECT_FLOAT_EQ(bonusMax.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue, 0.0f);
  }
}

// The recompute of a character runs the passes of the game's own spell table through the links:
// a learned perk and an effect it carries each add to its constitution, and what is learned or
// carried no more adds nothing at the next recompute.
class RecomputeSpellsTest : public GivingSpellsTest {
 protected:
  void SetUp() override {
    GivingSpellsTest::SetUp();
    // The spells have to be registered before the test can find them by name, and a count of 0
    // stops it here.
    ASSERT_GT(SpellServerRegisterAll(), 0);
    RpgSpellLinksInstall();
    // Every page usual at every hour, every coefficient 1.0: the server's clock has a time of day.
    SpellStateTablesInit();
  }
  void TearDown() override {
    // The effects go with the game, before their spells.
    GivingSpellsTest::TearDown();
    ServerSpellTableDelete();
  }
};

TEST_F(RecomputeSpellsTest, TheRecomputeRunsTheLearnedPerksAndTheCarriedEffectsOfTheSpellTable) {
  rpgSpell_c* perk = ServerSpellFindByName("perk_con_2");
  rpgSpell_c* buff = ServerSpellFindByName("earth_stone_hands");
  ASSERT_NE(perk, nullptr);
  ASSERT_NE(buff, nullptr);
  // The table's own values are replaced by fixed ones, so the sums below don't depend on the
  // spells' levels.
  Constant(perk->m_pInfo->m_Record.m_aPrimary[RPG_STAT_CON], 3.0f);
  Constant(buff->m_pInfo->m_Record.m_aPrimary[RPG_STAT_CON], 2.0f);
  Params(buff, {});
  m_pHero->CreateSpellBook();
  m_pHero->RecalcCharacteristics();
  // Taken after a recompute with nothing learned or carried, this is the base that the later
  // results are compared with.
  const int32_t bare = m_pHero->m_aiStats[RPG_STAT_CON];
  const int32_t strength = m_pHero->m_aiStats[RPG_STAT_STR];

  // Learning changes the spell book; the constitution is read after the recompute that follows.
  m_pHero->m_SpellBook.Change(perk->m_pInfo->m_iPage, perk->m_pInfo->m_iIndex, 1.0f);
  m_pHero->RecalcCharacteristics();
  EXPECT_EQ(m_pHero->m_aiStats[RPG_STAT_CON], bare + 4 * 3);  // an added point counts four
  ASSERT_TRUE(Apply(buff, m_pHero, m_pHero));
  ASSERT_TRUE(Carries(m_pHero, buff));
  m_pHero->RecalcCharacteristics();
  // The perk's 3 and the effect's 2 make 5 points, so 20 over the base. It is not 12 + 20 = 32: a
  // recompute starts afresh instead of adding to the last result.
  EXPECT_EQ(m_pHero->m_aiStats[RPG_STAT_CON], bare + 4 * 5);
  EXPECT_EQ(m_pHero->m_aiStats[RPG_STAT_STR], strength);

  // Effects returns a list of its own, so destroying an effect does not disturb the loop as
  // walking the character's chain could.
  for (rpgAttachedCast_c* effect : Effects(m_pHero)) effect->Destroy();
  // A level of 0 takes the perk back. With the effect gone as well, the next recompute must come
  // out at exactly the base.
  m_pHero->m_SpellBook.Change(perk->m_pInfo->m_iPage, perk->m_pInfo->m_iIndex, 0.0f);
  m_pHero->RecalcCharacteristics();
  EXPECT_EQ(m_pHero->m_aiStats[RPG_STAT_CON], bare);
}

}  // namespace
}  // namespace test
