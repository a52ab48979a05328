// hxSpellEarthTest.cpp -- the earth quake and the stone spire on the client: the ground wave and
// the camera's shake from the caster (or the cast position), the shake curve by the player's
// distances, and the spire's burst and tosser for a target on the ground, in the air or over no
// ground, with the tosser's hold running out.
#include <gtest/gtest.h>

#include <deque>

#include "HXWorld/EarthQuake.h"
#include "core/CurrentWorld.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/PartyActive.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxCast.h"
#include "spells/hxSpellEarth.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
// The hook is a plain function pointer and cannot reach a fixture member, so the active character
// goes through this global. Null stands for a party with no active character.
SceneObject_c* g_pPlayer = nullptr;
SceneObject_c* Player() { return g_pPlayer; }

// The quake, its shake state, the cameras and the party hook are all global, so the fixture resets
// them around each test. An expectation such as a shake radius of 0 relies on that clean start.
class hxSpellEarthTest : public test::ClientCastObjectsTest {
 protected:
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    CameraClearAll();
    g_EarthQuake = {};
    g_EarthQuakeShake = {};
    g_pPlayer = nullptr;
    SetPartyGetActiveHook(Player);
    m_pCaster = Walker(1);
    m_pCaster->PlaceAt(D3DXVECTOR4(10.0f, 1.0f, 10.0f, 1.0f));
    m_pTarget = Walker(2);
  }
  void TearDown() override {
    // g_pPlayer keeps pointing at this test's walker until the next SetUp clears it, so the hook
    // is removed before the base class tears its objects down.
    SetPartyGetActiveHook(nullptr);
    CameraClearAll();
    g_EarthQuake = {};
    ClientCastObjectsTest::TearDown();
  }
  // Registers a camera under one fixed name and makes it current at time 0. The checks are EXPECT
  // because an ASSERT can only be used in a function that returns void.
  Camera_c* AddCamera(const D3DXVECTOR4& eye) {
    auto* camera = new Camera_c("quake");
    EXPECT_TRUE(CameraAdd(camera));
    EXPECT_TRUE(CameraSwitchTo("quake", 0.0));
    camera->SetPosition(eye, 0.0);
    return camera;
  }
  // A cast of the type by the caster (or none) at level 20 from (5, 6, 7).
  static hxCast_c* Cast(hxSpell_c* spell, NPC_c* caster) {
    auto* cast = new hxCast_c;
    CastSetSpell(cast, caster, spell, -1);
    // This is the level the spells read, but only when the cast names the very spell being
    // applied. Otherwise they fall back to level 0. The caller gives the cast up with Release.
    cast->m_fFirst = 20.0f;
    cast->m_Point = D3DXVECTOR4(5.0f, 6.0f, 7.0f, 1.0f);
    return cast;
  }
  static rpgSpellInfo_c* Info(int32_t page, int32_t index) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page, info->m_iIndex = index;
    // The pair spans the levels: level 0 gives 3 and level 20 gives 8, so the radius a test sees
    // tells which level was used.
    info->m_Record.m_Radius = {3.0f, 8.0f};
    return info;
  }

  NPC_Walker_c* m_pCaster = nullptr;
  NPC_Walker_c* m_pTarget = nullptr;
};

TEST_F(hxSpellEarthTest, AQuakeShakesTheGroundAtItsCasterAndTheCameraAlongItsCurve) {
  hxSpell_Earth_EarthQuake_c<rpgSpellInfo_earth_earthquake_c> quake(Info(3, 12));
  Camera_c* camera = AddCamera(D3DXVECTOR4(10.0f, 5.0f, 10.0f, 1.0f));
  // Zeroed first, so that the duration of 1 checked below can only come from Apply.
  camera->m_fShakeDuration = 0.0f;
  hxCast_c* cast = Cast(&quake, m_pCaster);
  // The point passed here is the origin and the cast's own position is (5, 6, 7), so a centre at x
  // 10 and z 10 can only be the caster's place.
  quake.Apply(cast, nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(g_EarthQuake.m_bActive);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_vCentre.x, 10.0f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_vCentre.z, 10.0f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_fAmplitude0, 0.8f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_fK, 2.0f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_fSpeed, 43.0f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_fRate, -1.4f);
  // The camera shakes 1.6 for a second, its strength from the quake's curve.
  EXPECT_FLOAT_EQ(camera->m_fShakeDuration, 1.0f);
  EXPECT_FLOAT_EQ(camera->m_fShakeAmplitude, 1.6f);
  EXPECT_EQ(camera->m_pfnShakeCurve, &EarthQuakeShakeCurve);
  EXPECT_FLOAT_EQ(g_EarthQuakeShake.m_fRadius, 8.0f);  // the cast's level 20
  EXPECT_FLOAT_EQ(g_EarthQuakeShake.m_vCentre.x, 10.0f);
  // Its effect is a bare quake that keeps no target.
  hxAttachedCast_c* effect = quake.CreateAttachedCast(cast, m_pTarget);
  EXPECT_NE(dynamic_cast<hxAC_Earth_Quake_c*>(effect), nullptr);
  EXPECT_EQ(effect->GetCast(), cast);
  effect->Release();
  cast->Release();
}

