// rpgCharacterRecalcTest.cpp -- a server character's recompute step on a hand-made record: the
// attributes from the table and spent points, the modifier passes' changes and the bounds they
// meet, the movement factor and its overload, the change flags, and the stat strategies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "net/ProfileLinks.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterItemPasses.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"

namespace {

// What the fake passes do: the attribute pass adds to the six attributes, the characteristic pass
// sets chosen characteristics to a value (flat = value - base), the movement pass replaces the
// speed term; each call is counted.
struct FakePasses_t {
  int32_t m_aiAdded[6] = {};
  std::function<void(const float* base, float* flat)> m_Characteristics;
  bool m_bMovementAnswer = true;
  float m_fMovementTerm = NAN;  // NAN: left alone
  int32_t m_iAttributeCalls = 0;
  // The item characteristics pass: adjusts an item's set and answers (false: a veto).
  std::function<bool(rpgItemCharacteristics_t& item)> m_Item;
};
FakePasses_t g_Passes;

bool FakePass(rpgCharacter_c*, RpgCharacterPass_t pass, RpgCharacterPassArgs_t* args) {
  switch (pass) {
    case RPG_PASS_ATTRIBUTES:
      ++g_Passes.m_iAttributeCalls;
      for (int32_t i = 0; i < 6; ++i) args->m_aiAdded[i] += g_Passes.m_aiAdded[i];
      return true;
    case RPG_PASS_CHARACTERISTICS:
      if (g_Passes.m_Characteristics) g_Passes.m_Characteristics(args->m_pfBase, args->m_pfFlat);
      return true;
    case RPG_PASS_MOVEMENT:
      if (!std::isnan(g_Passes.m_fMovementTerm)) args->m_fSpeedTerm = g_Passes.m_fMovementTerm;
      return g_Passes.m_bMovementAnswer;
    case RPG_PASS_ITEM_CHARACTERISTICS:
      return !g_Passes.m_Item || g_Passes.m_Item(*args->m_pItem);
    default:
      return true;
  }
}

// Sets the characteristic to the value through the pass.
std::function<void(const float*, float*)> SetTo(std::initializer_list<std::pair<int32_t, float>> values) {
  std::vector<std::pair<int32_t, float>> kept(values);
  return [kept](const float* base, float* flat) {
    for (const auto& [index, value] : kept) flat[index] = value - base[index];
  };
}

// A character whose display refresh can be made to fail.
class RefreshingCharacter_c : public rpgCharacter_c {
 public:
  using rpgCharacter_c::rpgCharacter_c;
  bool RefreshEquipmentDisplay() override {
    rpgCharacter_c::RefreshEquipmentDisplay();
    return m_bRefreshes;
  }
  bool m_bRefreshes = true;
};

class rpgCharacterRecalcTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedProfile = g_ProfileLinks;
    g_ProfileLinks.m_pfnDifficulty = [] { return 1u; };
    RpgSpellLinksReset();
    g_RpgSpellLinks.m_pfnCharacterPass = FakePass;
    g_Passes = FakePasses_t{};
    // Strength 10 at level 1 (20 at 99); the other stats 5 each; a trader beside.
    const std::string table =
        "@head;Class;Level;Alignment;Strength1;Strength99;Intellect1;Intellect99;Constitution1;"
        "Constitution99;"
        "Dexterity1;Dexterity99;Perception1;Perception99;Luck1;Luck99;Experience1;Experience99;Accuracy\n"
        "hero;HERO;1;GOOD;10;20;5;5;5;5;5;5;5;5;5;5;0;0;20\n"
        "merchant;TRADER;1;NEUTRAL;5;5;5;5;5;5;5;5;5;5;5;5;0;0;20\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    m_Hero.m_pCharacterRecord = CharacterTableFind("hero");
    ASSERT_NE(m_Hero.m_pCharacterRecord, nullptr);
    m_Hero.m_fLevel = 1.0f;
  }
  void TearDown() override {
    for (rpgServerItem_c*& item : m_Hero.m_apInventory) item = nullptr;
    for (uint16_t& bits : m_Hero.m_auEquipBits) bits = 0;
    RpgCharacterTableFree();
    RpgSpellLinksReset();
    g_ProfileLinks = m_SavedProfile;
  }
  ProfileLinks_t m_SavedProfile;
  RefreshingCharacter_c m_Hero{1, "hero"};
};
}  // namespace

