// SpellInfoPagesTest.cpp -- every spell's information class built from its page's table: its
// place, kind, flags, group and record; the water, fire, air, steampunk, crow, victor and
// unofficial pages' constants and the operations their classes override.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellRegistry.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"
#include "tests/TestSupport.h"
#include "tools/SpellCatalogueFixture.h"

namespace {
// Every page's state at every time of day is usual but in the morning (2), when the water, air and
// fire pages are in power, whose effect coefficient is 2.5.
constexpr int32_t kPowerTime = 2;
constexpr float kPowerEffect = 2.5f;

int32_t RowsInTables() {
  int32_t rows = 0;
  for (int32_t page = 0; page < kSpellInfoPageCount; ++page) rows += kSpellInfoPages[page]->m_iCount;
  return rows;
}

class SpellInfoPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/spellinfopages";
    ASSERT_TRUE(test::WriteFile(media + "/spellscoef.csv", "@head,mana,effect\npower,0.5,2.5\n"));
    ASSERT_TRUE(test::WriteFile(media + "/spellstates.csv",
                                "@head,night,dawn,morning,day,sunset,evening,lit_name\n"
                                "water,usual,usual,power,usual,usual,usual,Water\n"
                                "air,usual,usual,power,usual,usual,usual,Air\n"
                                "fire,usual,usual,power,usual,usual,usual,Fire\n"));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    SpellStateTablesInit();
    m_sTable = SpellCatalogueFixture();
    ASSERT_TRUE(m_Table.OpenMemory(m_sTable.data(), static_cast<uint32_t>(m_sTable.size()), 2));
    ASSERT_EQ(SpellRegisterAll(&m_Table), RowsInTables());
  }
  void TearDown() override {
    SpellDestroyAll();
    FileSystemClear();
    SpellStateTablesInit();
  }
  static const rpgSpellInfo_c& Info(int32_t page, int32_t index) {
    const rpgSpellInfo_c* info = SpellInfoGet(page, index);
    if (!info) ADD_FAILURE() << "no spell at " << page << " " << index;
    static const rpgSpellInfo_c none;
    return info ? *info : none;
  }
  std::string m_sTable;
  CsvReader_c m_Table;
};

// Each row's class builds the information the row describes at the row's own place, reading the
// fixture's row of its tech name filed under the page's school label.
TEST_F(SpellInfoPagesTest, EveryRowBuildsItsOwnInformationAtItsPlace) {
  SpellTableReaderScope_c reader(&m_Table);
  for (int32_t p = 0; p < kSpellInfoPageCount; ++p) {
    const SpellInfoPage_t& page = *kSpellInfoPages[p];
    std::set<int32_t> indices;
    for (int32_t row = 0; row < page.m_iCount; ++row) {
      const SpellInfoRow_t& r = page.m_pRows[row];
      SCOPED_TRACE(r.m_pszTechName);
      EXPECT_TRUE(SpellPlaceValid(page.m_iPage, r.m_iIndex));
      EXPECT_TRUE(indices.insert(r.m_iIndex).second) << "two rows at one index";
      EXPECT_EQ(SpellInfoRowAt(page.m_iPage, r.m_iIndex), &r);
      const std::unique_ptr<rpgSpellInfo_c> made(r.m_pfnMake());
      EXPECT_EQ(made->m_iPage, page.m_iPage);
      EXPECT_EQ(made->m_iIndex, r.m_iIndex);
      EXPECT_EQ(made->m_iKind, r.m_iKind);
      EXPECT_EQ(made->m_uFlags, r.m_uFlags);
      EXPECT_EQ(made->m_iEffectGroup, r.m_iGroup);
      EXPECT_STREQ(made->m_szName.Get(), r.m_pszTechName);
      SpellCatalogueFixtureRow_t values;
      ASSERT_TRUE(SpellCatalogueFixtureRow(r.m_pszTechName, &values));
      EXPECT_EQ(made->m_Record.m_szLitName.Get(), values.m_sLitName);
      EXPECT_FLOAT_EQ(made->GetManaCost(20.0f, 6), values.m_fManaCost20);
      std::string label = SpellPageLabel(page.m_iPage);
      for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(made->m_Record.m_szGroupName.Get(), label);
      // The registered spell is an object of the same class.
      const rpgSpellInfo_c& registered = Info(page.m_iPage, r.m_iIndex);
      EXPECT_EQ(typeid(registered), typeid(*made));
    }
  }
  EXPECT_EQ(SpellInfoRowAt(10, 11), nullptr);
  EXPECT_EQ(SpellInfoRowAt(-1, 0), nullptr);
  EXPECT_STREQ(SpellPageLabel(10), "Crown's skills");
  EXPECT_STREQ(Info(10, 0).m_Record.m_szGroupName.Get(), "crown's skills");
}

