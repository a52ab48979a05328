// SpellInfoSchoolsTest.cpp -- the information classes of the perk, cat, bear, wolf, Tel, fighter,
// weapon, earth and skill pages: each one's constants, its place in its page's registration order,
// its record read by its tech name, and the operations some of them override.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSkill.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/SpellInfoWolf.h"
#include "spells/SpellTables.h"
#include "tests/TestSupport.h"
#include "tools/SpellCatalogueFixture.h"

namespace {
constexpr int32_t kEarthPage = 3;

// The catalogue's fixture as spells.csv; the earth page in power at dawn and sleepy by day, with
// the effect coefficients of those states.
class SpellInfoSchoolsTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/spellinfoschools";
    ASSERT_TRUE(
        test::WriteFile(m_Media + "/spellscoef.csv", "@head,mana,effect\npower,1,1.75\nsleepy,1,0.5\n"));
    ASSERT_TRUE(test::WriteFile(m_Media + "/spellstates.csv",
                                "@head,night,dawn,morning,day,sunset,evening,lit_name\n"
                                "earth,usual,power,usual,sleepy,usual,usual,Earth\n"));
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
    SpellStateTablesInit();
    m_Text = SpellCatalogueFixture();
    ASSERT_TRUE(m_Table.OpenMemory(m_Text.data(), static_cast<uint32_t>(m_Text.size()), 2));
  }
  void TearDown() override {
    FileSystemClear();
    SpellStateTablesInit();
  }
  // The information object of the spell at the place, built by its page's row over the fixture.
  std::unique_ptr<rpgSpellInfo_c> Make(int32_t page, int32_t index) {
    const SpellInfoRow_t* row = SpellInfoRowAt(page, index);
    if (!row) return nullptr;
    SpellTableReaderScope_c reader(&m_Table);
    return std::unique_ptr<rpgSpellInfo_c>(row->m_pfnMake());
  }
  std::string m_Media, m_Text;
  CsvReader_c m_Table;
};

// Each page's table lists every index of its page once, in the page's registration order, and
// each row builds an object that holds the row's constants and the row of its tech name.
TEST_F(SpellInfoSchoolsTest, EachPageBuildsItsSpellsInItsRegistrationOrder) {
  const struct {
    const SpellInfoPage_t* m_pPage;
    int32_t m_iPage;
    std::vector<int32_t> m_Order;
  } cases[] = {
      {&kSpellInfoPageSkill, 0, {0}},
      {&kSpellInfoPageEarth, 3, {8, 11, 5, 4, 10, 6, 12, 7, 9, 1, 3, 0, 2, 17, 15, 14, 18, 13, 16}},
      {&kSpellInfoPageWeapon, 5, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {&kSpellInfoPageCat, 7, {3, 4, 8, 7, 0, 5, 9, 2, 6, 1, 12, 10, 11}},
      {&kSpellInfoPageBear, 8, {1, 2, 6, 4, 5, 8, 3, 0, 7, 9, 11, 10}},
      {&kSpellInfoPageWolf, 9, {2, 3, 6, 8, 1, 5, 0, 7, 4, 9, 10}},
      {&kSpellInfoPageFighter, 11, {5, 10, 16, 0,  1,  2,  4,  3,  23, 8, 15, 18,
                                    9, 13, 11, 17, 21, 12, 14, 22, 20, 6, 7,  19}},
      {&kSpellInfoPageTel, 13, {0, 7, 6, 8, 4, 14, 2, 3, 12, 9, 1, 10, 11, 13, 15, 5}},
  };
  for (const auto& c : cases) {
    const SpellInfoPage_t& page = *c.m_pPage;
    EXPECT_EQ(page.m_iPage, c.m_iPage);
    ASSERT_EQ(page.m_iCount, g_spellCountPerPage[c.m_iPage]) << "page " << c.m_iPage;
    ASSERT_EQ(static_cast<size_t>(page.m_iCount), c.m_Order.size());
    for (int32_t row = 0; row < page.m_iCount; ++row) {
      const SpellInfoRow_t& spell = page.m_pRows[row];
      EXPECT_EQ(spell.m_iIndex, c.m_Order[row]) << "page " << c.m_iPage << " row " << row;
      std::unique_ptr<rpgSpellInfo_c> info = Make(c.m_iPage, spell.m_iIndex);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->m_iPage, c.m_iPage);
      EXPECT_EQ(info->m_iIndex, spell.m_iIndex);
      EXPECT_STREQ(info->m_szName.Get(), spell.m_pszTechName);
      EXPECT_EQ(info->m_iKind, spell.m_iKind) << spell.m_pszTechName;
      EXPECT_EQ(info->m_uFlags, spell.m_uFlags) << spell.m_pszTechName;
      EXPECT_EQ(info->m_iEffectGroup, spell.m_iGroup) << spell.m_pszTechName;
      EXPECT_STREQ(info->m_Record.m_szTechName.Get(), spell.m_pszTechName);
      String256_c label(SpellPageLabel(c.m_iPage));
      EXPECT_STREQ(info->m_Record.m_szGroupName.Get(), label.ToLower().Get());
      SpellCatalogueFixtureRow_t fixture;
      ASSERT_TRUE(SpellCatalogueFixtureRow(spell.m_pszTechName, &fixture)) << spell.m_pszTechName;
      EXPECT_EQ(info->m_Record.m_szLitName.Get(), fixture.m_sLitName) << "the row of its own tech name";
      EXPECT_FLOAT_EQ(info->m_Record.m_Radius.m_fLevel1, fixture.m_fRadius1) << spell.m_pszTechName;
    }
  }
}

