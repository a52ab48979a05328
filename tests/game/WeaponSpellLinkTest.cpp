// WeaponSpellLinkTest.cpp -- the game's link of a character's weapon spell: the weapon page's spell
// of the kind of the weapon worn in the weapon slot (the plain blow of a sword, the crossbow's
// shot), none for a weapon carried or worn elsewhere, no weapon, or a kind the table lacks; and a
// close fighter without a selected spell striking with its sword's blow through it.
#include <gtest/gtest.h>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorCombat.h"
#include "game/GameLinks.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneObjectClass.h"
#include "tests/ai/BehaviorCastSupport.h"

namespace {
using behaviortest::P;
constexpr uint32_t kSword1H = 0x2, kCrossbow = 0x1000, kPistol = 0x2000;
constexpr int32_t kWeaponSlot = 1, kShieldSlot = 2;

class WeaponSpellLinkTest : public behaviortest::BehaviorFightTest {
 protected:
  void SetUp() override {
    BehaviorFightTest::SetUp();
    // The fixture's links but the game's weapon spell.
    const CharacterLinks_t fixture = g_CharacterLinks;
    m_SavedMeshLinks = g_SceneMeshLinks;
    CharacterLinksInstall();
    const auto weaponSpell = g_CharacterLinks.m_pfnWeaponSpell;
    g_CharacterLinks = fixture;
    g_CharacterLinks.m_pfnWeaponSpell = weaponSpell;
    g_SceneMeshLinks = m_SavedMeshLinks;
    m_pBlow = Spell("weapon_blow", 5, 1, SPELL_TYPE_CONTACT);
    m_pShot = Spell("weapon_crossbow", 5, 2, SPELL_TYPE_HORIZONTAL_ATTACK);
    Learn(m_pOwner, m_pBlow);
    // The items' class, which the fixture's world leaves out (its classes go with the fixture).
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  }
  void TearDown() override {
    Unwear();
    BehaviorFightTest::TearDown();
  }
  // An item of the class in the owner's first inventory entry, worn in the slot (-1: carried).
  void Wear(uint32_t classes, int32_t slot) {
    Unwear();
    m_Class.m_uClass = classes;
    auto* item = new hxItem_c(nullptr);
    item->m_pClass = &m_Class;
    m_pOwner->m_aInventory[0] = {slot, item};
  }
  void Unwear() {
    if (m_pOwner && m_pOwner->m_aInventory[0].m_pItem) m_pOwner->m_aInventory[0].m_pItem->Release();
    if (m_pOwner) m_pOwner->m_aInventory[0] = {};
  }

  hxSpell_c* m_pBlow = nullptr;
  hxSpell_c* m_pShot = nullptr;
  rpgItemClass_t m_Class = {};
  SceneMeshLinks_t m_SavedMeshLinks = {};
};

TEST_F(WeaponSpellLinkTest, AWornWeaponGivesTheWeaponPagesSpellOfItsKind) {
  const struct {
    const char* m_pWhat;
    uint32_t m_uClass;  // 0: no item
    int32_t m_iSlot;
    bool m_bFound;
    int32_t m_iIndex;
  } kCases[] = {
      {"no weapon", 0, -1, false, -1},
      {"a sword in hand: the plain blow", kSword1H, kWeaponSlot, true, 1},
      {"a sword and a shield slot in one word", kSword1H, kWeaponSlot | kShieldSlot, true, 1},
      {"a crossbow in hand: its shot", kCrossbow, kWeaponSlot, true, 2},
      {"a sword carried, not worn", kSword1H, -1, false, -1},
      {"a sword worn as a shield", kSword1H, kShieldSlot, false, -1},
      {"a pistol, whose shot the table lacks", kPistol, kWeaponSlot, false, -1},
  };
  ASSERT_NE(g_CharacterLinks.m_pfnWeaponSpell, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pWhat);
    if (c.m_uClass)
      Wear(c.m_uClass, c.m_iSlot);
    else
      Unwear();
    int32_t page = -1, index = -1;
    EXPECT_EQ(g_CharacterLinks.m_pfnWeaponSpell(m_pOwner, &page, &index), c.m_bFound);
    EXPECT_EQ(index, c.m_iIndex);
    EXPECT_EQ(page, c.m_bFound ? 5 : -1);
    EXPECT_EQ(ai::WeaponSpellIndex(m_pOwner), c.m_iIndex);
  }
  EXPECT_EQ(ai::WeaponSpellIndex(nullptr), -1);
}

TEST_F(WeaponSpellLinkTest, BashStrikesWithTheSwordsBlow) {
  Wear(kSword1H, kWeaponSlot);
  ASSERT_FALSE(m_pOwner->HasSelectedSpell());
  ai::BehaviorBash_c bash(0.0);
  ASSERT_TRUE(bash.Start(Context()));
  EXPECT_FALSE(bash.Update(0.1, Context()));
  Arrive(m_pOwner, P(18.5f, 0, 10));
  EXPECT_FALSE(bash.Update(0.1, Context()));
  EXPECT_EQ(bash.m_iStep, ai::COMBAT_STEP_STRIKE);
  EXPECT_FALSE(bash.Update(0.1, Context()));
  const behaviortest::CastSeen_t blow = TakeCast(m_pOwner);
  EXPECT_EQ(blow.m_iPage, 5);
  EXPECT_EQ(blow.m_iIndex, 1) << "the sword's blow, not the bow's shot at (5, 0)";
  EXPECT_EQ(blow.m_pTarget, m_pEnemy);
  ASSERT_TRUE(bash.Stop(Context()));
  // Without the sword the blows have no spell to strike with.
  Unwear();
  ai::BehaviorBash_c bare(0.0);
  ASSERT_TRUE(bare.Start(Context()));
  for (int i = 0; i < 3; ++i) bare.Update(0.1, Context());
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  ASSERT_TRUE(bare.Stop(Context()));
}
}  // namespace

namespace {
// The game's target link: a spell aims where its information's target kind lets it, by the
// role-playing rules, so a blow meant for enemies gives no attack order on a friend.
TEST_F(WeaponSpellLinkTest, ASpellAimsOnlyAtTheTargetsItsTargetKindAllows) {
  const CharacterLinks_t fixture = g_CharacterLinks;
  CharacterLinksInstall();
  const auto validTarget = g_CharacterLinks.m_pfnRpgIsValidTarget;
  g_CharacterLinks = fixture;
  g_SceneMeshLinks = m_SavedMeshLinks;
  ASSERT_NE(validTarget, nullptr);
  NPC_c* friendly = Caster(3, P(12, 0, 10), 1);
  m_pBlow->m_pInfo->m_Record.m_iTarget = RPG_TARGET_ENEMY;
  EXPECT_TRUE(validTarget(m_pOwner, 5, 1, m_pEnemy));
  EXPECT_FALSE(validTarget(m_pOwner, 5, 1, friendly)) << "a friend is no enemy";
  m_pBlow->m_pInfo->m_Record.m_iTarget = RPG_TARGET_FRIEND;
  EXPECT_TRUE(validTarget(m_pOwner, 5, 1, friendly));
  EXPECT_FALSE(validTarget(m_pOwner, 5, 1, m_pEnemy));
  m_pBlow->m_pInfo->m_Record.m_iTarget = RPG_TARGET_ANY;
  EXPECT_TRUE(validTarget(m_pOwner, 5, 1, friendly));
  EXPECT_FALSE(validTarget(m_pOwner, 5, 9, friendly)) << "no spell in that place";
  EXPECT_FALSE(validTarget(m_pOwner, 5, 1, nullptr));
}
}  // namespace