TEST_F(rpgCharacterRecalcTest, AttributesComeFromTheTableAndSpentPointsAndNeverFallBelowZero) {
  m_Hero.m_pStatistics = new rpgCharacterStatsInfo_c;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_aiLevelStats[RPG_STAT_STR], 40) << "Strength1 = 10 in quarter points";
  EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_STR], 40);
  EXPECT_EQ(m_Hero.m_pStatistics->GetSingle(0), 10.0f) << "the block shows whole points";
  // Spent points count in the level attributes; the block shows them beside the table's points,
  // its order being STR, INT, CON, LUC, DEX, PER.
  m_Hero.m_afAddedStats[rpgCharacter_c::AddedStatSlot(RPG_STAT_LUC)] = 8.0f;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_LUC], 28);
  EXPECT_EQ(m_Hero.m_pStatistics->GetSingle(3), 13.0f);
  // A modifier of display points counts four times; below 0 the final attribute is 0.
  g_Passes.m_aiAdded[RPG_STAT_STR] = 2;
  g_Passes.m_aiAdded[RPG_STAT_INT] = -20;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_aiLevelStats[RPG_STAT_STR], 40) << "the level attribute has no modifiers";
  EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_STR], 48);
  EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_INT], 0);
  // Without a damage range of an attack the block's five groups are cleared.
  for (int32_t group = 0; group < kStatsGroups; ++group)
    for (int32_t i = 0; i < kStatsGroupValues; ++i) EXPECT_EQ(m_Hero.m_pStatistics->GetGroupValue(group, i), 0.0f);
}

TEST_F(rpgCharacterRecalcTest, OnlyEquippedItemsAddTheirRecordsBonuses) {
  rpgItemClass_t ring;
  ring.m_szName = "ring";
  ring.m_aiStatBonus[RPG_STAT_CON] = 2;
  ring.m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE] = 7.0f;
  rpgServerItem_c worn(8, &ring), carried(9, &ring);
  m_Hero.m_apInventory[3] = &worn;
  m_Hero.m_auEquipBits[3] = kRpgEquipRing;
  m_Hero.m_aiPlace[3] = 0;
  m_Hero.m_apInventory[5] = &carried;  // not equipped: no bits
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_CON], 20 + 4 * 2) << "display points count four times";
  const float base = m_Hero.m_afBaseCharacteristics[RPG_PHYSICAL_DEFENSE];
  EXPECT_FLOAT_EQ(m_Hero.m_afCharacteristics[RPG_PHYSICAL_DEFENSE], base + 7.0f);
}

// The item pass adjusts a worn item's set: a value added, a per cent of the record's value and an
// integer per cent of the wearer's base; a veto drops the item's whole contribution.
TEST_F(rpgCharacterRecalcTest, AnItemsSetFollowsTheItemPassAndAVetoDropsIt) {
  rpgItemClass_t ring;
  ring.m_szName = "ring";
  ring.m_uClass = 0x40000001u;
  ring.m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE] = 8.0f;
  rpgServerItem_c worn(8, &ring);
  m_Hero.m_apInventory[0] = &worn;
  m_Hero.m_auEquipBits[0] = kRpgEquipRing;
  m_Hero.m_aiPlace[0] = 0;
  uint32_t seenClass = 0;
  struct Case {
    bool veto;
    float expectedFlat;
    int32_t expectedPercent;
  } const cases[] = {{false, 8.0f + 2.0f + 4.0f, 10}, {true, 0.0f, 0}};
  for (const Case& c : cases) {
    g_Passes.m_Item = [&](rpgItemCharacteristics_t& item) {
      seenClass = item.m_uItemClass;
      item.m_afValues[RPG_PHYSICAL_DEFENSE] += 2.0f;
      item.m_aiFirst[RPG_PHYSICAL_DEFENSE] += 50;  // half the record's 8
      item.m_aiSecond[RPG_PHYSICAL_DEFENSE] += 10;
      return !c.veto;
    };
    m_Hero.RecalcCharacteristics();
    EXPECT_EQ(seenClass, ring.m_uClass);
    const float base = m_Hero.m_afBaseCharacteristics[RPG_PHYSICAL_DEFENSE];
    EXPECT_FLOAT_EQ(m_Hero.m_afCharacteristics[RPG_PHYSICAL_DEFENSE],
                    base + c.expectedFlat + base * static_cast<float>(c.expectedPercent) / 100.0f)
        << (c.veto ? "vetoed" : "adjusted");
  }
}

