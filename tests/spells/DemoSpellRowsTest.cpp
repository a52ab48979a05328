// DemoSpellRowsTest.cpp -- the demo's heal, buff and quake: their rows of the media's spells table,
// read by the server's spell table, work through their behaviours, and the client's quake shows
// itself with the demo's effect templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/SpellPages.h"
#include "spells/SpellRegistry.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellTables.h"
#include "spells/hxSpellEarth.h"
#include "spells/rpgSpellHealing.h"
#include "spells/rpgSpellModifiers.h"
#include "tests/spells/GivingSpellsTestSupport.h"

namespace test {
namespace {

// Checks spells on the numbers of the media directory's own table, where the other spell tests set
// theirs by hand. The fixture makes that directory the search path, opens the table and registers
// the server's spells. The first test then finds spells by name and applies them, while the second
// registers the client's spells over the same table and looks up their effect names in the
// template file. Casts made by a test point at spells of the server's table, so they must be
// released before that table is deleted.
class DemoSpellRowsTest : public GivingSpellsTest {
 protected:
  void SetUp() override {
    GivingSpellsTest::SetUp();
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    SpellTablesOpen();
    // A failed assertion here keeps the test body from running, though TearDown still runs.
    ASSERT_GT(SpellServerRegisterAll(), 0);
  }
  // The base goes first because it releases the casts and ends the game while the spells they use
  // still exist.
  void TearDown() override {
    GivingSpellsTest::TearDown();
    ServerSpellTableDelete();
    SpellTableClose();
    FileSystemClear();
  }
};

TEST_F(DemoSpellRowsTest, TheKissOfEvaHealsAFriendAndTheSteamShieldAddsDefence) {
  rpgSpell_c* kiss = ServerSpellFindByName("water_kiss_of_eva");
  ASSERT_NE(dynamic_cast<rpgSpell_Water_KissOfEva_c*>(kiss), nullptr);
  rpgCharacter_c* friendly = Spawn(kGood, 12.0f, 10.0f);
  ASSERT_NE(friendly, nullptr);
  // The maximum is raised well above the result, so a cap on health can't hide the amount healed:
  // 50 + 20 = 70.
  friendly->m_afCharacteristics[RPG_MAX_HP] = 200.0f;
  friendly->SetHealthValue(50.0f);
  rpgCast_c* cast = Cast(kiss, m_pHero);
  // The fixture's casts are of level 5; the expected 20 points belong to level 1.
  cast->m_fLevel = 1.0f;
  EXPECT_TRUE(kiss->Apply(cast, friendly, friendly->GetPosition()));
  EXPECT_FLOAT_EQ(friendly->GetHealth(), 70.0f);

  rpgSpell_c* shield = ServerSpellFindByName("water_steam_shield");
  ASSERT_NE(dynamic_cast<rpgSpellAttachedModifiers_c*>(shield), nullptr);
  cast = Cast(shield, m_pHero);
  cast->m_fLevel = 1.0f;
  EXPECT_TRUE(shield->Apply(cast, m_pHero, m_pHero->GetPosition()));
  EXPECT_TRUE(Carries(m_pHero, shield));
  const float base[kRpgCharacteristics] = {};
  float flat[kRpgCharacteristics] = {};
  int32_t percent[kRpgCharacteristics] = {};
  // Asking the spell itself, with zeroed arrays, keeps the hero's own defence out of the sum.
  EXPECT_TRUE(shield->AttachedCharacteristics(cast, base, flat, percent));
  EXPECT_FLOAT_EQ(flat[RPG_PHYSICAL_DEFENSE], 2.0f);
}

TEST_F(DemoSpellRowsTest, TheClientsEarthQuakeReachesItsRowsRadiusWithEffectsOfTheDemosTemplates) {
  ASSERT_EQ(SpellRegisterAll(SpellTableReader()), kSpellCountAll);
  auto* quake = dynamic_cast<hxSpell_EarthQuakeBase_c*>(SpellTableGet(3, 12));
  ASSERT_NE(quake, nullptr);
  EXPECT_FLOAT_EQ(quake->m_pInfo->GetRadius(1.0f), 6.0f);
  EXPECT_FLOAT_EQ(quake->m_pInfo->GetRadius(20.0f), 12.0f);
  std::ifstream file(MORQUIST_SOURCE_DIR "/media/fx.eff");
  std::stringstream templates;
  templates << file.rdbuf();
  for (int32_t list : {SPELL_EFFECTS_CAST, SPELL_EFFECTS_TOUCH}) {
    const auto& names = quake->m_pInfo->m_Record.m_aEffects[list];
    ASSERT_EQ(names.Count(), 1);
    // The closing quote is part of the search, so a longer template name that merely starts the
    // same does not match.
    const std::string made = std::string("fx_new \"") + names[0].Get() + "\"";
    EXPECT_NE(templates.str().find(made), std::string::npos) << made;
  }
  SpellDestroyAll();
}

}  // namespace
}  // namespace test