// The perks are one rule: no group, nothing castable, the mastery perks 58 to 70 flagged as
// masteries and every other perk as passive.
TEST_F(SpellInfoSchoolsTest, PerksArePassiveButTheMasteriesAndNoneIsCastable) {
  ASSERT_EQ(kSpellInfoPagePerk.m_iCount, 79);
  for (int32_t index = 0; index < 79; ++index) {
    EXPECT_EQ(kSpellInfoPagePerk.m_pRows[index].m_iIndex, index) << "perks stand in index order";
    std::unique_ptr<rpgSpellInfo_c> perk = Make(SPELL_PAGE_PERK, index);
    ASSERT_NE(perk, nullptr) << index;
    const bool mastery = index >= 58 && index <= 70;
    EXPECT_EQ(perk->m_uFlags, mastery ? 0x8u : 0x800u) << perk->m_szName.Get();
    EXPECT_EQ(perk->m_uFlags & kSpellInfoCastable, 0u) << perk->m_szName.Get();
    EXPECT_EQ(perk->m_iKind, SPELL_TYPE_OTHER);
    EXPECT_EQ(perk->m_iEffectGroup, -1);
  }
  const struct {
    int32_t m_iIndex;
    const char* m_pszName;
  } names[] = {{0, "perk_str_1"},
               {37, "perk_per_poison"},
               {57, "perk_att_speed"},
               {58, "perk_phys_damage_mele"},
               {70, "perk_att_speed_ranged"},
               {71, "perk_good_trader_1"},
               {76, "perk_good_exp_gain_3"},
               {78, "perk_expert"}};
  for (const auto& n : names) EXPECT_STREQ(Make(SPELL_PAGE_PERK, n.m_iIndex)->m_szName.Get(), n.m_pszName);
}