// Ammunition counts only while the worn weapon fires it; any other item counts whatever is worn.
TEST_F(rpgCharacterRecalcTest, AmmunitionCountsOnlyForTheWeaponThatFiresIt) {
  ItemSubclassRecord_t quiver, hand;
  quiver.m_uSlots = kRpgEquipAmmunition;
  hand.m_uSlots = kRpgEquipWeapon;
  rpgItemClass_t bolts, crossbow, bow;
  bolts.m_szName = "bolts";
  bolts.m_pSubclass = &quiver;
  bolts.m_uClass = 0x80000u;
  bolts.m_aiStatBonus[RPG_STAT_DEX] = 1;
  bolts.m_iDamageTypes = 1;
  bolts.m_aDamageTypes[0] = {RPG_FIRE_DAMAGE, 3};
  crossbow.m_szName = "crossbow";
  crossbow.m_pSubclass = &hand;
  crossbow.m_uAmmunitionClass = bolts.m_uClass;
  bow.m_szName = "bow";
  bow.m_pSubclass = &hand;
  bow.m_uAmmunitionClass = 0x100000u;  // arrows
  rpgServerItem_c ammunition(1, &bolts);
  struct Case {
    const rpgItemClass_t* weapon;
    bool counts;
  } const cases[] = {{&crossbow, true}, {&bow, false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon ? c.weapon->m_szName.Get() : "no weapon");
    rpgServerItem_c weapon(2, c.weapon);
    m_Hero.m_apInventory[0] = &ammunition;
    m_Hero.m_auEquipBits[0] = kRpgEquipAmmunition;
    m_Hero.m_aiPlace[0] = 0;
    m_Hero.m_apInventory[1] = c.weapon ? &weapon : nullptr;
    m_Hero.m_auEquipBits[1] = c.weapon ? kRpgEquipWeapon : 0;
    EXPECT_EQ(RpgEquippedItemCounts(&m_Hero, &ammunition), c.counts);
    m_Hero.RecalcCharacteristics();
    EXPECT_EQ(m_Hero.m_aiStats[RPG_STAT_DEX], 20 + (c.counts ? 4 : 0));
    // A weapon attack takes the counting items' damage entries into both ends of the channel.
    rpgDamageRecord_t min, max;
    RpgEquippedItemsAddAttackDamage(&m_Hero, &min, &max);
    EXPECT_EQ(min.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, c.counts ? 3.0f : 0.0f);
    EXPECT_EQ(max.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, c.counts ? 3.0f : 0.0f);
    m_Hero.m_apInventory[1] = nullptr;
  }
}

