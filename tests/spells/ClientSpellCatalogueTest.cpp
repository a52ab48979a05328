// ClientSpellCatalogueTest.cpp -- the client types of every spell after registration over the
// catalogue fixture: which class each place holds over which information, the types with no code
// of their own, the shots' lifetime, the order a page builds its spells in, and the fatal error of
// a spell whose place is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/CsvReader.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellRegistry.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"
#include "spells/hxSpellAreas.h"
#include "spells/hxSpellAttaching.h"
#include "spells/hxSpellPlain.h"
#include "spells/hxSpellProjectiles.h"
#include "spells/hxSpellShots.h"
#include "spells/hxSpellStrikes.h"
#include "tests/spells/SpellTestSupport.h"
#include "tools/SpellCatalogueFixture.h"

namespace {

class ClientSpellCatalogueTest : public testing::Test {
 protected:
  void SetUp() override {
    m_sTable = SpellCatalogueFixture();
    ASSERT_TRUE(m_Table.OpenMemory(m_sTable.data(), static_cast<uint32_t>(m_sTable.size()), 2));
    ASSERT_EQ(SpellRegisterAll(&m_Table), kSpellCountAll);
  }
  void TearDown() override {
    SpellDestroyAll();
    SpellInfoInstallGetter(nullptr);
  }
  std::string m_sTable;
  CsvReader_c m_Table;
};

// The place's type, or a failure.
const hxSpell_c& At(int32_t page, int32_t index) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  if (!spell) ADD_FAILURE() << "nothing at [" << page << "][" << index << "]";
  static const hxSpell_c none;
  return spell ? *spell : none;
}

// Every place holds its own type over information of that place; the plain base type stands only
// at the placeholders, the steampunk passives, cat_charm, cat_fake and the three plain unofficial
// spells, every other spell has a class of its own.
TEST_F(ClientSpellCatalogueTest, EveryPlaceHoldsItsOwnTypeAndOnlyTheListedSpellsThePlainOne) {
  const std::vector<std::pair<int32_t, int32_t>> plain = {
      {4, 0}, {2, 11}, {3, 0}, {7, 1}, {7, 10}, {15, 6}, {15, 7}, {15, 8},
  };
  std::vector<const hxSpell_c*> seen;
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      SCOPED_TRACE(testing::Message() << "[" << page << "][" << index << "]");
      const hxSpell_c& spell = At(page, index);
      EXPECT_EQ(spell.m_pInfo->m_iPage, page);
      EXPECT_EQ(spell.m_pInfo->m_iIndex, index);
      const SpellInfoRow_t* row = SpellInfoRowAt(page, index);
      ASSERT_NE(row, nullptr);
      EXPECT_STREQ(spell.m_pInfo->m_szName.Get(), row->m_pszTechName);
      for (const hxSpell_c* other : seen) ASSERT_NE(other, &spell) << "one type at two places";
      seen.push_back(&spell);
      const bool isPlain =
          page == 6 || std::find(plain.begin(), plain.end(), std::make_pair(page, index)) != plain.end();
      EXPECT_EQ(typeid(spell) == typeid(hxSpell_c), isPlain) << spell.m_pInfo->m_szName.Get();
    }
  EXPECT_EQ(static_cast<int32_t>(seen.size()), kSpellCountAll);
}

