// rpgSpellInfoTest.cpp -- a spell's coefficients by the state of its page at a time of day, its
// description text, the installed information getter and the search by name, its parameter and
// bonus values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/RpgBonuses.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpellInfo.h"
#include "tests/TestSupport.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/spells/SpellTestSupport.h"

namespace {
using test::spells::OpenTable;
using test::spells::SpellTableText;

// The water page sleepy at dawn and in power by day; the coefficients of those states.
class rpgSpellInfoTest : public testing::Test {
 protected:
  // Times of day are columns of the states table counted from zero, so 0 is night, 1 dawn, 3 day
  // and 5 evening. A failed ASSERT here ends SetUp at once, and gtest then skips the test body, so
  // no test runs on half-written tables.
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/spellinfo";
    // The gaps matter to the tests: power has no effect cell, antitime has an empty mana cell and
    // usual has no row at all. Each of these has to come out as a coefficient of 1.0.
    ASSERT_TRUE(test::WriteFile(m_Media + "/spellscoef.csv",
                                "@head,mana,effect\nsleepy,1.5,0.5\npower,0.5\nantitime,,3\n"));
    ASSERT_TRUE(test::WriteFile(m_Media + "/spellstates.csv",
                                "@head,night,dawn,morning,day,sunset,evening,lit_name\n"
                                "water,usual,sleepy,usual,power,antitime,usual,Water school\n"
                                "fire,power,power,power,power,power,power,Fire\n"));
    // The search path has to be in place before the tables are read, as both files are found
    // through it.
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
    SpellStateTablesInit();
  }
  void TearDown() override {
    // The state tables and the search paths are shared by the whole process. The path goes first
    // and the tables are reset after it, so the next test doesn't inherit this one's water and
    // fire rows.
    FileSystemClear();
    SpellStateTablesInit();
  }
  // The spell's record from a row over the defaults.
  void Build(rpgSpellInfo_c* info, const test::spells::Cells_t& cells, int32_t page = 1) {
    // The reader lives only for this call, while the tests ask info for values after it. Whatever
    // those values need must be in info by the time Setup returns.
    CsvReader_c table;
    OpenTable(&table, SpellTableText({{"water_test", cells}}));
    // The row is keyed "water_test" but asked for as "Water_Test", so the lookup has to ignore
    // case; the name is later read back in lower case.
    info->Setup(SPELL_TYPE_OTHER, page, 0, 0, "water", "Water_Test", &table);
  }
  std::string m_Media;
};

TEST_F(rpgSpellInfoTest, CoefficientsFollowThePagesStateAtTheTimeOfDay) {
  // These two never go through Setup. The page number alone is enough for the coefficients, which
  // come from the page's state and not from a spell's row.
  rpgSpellInfo_c water, fire;
  water.m_iPage = 1;
  fire.m_iPage = 4;
  const struct {
    const rpgSpellInfo_c* m_pInfo;
    int32_t m_iTime;
    float m_fMana, m_fEffect;
  } cases[] = {
      {&water, 0, 1.0f, 1.0f},
      {&water, 1, 1.5f, 0.5f},
      {&water, 3, 0.5f, 1.0f},
      // A missing cell counts 1.0.
      {&water, 4, 1.0f, 3.0f},
      {&fire, 5, 0.5f, 1.0f},
      // Outside 0..5 the coefficients are 1.0 whatever the tables say.
      {&water, 6, 1.0f, 1.0f},
      {&fire, -1, 1.0f, 1.0f},
      {&fire, 100, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.m_pInfo->ManaCoef(c.m_iTime), c.m_fMana) << c.m_pInfo->m_iPage << " " << c.m_iTime;
    EXPECT_FLOAT_EQ(c.m_pInfo->EffectCoef(c.m_iTime), c.m_fEffect) << c.m_pInfo->m_iPage << " " << c.m_iTime;
  }
  EXPECT_EQ(SpellPageState(1, 3), SPELL_STATE_POWER);
  // Page 2 has no row of its own in the states table, so it falls back to the usual state.
  EXPECT_EQ(SpellPageState(2, 3), SPELL_STATE_USUAL);
  EXPECT_EQ(SpellPageState(16, 3), SPELL_STATE_USUAL);
  EXPECT_STREQ(SpellPageLitName(1), "Water school");
  // Without the tables every page is usual and every coefficient 1.0.
  FileSystemClear();
  // The reset has to follow the clearing of the file system: with no files left to find, both
  // loads below report failure.
  SpellStateTablesInit();
  EXPECT_FALSE(SpellCoefLoad());
  EXPECT_FALSE(SpellStatesLoad());
  // The same objects gave 1.5 and other values above, so a coefficient is looked up at each call
  // and not kept in the spell.
  EXPECT_FLOAT_EQ(water.ManaCoef(1), 1.0f);
  EXPECT_FLOAT_EQ(fire.EffectCoef(0), 1.0f);
  EXPECT_STREQ(SpellPageLitName(1), "");
}