TEST_F(rpgCharacterRecalcTest, CharacteristicsMeetTheirBounds) {
  const struct {
    int32_t m_iCharacteristic;
    float m_fSet, m_fStored;
  } cases[] = {
      {RPG_RESIST_FIRE, 130.0f, 100.0f},   {RPG_RESIST_FIRE, -250.0f, -100.0f},
      {RPG_RESIST_MAGIC, 55.0f, 55.0f},    {RPG_MAX_HP, -20.0f, 0.0f},
      {RPG_MAX_MP, -1.0f, 0.0f},           {RPG_PHYSICAL_DAMAGE_MAX, 5.0e9f, 2147483648.0f},
      {RPG_PHYSICAL_DEFENSE, -3.0f, 0.0f}, {RPG_EVASION, -40.0f, -40.0f},
      {RPG_CRITICAL_RATE, 1.0e9f, 1.0e9f}, {RPG_RESIST_POISON, NAN, -100.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_iCharacteristic) + " set to " + std::to_string(c.m_fSet));
    g_Passes.m_Characteristics = SetTo({{c.m_iCharacteristic, c.m_fSet}});
    m_Hero.RecalcCharacteristics();
    EXPECT_EQ(m_Hero.m_afCharacteristics[c.m_iCharacteristic], c.m_fStored);
  }
  // A per-cent change is of the base value.
  g_Passes.m_Characteristics = nullptr;
  g_RpgSpellLinks.m_pfnCharacterPass = [](rpgCharacter_c*, RpgCharacterPass_t pass,
                                          RpgCharacterPassArgs_t* args) {
    if (pass == RPG_PASS_CHARACTERISTICS) args->m_piPercent[RPG_ACCURACY] = 50;
    return true;
  };
  m_Hero.RecalcCharacteristics();
  const float base = m_Hero.m_afBaseCharacteristics[RPG_ACCURACY];
  ASSERT_GT(base, 0.0f);
  EXPECT_FLOAT_EQ(m_Hero.m_afCharacteristics[RPG_ACCURACY], base * 1.5f);
}

TEST_F(rpgCharacterRecalcTest, MovementFollowsSpeedAndAPlayersLoad) {
  rpgItemClass_t sack;
  sack.m_szName = "sack";
  sack.m_bStackable = 1;
  sack.m_fWeight = 10.0f;
  rpgServerItem_c load(7, &sack);
  m_Hero.m_apInventory[0] = &load;
  const struct {
    const char* m_szName;
    float m_fSpeed, m_fCapacity;
    int32_t m_iCount;  // sacks of 10 carried
    bool m_bPlayer;
    float m_fFactor;
  } cases[] = {
      {"speed 100, no load", 100.0f, 100.0f, 0, true, 1.0f},
      {"speed 300", 300.0f, 100.0f, 0, true, 2.0f},
      {"speed 0", 0.0f, 100.0f, 0, true, 0.5f},
      {"half the capacity", 100.0f, 100.0f, 5, true, 1.0f},
      {"three quarters", 100.0f, 100.0f, 15 / 2, true, 1.0f / 1.4f},
      {"the full capacity", 100.0f, 100.0f, 10, true, 0.5f},
      {"no capacity", 200.0f, 0.0f, 1, true, 0.5f},
      {"a negative capacity", 200.0f, -40.0f, 0, true, 0.5f},
      {"no capacity, no load", 100.0f, 0.0f, 0, true, 1.0f},
      {"not a player", 100.0f, 100.0f, 10, false, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_szName);
    load.m_iCount = c.m_iCount;
    m_Hero.m_bPartyCharacter = c.m_bPlayer ? 1 : 0;
    g_Passes.m_Characteristics =
        SetTo({{RPG_MOVEMENT_SPEED, c.m_fSpeed}, {RPG_CARRING_CAPACITY, c.m_fCapacity}});
    m_Hero.RecalcCharacteristics();
    EXPECT_NEAR(m_Hero.m_fSpeedFactor, c.m_fFactor, 1e-5f);
  }
  EXPECT_FLOAT_EQ(m_Hero.GetInventoryWeight(), 100.0f) << "a stack weighs by its count";
  sack.m_bStackable = 0;
  EXPECT_FLOAT_EQ(m_Hero.GetInventoryWeight(), 10.0f);
  // An effect's speed term is held within -1..1 when its pass agrees.
  load.m_iCount = 0;
  g_Passes.m_Characteristics = SetTo({{RPG_MOVEMENT_SPEED, 100.0f}, {RPG_CARRING_CAPACITY, 100.0f}});
  g_Passes.m_fMovementTerm = 4.0f;
  m_Hero.RecalcCharacteristics();
  EXPECT_FLOAT_EQ(m_Hero.m_fSpeedFactor, 2.0f);
  g_Passes.m_fMovementTerm = -0.5f;
  g_Passes.m_bMovementAnswer = false;
  m_Hero.RecalcCharacteristics();
  EXPECT_FLOAT_EQ(m_Hero.m_fSpeedFactor, 1.0f / 1.5f);
}