// A table of places with the class the place holds and the information class under it, across the
// pages: the misspelled names, the victor twins over their own information, the placeholders.
TEST_F(ClientSpellCatalogueTest, EachPlaceHoldsItsClassOverItsInformationClass) {
  const struct {
    int32_t m_iPage, m_iIndex;
    std::type_index m_Type, m_Info;
  } cases[] = {
      {1, 2, typeid(hxSpell_Water_Whip_c<rpgSpellInfo_water_whip_c>), typeid(rpgSpellInfo_water_whip_c)},
      {1, 13, typeid(hxSpell_Water_Whip_c<rpgSpellInfo_victor_water_whip_c>),
       typeid(rpgSpellInfo_victor_water_whip_c)},
      {1, 3, typeid(hxSpell_Water_SteamShield_c), typeid(rpgSpellInfo_water_steam_shield_c)},
      {1, 9, typeid(hxSpell_Summon_c<rpgSpellInfo_water_summon_elemental_c>),
       typeid(rpgSpellInfo_water_summon_elemental_c)},
      {4, 0, typeid(hxSpell_c), typeid(rpgSpellInfo_fire_light_c)},
      {4, 2, typeid(hxSpell_Fire_SpearingMissles_c<rpgSpellInfo_fire_searing_missles_c>),
       typeid(rpgSpellInfo_fire_searing_missles_c)},
      {4, 7, typeid(hxSpell_Fire_FlameCunning<rpgSpellInfo_fire_flame_cunning_c>),
       typeid(rpgSpellInfo_fire_flame_cunning_c)},
      {4, 6, typeid(hxSpell_Earth_StrengthOfFire_c<rpgSpellInfo_fire_strength_of_fire_c>),
       typeid(rpgSpellInfo_fire_strength_of_fire_c)},
      {2, 11, typeid(hxSpell_c), typeid(rpgSpellInfo_air_simulation_c)},
      {2, 7, typeid(hxSpell_Air_LightningBolt_c), typeid(rpgSpellInfo_air_lighting_bolt_c)},
      {2, 13, typeid(hxSpell_Air_Knowledge_c<rpgSpellInfo_victor_air_knowledge_c>),
       typeid(rpgSpellInfo_victor_air_knowledge_c)},
      {3, 0, typeid(hxSpell_c), typeid(rpgSpellInfo_earth_might_of_earth_c)},
      {3, 16, typeid(hxSpell_Earth_AdamantineBody_c<rpgSpellInfo_victor_earth_adamantine_body_c>),
       typeid(rpgSpellInfo_victor_earth_adamantine_body_c)},
      {5, 1, typeid(hxSpell_Weapon_Bash_c<rpgSpellInfo_Weapon_Bash_c>), typeid(rpgSpellInfo_Weapon_Bash_c)},
      {5, 10, typeid(hxSpell_Weapon_Bash_c<rpgSpellInfo_weapon_mechanic_c>),
       typeid(rpgSpellInfo_weapon_mechanic_c)},
      {5, 11, typeid(hxSpell_Weapon_Bash_c<rpgSpellInfo_weapon_electro_c>),
       typeid(rpgSpellInfo_weapon_electro_c)},
      {6, 14, typeid(hxSpell_c), typeid(rpgSpellInfo_steampunk_electric_generator_c)},
      {7, 1, typeid(hxSpell_c), typeid(rpgSpellInfo_cat_charm_c)},
      {7, 10, typeid(hxSpell_c), typeid(rpgSpellInfo_cat_fake_c)},
      {7, 9, typeid(hxSpell_AreaInstantDamage_c<rpgSpellInfo_cat_hurricane_spin_c>),
       typeid(rpgSpellInfo_cat_hurricane_spin_c)},
      {7, 11, typeid(hxSpell_Bash_c<rpgSpellInfo_victor_totem_hurricane_spin_c>),
       typeid(rpgSpellInfo_victor_totem_hurricane_spin_c)},
      {8, 10, typeid(hxSpell_Bash_c<rpgSpellInfo_victor_totem_crushing_blow_c>),
       typeid(rpgSpellInfo_victor_totem_crushing_blow_c)},
      {9, 10, typeid(hxSpell_Bash_c<rpgSpellInfo_victor_totem_flay_the_flesh_c>),
       typeid(rpgSpellInfo_victor_totem_flay_the_flesh_c)},
      {10, 0, typeid(hxSpell_SkillPerk_c<rpgSpellInfo_crow_smart_hunt_c>),
       typeid(rpgSpellInfo_crow_smart_hunt_c)},
      {10, 4, typeid(hxSpell_AttachCast_c<rpgSpellInfo_crow_aim_shooting_c>),
       typeid(rpgSpellInfo_crow_aim_shooting_c)},
      {10, 5, typeid(hxSpell_AttachCast_c<rpgSpellInfo_crow_vile_arrows_c>),
       typeid(rpgSpellInfo_crow_vile_arrows_c)},
      {10, 10, typeid(hxSpell_SkillCrow_DrainLife_c<rpgSpellInfo_victor_totem_drain_life_c>),
       typeid(rpgSpellInfo_victor_totem_drain_life_c)},
      {11, 23, typeid(hxSpell_SkillPerk_c<rpgSpellInfo_skill_robe_armor_mastery_c>),
       typeid(rpgSpellInfo_skill_robe_armor_mastery_c)},
      {11, 11, typeid(hxSpell_SkillFighter_KnockDown_c), typeid(rpgSpellInfo_fighter_knock_down_c)},
      {12, 0, typeid(hxSpell_SkillPerk_c<rpgSpellInfo_perk_str_1_c>), typeid(rpgSpellInfo_perk_str_1_c)},
      {12, 78, typeid(hxSpell_SkillPerk_c<rpgSpellInfo_perk_expert_c>), typeid(rpgSpellInfo_perk_expert_c)},
      {13, 5, typeid(hxSpell_Tell_Mass_Teleport_c), typeid(rpgSpellInfo_tel_mass_teleport_c)},
      {13, 13, typeid(hxSpell_Tel_Resurect_c), typeid(rpgSpellInfo_tel_resurrect_c)},
      {14, 1, typeid(hxSpell_Victor_Storm_c), typeid(rpgSpellInfo_victor_storm_c)},
      {15, 2, typeid(hxSpell_Unofficial_DOT_c), typeid(rpgSpellInfo_Unofficial_DOT_c)},
      {15, 5, typeid(hxSpell_Unofficial_Bleeding_c), typeid(rpgSpellInfo_Unofficial_Bleeding_c)},
      {15, 8, typeid(hxSpell_c), typeid(rpgSpellInfo_Unofficial_Kill_c)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.m_iPage << "][" << c.m_iIndex << "]");
    const hxSpell_c& spell = At(c.m_iPage, c.m_iIndex);
    EXPECT_EQ(std::type_index(typeid(spell)), c.m_Type);
    EXPECT_EQ(std::type_index(typeid(*spell.m_pInfo)), c.m_Info);
  }
}

