// hxSpellShotsTest.cpp -- the client's ray, sphere and splash spell types: what each Apply puts
// into the world (start, aim, speed and radius at the cast's level, copy flag, caster) for casts
// with and without caster, target and parent; and ObjectAimPoint.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/CurrentWorld.h"
#include "spells/hxCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxSpellShots.h"
#include "spells/hxStunt.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
// Caster and target differ only in x, 30 and 40. With both boxes reaching from height 1 to 3, the
// line between their middles runs level along x at height 2, which keeps the expected starts and
// directions simple.
class hxSpellShotsTest : public test::ClientCastObjectsTest {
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
    // The qualified call runs exactly the TesselActor_c update, not an override in the walker's
    // class, and with no time passing.
    walker->TesselActor_c::Update(0.0);
    m_Boxes.emplace_back(D3DXVECTOR4(x - 0.5f, 1.0f, 29.5f, 1.0f), D3DXVECTOR4(x + 0.5f, 3.0f, 30.5f, 1.0f));
    // The walker keeps only a pointer to the box, so the box must stay where it is for as long as
    // the walker uses it.
    walker->m_pBox = &m_Boxes.back();
    return walker;
  }
  // A cast of the type by the caster (or none) at level 20 from (5, 6, 7).
  hxCast_c* Cast(hxSpell_c* spell, NPC_c* caster, bool copy = false) {
    auto* cast = new hxCast_c(copy);
    CastSetSpell(cast, caster, spell, -1);
    // Level 20 picks the upper end of the ranges in Info, provided the cast names the spell being
    // applied. A cast of another type counts as level 0.
    cast->m_fFirst = 20.0f;
    cast->m_Point = D3DXVECTOR4(5.0f, 6.0f, 7.0f, 1.0f);
    return cast;
  }
  // The objects of the class in the world.
  template <typename T>
  std::vector<T*> InWorldOf(const char* className) const {
    // Different types share one class name: rays and arrows are both listed under hx_stuntman. The
    // dynamic_cast therefore keeps only the wanted type. Matches are gathered first, so tests can
    // delete them without disturbing the walk over the links.
    std::vector<T*> found;
    const int index = g_SceneObjectClasses.GetClass(className)->m_iIndex;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[index]; link; link = link->m_pNext)
      if (T* object = dynamic_cast<T*>(SceneObjectFromClassLink(link))) found.push_back(object);
    return found;
  }
  static rpgSpellInfo_c* Info(int32_t page, int32_t index) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page, info->m_iIndex = index;
    // Level 0 gives a speed of 2 and a radius of 1, level 20 gives 21 and 4. The ends are far
    // apart, so a wrong level shows at once.
    info->m_Record.m_Velocity = {2.0f, 21.0f};
    info->m_Record.m_Radius = {1.0f, 4.0f};
    info->m_Record.m_iTarget = 3;
    return info;
  }

  NPC_Walker_c* m_pCaster = nullptr;
  NPC_Walker_c* m_pTarget = nullptr;
  // A deque does not move its elements when more are added at the end, so the m_pBox pointers stay
  // valid. A vector could reallocate and leave the first walker with a dangling one.
  std::deque<BoundingBox_t> m_Boxes;
};