TEST_F(rpgCharacterRecalcTest, TheChangeFlagsRunTheirRefreshesAndAFailedDisplayRefreshIsTriedAgain) {
  // Entered, inventory, equipment, learned spells, attached effects, points, level.
  m_Hero.m_abChangeFlags[0] = 1;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_iRequirementChecks, 1) << "entering counts as a change of the effects";
  EXPECT_EQ(m_Hero.m_iEquipmentRefreshes, 0);
  EXPECT_EQ(m_Hero.m_iLearnableRefreshes, 0);
  m_Hero.m_bRefreshes = false;
  m_Hero.m_abChangeFlags[2] = 1;
  m_Hero.m_abChangeFlags[5] = 1;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_iEquipmentRefreshes, 1);
  EXPECT_EQ(m_Hero.m_iLearnableRefreshes, 1);
  EXPECT_EQ(m_Hero.m_abChangeFlags[2], 1) << "kept for the next recompute";
  EXPECT_EQ(m_Hero.m_abChangeFlags[5], 0);
  m_Hero.m_bRefreshes = true;
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_iEquipmentRefreshes, 2);
  for (const uint8_t flag : m_Hero.m_abChangeFlags) EXPECT_EQ(flag, 0);
  m_Hero.RecalcCharacteristics();
  EXPECT_EQ(m_Hero.m_iEquipmentRefreshes, 2) << "nothing changed, nothing refreshed";
  EXPECT_EQ(m_Hero.m_iRequirementChecks, 3);

  rpgCharacter_c trader(2, "merchant");
  trader.m_pCharacterRecord = CharacterTableFind("merchant");
  trader.m_iClass = RPG_CLASS_TRADER;
  trader.RecalcCharacteristics();
  EXPECT_EQ(trader.m_iMoney, 2147483647);
}

TEST_F(rpgCharacterRecalcTest, AStrategySpendsFourPointsAtATimeOnTheStatsBehindTheirShares) {
  // At level 1: STR 40, the others 20 each in quarter points (shares 28.6 and 14.3). Strategy 1
  // wants STR 33.3, INT 16.6, CON 33.3, DEX 16.6.
  const struct {
    const char* m_szName;
    int32_t m_iStrategy, m_iPoints;
    float m_afAdded[6];  // by stat
    int32_t m_iLeft;
    int32_t m_iAttributeSteps;  // the attribute passes run: one per step, one of the last recompute
  } cases[] = {
      {"strategy 1 with 12 points", 1, 12, {12, 0, 0, 0, 0, 0}, 0, 4},
      {"16 points: STR reaches its share, INT is next", 1, 16, {12, 4, 0, 0, 0, 0}, 0, 5},
      {"exactly 4", 1, 4, {4, 0, 0, 0, 0, 0}, 0, 2},
      {"3 points", 1, 3, {0, 0, 0, 0, 0, 0}, 3, 0},
      {"14 points: two left over", 1, 14, {12, 0, 0, 0, 0, 0}, 2, 4},
      {"strategy 2 wants INT first", 2, 8, {0, 8, 0, 0, 0, 0}, 0, 3},
      {"strategy 5 is kept and spends nothing", 5, 12, {0, 0, 0, 0, 0, 0}, 12, 0},
      {"strategy 0", 0, 12, {0, 0, 0, 0, 0, 0}, 12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_szName);
    for (float& added : m_Hero.m_afAddedStats) added = 0.0f;
    m_Hero.RecalcAttributes(2);
    ASSERT_TRUE(m_Hero.SetStatStrategy(c.m_iStrategy));
    m_Hero.m_iStatPoints = c.m_iPoints;
    g_Passes.m_iAttributeCalls = 0;
    m_Hero.SpendStatPointsByStrategy();
    EXPECT_EQ(m_Hero.m_iStatPoints, c.m_iLeft);
    for (int32_t stat = 0; stat < kRpgStats; ++stat)
      EXPECT_EQ(m_Hero.m_afAddedStats[rpgCharacter_c::AddedStatSlot(stat)], c.m_afAdded[stat])
          << "stat " << stat;
    EXPECT_EQ(g_Passes.m_iAttributeCalls, c.m_iAttributeSteps);
  }
  // A gift of two billion points ends, and every point is spent.
  ASSERT_TRUE(m_Hero.SetStatStrategy(1));
  m_Hero.m_iStatPoints = 2000000000;
  m_Hero.SpendStatPointsByStrategy();
  EXPECT_EQ(m_Hero.m_iStatPoints, 0);
  // Strategies outside the statistics window's 0..8 are refused.
  for (const int32_t strategy : {-1, 9, INT32_MAX})
    EXPECT_FALSE(m_Hero.SetStatStrategy(strategy)) << strategy;
  EXPECT_EQ(m_Hero.m_iStatStrategy, 1);
}

