// hxSpellStrikesTest.cpp -- the melee strikes' usability on the client: a beast strikes bare-handed,
// another caster needs a worn weapon sharing a class with the strike's required classes (unless
// they are none), the shield bash needs a worn shield of AC_SHIELD alone; no caster strikes.
#include <gtest/gtest.h>

#include "objects/hxItem.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "spells/SpellTypes.h"
#include "spells/hxSpellStrikes.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
constexpr uint32_t kDagger = 0x1, kSword1H = 0x2, kAxe1H = 0x8, kShield = 0x20000000;

class hxSpellStrikesTest : public test::ClientCastObjectsTest {
 protected:
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    m_pCaster = Walker(1);
  }
  // An item of the classes worn in the slot (-1: carried) at the inventory entry.
  void Wear(int32_t entry, uint32_t classes, int32_t slot) {
    m_Classes[entry].m_uClass = classes;
    auto* item = new hxItem_c(nullptr);
    item->m_pClass = &m_Classes[entry];
    if (m_pCaster->m_aInventory[entry].m_pItem) m_pCaster->m_aInventory[entry].m_pItem->Release();
    m_pCaster->m_aInventory[entry] = {slot, item};
  }
  void Strategy(int32_t strategy) {
    m_Record.m_iStrategy = strategy;
    Rpg(m_pCaster)->m_pCharacterRecord = &m_Record;
  }
  static rpgSpellInfo_c* Info(int32_t page, int32_t index, uint32_t required) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page, info->m_iIndex = index;
    info->m_Record.m_uRequiredItemClasses = required;
    return info;
  }

  NPC_Walker_c* m_pCaster = nullptr;
  RpgCharacterRecord_t m_Record = {};
  rpgItemClass_t m_Classes[4];
};

TEST_F(hxSpellStrikesTest, AStrikeNeedsAWornWeaponOfItsClassesUnlessItNeedsNoneOrTheCasterIsABeast) {
  struct Case {
    int32_t strategy;
    uint32_t required;
    uint32_t weapon;  // 0: no item
    int32_t slot;
    bool usable;
    const char* why;
  } const cases[] = {
      {RPG_STRATEGY_BEAST, kSword1H, 0, -1, true, "a beast strikes unarmed"},
      {RPG_STRATEGY_OTHER, 0, 0, -1, true, "an empty slot, no classes required"},
      {RPG_STRATEGY_OTHER, kSword1H, 0, -1, false, "an empty slot, a class required"},
      {RPG_STRATEGY_OTHER, kSword1H | kAxe1H, kSword1H, 1, true, "a one-handed sword for sword or axe"},
      {RPG_STRATEGY_OTHER, kDagger, kSword1H, 1, false, "a one-handed sword for a dagger strike"},
      {RPG_STRATEGY_OTHER, kSword1H, kSword1H, -1, false, "a sword carried, not worn"},
      {RPG_STRATEGY_OTHER, kSword1H, kSword1H, 2, false, "a sword worn in the shield's place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    hxSpell_Bash_c<rpgSpellInfo_cat_dire_claw_c> claw(Info(7, 0, c.required));
    Strategy(c.strategy);
    if (c.weapon) Wear(0, c.weapon, c.slot);
    EXPECT_EQ(claw.IsUsableOn(m_pCaster, nullptr), c.usable);
    EXPECT_FALSE(claw.IsUsableOn(nullptr, m_pCaster)) << "no caster";
    if (m_pCaster->m_aInventory[0].m_pItem) m_pCaster->m_aInventory[0].m_pItem->Release();
    m_pCaster->m_aInventory[0] = {};
  }
}

TEST_F(hxSpellStrikesTest, TheShieldBashNeedsAWornShieldOfThatClassAloneWhateverItsRequiredClasses) {
  hxSpell_SkillFighter_BashAndKnockBack_c bash(Info(11, 6, kSword1H));
  Strategy(RPG_STRATEGY_BEAST);
  EXPECT_FALSE(bash.IsUsableOn(m_pCaster, nullptr)) << "no shield, even for a beast";
  // The first worn shield counts; a weapon that fits the mask does not matter.
  Wear(0, kSword1H, 1);
  Wear(1, kShield, 2);
  EXPECT_TRUE(bash.IsUsableOn(m_pCaster, nullptr));
  Wear(1, kShield | kDagger, 2);
  EXPECT_FALSE(bash.IsUsableOn(m_pCaster, nullptr)) << "a shield of more classes";
  Wear(1, kShield, -1);
  Wear(2, kShield, 2);
  EXPECT_TRUE(bash.IsUsableOn(m_pCaster, nullptr)) << "the carried one is passed over";
  EXPECT_FALSE(bash.IsUsableOn(nullptr, nullptr));
}

TEST_F(hxSpellStrikesTest, TheTotemAndFighterStrikesAreRegisteredWithTheirTests) {
  struct Case {
    int32_t page, index;
    bool shield;
  } const cases[] = {{7, 0, false},  {7, 11, false},  {8, 11, false}, {9, 10, false},
                     {11, 9, false}, {11, 21, false}, {11, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << ", " << c.index);
    hxSpell_c* type = SpellTypeMake(Info(c.page, c.index, 0));
    ASSERT_NE(dynamic_cast<hxSpell_AreaTouchBase_c*>(type), nullptr);
    EXPECT_EQ(dynamic_cast<hxSpell_SkillFighter_BashAndKnockBack_c*>(type) != nullptr, c.shield);
    // Required classes 0: a strike is usable by anyone, the bash only with a shield.
    EXPECT_EQ(type->IsUsableOn(m_pCaster, nullptr), !c.shield);
    delete type;
  }
  // The area strikes and the plain weapon attacks have no weapon test of this kind.
  for (const auto& [page, index] : {std::pair{7, 9}, std::pair{5, 1}}) {
    hxSpell_c* type = SpellTypeMake(Info(page, index, kDagger));
    EXPECT_TRUE(type->IsUsableOn(m_pCaster, nullptr));
    delete type;
  }
}
}  // namespace