TEST_F(rpgSpellInfoTest, ValuesAtALevelTakeTheirCoefficients) {
  rpgSpellInfo_c info;
  // Values are given for levels 1 and 20, and the levels between lie on a line. Mana goes from 10
  // to 48 over 19 steps, which is 2 a level, so level 2 costs 12. Equal ends make a value that
  // doesn't depend on the level.
  Build(&info, {{"mp_cost1", "10"},
                {"mp_cost20", "48"},
                {"instant_damage", "fire_damage"},
                {"instant_damage_value1", "10"},
                {"instant_damage_value20", "10"},
                {"delayed_damage_type", "poison_damage"},
                {"delayed_damage1", "4"},
                {"delayed_damage20", "4"}});
  EXPECT_EQ(info.m_iPage, 1);
  EXPECT_STREQ(info.m_szName.Get(), "water_test");
  EXPECT_STREQ(info.m_Record.m_szGroupName.Get(), "water");
  // The level comes first here and the time of day second. At dawn 12 * 1.5 = 18; at time 6,
  // outside the day, the bare 12 is left.
  EXPECT_FLOAT_EQ(info.GetManaCost(2.0f, 1), 18.0f);
  EXPECT_FLOAT_EQ(info.GetManaCost(2.0f, 6), 12.0f);
  EXPECT_FLOAT_EQ(info.GetInstantDamage(RPG_FIRE_DAMAGE, 1.0f, 1), 5.0f);
  // Time 4 is water's antitime, whose effect of 3 turns the delayed 4 into 12.
  EXPECT_FLOAT_EQ(info.GetDelayedDamage(1.0f, 4), 12.0f);
  EXPECT_FLOAT_EQ(info.GetParam('C', 1.0f, 1), 1.0f);  // no such letter: the warned 1.0
}

// Sleepy dawn (mana 1.5, effect 0.5) at level 2 over a row of each value.
TEST_F(rpgSpellInfoTest, TheDescriptionFillsItsTagsWithTheValues) {
  const test::spells::Cells_t values = {{"mp_cost1", "10"},
                                        {"mp_cost20", "48"},
                                        {"duration1", "20"},
                                        {"duration20", "20"},
                                        {"radius1", "2.5"},
                                        {"radius20", "2.5"},
                                        {"instant_damage", "poison_damage"},
                                        {"instant_damage_value1", "-10"},
                                        {"instant_damage_value20", "-10"},
                                        {"primary", "str"},
                                        {"primary_value1", "3"},
                                        {"primary_value20", "3"},
                                        {"secondary_item", "max_hp"},
                                        {"secondary_item_value1", "7"},
                                        {"secondary_item_value20", "7"},
                                        {"A1", "-3"},
                                        {"A20", "-3"},
                                        {"B1", "3e9"},
                                        {"B20", "3e9"}};
  // A tag ending in ~ prints a whole number and one ending in ! prints two decimals. Duration
  // takes the effect, 20 * 0.5 = 10, while the radius and the secondary_item value stay as
  // written. The strength bonus of 3 * 0.5 = 1.5 prints as 1: whole numbers are cut here, not
  // rounded as the bonuses are.
  const struct {
    const char* m_pszFormat;
    const char* m_pszText;
  } cases[] = {
      {"Cost %mp_cost~ mana", "Cost 18 mana"},
      {"Cost %mp_cost! mana", "Cost 18.00 mana"},
      // A drain written as a negative damage shows without its sign; dotted damage takes the effect.
      {"Drains %instant_damage.poison_damage!", "Drains 5.00"},
      {"%duration~ s and %radius! m", "10 s and 2.50 m"},
      {"+%primary.str~ and %secondary_item.max_hp~", "+1 and 7"},
      {"%a~ %A!", "3 3.00"},
      {"100%% %~ %!", "100% % %"},
      {"%efficacy~ per cent", "50 per cent"},
      // Tags that name nothing add nothing, and take no value from the tags after them.
      {"[%unknown~][%primary.wis~][%mp_cost~]", "[][][18]"},
      // Past the int range a whole number stays at its largest.
      {"%b~", "2147483647"},
      {"Unclosed %mp_cost", "Unclosed "},
  };
  for (const auto& c : cases) {
    // Each case works on its own copy of the row, with the format as its description_format too.
    // The tags in that cell decide which values there are to fill in, so the cell and the text
    // passed below have to agree.
    test::spells::Cells_t cells = values;
    cells["description_format"] = c.m_pszFormat;
    test::WarningCatcher warnings;
    rpgSpellInfo_c info;
    Build(&info, cells);
    // FormatDescription writes up to 4095 characters and a terminator, so a caller's buffer needs
    // 4096 bytes.
    char out[4096];
    EXPECT_STREQ(info.FormatDescription(out, 1, 2.0f, c.m_pszFormat), c.m_pszText) << c.m_pszFormat;
  }
}

