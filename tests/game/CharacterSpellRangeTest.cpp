// CharacterSpellRangeTest.cpp -- the game's link of a spell's range: the range at the caster's
// book level of the spell (the first level's when it is not learnt), none outside the spell
// table; and the attack reach that adds it to the contact distance.
#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterLinks.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "game/GameLinks.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace {
class CharacterSpellRangeTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedLinks = g_CharacterLinks;
    m_SavedSpellLinks = g_RpgSpellLinks;
    CharacterLinksInstall();
    RpgSpellLinksInstall();
    SpellTableInitPages();
    SpellTableClear();
    m_Spell.m_pInfo->m_iPage = 5;
    m_Spell.m_pInfo->m_iIndex = 1;
    m_Spell.m_pInfo->m_Record.m_Range.m_fLevel1 = 1.5f;
    m_Spell.m_pInfo->m_Record.m_Range.m_fLevel20 = 3.4f;
    ASSERT_TRUE(SpellTableRegister(&m_Spell));
  }
  void TearDown() override {
    SpellTableClear();
    g_CharacterLinks = m_SavedLinks;
    g_RpgSpellLinks = m_SavedSpellLinks;
  }

  hxSpell_c m_Spell;
  CharacterLinks_t m_SavedLinks = {};
  RpgSpellLinks_t m_SavedSpellLinks = {};
};

TEST_F(CharacterSpellRangeTest, ASpellReachesItsRangeAtTheCastersLevel) {
  NPC_c caster(1, "wolf");
  NPC_c target(2, "hare");
  auto* rules = new rpgCharacterInfo_c;
  rules->CreateSpellBook();
  caster.m_pRpgData = rules;
  caster.PlaceAt(D3DXVECTOR4(0, 0, 0, 1));
  target.PlaceAt(D3DXVECTOR4(5, 0, 0, 1));
  ASSERT_NE(g_CharacterLinks.m_pfnSpellRange, nullptr);
  const struct {
    float m_fLevel;
    float m_fRange;
  } kCases[] = {{0.0f, 1.5f}, {1.0f, 1.5f}, {20.0f, 3.4f}, {30.0f, 3.4f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_fLevel);
    rules->SetSpellLevel(m_Spell.m_pInfo, c.m_fLevel);
    EXPECT_FLOAT_EQ(g_CharacterLinks.m_pfnSpellRange(&caster, 5, 1), c.m_fRange);
    // The attack reach: the contact of two characters of no body (0.1) and the range.
    EXPECT_FLOAT_EQ(AttackReach(5, 1, &caster, &target), 0.1f + c.m_fRange);
  }
  EXPECT_EQ(g_CharacterLinks.m_pfnSpellRange(&caster, 5, 2), 0.0f) << "an empty place";
  EXPECT_EQ(g_CharacterLinks.m_pfnSpellRange(&caster, 16, 1), 0.0f) << "outside the pages";
  EXPECT_EQ(g_CharacterLinks.m_pfnSpellRange(&caster, -1, -1), 0.0f);
  NPC_c bare(3, "stone");
  EXPECT_FLOAT_EQ(g_CharacterLinks.m_pfnSpellRange(&bare, 5, 1), 1.5f) << "no role-playing data: the first level";
}
}  // namespace