// The constants a pattern of its family would get wrong, and a spell of each family beside them.
TEST_F(SpellInfoSchoolsTest, TheSpellsOutsideTheirFamiliesPatternKeepTheirOwnConstants) {
  const struct {
    int32_t m_iPage, m_iIndex;
    const char* m_pszName;
    int32_t m_iKind;
    uint32_t m_uFlags;
    int32_t m_iGroup;
  } cases[] = {
      {0, 0, "skill_teleport", SPELL_TYPE_OTHER, 0x2204, -1},
      {3, 0, "earth_might_of_earth", SPELL_TYPE_OTHER, 0x0, -1},  // a placeholder
      {3, 3, "earth_entangle", SPELL_TYPE_CURSES, 0x4045, 1},
      {3, 8, "earth_stone_spire", SPELL_TYPE_VERTICAL_ATTACK, 0x42007, -1},
      {3, 11, "earth_stone_rain", SPELL_TYPE_VERTICAL_ATTACK, 0x12096, -1},
      {3, 17, "victor_earth_stone_spire", SPELL_TYPE_VERTICAL_ATTACK, 0x42007, -1},
      {5, 0, "weapon_bow", SPELL_TYPE_HORIZONTAL_ATTACK, 0x42006, -1},
      {5, 1, "weapon_bash", SPELL_TYPE_CONTACT, 0x6, -1},
      {7, 2, "cat_dagger_mastery", SPELL_TYPE_OTHER, 0x8, -1},
      {7, 3, "cat_grace", SPELL_TYPE_OTHER, 0x800, -1},
      {7, 10, "cat_fake", SPELL_TYPE_DEAD_BODIES, 0x811, -1},
      {7, 11, "victor_totem_hurricane_spin", SPELL_TYPE_CONTACT, 0x6, -1},
      {8, 9, "bear_dire_bear_transformation", SPELL_TYPE_BLESS, 0x4005, -1},
      {8, 10, "victor_totem_crushing_blow", SPELL_TYPE_CONTACT, 0x6, -1},
      {9, 1, "wolf_scare_grin", SPELL_TYPE_CURSES, 0x4045, -1},  // a curse without a group
      {9, 8, "wolf_summon_tribe", SPELL_TYPE_SUMMON, 0x42204, -1},
      {11, 11, "fighter_knock_down", SPELL_TYPE_CONTACT, 0x2047, 1},
      {11, 14, "fighter_power_shot", SPELL_TYPE_HORIZONTAL_ATTACK, 0x42006, -1},
      {11, 22, "fighter_burst_shot", SPELL_TYPE_HORIZONTAL_ATTACK, 0x12006, -1},
      {11, 23, "skill_robe_armor_mastery", SPELL_TYPE_OTHER, 0x8, -1},  // a fighter mastery
      {12, 78, "perk_expert", SPELL_TYPE_OTHER, 0x800, -1},
      {13, 4, "tel_flare", SPELL_TYPE_VERTICAL_ATTACK, 0x46047, -1},
      {13, 7, "tel_ray_of_despair", SPELL_TYPE_CURSES, 0x4045, -1},
      {13, 11, "tel_mass_heal", SPELL_TYPE_BLESS, 0x20014, -1},
      {13, 13, "tel_resurrect", SPELL_TYPE_SUMMON_ON_DEAD_BODIES, 0x2104, -1},
      {13, 14, "tel_shout_of_destruction", SPELL_TYPE_INSTANT_ATTACK, 0x20097, -1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<rpgSpellInfo_c> info = Make(c.m_iPage, c.m_iIndex);
    ASSERT_NE(info, nullptr) << c.m_pszName;
    EXPECT_STREQ(info->m_szName.Get(), c.m_pszName);
    EXPECT_EQ(info->m_iKind, c.m_iKind) << c.m_pszName;
    EXPECT_EQ(info->m_uFlags, c.m_uFlags) << c.m_pszName;
    EXPECT_EQ(info->m_iEffectGroup, c.m_iGroup) << c.m_pszName;
  }
}

// On these pages only the knock-down and the entangling hold their victims in group 1; no Tel
// spell has a group.
TEST_F(SpellInfoSchoolsTest, OnlyTheKnockDownAndTheEntanglingHaveAnEffectGroup) {
  const SpellInfoPage_t* pages[] = {&kSpellInfoPageSkill,   &kSpellInfoPageEarth, &kSpellInfoPageWeapon,
                                    &kSpellInfoPageCat,     &kSpellInfoPageBear,  &kSpellInfoPageWolf,
                                    &kSpellInfoPageFighter, &kSpellInfoPagePerk,  &kSpellInfoPageTel};
  std::vector<std::string> grouped;
  for (const SpellInfoPage_t* page : pages)
    for (int32_t row = 0; row < page->m_iCount; ++row) {
      std::unique_ptr<rpgSpellInfo_c> info = Make(page->m_iPage, page->m_pRows[row].m_iIndex);
      if (info->m_iEffectGroup != -1)
        grouped.push_back(std::string(info->m_szName.Get()) + " " + std::to_string(info->m_iEffectGroup));
    }
  EXPECT_EQ(grouped, (std::vector<std::string>{"earth_entangle 1", "fighter_knock_down 1"}));
}

// Parameter A of the earth knowledge follows the earth page's state; other letters, and times
// outside the day's six (a fresh cast's -1 among them), stand at 1.0.
TEST_F(SpellInfoSchoolsTest, TheEarthKnowledgeScalesParameterAByThePagesState) {
  const struct {
    char m_cLetter;
    int32_t m_iTime;
    float m_fCoef;
  } cases[] = {
      {'A', 1, 1.75f}, {'a', 1, 1.75f}, {'A', 3, 0.5f},  {'a', 0, 1.0f},         {'B', 1, 1.0f},
      {'b', 3, 1.0f},  {'A', 6, 1.0f},  {'A', -1, 1.0f}, {'a', INT32_MIN, 1.0f}, {'A', INT32_MAX, 1.0f},
  };
  for (int32_t index : {3, 7, 9, 13, 16}) {
    std::unique_ptr<rpgSpellInfo_c> info = Make(kEarthPage, index);
    for (const auto& c : cases)
      EXPECT_FLOAT_EQ(info->GetParamCoef(c.m_cLetter, c.m_iTime), c.m_fCoef)
          << info->m_szName.Get() << " " << c.m_cLetter << " at " << c.m_iTime;
  }
  // Spells of the page without the override keep 1.0 for A too.
  EXPECT_FLOAT_EQ(Make(kEarthPage, 1)->GetParamCoef('A', 1), 1.0f);
}

// Weapons that take ammunition or are thrown up say so; the plain blow and the steampunk blows
// neither, the fighter's three shots take arrows as the bow does.
TEST_F(SpellInfoSchoolsTest, WeaponAttacksTellWhetherTheyTakeAmmunitionOrAreThrown) {
  const struct {
    int32_t m_iPage, m_iIndex;
    float m_fRanged, m_fThrown;
  } cases[] = {
      {5, 0, 1, 0},   {5, 1, 0, 0},   {5, 2, 1, 0},   {5, 3, 1, 0},  {5, 4, 1, 0},  {5, 5, 1, 0},
      {5, 6, 1, 0},   {5, 7, 1, 0},   {5, 8, 0, 1},   {5, 9, 0, 1},  {5, 10, 0, 0}, {5, 11, 0, 0},
      {11, 14, 1, 0}, {11, 20, 1, 0}, {11, 22, 1, 0}, {11, 6, 0, 0}, {11, 4, 0, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<rpgSpellInfo_c> info = Make(c.m_iPage, c.m_iIndex);
    EXPECT_FLOAT_EQ(info->GetRangedWeaponFactor(), c.m_fRanged) << info->m_szName.Get();
    EXPECT_FLOAT_EQ(info->GetThrownWeaponFactor(), c.m_fThrown) << info->m_szName.Get();
  }
  static_assert(std::is_base_of_v<rpgSpellInfo_Weapon_Shooting_c, rpgSpellInfo_Weapon_Firethrower_c>);
  static_assert(std::is_base_of_v<rpgSpellInfo_Weapon_Missile_c, rpgSpellInfo_Weapon_Grenade_c>);
  static_assert(!std::is_base_of_v<rpgSpellInfo_Weapon_Shooting_c, rpgSpellInfo_Weapon_Bash_c> &&
                !std::is_base_of_v<rpgSpellInfo_Weapon_Missile_c, rpgSpellInfo_Weapon_Bash_c>);
}

// The summons of these pages call parameter B's whole number of creatures of their record's
// summon name: none below 1.0 at level 1, two at 2.9 and a little over at level 20.
TEST_F(SpellInfoSchoolsTest, SummonsCallTheirRecordsCreaturesByParameterB) {
  const struct {
    int32_t m_iPage, m_iIndex;
    const char* m_pszName;
  } cases[] = {{3, 10, "earth_summon_granite_golem"},
               {7, 7, "cat_summon_beast"},
               {8, 8, "bear_summon_bear"},
               {9, 8, "wolf_summon_tribe"}};
  for (const auto& c : cases) {
    std::unique_ptr<rpgSpellInfo_c> info = Make(c.m_iPage, c.m_iIndex);
    EXPECT_STREQ(info->GetSummonName(), (std::string("summon_") + c.m_pszName).c_str());
    EXPECT_EQ(info->GetSummonCount(1.0f), 0) << c.m_pszName;
    EXPECT_EQ(info->GetSummonCount(20.0f), 2) << c.m_pszName;
  }
  // A spell that summons nothing has neither a count nor a name, whatever its row holds.
  std::unique_ptr<rpgSpellInfo_c> claw = Make(7, 0);
  EXPECT_EQ(claw->GetSummonCount(20.0f), 0);
  EXPECT_STREQ(claw->GetSummonName(), "");
}

// The two transformations name the form they give; the teleport reaches any distance whatever
// its record's radius.
TEST_F(SpellInfoSchoolsTest, TransformationsNameTheirFormAndTheTeleportHasNoRadiusLimit) {
  std::unique_ptr<rpgSpellInfo_c> bear = Make(8, 9), wolf = Make(9, 9);
  ASSERT_NE(dynamic_cast<rpgSpellInfo_bear_dire_bear_transformation_c*>(bear.get()), nullptr);
  ASSERT_NE(dynamic_cast<rpgSpellInfo_wolf_dire_wolf_transformation_c*>(wolf.get()), nullptr);
  EXPECT_STREQ(static_cast<rpgSpellInfoTransformation_c*>(bear.get())->m_szFormName.Get(), "bear_strong");
  EXPECT_STREQ(static_cast<rpgSpellInfoTransformation_c*>(wolf.get())->m_szFormName.Get(), "wolf_strong");

  std::unique_ptr<rpgSpellInfo_c> teleport = Make(0, 0);
  ASSERT_NE(dynamic_cast<rpgSpellInfo_Skill_Teleport_c*>(teleport.get()), nullptr);
  for (float level : {1.0f, 20.0f, 0.0f, 99.0f}) EXPECT_EQ(teleport->GetRadius(level), FLT_MAX) << level;
  EXPECT_FLOAT_EQ(Make(3, 8)->GetRadius(1.0f), Make(3, 8)->m_Record.m_Radius.m_fLevel1)
      << "other spells keep the radius of their record";
}
}  // namespace