// The named places: the polar ray's one effect twice, the victor fire ball found by name,
// the two damage-over-time spells over one tech name, the last perk by index then page.
TEST_F(ClientSpellCatalogueTest, TheNamedPlacesHoldTheirSpells) {
  const auto* polar = dynamic_cast<const hxSpell_RayBase_c*>(&At(1, 12));
  ASSERT_NE(polar, nullptr);
  EXPECT_STREQ(polar->m_pszFirst, "MQ_POLAR_RAY_0");
  EXPECT_STREQ(polar->m_pszSecond, "MQ_POLAR_RAY_0");
  const auto* frost = dynamic_cast<const hxSpell_RayBase_c*>(&At(1, 1));
  ASSERT_NE(frost, nullptr);
  EXPECT_STREQ(frost->m_pszSecond, "MQ_RAY_OF_FROST_1");
  const auto* energy = dynamic_cast<const hxSpell_RayBase_c*>(&At(10, 2));
  ASSERT_NE(energy, nullptr);
  EXPECT_STREQ(energy->m_pszFirst, "MQ_ENERGY_RAY_0");
  EXPECT_STREQ(energy->m_pszSecond, "MQ_ENERGY_RAY_1");

  hxSpell_c* ball = SpellFindByName("victor_fire_ball");
  EXPECT_EQ(ball, SpellTableGet(4, 16));
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(typeid(*ball), typeid(hxSpell_Fire_Ball_c<rpgSpellInfo_victor_fire_ball_c>));

  const hxSpell_c& dot = At(15, 2);
  const hxSpell_c& bleeding = At(15, 5);
  EXPECT_NE(typeid(dot), typeid(bleeding));
  EXPECT_STREQ(dot.m_pInfo->m_szName.Get(), "unofficial_dot");
  EXPECT_STREQ(bleeding.m_pInfo->m_szName.Get(), "unofficial_dot");
  EXPECT_EQ(SpellFindByName("unofficial_dot"), &dot);

  hxSpell_c* expert = SpellGetByIndex(78, 12);
  ASSERT_NE(expert, nullptr);
  EXPECT_STREQ(expert->m_pInfo->m_szName.Get(), "perk_expert");
  // A perk's type holds its table pointer and its information, nothing more.
  EXPECT_EQ(sizeof(hxSpell_SkillPerk_c<rpgSpellInfo_perk_expert_c>), sizeof(hxSpell_c));
  EXPECT_EQ(sizeof(hxSpell_c), 2 * sizeof(void*));
}