TEST_F(hxSpellShotsTest, ARayRunsFromTheMiddleOfTheCastersBoxToTheMiddleOfTheTargetsWhateverThePoint) {
  hxSpell_Ray_c<rpgSpellInfo_water_polar_ray_c> polar(Info(1, 12), "MQ_POLAR_RAY_0", "MQ_POLAR_RAY_0");
  struct Case {
    bool caster, target, copy;
    bool made;
    const char* why;
  } const cases[] = {
      {true, true, false, true, "a cast with both"},
      {true, true, true, true, "a copy's ray is made done"},
      {false, true, false, false, "a trap's ray makes no stunt"},
      {true, false, false, false, "nor one without a target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    hxCast_c* cast = Cast(&polar, c.caster ? m_pCaster : nullptr, c.copy);
    // The point is far from both walkers. If the ray followed it, its direction would have a y
    // part and the checks below would fail.
    polar.Apply(cast, c.target ? m_pTarget : nullptr, D3DXVECTOR4(99.0f, 99.0f, 99.0f, 1.0f));
    cast->Release();
    const std::vector<hxStunt_Ray_c*> rays = InWorldOf<hxStunt_Ray_c>("hx_stuntman");
    // This has to be an ASSERT, since rays[0] is read next and would be out of range on an empty
    // list.
    ASSERT_EQ(rays.size(), c.made ? 1u : 0u);
    if (!c.made) continue;
    hxStunt_Ray_c* ray = rays[0];
    EXPECT_FLOAT_EQ(ray->m_vRayStart.x, 30.0f);
    EXPECT_FLOAT_EQ(ray->m_vRayStart.y, 2.0f);
    // Toward (40, 2, 30): along x.
    EXPECT_FLOAT_EQ(ray->m_vRay.x, 1.0f);
    // The middles are 10 units apart, yet x is 1 and y is 0, so m_vRay holds a unit direction and
    // not the full way.
    EXPECT_FLOAT_EQ(ray->m_vRay.y, 0.0f);
    EXPECT_EQ(ray->m_bDestroySent, c.copy ? 1 : 0);
    EXPECT_EQ(ray->GetCaster(), m_pCaster);
    EXPECT_STREQ(ray->m_pszRayEffect, "MQ_POLAR_RAY_0");
    EXPECT_STREQ(ray->m_pszEndEffect, "MQ_POLAR_RAY_0");
    // Removed before the next round, which counts the rays in the world again.
    WorldDeleteObject(ray);
  }
}

TEST_F(hxSpellShotsTest, AFireBallFliesFromTheCastPositionTowardTheAimPointAtTheSpeedAndRadiusOfTheLevel) {
  hxSpell_Fire_Ball_c<rpgSpellInfo_fire_ball_c> ball(Info(4, 8));
  hxSpell_c other(Info(4, 9));
  struct Case {
    hxSpell_c* castSpell;
    int32_t parentPage;
    bool target;
    float speed, radius;
    const char* why;
  } const cases[] = {
      {&ball, -1, true, 21.0f, 4.0f, "its own cast at level 20, aimed half the target's box up"},
      {&ball, 4, true, 21.0f, 4.0f, "a produced one starts at the cast position too"},
      {&other, -1, false, 2.0f, 1.0f, "another type's cast: level 0, aimed at the point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    hxCast_c* cast = Cast(c.castSpell, m_pCaster);
    // A page and index of -1 mean the cast has no parent. The second row gives it parent page 4,
    // index 2, and expects the same start, speed and radius as the first.
    cast->m_iFirst = c.parentPage, cast->m_iSecond = c.parentPage == -1 ? -1 : 2;
    ball.Apply(cast, c.target ? m_pTarget : nullptr, D3DXVECTOR4(5.0f, 6.0f, 17.0f, 1.0f));
    cast->Release();
    const std::vector<hxProjectileSplashDamage_c*> balls =
        InWorldOf<hxProjectileSplashDamage_c>("hx_projectile");
    ASSERT_EQ(balls.size(), 1u);
    hxProjectileSplashDamage_c* shot = balls[0];
    // The caster has no hand (no body): the cast position.
    EXPECT_FLOAT_EQ(shot->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(shot->GetPosition().z, 7.0f);
    EXPECT_FLOAT_EQ(shot->m_fSplashRadius, c.radius);
    EXPECT_EQ(shot->m_iTargetKind, 3);
    // With the target the way from (5, 6, 7) is (35, -4, 23), about 42.07 long, so at speed 21 the
    // x velocity is about 17.47. Without it the way is (0, 0, 10), and at speed 2 the velocity is
    // (0, 0, 2).
    const D3DXVECTOR4 aim =
        c.target ? D3DXVECTOR4(40.0f, 2.0f, 30.0f, 1.0f) : D3DXVECTOR4(5.0f, 6.0f, 17.0f, 1.0f);
    const D3DXVECTOR4 way(aim.x - 5.0f, aim.y - 6.0f, aim.z - 7.0f, 0.0f);
    const float length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
    EXPECT_NEAR(shot->m_vVelocity.x, way.x / length * c.speed, 1e-4f);
    EXPECT_NEAR(shot->m_vVelocity.y, way.y / length * c.speed, 1e-4f);
    EXPECT_NEAR(shot->m_vVelocity.z, way.z / length * c.speed, 1e-4f);
    WorldDeleteObject(shot);
  }
  const D3DXVECTOR4 point(1.0f, 2.0f, 3.0f, 1.0f);
  // With no object the given point comes back unchanged.
  EXPECT_FLOAT_EQ(ObjectAimPoint(nullptr, point).z, 3.0f);
  EXPECT_FLOAT_EQ(ObjectAimPoint(m_pTarget, point).y, 2.0f);
}

TEST_F(hxSpellShotsTest,
       ASphereFliesFromTheMiddleOfTheCasterTowardThePointForTenSecondsAndATrapsFromItsPosition) {
  hxSpell_Fire_FlamingSphere_c sphere(Info(4, 4));
  for (const bool trap : {false, true}) {
    SCOPED_TRACE(trap ? "a trap's sphere" : "a caster's sphere");
    hxCast_c* cast = Cast(&sphere, trap ? nullptr : m_pCaster);
    // The point passed is the middle of the target's box. From the caster's middle the flight runs
    // straight along x, while from the trap's position it goes along (35, -4, 23).
    sphere.Apply(cast, m_pTarget, D3DXVECTOR4(40.0f, 2.0f, 30.0f, 1.0f));
    cast->Release();
    const std::vector<hxProjectile_Weapon_Bow_c*> arrows =
        InWorldOf<hxProjectile_Weapon_Bow_c>("hx_stuntman");
    ASSERT_EQ(arrows.size(), 1u);
    hxProjectile_Weapon_Bow_c* arrow = arrows[0];
    const D3DXVECTOR4 start =
        trap ? D3DXVECTOR4(5.0f, 6.0f, 7.0f, 1.0f) : D3DXVECTOR4(30.0f, 2.0f, 30.0f, 1.0f);
    EXPECT_FLOAT_EQ(arrow->GetPosition().x, start.x);
    EXPECT_FLOAT_EQ(arrow->GetPosition().y, start.y);
    EXPECT_DOUBLE_EQ(arrow->m_dLife, 10.0);
    // The two rounds fly in different directions, so the length of the velocity is compared and
    // not its parts. It must be 21 for both, as the sphere's own cast is at level 20.
    const float speed = std::sqrt(arrow->m_vArrowVelocity.x * arrow->m_vArrowVelocity.x +
                                  arrow->m_vArrowVelocity.y * arrow->m_vArrowVelocity.y +
                                  arrow->m_vArrowVelocity.z * arrow->m_vArrowVelocity.z);
    EXPECT_NEAR(speed, 21.0f, 1e-4f);
    EXPECT_EQ(arrow->GetCaster(), trap ? nullptr : m_pCaster);
    // Nothing in it is no number, even for a point where it stands.
    EXPECT_FALSE(std::isnan(arrow->m_vArrowVelocity.x));
    // An arrow left behind would make the next round find two and stop at the count check.
    WorldDeleteObject(arrow);
  }
}
}  // namespace
