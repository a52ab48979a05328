// SpellRegistryTest.cpp -- the known spells registered at their pages and indices with their
// flags, each reading its delays from its spells.csv row by tech name; no row keeps the defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellRegistry.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellTable.h"
#include "tests/TestSupport.h"

namespace {
int32_t RowsInTables() {
  int32_t rows = 0;
  for (int32_t page = 0; page < kSpellInfoPageCount; ++page) rows += kSpellInfoPages[page]->m_iCount;
  return rows;
}

TEST(SpellRegistryTest, TheKnownSpellsTakeTheirPlacesAndReadTheirRowsByTechName) {
  // Rows that end after the delays: what was read before the first missing column stays.
  constexpr char kSpells[] =
      "@head,spell_lit_name,spell_description,description_format,tooltip_format,cast_animation,"
      "alt_animation,alt_animation_tag,hide_weapon,target,class_have,prerequisites_skills,"
      "prerequisites_skills_value,prerequisites_primary,prerequisites_primary_value,prerequisite_item_type,"
      "mp_cost1,mp_cost20,delay1,delay20\n"
      "fire_splash,Fire splash,,,,,,,0,target_enemy,,,,,,,6,30,1.5,0.5\n"
      "Water_Steam_Shield,Steam shield,,,,,,,0,target_self,,,,,,,8,24,4,2\n"
      "unknown_spell,Unknown,,,,,,,0,target_none,,,,,,,1,1,9,9\n";
  CsvReader_c table;
  ASSERT_TRUE(table.OpenMemory(kSpells, sizeof(kSpells) - 1, 2));
  SpellTableClear();
  hxSpell_c stray;
  stray.m_pInfo->m_iPage = 0;
  stray.m_pInfo->m_iIndex = 0;
  ASSERT_TRUE(SpellTableRegister(&stray));
  EXPECT_EQ(SpellRegisterAll(&table), RowsInTables());
  EXPECT_NE(SpellTableGet(0, 0), &stray) << "the table is emptied first";
  struct Case {
    int32_t page, index;
    const char* name;
    uint32_t flags;
    float delay1, delay20;
  } cases[] = {
      {4, 1, "fire_splash", 0x42006, 1.5f, 0.5f},
      {1, 3, "water_steam_shield", 0x4015, 4.0f, 2.0f},
      {1, 0, "water_kiss_of_eva", 0x42004, 0.0f, 0.0f},  // no row
      {4, 0, "fire_light", 0x0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const hxSpell_c* spell = SpellTableGet(c.page, c.index);
    ASSERT_NE(spell, nullptr) << c.name;
    EXPECT_STREQ(spell->m_pInfo->m_szName.Get(), c.name);
    EXPECT_EQ(spell->m_pInfo->m_uFlags, c.flags) << c.name;
    EXPECT_FLOAT_EQ(spell->m_pInfo->m_Record.m_Delay.m_fLevel1, c.delay1) << c.name;
    EXPECT_FLOAT_EQ(spell->m_pInfo->m_Record.m_Delay.m_fLevel20, c.delay20) << c.name;
  }
  // Without a table every spell keeps its defaults.
  EXPECT_EQ(SpellRegisterAll(nullptr), RowsInTables());
  EXPECT_FLOAT_EQ(SpellTableGet(4, 1)->m_pInfo->m_Record.m_Delay.m_fLevel1, 0.0f);
  SpellDestroyAll();
  EXPECT_EQ(SpellTableGet(4, 1), nullptr);
}
// The demo's table gives every known spell its whole row: the scan of its description, which comes
// after the last required column, has run, and the perks stand in the three offer tiers.
TEST(SpellRegistryTest, TheDemoTableReadsEveryKnownSpellWhole) {
  const std::string text = test::ReadFile(MORQUIST_SOURCE_DIR "/media/spells.csv");
  CsvReader_c table;
  ASSERT_TRUE(table.OpenMemory(text.data(), static_cast<uint32_t>(text.size()), 2));
  ASSERT_EQ(SpellRegisterAll(&table), RowsInTables());
  const struct {
    int32_t m_iPage, m_iIndex, m_iAccess;
    const char* m_pszDescription;
  } cases[] = {
      {1, 0, 0, "Heals 20 health for 5 mana."},
      {1, 3, 0, "Adds 2.00 defence for 30 seconds."},
      {4, 0, 0, "A small light for 60 seconds."},
      {4, 1, 0, "Burns for 8 fire damage in 2.00 metres."},
      {5, 1, 0, "A blow of 1.00 times the weapon's damage."},
      {12, 0, 1, "Adds 4 strength."},
      {12, 1, 12, "Adds 8 strength."},
      {12, 2, 24, "Adds 12 strength."},
  };
  for (const auto& c : cases) {
    const rpgSpellInfo_c* info = SpellInfoGet(c.m_iPage, c.m_iIndex);
    ASSERT_NE(info, nullptr) << c.m_iPage << " " << c.m_iIndex;
    EXPECT_EQ(info, SpellTableGet(c.m_iPage, c.m_iIndex)->m_pInfo);
    EXPECT_EQ(info->m_Record.m_iAccessLevel, c.m_iAccess) << info->m_szName.Get();
    char out[4096];
    EXPECT_STREQ(info->FormatDescription(out, 6, 1.0f, info->m_Record.m_szDescriptionFormat.Get()),
                 c.m_pszDescription);
  }
  EXPECT_EQ(SpellInfoFindByName("Perk_Str_2"), SpellInfoGet(12, 1));
  EXPECT_EQ(SpellInfoGet(12, 1)->m_Record.m_RequiredSkills.Count(), 1);
  SpellDestroyAll();
}

// Every row of the demo's table reads whole, its lettered parameters with it: a cell's text that
// held a separator (a semicolon ends a cell as a comma does) shifted the rest of its row, so that
// the hold's chance read as the missing letter's 1 per cent.
TEST(SpellRegistryTest, EveryRowOfTheDemoTableReadsWhole) {
  const std::string text = test::ReadFile(MORQUIST_SOURCE_DIR "/media/spells.csv");
  CsvReader_c table;
  ASSERT_TRUE(table.OpenMemory(text.data(), static_cast<uint32_t>(text.size()), 2));
  std::vector<std::string> keys;
  for (char key[256]; table.NextRow(key, sizeof(key));) keys.push_back(key);
  ASSERT_GT(keys.size(), 10u);
  for (const std::string& key : keys) {
    rpgSpellTable_c record;
    record.SetNames("", key.c_str());
    EXPECT_TRUE(record.Load(&table)) << key;
  }
  const struct {
    const char* m_pszName;
    float m_fA1, m_fA20;
  } lettered[] = {
      {"air_hold", 100.0f, 100.0f}, {"fighter_stun", 30.0f, 60.0f}, {"water_kiss_of_eva", 20.0f, 120.0f}};
  for (const auto& c : lettered) {
    rpgSpellTable_c record;
    record.SetNames("", c.m_pszName);
    ASSERT_TRUE(record.Load(&table)) << c.m_pszName;
    ASSERT_GE(record.m_Params.Count(), 1) << c.m_pszName;
    EXPECT_FLOAT_EQ(record.GetA(1.0f), c.m_fA1) << c.m_pszName;
    EXPECT_FLOAT_EQ(record.GetA(20.0f), c.m_fA20) << c.m_pszName;
  }
}

// Every one of the 284 places gets its information and its type, the perks' 79 too, and the
// information getter answers from the table.
TEST(SpellRegistryTest, EveryPlaceOfTheSixteenPagesHasItsInformation) {
  ASSERT_EQ(SpellRegisterAll(nullptr), kSpellCountAll);
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const rpgSpellInfo_c* info = SpellInfoGet(page, index);
      ASSERT_NE(info, nullptr) << page << " " << index;
      EXPECT_EQ(info->m_iPage, page);
      EXPECT_EQ(info->m_iIndex, index);
      EXPECT_EQ(info, SpellTableGet(page, index)->m_pInfo);
    }
  EXPECT_STREQ(SpellInfoGet(SPELL_PAGE_PERK, 78)->m_szName.Get(), "perk_expert");
  EXPECT_EQ(SpellInfoFindByName("perk_expert"), SpellInfoGet(SPELL_PAGE_PERK, 78));
  EXPECT_EQ(SpellInfoGet(SPELL_PAGE_PERK, 79), nullptr);
  SpellDestroyAll();
  EXPECT_EQ(SpellInfoGet(SPELL_PAGE_PERK, 78), nullptr) << "nothing answers for the freed spells";
}
}  // namespace