// The fighter's knock-down keeps the knocking effect of the secondary knock-down, where the stun
// only stuns; every shot lives 10 s.
TEST_F(ClientSpellCatalogueTest, TheKnockDownKnocksAndEveryShotLivesTenSeconds) {
  const struct {
    int32_t m_iPage, m_iIndex;
    bool m_bKnockdown;
  } stuns[] = {{11, 11, true}, {15, 1, true}, {15, 0, false}};
  for (const auto& c : stuns) {
    const auto* stun = dynamic_cast<const hxSpell_StunBase_c*>(&At(c.m_iPage, c.m_iIndex));
    ASSERT_NE(stun, nullptr) << c.m_iPage << " " << c.m_iIndex;
    EXPECT_EQ(stun->m_bKnockdown, c.m_bKnockdown) << c.m_iPage << " " << c.m_iIndex;
  }
  const std::pair<int32_t, int32_t> shots[] = {{1, 6},  {1, 8},  {4, 2}, {2, 2},   {2, 5},   {2, 10},
                                               {2, 14}, {2, 17}, {3, 6}, {3, 14},  {13, 2},  {13, 12},
                                               {5, 0},  {5, 2},  {5, 3}, {5, 4},   {5, 5},   {5, 6},
                                               {5, 7},  {5, 8},  {5, 9}, {11, 14}, {11, 20}, {11, 22}};
  for (const auto& [page, index] : shots) {
    const auto* shot = dynamic_cast<const hxSpell_StraightShot_c*>(&At(page, index));
    ASSERT_NE(shot, nullptr) << page << " " << index;
    EXPECT_FLOAT_EQ(shot->m_fProjectileLife, 10.0f) << page << " " << index;
  }
  const std::pair<int32_t, int32_t> spheres[] = {{4, 4}, {2, 12}, {2, 18}};
  for (const auto& [page, index] : spheres) {
    const auto* sphere = dynamic_cast<const hxSpell_ThroughDamageBase_c*>(&At(page, index));
    ASSERT_NE(sphere, nullptr) << page << " " << index;
    EXPECT_FLOAT_EQ(sphere->m_fLifetime, 10.0f) << page << " " << index;
  }
}

// A type with no code of its own finds every operation in hxSpell_c itself.
template <typename Type_t>
constexpr bool KeepsEveryBaseOperation() {
  return std::is_same_v<decltype(&Type_t::Apply), decltype(&hxSpell_c::Apply)> &&
         std::is_same_v<decltype(&Type_t::IsUsableOn), decltype(&hxSpell_c::IsUsableOn)> &&
         std::is_same_v<decltype(&Type_t::ApplyToVictim), decltype(&hxSpell_c::ApplyToVictim)> &&
         std::is_same_v<decltype(&Type_t::UpdateAttached), decltype(&hxSpell_c::UpdateAttached)> &&
         std::is_same_v<decltype(&Type_t::CreateAttachedCast), decltype(&hxSpell_c::CreateAttachedCast)> &&
         std::is_same_v<decltype(&Type_t::OnMemorize), decltype(&hxSpell_c::OnMemorize)> &&
         std::is_same_v<decltype(&Type_t::SwitchOn), decltype(&hxSpell_c::SwitchOn)> &&
         std::is_same_v<decltype(&Type_t::SwitchOff), decltype(&hxSpell_c::SwitchOff)> &&
         std::is_same_v<decltype(&Type_t::ApplyAtPoint), decltype(&hxSpell_c::ApplyAtPoint)> &&
         std::is_same_v<decltype(&Type_t::PlayBuffEffects), decltype(&hxSpell_c::PlayBuffEffects)> &&
         std::is_same_v<decltype(&Type_t::PlayCastEffects), decltype(&hxSpell_c::PlayCastEffects)> &&
         std::is_same_v<decltype(&Type_t::PlayTouchEffects), decltype(&hxSpell_c::PlayTouchEffects)>;
}
static_assert(KeepsEveryBaseOperation<hxSpell_Weapon_Bash_c<rpgSpellInfo_Weapon_Bash_c>>());
static_assert(KeepsEveryBaseOperation<hxSpell_SkillPerk_c<rpgSpellInfo_perk_expert_c>>());
static_assert(KeepsEveryBaseOperation<hxSpell_AttachCast_c<rpgSpellInfo_crow_aim_shooting_c>>());
static_assert(KeepsEveryBaseOperation<hxSpell_Summon_c<rpgSpellInfo_cat_summon_beast_c>>());
static_assert(KeepsEveryBaseOperation<hxSpell_Tell_Mass_Teleport_c>());
static_assert(KeepsEveryBaseOperation<hxSpell_Victor_SealOfCremate_c>());
static_assert(KeepsEveryBaseOperation<hxSpell_Unofficial_Freeze_c>());
// The totem strike is a melee strike with its own usable test, unlike the plain blows.
static_assert(!KeepsEveryBaseOperation<hxSpell_Bash_c<rpgSpellInfo_victor_totem_hurricane_spin_c>>());
static_assert(!KeepsEveryBaseOperation<hxSpell_AreaInstantDamage_c<rpgSpellInfo_cat_hurricane_spin_c>>());