TEST_F(rpgCharacterRecalcTest, SharesOfNoAttributesAreZeroAndWithEveryShareReachedTheRestGoesToTheFirstStat) {
  m_Hero.m_pCharacterRecord = nullptr;
  for (int32_t& stat : m_Hero.m_aiStats) stat = 0;
  float shares[kRpgStats];
  m_Hero.GetStatShares(shares);
  for (const float share : shares) EXPECT_EQ(share, 0.0f);
  // From nothing, strategy 1 reaches its shares at STR 8, INT 4, CON 8, DEX 4; the other 8
  // points go to STR.
  ASSERT_TRUE(m_Hero.SetStatStrategy(1));
  m_Hero.m_iStatPoints = 32;
  m_Hero.SpendStatPointsByStrategy();
  EXPECT_EQ(m_Hero.m_iStatPoints, 0);
  const float expected[kRpgStats] = {16, 4, 8, 4, 0, 0};
  for (int32_t stat = 0; stat < kRpgStats; ++stat)
    EXPECT_EQ(m_Hero.m_afAddedStats[rpgCharacter_c::AddedStatSlot(stat)], expected[stat]) << "stat " << stat;
}

TEST_F(rpgCharacterRecalcTest, PointsAreSpentOnAStatOnlyFromTheFreeOnes) {
  const struct {
    int32_t m_iStat;
    float m_fAmount;
    bool m_bTaken;
  } cases[] = {
      {RPG_STAT_DEX, 4.0f, true},  {RPG_STAT_DEX, -4.0f, false},
      {RPG_STAT_DEX, 0.0f, false}, {RPG_STAT_DEX, 9.0f, false},
      {RPG_STAT_DEX, NAN, false},  {RPG_STAT_DEX, INFINITY, false},
      {-1, 4.0f, false},           {6, 4.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_iStat) + " by " + std::to_string(c.m_fAmount));
    for (float& added : m_Hero.m_afAddedStats) added = 0.0f;
    m_Hero.m_iStatPoints = 8;
    EXPECT_EQ(m_Hero.AddStatPointsTo(c.m_iStat, c.m_fAmount), c.m_bTaken);
    EXPECT_EQ(m_Hero.m_iStatPoints, c.m_bTaken ? 4 : 8);
    float spent = 0.0f;
    for (const float added : m_Hero.m_afAddedStats) spent += added;
    EXPECT_EQ(spent, c.m_bTaken ? 4.0f : 0.0f);
  }
}