TEST_F(rpgSpellInfoTest, ATooltipWithMoreTagsThanTheDescriptionAddsNothingForThem) {
  rpgSpellInfo_c info;
  Build(&info, {{"description_format", "%mp_cost~"}, {"mp_cost1", "4"}, {"mp_cost20", "4"}});
  char out[4096];
  // The row's description has one tag and so supplies one value. The first %mp_cost~ uses it up;
  // the second adds nothing although it has the same name, and so does %delay!.
  EXPECT_STREQ(info.FormatDescription(out, 0, 1.0f, "%mp_cost~; %mp_cost~ and %delay!"), "4;  and ");
  // A null format gives an empty string, while a null buffer gives null back.
  EXPECT_STREQ(info.FormatDescription(out, 0, 1.0f, nullptr), "");
  EXPECT_EQ(info.FormatDescription(nullptr, 0, 1.0f, "x"), nullptr);
}

TEST_F(rpgSpellInfoTest, TheDescriptionStopsAt4095Characters) {
  rpgSpellInfo_c info;
  Build(&info, {{"description_format", "%mp_cost~"}, {"mp_cost1", "123"}, {"mp_cost20", "123"}});
  const std::string text(4093, 'x');
  char out[4096];
  // 4093 characters leave room for two more, so the value 123 is cut to 12 in the middle and the
  // tail is dropped.
  EXPECT_EQ(std::string(info.FormatDescription(out, 0, 1.0f, (text + "%mp_cost~ tail").c_str())),
            text + "12");
  const std::string longer(6000, 'y');
  EXPECT_EQ(std::strlen(info.FormatDescription(out, 0, 1.0f, longer.c_str())), 4095u);
}

// A spell whose letter A takes the effect coefficient, as the information classes override it.
class EffectLetter_c : public rpgSpellInfo_c {
 public:
  // Both cases of the letter are accepted because the description's tag is %a~ while GetParam is
  // asked for 'A'.
  float GetParamCoef(char letter, int32_t timeOfDay) const override {
    return letter == 'A' || letter == 'a' ? EffectCoef(timeOfDay) : 1.0f;
  }
};

TEST_F(rpgSpellInfoTest, LettersTakeTheirOwnCoefficients) {
  EffectLetter_c info;
  Build(&info, {{"description_format", "%a~ %b~"}, {"A1", "8"}, {"A20", "8"}, {"B1", "8"}, {"B20", "8"}});
  char out[4096];
  EXPECT_STREQ(info.FormatDescription(out, 1, 1.0f, "%a~ %b~"), "4 8");
  EXPECT_FLOAT_EQ(info.GetParam('A', 1.0f, 1), 4.0f);
  EXPECT_FLOAT_EQ(info.GetParam('B', 1.0f, 1), 8.0f);
  // Time 6 is outside the day, so the effect coefficient is 1.0 and the letter keeps its full 8.
  EXPECT_FLOAT_EQ(info.GetParam('A', 1.0f, 6), 8.0f);
}

TEST(SpellInfoGetterTest, TheInstalledGetterAnswersForPlacesOfThePagesAndByName) {
  rpgSpellInfo_c whip, perk, outside;
  whip.m_iPage = 1, whip.m_iIndex = 4, whip.m_szName = "water_whip";
  perk.m_iPage = 12, perk.m_iIndex = 78, perk.m_szName = "perk_expert";
  outside.m_iPage = 0, outside.m_iIndex = 1, outside.m_szName = "skill_ghost";
  {
    // The set answers for the getter only while this block lasts. It is declared after the three
    // spells, so it is gone before they are.
    test::spells::InfoSet_c infos;
    for (rpgSpellInfo_c* info : {&whip, &perk, &outside}) infos.Add(info);
    EXPECT_EQ(SpellInfoGet(1, 4), &whip);
    EXPECT_EQ(SpellInfoGet(12, 78), &perk);
    // Page 0 holds one spell: a getter's answer past the page's size is not taken.
    EXPECT_EQ(SpellInfoGet(0, 1), nullptr);
    EXPECT_EQ(SpellInfoGet(-1, 4), nullptr);
    EXPECT_EQ(SpellInfoGet(1, -1), nullptr);
    EXPECT_EQ(SpellInfoGet(16, 0), nullptr);
    EXPECT_EQ(SpellInfoGet(1, 5), nullptr);
    // The search ignores case but wants the whole name, so "water" doesn't find water_whip. It is
    // also bound by the page sizes: skill_ghost sits at index 1 of page 0 and isn't found, though
    // it was added.
    EXPECT_EQ(SpellInfoFindByName("Water_Whip"), &whip);
    EXPECT_EQ(SpellInfoFindByName("PERK_EXPERT"), &perk);
    EXPECT_EQ(SpellInfoFindByName("skill_ghost"), nullptr);
    EXPECT_EQ(SpellInfoFindByName("water"), nullptr);
    EXPECT_EQ(SpellInfoFindByName(nullptr), nullptr);
  }
  EXPECT_EQ(SpellInfoGet(1, 4), nullptr);
  EXPECT_EQ(SpellInfoFindByName("water_whip"), nullptr);
}