// The information objects are built page after page in the order of registration, and within a
// page in the page's own order, which orders the reads of spells.csv.
TEST(SpellInfoPagesOrderTest, PagesAndSpellsStandInRegistrationOrder) {
  constexpr int32_t kPageOrder[] = {2, 7, 8, 11, 12, 9, 3, 4, 10, 6, 0, 13, 1, 15, 5, 14};
  int32_t next = 0;
  for (int32_t p = 0; p < kSpellInfoPageCount; ++p) {
    while (next < 16 && kPageOrder[next] != kSpellInfoPages[p]->m_iPage) ++next;
    EXPECT_LT(next, 16) << "page " << kSpellInfoPages[p]->m_iPage << " out of order";
  }
  const struct {
    int32_t m_iPage;
    std::vector<int32_t> m_Order;
  } cases[] = {
      {1, {1, 6, 3, 4, 5, 9, 11, 12, 8, 7, 2, 10, 0, 14, 15, 18, 16, 13, 17}},
      {4, {8, 1, 5, 6, 10, 2, 9, 4, 11, 12, 7, 3, 0, 16, 15, 13, 18, 17, 14}},
      {2, {2, 7, 3, 4, 9, 10, 5, 12, 6, 0, 8, 1, 11, 16, 17, 14, 18, 13, 15}},
      {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {10, {0, 1, 3, 4, 5, 6, 2, 8, 9, 7, 10}},
      {14, {0, 1, 2, 3, 4}},
      {15, {0, 1, 2, 5, 4, 3, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> order;
    for (int32_t p = 0; p < kSpellInfoPageCount; ++p)
      if (kSpellInfoPages[p]->m_iPage == c.m_iPage)
        for (int32_t row = 0; row < kSpellInfoPages[p]->m_iCount; ++row)
          order.push_back(kSpellInfoPages[p]->m_pRows[row].m_iIndex);
    EXPECT_EQ(order, c.m_Order) << "page " << c.m_iPage;
  }
}

// Without a table every class keeps its record's defaults, and the flags and group still stand.
TEST_F(SpellInfoPagesTest, WithoutATableTheConstantsStandOverDefaults) {
  SpellTableReaderScope_c reader(nullptr);
  EXPECT_EQ(SpellTableReader(), nullptr);
  const rpgSpellInfo_water_prison_c prison;
  EXPECT_EQ(prison.m_uFlags, 0x4045u);
  EXPECT_EQ(prison.m_iEffectGroup, 1);
  EXPECT_STREQ(prison.m_Record.m_szLitName.Get(), "");
  EXPECT_FLOAT_EQ(prison.m_Record.m_ManaCost.m_fLevel20, 0.0f);
}

// Tables of the constants a pattern of the family would get wrong.
TEST_F(SpellInfoPagesTest, TheConstantsAreTheTablesOwn) {
  const struct {
    int32_t m_iPage, m_iIndex;
    const char* m_pszName;
    int32_t m_iKind;
    uint32_t m_uFlags;
    int32_t m_iGroup;
  } cases[] = {
      // Placeholders.
      {4, 0, "fire_light", SPELL_TYPE_OTHER, 0x0, -1},
      {2, 11, "air_simulation", SPELL_TYPE_OTHER, 0x0, -1},
      // Twins whose kinds differ.
      {1, 2, "water_whip", SPELL_TYPE_CONTACT, 0x42006, -1},
      {1, 13, "victor_water_whip", SPELL_TYPE_HORIZONTAL_ATTACK, 0x42006, -1},
      {1, 10, "water_prison", SPELL_TYPE_CURSES, 0x4045, 1},
      {1, 17, "victor_water_prison", SPELL_TYPE_OTHER, 0x4045, 1},
      // Exceptions.
      {2, 2, "air_breathless_pain", SPELL_TYPE_HORIZONTAL_ATTACK, 0x46047, -1},
      {10, 6, "crow_endless_despair", SPELL_TYPE_CURSES, 0x4045, -1},
      {2, 0, "air_no_action", SPELL_TYPE_CURSES, 0x4045, 1},
      {2, 15, "victor_air_no_action", SPELL_TYPE_CURSES, 0x4045, 1},
      {2, 8, "air_hold", SPELL_TYPE_CURSES, 0x4045, 1},
      {15, 0, "unofficial_stun", SPELL_TYPE_INSTANT_ATTACK, 0x2047, 1},
      {15, 1, "unofficial_knockdown", SPELL_TYPE_INSTANT_ATTACK, 0x2047, 1},
      {15, 3, "unofficial_freeze", SPELL_TYPE_CURSES, 0x2047, 1},
      {15, 8, "unofficial_kill", SPELL_TYPE_OTHER, 0x7, 0},
      {15, 5, "unofficial_dot", SPELL_TYPE_CURSES, 0x4047, -1},
      {14, 0, "victor_ultima", SPELL_TYPE_HORIZONTAL_ATTACK, 0x22096, -1},
      {14, 1, "victor_storm", SPELL_TYPE_VERTICAL_ATTACK, 0x12096, -1},
      {4, 12, "fire_sun_burst", SPELL_TYPE_INSTANT_ATTACK, 0x20097, -1},
      {1, 0, "water_kiss_of_eva", SPELL_TYPE_HEAL, 0x42004, -1},
      {2, 9, "air_summon_elemental", SPELL_TYPE_SUMMON, 0x42204, -1},
      {10, 4, "crow_aim_shooting", SPELL_TYPE_OTHER, 0x4005, -1},
      // The table's spelling binds.
      {4, 2, "fire_searing_missles", SPELL_TYPE_HORIZONTAL_ATTACK, 0x42006, -1},
      {2, 7, "air_lighting_bolt", SPELL_TYPE_VERTICAL_ATTACK, 0x42006, -1},
  };
  for (const auto& c : cases) {
    const rpgSpellInfo_c& info = Info(c.m_iPage, c.m_iIndex);
    EXPECT_STREQ(info.m_szName.Get(), c.m_pszName);
    EXPECT_EQ(info.m_iKind, c.m_iKind) << c.m_pszName;
    EXPECT_EQ(info.m_uFlags, c.m_uFlags) << c.m_pszName;
    EXPECT_EQ(info.m_iEffectGroup, c.m_iGroup) << c.m_pszName;
  }
  // The classes the tables name where the tech name does not give it.
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Fire_Splash_c*>(&Info(4, 1)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_fire_searing_missles_c*>(&Info(4, 2)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Stun_c*>(&Info(15, 0)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Knockdown_c*>(&Info(15, 1)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_DOT_c*>(&Info(15, 2)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Freeze_c*>(&Info(15, 3)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Poison_c*>(&Info(15, 4)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Bleeding_c*>(&Info(15, 5)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_unofficial_speedup_c*>(&Info(15, 6)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_unofficial_rage_c*>(&Info(15, 7)), nullptr);
  EXPECT_NE(dynamic_cast<const rpgSpellInfo_Unofficial_Kill_c*>(&Info(15, 8)), nullptr);
}

// Only the holding and stunning spells share group 1 and the kill spell has group 0; every other
// spell of every page is in none.
TEST_F(SpellInfoPagesTest, OnlyTheHoldingSpellsAndTheKillHaveAGroup) {
  const std::set<std::string> holding = {
      "water_prison",      "victor_water_prison", "air_no_action",   "victor_air_no_action",
      "air_hold",          "earth_entangle",      "unofficial_stun", "unofficial_knockdown",
      "unofficial_freeze", "fighter_knock_down"};
  for (int32_t p = 0; p < kSpellInfoPageCount; ++p)
    for (int32_t row = 0; row < kSpellInfoPages[p]->m_iCount; ++row) {
      const SpellInfoRow_t& r = kSpellInfoPages[p]->m_pRows[row];
      const int32_t expected = holding.count(r.m_pszTechName)                         ? 1
                               : std::strcmp(r.m_pszTechName, "unofficial_kill") == 0 ? 0
                                                                                      : -1;
      EXPECT_EQ(Info(kSpellInfoPages[p]->m_iPage, r.m_iIndex).m_iEffectGroup, expected) << r.m_pszTechName;
    }
}

// The steampunk skills are passive and the crow passives too: none is castable.
TEST_F(SpellInfoPagesTest, TheSteampunkAndCrowPassivesAreNotCastable) {
  for (int32_t index = 0; index < g_spellCountPerPage[6]; ++index) {
    EXPECT_EQ(Info(6, index).m_uFlags, 0x808u) << index;
    EXPECT_EQ(Info(6, index).m_iKind, SPELL_TYPE_OTHER) << index;
  }
  for (int32_t index : {0, 1, 3}) {
    EXPECT_EQ(Info(10, index).m_uFlags, kSpellInfoPassive) << index;
    EXPECT_EQ(Info(10, index).m_uFlags & kSpellInfoCastable, 0u) << index;
  }
}

// The summons count parameter B at the level with its fraction cut off, and name the record's
// creature; a spell that summons nothing names none.
TEST_F(SpellInfoPagesTest, TheSummonsCountParameterBAndNameTheirCreature) {
  for (const auto& [page, index] : {std::pair{1, 9}, {4, 10}, {2, 9}}) {
    const rpgSpellInfo_c& summon = Info(page, index);
    SCOPED_TRACE(summon.m_szName.Get());
    SpellCatalogueFixtureRow_t values;
    ASSERT_TRUE(SpellCatalogueFixtureRow(summon.m_szName.Get(), &values));
    ASSERT_GT(values.m_fB20, 2.9f);
    ASSERT_LT(values.m_fB1, 1.0f);
    EXPECT_EQ(summon.GetSummonCount(20.0f), 2);
    EXPECT_EQ(summon.GetSummonCount(1.0f), 0);
    EXPECT_EQ(summon.GetSummonName(), values.m_sSummonName);
  }
  EXPECT_STREQ(Info(2, 9).GetSummonName(), "summon_air_summon_elemental");
  EXPECT_STREQ(Info(2, 10).GetSummonName(), "");
  EXPECT_EQ(Info(2, 10).GetSummonCount(20.0f), 0);
  // A record without parameter B counts the one its getter gives for a missing letter.
  SpellTableReaderScope_c reader(nullptr);
  rpgSpellInfo_water_summon_elemental_c bare;
  EXPECT_EQ(bare.GetSummonCount(20.0f), 1);
}

TEST_F(SpellInfoPagesTest, OnlyTheUltimaHasADoubledEffect) {
  EXPECT_FLOAT_EQ(Info(14, 0).GetEffectFactor(1.0f), 2.0f);
  for (int32_t index = 1; index < g_spellCountPerPage[14]; ++index)
    EXPECT_FLOAT_EQ(Info(14, index).GetEffectFactor(1.0f), 1.0f) << index;
}

// The freezing arrow takes the page's effect coefficient for A, B and C in either case; the spells
// of the shared variant for A alone; every other spell for no letter. A time of day outside 0..5
// (a fresh cast's -1 among them) gives 1.0.
TEST_F(SpellInfoPagesTest, ParameterCoefficientsFollowTheLettersAndTheTimeOfDay) {
  const rpgSpellInfo_c& arrow = Info(1, 8);
  ASSERT_NE(dynamic_cast<const rpgSpellInfo_water_freezing_arrow_c*>(&arrow), nullptr);
  const rpgSpellInfo_c& eva = Info(1, 0);
  const rpgSpellInfo_c& knowledge = Info(2, 6);
  const rpgSpellInfo_c& armor = Info(4, 3);
  const rpgSpellInfo_c& plain = Info(1, 1);
  const struct {
    const rpgSpellInfo_c* m_pInfo;
    char m_cLetter;
    int32_t m_iTime;
    float m_fCoef;
  } cases[] = {
      {&arrow, 'a', kPowerTime, kPowerEffect},
      {&arrow, 'b', kPowerTime, kPowerEffect},
      {&arrow, 'c', kPowerTime, kPowerEffect},
      {&arrow, 'A', kPowerTime, kPowerEffect},
      {&arrow, 'B', kPowerTime, kPowerEffect},
      {&arrow, 'C', kPowerTime, kPowerEffect},
      {&arrow, 'D', kPowerTime, 1.0f},
      {&arrow, 'A', 0, 1.0f},
      {&arrow, 'A', 6, 1.0f},
      {&arrow, 'B', -1, 1.0f},
      {&arrow, 'c', INT32_MIN, 1.0f},
      {&eva, 'A', kPowerTime, kPowerEffect},
      {&eva, 'a', kPowerTime, kPowerEffect},
      {&eva, 'B', kPowerTime, 1.0f},
      {&eva, 'A', 6, 1.0f},
      {&eva, 'a', -1, 1.0f},
      {&knowledge, 'A', kPowerTime, kPowerEffect},
      {&knowledge, 'C', kPowerTime, 1.0f},
      {&armor, 'a', kPowerTime, kPowerEffect},
      {&armor, 'A', 5, 1.0f},
      {&plain, 'A', kPowerTime, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(c.m_pInfo->GetParamCoef(c.m_cLetter, c.m_iTime), c.m_fCoef)
        << c.m_pInfo->m_szName.Get() << " " << c.m_cLetter << " " << c.m_iTime;
  // The coefficient scales the parameter's value.
  SpellCatalogueFixtureRow_t values;
  ASSERT_TRUE(SpellCatalogueFixtureRow("water_freezing_arrow", &values));
  EXPECT_FLOAT_EQ(arrow.GetParam('B', 20.0f, kPowerTime), values.m_fB20 * kPowerEffect);
  EXPECT_FLOAT_EQ(arrow.GetParam('B', 20.0f, -1), values.m_fB20);
}

// The unofficial spells last as long as the server last injected, whatever the level and the
// record say; nothing injected yet lasts 0. The damage channel starts at 1.
TEST_F(SpellInfoPagesTest, TheUnofficialSpellsLastWhatWasInjected) {
  for (int32_t index : {0, 1, 2, 3, 4, 5, 8}) {
    const rpgSpellInfo_c& info = Info(15, index);
    EXPECT_DOUBLE_EQ(info.GetDuration(20.0f), 0.0) << index;
    ASSERT_NE(dynamic_cast<const rpgSpellInfoInjected_c*>(&info), nullptr) << index;
  }
  SpellCatalogueFixtureRow_t values;
  ASSERT_TRUE(SpellCatalogueFixtureRow("unofficial_stun", &values));
  ASSERT_NE(values.m_fDuration20, 0.0f);
  for (int32_t index : {2, 4, 5}) {
    const auto* damage = dynamic_cast<const rpgSpellInfoInjectedDamage_c*>(&Info(15, index));
    ASSERT_NE(damage, nullptr) << index;
    EXPECT_EQ(damage->m_iInjectedAmount, 0);
    EXPECT_EQ(damage->m_iInjectedChannel, 1);
  }
  const auto* freeze = dynamic_cast<const rpgSpellInfoInjectedMagnitude_c*>(&Info(15, 3));
  ASSERT_NE(freeze, nullptr);
  EXPECT_FLOAT_EQ(freeze->m_fInjectedMagnitude, 0.0f);
  // An injection is read at every level.
  auto* stun = const_cast<rpgSpellInfoInjected_c*>(dynamic_cast<const rpgSpellInfoInjected_c*>(&Info(15, 0)));
  stun->m_dInjectedDuration = 3.5;
  EXPECT_FLOAT_EQ(stun->GetDuration(1.0f), 3.5f);
  EXPECT_FLOAT_EQ(stun->GetDuration(20.0f), 3.5f);
  // The buffs keep their record's duration.
  ASSERT_TRUE(SpellCatalogueFixtureRow("unofficial_rage", &values));
  EXPECT_FLOAT_EQ(Info(15, 7).GetDuration(20.0f), values.m_fDuration20);
}

// The damage over time and the bleeding carry one tech name and read one row; the search by that
// name finds the first, so the bleeding is only ever reached by its place (15, 5).
TEST_F(SpellInfoPagesTest, TheTwoDamageOverTimeSpellsShareOneRow) {
  const rpgSpellInfo_c& dot = Info(15, 2);
  const rpgSpellInfo_c& bleeding = Info(15, 5);
  EXPECT_NE(&dot, &bleeding);
  EXPECT_STREQ(dot.m_szName.Get(), "unofficial_dot");
  EXPECT_STREQ(bleeding.m_szName.Get(), "unofficial_dot");
  EXPECT_STREQ(bleeding.m_Record.m_szLitName.Get(), "Lit unofficial_dot");
  EXPECT_FLOAT_EQ(bleeding.m_Record.m_ManaCost.m_fLevel1, dot.m_Record.m_ManaCost.m_fLevel1);
  EXPECT_EQ(SpellInfoFindByName("unofficial_dot"), &dot);
  // The fixture holds the shared name once, every other name of the tables once.
  const std::string key = "\nunofficial_dot,";
  EXPECT_EQ(m_sTable.find(key), m_sTable.rfind(key));
}
}  // namespace
