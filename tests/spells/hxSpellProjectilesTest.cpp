// hxSpellProjectilesTest.cpp -- the straight shots on the client: where the projectile leaves and
// what it aims at, its speed at the cast's level, life, owner, target kind and copy flag, the
// arrow's own flight, the grenade's burst in the world, casts without caster or target, and the
// weapon test of the fighter's shots.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/CurrentWorld.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "spells/SpellTypes.h"
#include "spells/hxCast.h"
#include "spells/hxSpellProjectiles.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
class hxSpellProjectilesTest : public test::ClientCastObjectsTest {
 protected:
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    m_pCaster = Standing(1, 30.0f);
    m_pTarget = Standing(2, 40.0f);
  }
  // A walker standing at (x, 1, 30) whose box runs 2 units up from its feet.
  NPC_Walker_c* Standing(uint32_t id, float x) {
    NPC_Walker_c* walker = Walker(id);
    walker->PlaceAt(D3DXVECTOR4(x, 1.0f, 30.0f, 1.0f));
    walker->TesselActor_c::Update(0.0);
    m_Boxes.emplace_back(D3DXVECTOR4(x - 0.5f, 1.0f, 29.5f, 1.0f), D3DXVECTOR4(x + 0.5f, 3.0f, 30.5f, 1.0f));
    walker->m_pBox = &m_Boxes.back();
    return walker;
  }
  // A cast of the type by the caster (or none) at level 20 from (5, 6, 7).
  static hxCast_c* Cast(hxSpell_c* spell, NPC_c* caster, bool copy = false) {
    auto* cast = new hxCast_c(copy);
    CastSetSpell(cast, caster, spell, -1);
    cast->m_fFirst = 20.0f;
    cast->m_Point = D3DXVECTOR4(5.0f, 6.0f, 7.0f, 1.0f);
    return cast;
  }
  static rpgSpellInfo_c* Info(int32_t page, int32_t index) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page, info->m_iIndex = index;
    info->m_Record.m_Velocity = {2.0f, 21.0f};
    info->m_Record.m_iTarget = 3;
    return info;
  }
  // The one projectile of the class in the world (null, failing, for another count).
  template <typename T>
  T* OnlyInWorld(const char* className) const {
    std::vector<T*> found;
    const int index = g_SceneObjectClasses.GetClass(className)->m_iIndex;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[index]; link; link = link->m_pNext)
      if (T* object = dynamic_cast<T*>(SceneObjectFromClassLink(link))) found.push_back(object);
    EXPECT_EQ(found.size(), 1u);
    return found.size() == 1 ? found[0] : nullptr;
  }
  static float Length(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
  // The velocity from the start toward the aim at the speed.
  static void ExpectVelocity(const D3DXVECTOR4& velocity, const D3DXVECTOR4& from, const D3DXVECTOR4& to,
                             float speed) {
    const D3DXVECTOR4 way(to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
    const float length = Length(way);
    EXPECT_NEAR(velocity.x, way.x / length * speed, 1e-4f);
    EXPECT_NEAR(velocity.y, way.y / length * speed, 1e-4f);
    EXPECT_NEAR(velocity.z, way.z / length * speed, 1e-4f);
  }

  NPC_Walker_c* m_pCaster = nullptr;
  NPC_Walker_c* m_pTarget = nullptr;
  std::deque<BoundingBox_t> m_Boxes;
};

TEST_F(hxSpellProjectilesTest, ADamageShotLeavesHalfTheCastersHeightUpAndFliesAtTheAimOfItsLevel) {
  hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Auto_c, hxProjectile_Damage_c> shot(Info(5, 5));
  hxSpell_c other(Info(5, 6));
  const D3DXVECTOR4 point(30.0f, 2.0f, 20.0f, 1.0f);
  struct Case {
    hxSpell_c* castSpell;
    bool caster, target, copy;
    D3DXVECTOR4 start, aim;
    float speed;
    const char* why;
  } const cases[] = {
      {&shot,
       true,
       true,
       false,
       {30.0f, 2.0f, 30.0f, 1.0f},
       {40.0f, 2.0f, 30.0f, 1.0f},
       21.0f,
       "no attach point 1: half the box up; with a target its mid-height, not the point"},
      {&shot,
       true,
       false,
       true,
       {30.0f, 2.0f, 30.0f, 1.0f},
       point,
       21.0f,
       "no target: the point; a copy's shot is done from the start"},
      {&other,
       true,
       true,
       false,
       {30.0f, 2.0f, 30.0f, 1.0f},
       {40.0f, 2.0f, 30.0f, 1.0f},
       2.0f,
       "another spell's cast: level 0, the level-1 speed"},
      {&shot,
       false,
       true,
       false,
       {5.0f, 6.0f, 7.0f, 1.0f},
       {40.0f, 2.0f, 30.0f, 1.0f},
       21.0f,
       "no caster: the cast position, no owner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    hxCast_c* cast = Cast(c.castSpell, c.caster ? m_pCaster : nullptr, c.copy);
    shot.Apply(cast, c.target ? m_pTarget : nullptr, point);
    cast->Release();
    auto* projectile = OnlyInWorld<hxProjectile_Damage_c>("hx_projectile");
    ASSERT_NE(projectile, nullptr);
    EXPECT_FLOAT_EQ(projectile->GetPosition().x, c.start.x);
    EXPECT_FLOAT_EQ(projectile->GetPosition().y, c.start.y);
    EXPECT_FLOAT_EQ(projectile->GetPosition().z, c.start.z);
    ExpectVelocity(projectile->m_vVelocity, c.start, c.aim, c.speed);
    EXPECT_DOUBLE_EQ(projectile->m_dLife, 10.0);
    EXPECT_EQ(projectile->GetCaster(), c.caster ? m_pCaster : nullptr);
    EXPECT_EQ(projectile->m_iTargetKind, 3);
    EXPECT_EQ(projectile->m_bDestroySent, c.copy ? 1 : 0);
    WorldDeleteObject(projectile);
  }
  // Nothing is played on the target at cast time, and a missing cast launches nothing.
  shot.Apply(nullptr, m_pTarget, point);
  EXPECT_EQ(m_pWorld->m_apClassLists[g_SceneObjectClasses.GetClass("hx_projectile")->m_iIndex], nullptr);
}

TEST_F(hxSpellProjectilesTest, AShotWithNowhereToGoTakesItsCastersFacingWithoutNoNumbers) {
  hxSpell_Gun_c<rpgSpellInfo_Weapon_GunLight_c, hxProjectile_Damage_c> gun(Info(5, 3));
  hxCast_c* cast = Cast(&gun, m_pCaster);
  // The aim is where the shot leaves: half the caster's box up at its position.
  gun.Apply(cast, nullptr, D3DXVECTOR4(30.0f, 2.0f, 30.0f, 1.0f));
  cast->Release();
  auto* projectile = OnlyInWorld<hxProjectile_Damage_c>("hx_projectile");
  ASSERT_NE(projectile, nullptr);
  for (float v : {projectile->m_vVelocity.x, projectile->m_vVelocity.y, projectile->m_vVelocity.z})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(Length(projectile->m_vVelocity), 21.0f, 1e-4f);
  WorldDeleteObject(projectile);
}

TEST_F(hxSpellProjectilesTest, TheGunGrenadeAndArrowsLaunchTheirOwnProjectilesOfTheRegisteredTypes) {
  struct Case {
    int32_t page, index;
    const char* className;
    bool grenade, arrow;
  } const cases[] = {
      {5, 3, "hx_projectile", false, false},  // weapon_gunlight
      {5, 9, "hx_projectile", true, false},   // weapon_grenade
      {5, 0, "hx_stuntman", false, true},     // weapon_bow
      {11, 14, "hx_stuntman", false, true},   // fighter_power_shot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << ", " << c.index);
    hxSpell_c* type = SpellTypeMake(Info(c.page, c.index));
    ASSERT_NE(dynamic_cast<hxSpell_StraightShot_c*>(type), nullptr);
    hxCast_c* cast = Cast(type, m_pCaster);
    type->Apply(cast, m_pTarget, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
    cast->Release();
    auto* projectile = OnlyInWorld<hxProjectile_c>(c.className);
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(dynamic_cast<hxProjectile_Weapon_Grenade_c*>(projectile) != nullptr, c.grenade);
    auto* arrow = dynamic_cast<hxProjectile_Weapon_Bow_c*>(projectile);
    EXPECT_EQ(arrow != nullptr, c.arrow);
    // The arrow keeps the launch for its own flight.
    if (arrow) {
      EXPECT_NEAR(arrow->m_vArrowVelocity.x, 21.0f, 1e-4f);
      EXPECT_FLOAT_EQ(arrow->GetPosition().y, 2.0f);
    }
    WorldDeleteObject(projectile);
    delete type;
  }
}

TEST_F(hxSpellProjectilesTest, TheFightersShotsNeedAWornWeaponOfTheRequiredClassesAndNoBeastGoesWithout) {
  rpgItemClass_t bow;
  bow.m_uClass = 0x100;
  auto* item = new hxItem_c(nullptr);
  item->m_pClass = &bow;
  hxSpell_SuperShot_c<rpgSpellInfo_fighter_power_shot_c, hxProjectile_Weapon_Bow_c> shot(Info(11, 14));
  // A beast's record does not let it shoot without a bow.
  RpgCharacterRecord_t beast = {};
  beast.m_iStrategy = RPG_STRATEGY_BEAST;
  Rpg(m_pCaster)->m_pCharacterRecord = &beast;
  struct Case {
    uint32_t mask;
    int32_t slot;  // -1: carried, not worn
    bool usable;
    const char* why;
  } const cases[] = {
      {0, -1, true, "no classes required"},
      {0x100, -1, false, "carried, not worn"},
      {0x100, 1, true, "worn as the weapon, of the class"},
      {0x200, 1, false, "worn, of another class"},
      {0x100, 2, false, "worn as a shield"},
  };
  m_pCaster->m_aInventory[3] = {-1, item};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    shot.m_pInfo->m_Record.m_uRequiredItemClasses = c.mask;
    m_pCaster->m_aInventory[3].m_iValue = c.slot;
    EXPECT_EQ(shot.IsUsableOn(m_pCaster, nullptr), c.usable);
  }
  EXPECT_FALSE(shot.IsUsableOn(nullptr, m_pTarget));
}
}  // namespace