// The serializer's registered list receives each spell's type then its information in the order
// the pages build them: the water page's own order among its neighbours.
TEST_F(ClientSpellCatalogueTest, ThePagesRegisterTheirSpellsWithTheSerializerInTheirOrder) {
  std::vector<uint8_t> bytes;
  test::spells::BytesStream_c out(&bytes, false);
  SerializerTransferRegistry(out, true);
  ASSERT_FALSE(out.HasError());
  // The label's hash, the count, then one id per registered object (the spells' bodies write
  // nothing); the write has entered every registered object in the table under that id.
  ASSERT_GE(bytes.size(), 8u);
  uint32_t count;
  std::memcpy(&count, bytes.data() + 4, 4);
  ASSERT_EQ(bytes.size(), 8u + 4u * count);
  std::vector<uint32_t> ids(count);
  std::memcpy(ids.data(), bytes.data() + 8, 4u * count);
  std::vector<int32_t> water;
  for (size_t i = 0; i < ids.size(); ++i)
    for (int32_t index = 0; index < g_spellCountPerPage[1]; ++index) {
      uint32_t id;
      const hxSpell_c* spell = SpellTableGet(1, index);
      ASSERT_FALSE(SerializerPointerId(spell, id)) << "known from the write";
      if (id != ids[i]) continue;
      uint32_t infoId;
      ASSERT_FALSE(SerializerPointerId(spell->m_pInfo, infoId));
      ASSERT_LT(i + 1, ids.size());
      EXPECT_EQ(ids[i + 1], infoId) << "the information follows its type";
      water.push_back(index);
    }
  SerializerTableClear();
  EXPECT_EQ(water, (std::vector<int32_t>{1, 6, 3, 4, 5, 9, 11, 12, 8, 7, 2, 10, 0, 14, 15, 18, 16, 13, 17}));
}

std::jmp_buf g_FatalJump;
std::string g_sFatal;
void JumpBack(const char* text) {
  g_sFatal = text;
  std::longjmp(g_FatalJump, 1);
}

// A page that meets a taken place stops the program, naming the place, the spell there and the one
// that came: each of the 284 places taken in turn before its page registers.
TEST(ClientSpellCatalogueFaultTest, ASpellWhosePlaceIsTakenIsAFatalErrorNamingBothSpells) {
  void (*const pages[])() = {
      SpellRegisterSkills, SpellRegisterWater,  SpellRegisterAir,       SpellRegisterEarth,
      SpellRegisterFire,   SpellRegisterWeapon, SpellRegisterSteampunk, SpellRegisterCat,
      SpellRegisterBear,   SpellRegisterWolf,   SpellRegisterCrow,      SpellRegisterFighter,
      SpellRegisterPerks,  SpellRegisterTel,    SpellRegisterVictor,    SpellRegisterUnofficial,
  };
  auto* info = new rpgSpellInfo_c;
  info->m_szName = "stray_spell";
  hxSpell_c stray(info);
  int32_t walked = 0;
  SpellTableReaderScope_c noTable(nullptr);
  SetFatalErrorHook(JumpBack);
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      SpellDestroyAll();
      info->m_iPage = page, info->m_iIndex = index;
      ASSERT_TRUE(SpellTableRegister(&stray));
      g_sFatal.clear();
      if (setjmp(g_FatalJump) == 0) {
        pages[page]();
        ADD_FAILURE() << "registered over [" << page << "][" << index << "]";
      }
      const std::string expected = "SpellRegister: [" + std::to_string(page) + "][" + std::to_string(index) +
                                   "] holds 'stray_spell' already, '" +
                                   SpellInfoRowAt(page, index)->m_pszTechName + "' cannot take it";
      EXPECT_EQ(g_sFatal, expected);
      EXPECT_EQ(SpellTableGet(page, index), &stray) << "the earlier spell stays";
      ++walked;
    }
  SetFatalErrorHook(nullptr);
  SpellDestroyAll();
  SpellInfoInstallGetter(nullptr);
  EXPECT_EQ(walked, kSpellCountAll);
}

}  // namespace