TEST_F(hxSpellEarthTest, AQuakeWithoutACasterShakesFromTheCastPositionAndWithoutACameraOnlyTheGround) {
  hxSpell_Earth_EarthQuake_c<rpgSpellInfo_victor_earth_earthquake_c> quake(Info(3, 18));
  // Serves only as the spell named by a cast, to show what the quake does with a cast that is not
  // its own.
  hxSpell_c other(Info(3, 0));
  // No camera: the ground moves, the quake state keeps what it had.
  hxCast_c* cast = Cast(&quake, nullptr);
  quake.Apply(cast, nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  cast->Release();
  EXPECT_TRUE(g_EarthQuake.m_bActive);
  // With no caster the centre is the cast's m_Point, x 5 and z 7, and not the origin passed to
  // Apply.
  EXPECT_FLOAT_EQ(g_EarthQuake.m_vCentre.x, 5.0f);
  EXPECT_FLOAT_EQ(g_EarthQuake.m_vCentre.z, 7.0f);
  // Still the 0 from SetUp: the shake state is written only when there is a current camera, while
  // the ground wave starts either way.
  EXPECT_FLOAT_EQ(g_EarthQuakeShake.m_fRadius, 0.0f);
  // With a camera, another spell's cast takes the radius of level 0.
  Camera_c* camera = AddCamera(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  // The cast still carries 20 in m_fFirst, but it names another spell, so the radius is the first
  // of the pair, 3, instead of 8.
  cast = Cast(&other, nullptr);
  quake.Apply(cast, nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  cast->Release();
  EXPECT_FLOAT_EQ(g_EarthQuakeShake.m_vCentre.x, 5.0f);
  EXPECT_FLOAT_EQ(g_EarthQuakeShake.m_fRadius, 3.0f);
  EXPECT_EQ(camera->m_pfnShakeCurve, &EarthQuakeShakeCurve);
}

TEST_F(hxSpellEarthTest, TheShakeIsFiftyOverOneMoreThanTheCamerasDistanceForAPlayerWithinTheRadius) {
  // The shake state is filled in directly, without Apply, so the curve is tested alone. Two
  // distances matter: from the character to this centre, which decides whether there is any shake,
  // and from the camera to the character, which sets its strength as 50 / (1 + d).
  g_EarthQuakeShake.m_vCentre = D3DXVECTOR4(10.0f, 1.0f, 10.0f, 1.0f);
  g_EarthQuakeShake.m_fRadius = 5.0f;
  Camera_c* camera = AddCamera(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  // In the row at the radius the character is off the centre by (4, 0, 3), exactly 5, which still
  // counts as inside. The eye is off the character by (0, 3, 4), also 5, giving 50 / 6, about
  // 8.33. In the last row the character is 6 away, so the result is 0 although the eye is right on
  // it.
  struct Case {
    bool player;
    D3DXVECTOR4 at, eye;
    float shake;
    const char* why;
  } const cases[] = {
      {false, {10, 1, 10, 1}, {10, 1, 10, 1}, 0.0f, "no active party character"},
      {true, {10, 1, 10, 1}, {10, 1, 10, 1}, 50.0f, "the eye at the character: d 0"},
      {true, {12, 1, 10, 1}, {12, 2, 10, 1}, 25.0f, "d 1"},
      {true, {14, 1, 13, 1}, {14, 4, 17, 1}, 50.0f / 6.0f, "at the radius, d 5"},
      {true, {16, 1, 10, 1}, {16, 1, 10, 1}, 0.0f, "outside the radius, whatever the camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    m_pTarget->PlaceAt(c.at);
    g_pPlayer = c.player ? m_pTarget : nullptr;
    camera->SetPosition(c.eye, 0.0);
    EXPECT_NEAR(EarthQuakeShakeCurve(), c.shake, 1e-4f);
  }
  // No current camera: no shake.
  g_pPlayer = m_pTarget;
  // The character stands at the centre, well inside the radius, so the 0 below can only come from
  // the missing camera.
  m_pTarget->PlaceAt(D3DXVECTOR4(10.0f, 1.0f, 10.0f, 1.0f));
  CameraClearAll();
  EXPECT_FLOAT_EQ(EarthQuakeShakeCurve(), 0.0f);
}

TEST_F(hxSpellEarthTest, ASpireHoldsAndTossesOnlyATargetStandingOverGround) {
  hxSpell_Earth_StoneSpire_c<rpgSpellInfo_earth_stone_spire_c> spire(Info(3, 8));
  // The land has to be there before an effect is created, because the ground below the target is
  // looked up at creation. It lies at height 1, so a target at 1.5 is within 2 units of it and one
  // at 3.5, which is 2.5 above, is not.
  AddFlatLand();
  struct Case {
    bool target;
    float y;
    uint8_t onGround, disabled;
    double hold;
    const char* why;
  } const cases[] = {
      {true, 1.5f, 1, 0, 2.0, "on the ground, land half a unit below"},
      {true, 1.5f, 1, 1, 2.0, "its own collision byte is given back as it was"},
      {true, 1.5f, 0, 0, 0.0, "in the air"},
      {true, 3.5f, 1, 0, 0.0, "no ground within 2 units below"},
      {false, 0.0f, 0, 0, 0.0, "no target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    m_pTarget->PlaceAt(D3DXVECTOR4(20.0f, c.y, 20.0f, 1.0f));
    m_pTarget->m_bOnGround = c.onGround;
    m_pTarget->m_bCollisionDisabled = c.disabled;
    hxCast_c* cast = Cast(&spire, m_pCaster);
    hxAttachedCast_c* effect = spire.CreateAttachedCast(cast, c.target ? m_pTarget : nullptr);
    cast->Release();
    auto* tosser = dynamic_cast<hxAC_Tosser_c*>(effect);
    ASSERT_NE(tosser, nullptr);
    // The hold alone tells a working spire from an idle one. The toss values checked after it are
    // the same in every row, even with no target.
    EXPECT_DOUBLE_EQ(tosser->m_dDuration, c.hold);
    EXPECT_DOUBLE_EQ(tosser->m_dTossTimer, 1.0);
    EXPECT_FLOAT_EQ(tosser->m_vToss.x, 0.0f);
    EXPECT_FLOAT_EQ(tosser->m_vToss.y, 8.0f);
    EXPECT_FLOAT_EQ(tosser->m_vToss.w, 1.0f);
    EXPECT_FLOAT_EQ(tosser->m_fGravity, 19.6f);
    EXPECT_EQ(tosser->m_bStopAnimation, 1);
    // Creating the effect must leave the target's collision byte as it found it, whether that was
    // 0 or 1.
    EXPECT_EQ(m_pTarget->m_bCollisionDisabled, c.disabled);
    // A tosser of no hold neither stops nor throws its target.
    if (c.target && c.hold == 0.0) {
      // Needs a real target, so the row without one is skipped.
      tosser->PerformAction(m_pTarget, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
      EXPECT_EQ(m_pTarget->m_iStops, 0);
      EXPECT_FLOAT_EQ(m_pTarget->m_vTossVelocity.y, 0.0f);
    }
    effect->Release();
  }
  m_pTarget->m_bCollisionDisabled = 0;
}

TEST_F(hxSpellEarthTest, TheSpiresHoldOfTwoSecondsEndsWhileItsTossTimerStopsAtZero) {
  hxSpell_Earth_StoneSpire_c<rpgSpellInfo_earth_stone_spire_c> spire(Info(3, 8));
  AddFlatLand();
  m_pTarget->PlaceAt(D3DXVECTOR4(20.0f, 1.5f, 20.0f, 1.0f));
  hxCast_c* cast = Cast(&spire, m_pCaster);
  auto* tosser = dynamic_cast<hxAC_Tosser_c*>(spire.CreateAttachedCast(cast, m_pTarget));
  cast->Release();
  ASSERT_NE(tosser, nullptr);
  // From here the tosser is in the world, so the test ends it with WorldDeleteObject, not with
  // Release as in the loop above.
  WorldAddObject(tosser);
  tosser->PerformAction(m_pTarget, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m_pTarget->m_iStops, 1);
  EXPECT_FLOAT_EQ(m_pTarget->m_vTossVelocity.y, 8.0f);
  // The toss timer would go from 1.0 to -0.5 but stops at 0. The hold still has 2.0 - 1.5 = 0.5
  // seconds left, so the state stays 1.
  tosser->UpdateInList(1.5);
  EXPECT_EQ(tosser->m_iState, 1);
  EXPECT_DOUBLE_EQ(tosser->m_dTossTimer, 0.0);
  // In total 2.1 seconds have passed, more than the hold of 2. The end must undo what
  // PerformAction did: the stop count returns to 0 and the target is left without a mover.
  tosser->UpdateInList(0.6);
  EXPECT_EQ(tosser->m_iState, 0);
  EXPECT_EQ(m_pTarget->m_iStops, 0);
  EXPECT_EQ(m_pTarget->m_pCurrentMover, nullptr);
  EXPECT_DOUBLE_EQ(tosser->m_dTossTimer, 0.0);
  WorldDeleteObject(tosser);
}
}  // namespace
