// rpgSpellTableTest.cpp -- the spell tables' names and their fatal texts, a spell's record read
// from its row (and read again), its description tags, its values by level and its learning rules.
#include <gtest/gtest.h>

#include <string>

#include "core/CsvReader.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/TesselAnimStorage.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpellTable.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/spells/SpellTestSupport.h"

namespace {
using test::spells::OpenTable;
using test::spells::SpellTableText;

// Page and target names match in any letter case, and the icon and animation parsers also drop
// blanks around a name, so " stun " gives 3. The animation parsers return -1 for a name they don't
// know. The page, state, target and icon parsers instead end the program on one, which the death
// test below checks.
TEST(SpellTablesTest, NamesParseToTheirNumbers) {
  const struct {
    int32_t (*m_pfnParse)(const char*);
    const char* m_pszText;
    int32_t m_iValue;
  } cases[] = {
      {StrToSpellPage, "skill", 0},
      {StrToSpellPage, "Water", 1},
      {StrToSpellPage, "skill_fighter", 11},
      {StrToSpellPage, "PERK", 12},
      {StrToSpellPage, "unofficial", 15},
      {StrToSpellState, "usual", 0},
      {StrToSpellState, "Conversion", 4},
      {rpgStrToTarget, "target_none", 0},
      {rpgStrToTarget, "Target_Enemy", 3},
      {rpgStrToTarget, "TARGET_PARTY", 7},
      {rpgAttachIconFromString, " stun ", 3},
      {rpgAttachIconFromString, "drain", 4},
      {rpgCastAnimationFromString, " attack", 0},
      {rpgCastAnimationFromString, "pentagram", 4},
      {rpgCastAnimationFromString, "jump", -1},
      {rpgCastAnimationFromString, "", -1},
      {rpgAltAnimationFromString, "Summon", 8},
      {rpgAltAnimationFromString, "instant_down ", 3},
      {rpgAltAnimationFromString, "strike", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.m_pfnParse(c.m_pszText), c.m_iValue) << c.m_pszText;
  // Index 6 is one past "evening", so the loop covers the upper bound too. There, and at -1 below,
  // the function must return an empty name.
  const char* const columns[] = {"night", "dawn", "morning", "day", "sunset", "evening", ""};
  for (int32_t time = 0; time <= 6; ++time) EXPECT_STREQ(TimeOfDayColumnName(time).Get(), columns[time]);
  EXPECT_STREQ(TimeOfDayColumnName(-1).Get(), "");
  // The page's name is not the text its parser reads: page 12 is parsed from "perk" but named with
  // the "MAGIC_" prefix, and StrToSpellPage ends the program on a prefixed name such as
  // "magic_water".
  EXPECT_STREQ(SpellPageName(12), "MAGIC_PERK");
}

// EXPECT_EXIT runs each call in a child process, so the exit does not stop the test run. It checks
// exit code 1 and matches the error output against a regular expression, which is why the square
// brackets are escaped. An empty page or state name has its own message, "invalid orientation",
// apart from the one for an unknown name.
TEST(SpellTablesDeathTest, NamesOutsideTheTablesEndTheProgramNamingTheText) {
  EXPECT_EXIT(StrToSpellPage(""), testing::ExitedWithCode(1), "StrToSpellPage : invalid orientation \\[\\]");
  EXPECT_EXIT(StrToSpellPage("magic_water"), testing::ExitedWithCode(1),
              "StrToSpellPage : invalid state \\[magic_water\\]");
  EXPECT_EXIT(StrToSpellState(""), testing::ExitedWithCode(1),
              "StrToSpellState : invalid orientation \\[\\]");
  EXPECT_EXIT(StrToSpellState("drowsy"), testing::ExitedWithCode(1),
              "StrToSpellState : invalid state \\[drowsy\\]");
  // Target names must carry their "target_" prefix: "Target_Enemy" parses to 3, while the bare
  // "enemy" ends the program.
  EXPECT_EXIT(rpgStrToTarget("enemy"), testing::ExitedWithCode(1),
              "rpgStrToTarget: Invalid spell's target: enemy");
  // The icon parser's message speaks of a target too; only the function name in front tells the
  // two apart.
  EXPECT_EXIT(rpgAttachIconFromString("burn"), testing::ExitedWithCode(1),
              "rpgAttachIconFromString: Invalid spell's target: burn");
}

// A row that fills every field.
const test::spells::Row_t kFullRow = {
    "Water_Test",
    {{"spell_lit_name", "Test"},
     {"spell_description", "A test."},
     {"description_format", "Cost %mp_cost~ and %primary.str! then %instant_damage.fire_damage~"},
     {"tooltip_format", "Tip %a~"},
     {"cast_animation", "collapse"},
     {"alt_animation", "radius"},
     {"alt_animation_tag", "cst1"},
     {"hide_weapon", "1"},
     {"magic_attack", "1"},
     {"attach_icon", "freeze"},
     {"target", "target_friend"},
     {"class_have", "mage_water tel"},
     {"lvl_access", "12"},
     {"prerequisites_skills", "water_base  water_more"},
     {"prerequisites_skills_value", "2 3"},
     {"hidden", "1"},
     {"prerequisites_primary", "int luc"},
     {"prerequisites_primary_value", "12 5"},
     {"prerequisite_item_type", "wc_staff_1h IC_AMULET wc_bow"},
     {"mp_cost1", "10"},
     {"mp_cost20", "48"},
     {"delay1", "3"},
     {"delay20", "1"},
     {"velocity1", "5"},
     {"range1", "7"},
     {"radius1", "2"},
     {"duration1", "30"},
     {"chance_activating20", "50"},
     {"instant_damage", "fire_damage poison_damage"},
     {"instant_damage_value1", "5 -2"},
     {"instant_damage_value20", "43 -40"},
     {"delayed_damage_type", "water_damage"},
     {"delayed_damage1", "1"},
     {"delayed_damage20", "20"},
     {"primary", "str"},
     {"primary_value1", "2.5"},
     {"primary_value20", "4"},
     {"secondary", "max_hp"},
     {"secondary_value1", "10"},
     {"secondary_value20", "100"},
     {"secondary2", "evasion"},
     {"secondary2_value1", "2.5"},
     {"secondary2_value20", "2.5"},
     {"secondary_item", "accuracy"},
     {"secondary_item_value1", "-1.5"},
     {"secondary_item_value20", "-1.5"},
     {"physical_damage_item_relative1", "1.5"},
     {"summon_tech_name", "wolf"},
     {"A1", "1"},
     {"A20", "20"},
     {"B1", "7"},
     {"B20", "7"},
     {"effect_cast", "fx_a  fx_b c"},
     {"effect_buff", " glow "}}};

// The wanted row comes second in the table, so Load has to find it by name and can't pass by
// taking the first one.
TEST(rpgSpellTableTest, ARowFillsEveryFieldOfTheRecord) {
  CsvReader_c table;
  OpenTable(&table, SpellTableText({{"other", {}}, kFullRow}));
  rpgSpellTable_c record;
  // SetNames lower-cases both names, as the first two checks show. The row is written "Water_Test"
  // and still has to be found, so the lookup can't depend on letter case.
  record.SetNames("MAGIC_Water", "WATER_TEST");
  ASSERT_TRUE(record.Load(&table));
  EXPECT_STREQ(record.m_szGroupName.Get(), "magic_water");
  EXPECT_STREQ(record.m_szTechName.Get(), "water_test");
  EXPECT_STREQ(record.m_szLitName.Get(), "Test");
  EXPECT_STREQ(record.m_szDescription.Get(), "A test.");
  EXPECT_STREQ(record.m_szTooltipFormat.Get(), "Tip %a~");
  EXPECT_EQ(record.m_iCastAnimation, RPG_CAST_ANIMATION_COLLAPSE);
  EXPECT_EQ(record.m_iAltAnimation, 7);
  // The four-letter tag is kept as the number AnimStateFromString makes of it, so the expected
  // value is built by the same function.
  EXPECT_EQ(record.m_uAltAnimationTag, AnimStateFromString("cst1"));
  EXPECT_EQ(record.m_bHideWeapon, 1);
  EXPECT_EQ(record.m_bMagicAttack, 1);
  EXPECT_EQ(record.m_iAttachIcon, 2);
  EXPECT_EQ(record.m_iTarget, RPG_TARGET_FRIEND);
  // Each class name in the cell adds its bit to one mask, so the two names of "mage_water tel"
  // leave two bits set.
  EXPECT_EQ(record.m_uClasses, 128u | 1u);
  EXPECT_EQ(record.m_iAccessLevel, 12);
  // The cell has two spaces between its names, and the empty piece between them must not count as
  // a skill. A third entry would also put the names out of step with "2 3", where entry 1 pairs
  // water_more with level 3.
  ASSERT_EQ(record.m_RequiredSkills.Count(), 2);
  EXPECT_STREQ(record.m_RequiredSkills[1].Get(), "water_more");
  EXPECT_EQ(record.m_RequiredSkillLevels[1], 3);
  EXPECT_EQ(record.m_bHidden, 1);
  // In the base stats' own order, compared as written.
  EXPECT_EQ(record.m_aiRequiredStats[RPG_STAT_INT], 12);
  // Names and values pair up by position: "int luc" with "12 5" gives 12 to int and 5 to luc. A
  // stat the row does not name stays 0, which CanLearn treats as no demand.
  EXPECT_EQ(record.m_aiRequiredStats[RPG_STAT_LUC], 5);
  EXPECT_EQ(record.m_aiRequiredStats[RPG_STAT_STR], 0);
  // An amulet is no item class bit.
  EXPECT_EQ(record.m_uRequiredItemClasses, 0x80u | 0x800u);
  // The pair 10 to 48 covers 19 level steps of 2 each, so level 2 costs 10 + 2 = 12.
  EXPECT_FLOAT_EQ(record.GetManaCost(2.0f), 12.0f);
  EXPECT_FLOAT_EQ(record.GetDelay(20.0f), 1.0f);
  // The row fills only the level 1 cell for velocity, range, radius and duration, and only the
  // level 20 cell for the chance. Each is therefore read at the end the row gives, where the other
  // end carries no weight.
  EXPECT_FLOAT_EQ(record.GetVelocity(1.0f), 5.0f);
  EXPECT_FLOAT_EQ(record.GetRange(1.0f), 7.0f);
  // ScaleByLevel is the getter of the radius: it returns the "radius1" cell here, and the
  // description scan below uses it for the tag "%radius~".
  EXPECT_FLOAT_EQ(record.ScaleByLevel(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(record.GetDuration(1.0f), 30.0f);
  EXPECT_FLOAT_EQ(record.GetChanceActivating(20.0f), 50.0f);
  // The damage list and both value lists pair up by position. Fire runs from 5 to 43 and poison
  // from -2 to -40, so negative amounts are kept as they are read.
  EXPECT_FLOAT_EQ(record.GetInstantDamage(RPG_FIRE_DAMAGE, 20.0f), 43.0f);
  EXPECT_FLOAT_EQ(record.GetInstantDamage(RPG_POISON_DAMAGE, 1.0f), -2.0f);
  // A damage kind the row does not list gives 0, and so does the index 7 in the next check.
  EXPECT_FLOAT_EQ(record.GetInstantDamage(RPG_AIR_DAMAGE, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(record.GetInstantDamage(7, 1.0f), 0.0f);
  EXPECT_EQ(record.m_iDelayedDamageType, RPG_WATER_DAMAGE);
  EXPECT_FLOAT_EQ(record.GetDelayedDamage(20.0f), 20.0f);
  // Primary values keep their fraction. The same 2.5 in the secondary2 column comes back as 3 a
  // few lines below, so the getters can't be swapped for one another.
  EXPECT_FLOAT_EQ(record.GetPrimary(RPG_STAT_STR, 1.0f), 2.5f);
  EXPECT_FLOAT_EQ(record.GetSecondary(RPG_MAX_HP, 20.0f), 100.0f);
  // Secondary2 and secondary item values are whole, halves away from zero.
  EXPECT_FLOAT_EQ(record.GetSecondary2(RPG_EVASION, 1.0f), 3.0f);
  EXPECT_FLOAT_EQ(record.GetSecondaryItem(RPG_ACCURACY, 1.0f), -2.0f);
  // Index -1 names no stat and must give 0, not a read in front of the array.
  EXPECT_FLOAT_EQ(record.GetSecondary2(-1, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(record.GetPhysicalDamageItemRelative(1.0f), 1.5f);
  EXPECT_STREQ(record.m_szSummonName.Get(), "wolf");
  // The parameters are counted by letter, not by cell: A1 with A20 and B1 with B20 make two. B is
  // 7 at both ends, so it is 7 at level 5 as well.
  ASSERT_EQ(record.m_Params.Count(), 2);
  EXPECT_FLOAT_EQ(record.GetB(5.0f), 7.0f);
  // Split at single spaces: the empty piece between two spaces is skipped.
  const auto& cast = record.m_aEffects[SPELL_EFFECTS_CAST];
  ASSERT_EQ(cast.Count(), 3);
  EXPECT_STREQ(cast[0].Get(), "fx_a");
  EXPECT_STREQ(cast[1].Get(), "fx_b");
  EXPECT_STREQ(cast[2].Get(), "c");
  // The blanks around " glow " make empty pieces at both ends, and these are dropped like the one
  // between two names.
  ASSERT_EQ(record.m_aEffects[SPELL_EFFECTS_BUFF].Count(), 1);
  EXPECT_STREQ(record.m_aEffects[SPELL_EFFECTS_BUFF][0].Get(), "glow");
  EXPECT_EQ(record.m_aEffects[SPELL_EFFECTS_SBOR].Count(), 0);
  // The format's three tags: two dotted, one plain, each with its flag.
  ASSERT_EQ(record.m_PlainTags.Count(), 1);
  // The dotted getters and their indices are parallel lists in the order of the text:
  // "%primary.str!" comes first, then "%instant_damage.fire_damage~". The index is a stat for the
  // one and a damage kind for the other, so it means something only together with its getter.
  ASSERT_EQ(record.m_DottedTags.Count(), 2);
  EXPECT_EQ(record.m_DottedIndices[0], RPG_STAT_STR);
  EXPECT_EQ(record.m_DottedIndices[1], RPG_FIRE_DAMAGE);
  // The flags run over plain and dotted tags together, in the order of the text. A tag closed by
  // "~" gives 1 and one closed by "!" gives 0, so this format yields 1, 0, 1.
  ASSERT_EQ(record.m_TagFlags.Count(), 3);
  EXPECT_EQ(record.m_TagFlags[0], 1);
  EXPECT_EQ(record.m_TagFlags[1], 0);
}

// The second argument of SpellTableText leaves columns out of the table. Load stops with false at
// the missing summon_tech_name. The name, costs, skills and relative damage are read before that
// column and stay; the parameters, tags and effects come after it and stay empty. Moving a column
// across this point in Load changes what survives a failure.
TEST(rpgSpellTableTest, AFailedRequiredColumnEndsTheReadingKeepingWhatWasRead) {
  CsvReader_c table;
  OpenTable(&table, SpellTableText({kFullRow}, {"summon_tech_name"}));
  rpgSpellTable_c record;
  record.SetNames("", "water_test");
  EXPECT_FALSE(record.Load(&table));
  EXPECT_STREQ(record.m_szLitName.Get(), "Test");
  EXPECT_FLOAT_EQ(record.GetManaCost(20.0f), 48.0f);
  EXPECT_EQ(record.m_RequiredSkills.Count(), 2);
  EXPECT_FLOAT_EQ(record.GetPhysicalDamageItemRelative(1.0f), 1.5f);
  EXPECT_EQ(record.m_Params.Count(), 0);
  EXPECT_EQ(record.m_PlainTags.Count(), 0);
  EXPECT_EQ(record.m_DottedTags.Count(), 0);
  EXPECT_EQ(record.m_TagFlags.Count(), 0);
  for (const auto& effects : record.m_aEffects) EXPECT_EQ(effects.Count(), 0);

  // Keyed lists of different lengths fail like a missing column; so does a misspelt stat.
  const struct {
    const char* m_pszColumn;
    const char* m_pszValue;
  } broken[] = {{"prerequisites_skills_value", "2"},
                {"prerequisites_primary", "int wis"},
                {"instant_damage_value20", "43"},
                {"secondary", "max_hp speed"}};
  // Each turn breaks one cell in a fresh copy of the full row. "2" leaves two skills with one
  // level, "wis" is no base stat, "43" leaves two damage kinds with one value at level 20, and
  // "speed" is no secondary stat.
  for (const auto& b : broken) {
    test::spells::Row_t row = kFullRow;
    row.m_Cells[b.m_pszColumn] = b.m_pszValue;
    // The secondary list now has two names, so its value lists are widened to two entries as well.
    // Otherwise the load would fail on the lengths and the misspelt name would go untested.
    if (std::string(b.m_pszColumn) == "secondary")
      row.m_Cells["secondary_value1"] = row.m_Cells["secondary_value20"] = "1 2";
    CsvReader_c brokenTable;
    OpenTable(&brokenTable, SpellTableText({row}));
    EXPECT_FALSE(record.Load(&brokenTable)) << b.m_pszColumn;
    EXPECT_EQ(record.m_Params.Count(), 0) << b.m_pszColumn;
  }
}

TEST(rpgSpellTableTest, ReadingAgainReplacesEverythingReadBefore) {
  CsvReader_c first, second, empty;
  // The third argument adds columns. C1 and C20 are in the header but have no value in the row,
  // and the record still counts three parameters, so the columns decide the count and not the
  // filled cells.
  OpenTable(&first, SpellTableText({kFullRow}, {}, {"C1", "C20"}));
  test::spells::Row_t changed = kFullRow;
  changed.m_Cells["A1"] = changed.m_Cells["A20"] = "9";
  changed.m_Cells["effect_cast"] = "fx_new";
  changed.m_Cells["prerequisites_skills"] = "water_base";
  changed.m_Cells["prerequisites_skills_value"] = "1";
  changed.m_Cells["description_format"] = "%duration~";
  // Without B1 and B20 the run of letters ends after A, so the second reading must leave one
  // parameter where the first left three.
  OpenTable(&second, SpellTableText({changed}, {"B1", "B20"}));
  OpenTable(&empty, SpellTableText({{"other", {}}}));
  rpgSpellTable_c record;
  record.SetNames("", "water_test");
  ASSERT_TRUE(record.Load(&first));
  EXPECT_EQ(record.m_Params.Count(), 3);
  // The same record is loaded again without being reset by the caller. Load has to empty its lists
  // first; if it only appended, the skills would number 2 + 1 = 3 and the flags 3 + 1 = 4.
  ASSERT_TRUE(record.Load(&second));
  ASSERT_EQ(record.m_Params.Count(), 1);
  EXPECT_FLOAT_EQ(record.GetA(1.0f), 9.0f);
  ASSERT_EQ(record.m_aEffects[SPELL_EFFECTS_CAST].Count(), 1);
  EXPECT_STREQ(record.m_aEffects[SPELL_EFFECTS_CAST][0].Get(), "fx_new");
  EXPECT_EQ(record.m_RequiredSkills.Count(), 1);
  EXPECT_EQ(record.m_PlainTags.Count(), 1);
  EXPECT_EQ(record.m_DottedTags.Count(), 0);
  EXPECT_EQ(record.m_TagFlags.Count(), 1);
  // A table without the row brings every default back.
  EXPECT_FALSE(record.Load(&empty));
  EXPECT_STREQ(record.m_szLitName.Get(), "");
  // The defaults are not all alike: the cast animation falls back to strike, while the icon and
  // the delayed damage type fall back to -1, meaning none.
  EXPECT_EQ(record.m_iCastAnimation, RPG_CAST_ANIMATION_STRIKE);
  EXPECT_EQ(record.m_iAttachIcon, -1);
  EXPECT_EQ(record.m_iDelayedDamageType, -1);
  EXPECT_EQ(record.m_Params.Count(), 0);
  EXPECT_EQ(record.m_RequiredSkills.Count(), 0);
  EXPECT_EQ(record.m_aEffects[SPELL_EFFECTS_BUFF].Count(), 0);
  EXPECT_FLOAT_EQ(record.GetManaCost(20.0f), 0.0f);
  EXPECT_FALSE(record.Load(nullptr));
}

// The table text has the A and B columns already, so the test adds those from C on. It goes one
// character too far: "[" follows "Z" in ASCII, and its columns "[1" and "[20" must not become a
// 27th parameter.
TEST(rpgSpellTableTest, LetteredParametersEndAtZ) {
  std::vector<std::string> letters;
  test::spells::Row_t row = {"letters", {}};
  for (char letter = 'C'; letter <= '['; ++letter) {
    for (const char* level : {"1", "20"}) {
      const std::string column = std::string(1, letter) + level;
      letters.push_back(column);
      // Each letter's value is its distance from A at both ends: C holds 2 and Z holds 25, the
      // value read back below.
      row.m_Cells[column] = std::to_string(letter - 'A');
    }
  }
  CsvReader_c table;
  OpenTable(&table, SpellTableText({row}, {}, letters));
  rpgSpellTable_c record;
  record.SetNames("", "letters");
  ASSERT_TRUE(record.Load(&table));
  EXPECT_EQ(record.m_Params.Count(), 26);
  EXPECT_FLOAT_EQ(record.GetFloat('Z', 1.0f), 25.0f);
}

// The value is the first number plus (level - 1) / 19 of the difference, with the level held
// within 1 to 20. For 10 to 48 a level is worth 2, so level 10.5 gives 10 + 9.5 x 2 = 29, while
// 0.5 and 25 give the two ends.
TEST(rpgSpellTableTest, ThePairRunsFromLevelOneToTwentyClamped) {
  const rpgLevelPair_t pair = {10.0f, 48.0f};
  const struct {
    float m_fLevel, m_fValue;
  } cases[] = {{0.5f, 10.0f}, {1.0f, 10.0f}, {2.0f, 12.0f}, {10.5f, 29.0f}, {20.0f, 48.0f}, {25.0f, 48.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LevelPairAt(pair, c.m_fLevel), c.m_fValue) << c.m_fLevel;
  // A pair may also fall: from 48 to 10 each level takes off 2, which leaves 46 at level 2.
  EXPECT_FLOAT_EQ(LevelPairAt({48.0f, 10.0f}, 2.0f), 46.0f);
}

TEST(rpgSpellTableTest, AMissingLetterWarnsAndCountsOne) {
  CsvReader_c table;
  OpenTable(&table, SpellTableText({kFullRow}));
  rpgSpellTable_c record;
  record.SetNames("", "water_test");
  ASSERT_TRUE(record.Load(&table));
  // The catcher is set up after Load, so the texts counted below come from the getters alone.
  test::WarningCatcher warnings;
  EXPECT_FLOAT_EQ(record.GetFloat('B', 3.0f), 7.0f);
  EXPECT_TRUE(warnings.Texts().empty());
  // A letter without a parameter gives 1, not 0, and a warning. GetC takes the same path as
  // GetFloat('C') and warns as well. Letters here are upper case only, so 'a' is missing although
  // A exists; the tag "%a~" in a description does find GetA.
  EXPECT_FLOAT_EQ(record.GetFloat('C', 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(record.GetC(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(record.GetFloat('a', 3.0f), 1.0f);
  ASSERT_EQ(warnings.Texts().size(), 3u);
  EXPECT_EQ(warnings.Texts()[0], "[ rpgSpellTable_c::GetFloat ] invalid param index %C for water_test");
  EXPECT_EQ(warnings.Texts()[2], "[ rpgSpellTable_c::GetFloat ] invalid param index %a for water_test");
}

TEST(rpgSpellTableTest, TheDescriptionScanListsTheTagsGettersAndFlags) {
  using Plain_t = rpgSpellTable_c::PlainGetter_t;
  using Dotted_t = rpgSpellTable_c::DottedGetter_t;
  const struct {
    const char* m_pszFormat;
    // The getters are listed in the order of their tags. A tag whose name has no getter, such as
    // "%Efficacy~" or "%f~", leaves no entry here.
    std::vector<Plain_t> m_Plain;
    std::vector<Dotted_t> m_Dotted;
    // One index per entry of m_Dotted, at the same position.
    std::vector<int32_t> m_Indices;
    // One flag per tag closed by "~" or "!", whether or not its name is known. In
    // "%mp_cost%delay~" the first tag is closed by the next "%" and leaves no flag, so two getters
    // share a list of one flag, and flags can't be matched to getters by position.
    std::vector<uint8_t> m_Flags;
    int m_iWarnings;
  } cases[] = {
      {"100%% sure", {}, {}, {}, {}, 0},
      {"Cost %mp_cost~ mana", {&rpgSpellTable_c::GetManaCost}, {}, {}, {1}, 0},
      {"%primary.str! more", {}, {&rpgSpellTable_c::GetPrimary}, {RPG_STAT_STR}, {0}, 0},
      {"%Efficacy~ %%", {}, {}, {}, {1}, 0},
      {"%instant_damage~ %delay!", {&rpgSpellTable_c::GetDelay}, {}, {}, {1, 0}, 0},
      // A dotted suffix that names nothing, and an unknown prefix, add nothing but their flag.
      {"%primary.wis~ %speed.max_hp! %secondary2.evasion~",
       {},
       {&rpgSpellTable_c::GetSecondary2},
       {RPG_EVASION},
       {1, 0, 1},
       0},
      {"%secondary_item.accuracy~%instant_damage.poison_damage!",
       {},
       {&rpgSpellTable_c::GetSecondaryItem, &rpgSpellTable_c::GetInstantDamage},
       {RPG_ACCURACY, RPG_POISON_DAMAGE},
       {1, 0},
       0},
      {"%a~%B!%c~%d~%e~%f~",
       {&rpgSpellTable_c::GetA, &rpgSpellTable_c::GetB, &rpgSpellTable_c::GetC, &rpgSpellTable_c::GetD,
        &rpgSpellTable_c::GetE},
       {},
       {},
       {1, 0, 1, 1, 1, 1},
       0},
      {"%radius~ %range~ %velocity~ %duration~ %chance_activating~ %delayed_damage~ "
       "%physical_damage_item_relative~",
       {&rpgSpellTable_c::ScaleByLevel, &rpgSpellTable_c::GetRange, &rpgSpellTable_c::GetVelocity,
        &rpgSpellTable_c::GetDuration, &rpgSpellTable_c::GetChanceActivating,
        &rpgSpellTable_c::GetDelayedDamage, &rpgSpellTable_c::GetPhysicalDamageItemRelative},
       {},
       {},
       {1, 1, 1, 1, 1, 1, 1},
       0},
      // An unclosed tag warns; the scan goes on after its "%".
      {"Heals %mp_cost", {}, {}, {}, {}, 1},
      // A "%" that ends a name opens the next tag.
      {"%mp_cost%delay~", {&rpgSpellTable_c::GetManaCost, &rpgSpellTable_c::GetDelay}, {}, {}, {1}, 0},
  };
  for (const auto& c : cases) {
    test::spells::Row_t row = {"scan", {{"description_format", c.m_pszFormat}}};
    CsvReader_c table;
    OpenTable(&table, SpellTableText({row}));
    rpgSpellTable_c record;
    record.SetNames("", "scan");
    test::WarningCatcher warnings;
    // A bad description does not fail the load: an unclosed tag costs a warning, and Load still
    // returns true.
    ASSERT_TRUE(record.Load(&table)) << c.m_pszFormat;
    ASSERT_EQ(record.m_PlainTags.Count(), static_cast<int>(c.m_Plain.size())) << c.m_pszFormat;
    for (size_t i = 0; i < c.m_Plain.size(); ++i)
      EXPECT_TRUE(record.m_PlainTags[i] == c.m_Plain[i]) << c.m_pszFormat;
    ASSERT_EQ(record.m_DottedTags.Count(), static_cast<int>(c.m_Dotted.size())) << c.m_pszFormat;
    for (size_t i = 0; i < c.m_Dotted.size(); ++i) {
      EXPECT_TRUE(record.m_DottedTags[i] == c.m_Dotted[i]) << c.m_pszFormat;
      EXPECT_EQ(record.m_DottedIndices[i], c.m_Indices[i]) << c.m_pszFormat;
    }
    ASSERT_EQ(record.m_TagFlags.Count(), static_cast<int>(c.m_Flags.size())) << c.m_pszFormat;
    for (size_t i = 0; i < c.m_Flags.size(); ++i)
      EXPECT_EQ(record.m_TagFlags[i], c.m_Flags[i]) << c.m_pszFormat;
    EXPECT_EQ(static_cast<int>(warnings.Texts().size()), c.m_iWarnings) << c.m_pszFormat;
  }
  // The warning names the whole format and the tag from its "%".
  test::spells::Row_t row = {"scan", {{"description_format", "Heals %mp_cost"}}};
  CsvReader_c table;
  OpenTable(&table, SpellTableText({row}));
  rpgSpellTable_c record;
  record.SetNames("", "scan");
  test::WarningCatcher warnings;
  record.Load(&table);
  ASSERT_EQ(warnings.Texts().size(), 1u);
  EXPECT_EQ(warnings.Texts()[0],
            "[spells.csv] Bad description format 'Heals %mp_cost': close the tag '%mp_cost'");
}

// A character with a spell book, stats in quarter points, and the opened hidden spells.
class rpgSpellLearnTest : public testing::Test {
 protected:
  // The skill "perk_str_1" is registered under page 12, index 0, so CanLearn can get from a
  // required name to the entry in the spell book. The record itself is called "perk_str_2", the
  // name looked for among the opened hidden spells.
  void SetUp() override {
    m_Character.m_bHasSpellBook = 1;
    for (int32_t& stat : m_Character.m_aiStats) stat = 8;
    m_Skill.m_iPage = 12;
    m_Skill.m_iIndex = 0;
    m_Skill.m_szName = "perk_str_1";
    m_Infos.Add(&m_Skill);
    m_Record.SetNames("", "perk_str_2");
  }
  rpgCharacterInfo_c m_Character;
  rpgSpellInfo_c m_Skill;
  // The set is given the address of m_Skill and is declared after it, so it is destroyed first and
  // never outlives the skill.
  test::spells::InfoSet_c m_Infos;
  rpgSpellTable_c m_Record;
};

TEST_F(rpgSpellLearnTest, StatsSkillsAndHiddenSpellsDecide) {
  // With no demands set, having the character is enough; a null character is refused.
  EXPECT_TRUE(m_Record.CanLearn(&m_Character));
  EXPECT_FALSE(m_Record.CanLearn(nullptr));
  // Stats compare as written, one by one in the base stats' order.
  m_Record.m_aiRequiredStats[RPG_STAT_PER] = 8;
  EXPECT_TRUE(m_Record.CanLearn(&m_Character));
  m_Record.m_aiRequiredStats[RPG_STAT_PER] = 9;
  EXPECT_FALSE(m_Record.CanLearn(&m_Character));
  // The demand is taken back, or the stat alone would decide all the checks that follow.
  m_Record.m_aiRequiredStats[RPG_STAT_PER] = 0;
  // A required skill counts by the book's level of it; one the tables lack, or of level 0, passes.
  m_Record.m_RequiredSkills.Push(String64_c("perk_str_1"));
  // Names and levels are two parallel lists, so each name pushed needs its level pushed as well.
  m_Record.m_RequiredSkillLevels.Push(2);
  m_Record.m_RequiredSkills.Push(String64_c("no_such_spell"));
  m_Record.m_RequiredSkillLevels.Push(5);
  EXPECT_FALSE(m_Record.CanLearn(&m_Character));
  // Page 12 and index 0 are the numbers of m_Skill, so this brings "perk_str_1" to level 2 in the
  // book. That meets the demand of 2 and falls short of the 3 set next.
  m_Character.m_SpellBook.Change(12, 0, 2.0f);
  EXPECT_TRUE(m_Record.CanLearn(&m_Character));
  m_Record.m_RequiredSkillLevels[0] = 3;
  EXPECT_FALSE(m_Record.CanLearn(&m_Character));
  m_Record.m_RequiredSkillLevels[0] = 0;
  EXPECT_TRUE(m_Record.CanLearn(&m_Character));
  // A hidden spell needs its name among the opened ones.
  m_Record.m_bHidden = 1;
  EXPECT_FALSE(m_Record.CanLearn(&m_Character));
  // Opening some hidden spell is not enough; the opened name must be the record's own.
  m_Character.OpenHiddenSpell("other_spell");
  EXPECT_FALSE(m_Record.CanLearn(&m_Character));
  m_Character.OpenHiddenSpell("perk_str_2");
  EXPECT_TRUE(m_Record.CanLearn(&m_Character));
}
}  // namespace