TEST_F(rpgSpellInfoTest, BonusesRoundHalfAwayFromZero) {
  rpgSpellInfo_c info;
  Build(&info, {{"primary", "str int con dex"},
                {"primary_value1", "2.5 -2.5 0.4 1"},
                {"primary_value20", "2.5 -2.5 0.4 20"},
                {"secondary", "max_hp evasion"},
                {"secondary_value1", "1.5 -4"},
                {"secondary_value20", "1.5 -4"},
                {"secondary2", "max_hp evasion accuracy"},
                {"secondary2_value1", "2.9 -2.9 1"},
                {"secondary2_value20", "2.9 -2.9 1"}});
  rpgAttributeBonuses_t attributes;
  attributes.m_aiAttributes[RPG_STAT_LUC] = 1;
  // Level 25 counts as level 20: dexterity rises by 1 a level and stops at 20, not 25. The bonus
  // is added to what the structure already holds, so the luck of 1 set above survives.
  EXPECT_TRUE(info.AddAttributeBonuses(0, 25.0f, &attributes));
  const int32_t expected[kRpgBaseStats] = {3, -3, 0, 20, 0, 1};
  for (int32_t stat = 0; stat < kRpgBaseStats; ++stat)
    EXPECT_EQ(attributes.m_aiAttributes[stat], expected[stat]) << stat;
  // The single getter applies the coefficient and doesn't round, 2.5 * 0.5 = 1.25. An index past
  // the last attribute gives 0.
  EXPECT_FLOAT_EQ(info.GetAttributeBonus(RPG_STAT_STR, 1, 1.0f), 1.25f);
  EXPECT_FLOAT_EQ(info.GetAttributeBonus(6, 1, 1.0f), 0.0f);
  // Sleepy: effect 0.5. The integer bonus is cut first (2.9 to 2), then scaled and rounded.
  EXPECT_FLOAT_EQ(info.GetCharacteristicBonus(RPG_MAX_HP, 1, 1.0f), 0.75f);
  EXPECT_EQ(info.GetCharacteristicIntBonus(RPG_MAX_HP, 1, 1.0f), 1);
  EXPECT_EQ(info.GetCharacteristicIntBonus(RPG_EVASION, 1, 1.0f), -1);
  // At night the coefficient is 1.0, which shows the cut on its own: 2.9 becomes 2, where rounding
  // would give 3.
  EXPECT_EQ(info.GetCharacteristicIntBonus(RPG_MAX_HP, 0, 1.0f), 2);
  EXPECT_EQ(info.GetCharacteristicIntBonus(23, 0, 1.0f), 0);
  rpgCharacteristicBonuses_t characteristics;
  // The row adds 1 to accuracy, so starting from the largest int makes a plain addition overflow.
  characteristics.m_aiValues[RPG_ACCURACY] = INT_MAX;
  EXPECT_TRUE(info.AddCharacteristicBonuses(0, 1.0f, &characteristics));
  // The two secondary rows fill separate arrays: secondary goes into the float values and
  // secondary2 into the integer ones, so max_hp gets 1.5 in one and 2 in the other.
  EXPECT_FLOAT_EQ(characteristics.m_afValues[RPG_MAX_HP], 1.5f);
  EXPECT_FLOAT_EQ(characteristics.m_afValues[RPG_EVASION], -4.0f);
  EXPECT_EQ(characteristics.m_aiValues[RPG_MAX_HP], 2);
  EXPECT_EQ(characteristics.m_aiValues[RPG_EVASION], -2);
  EXPECT_EQ(characteristics.m_aiValues[RPG_ACCURACY], INT_MAX);  // saturates
  EXPECT_FLOAT_EQ(characteristics.m_afValues[RPG_RESIST_MAGIC], 0.0f);
}
}  // namespace
