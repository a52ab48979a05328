// MoveTargetsTest.cpp -- targets kept inside the land, turns at once and over time with their
// priorities, facing, contact and attack reach against a receding target, object reach and the
// current speed, over characters of the villager pers.
#include <gtest/gtest.h>

#include <cmath>

#include "HXWorld/LandGrid.h"
#include "characters/MoveTargets.h"
#include "tests/characters/CharacterTestSupport.h"

namespace {
using chartest::CharacterTest;

// Points carry w = 1, while the directions that Dir builds carry w = 0.
D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
// Angles lie in the xz plane: 0 degrees is +x and 90 is +z.
D3DXVECTOR4 Dir(float degrees) {
  const float r = degrees * 3.14159265f / 180.0f;
  return D3DXVECTOR4(std::cos(r), 0.0f, std::sin(r), 0.0f);
}
// Undoes Dir through atan2, so results run from -180 to 180. Near 180 the sign may be either one,
// which is why the headings compared below stay between 0 and 90.5.
float Heading(NPC_c* character) {
  D3DXVECTOR4 facing;
  character->GetDirection(&facing);
  return std::atan2(facing.z, facing.x) * 180.0f / 3.14159265f;
}

class MoveTargetsTest : public CharacterTest {
 protected:
  void TearDown() override {
    // The characters go before the base fixture is torn down, and the loop below gives back a land
    // that a test left allocated.
    for (NPC_c* character : m_Made) character->Release();
    while (LandGridUseCount() > 0) LandGridRelease();
    CharacterTest::TearDown();
  }
  // A party character of the villager's body (players keep the pers's size), alive, facing +x.
  NPC_c* Make(const D3DXVECTOR4& at) {
    NPC_c* character = CreateCharacter("hero", "", 9, 0.0f, false);
    EXPECT_NE(character, nullptr);
    // Health must be above zero here, because a dead character is refused every turn.
    character->m_pRpgData->SetHealthValue(10.0f);
    character->PlaceAt(at);
    character->TurnTo(Dir(0.0f), 0.0);
    m_Made.push_back(character);
    return character;
  }
  // Holds one reference for each character from Make, given back in TearDown, so a test must not
  // release these itself.
  std::vector<NPC_c*> m_Made;
};

// The margin is the larger of 2 and the collision radius, applied at both edges: x = 40 on a land
// 32 wide ends at 32 - 2 = 30.
TEST_F(MoveTargetsTest, ClampToWorldKeepsTheCollisionRadiusOrTwoUnitsFromTheEdge) {
  struct Case_t {
    int32_t m_iWidth;
    float m_fRadius, m_fX, m_fZ, m_fWantX, m_fWantZ;
  } const kCases[] = {
      {32, 0.5f, 0.0f, 10.0f, 2.0f, 10.0f},    // a small body keeps the two units
      {32, 3.0f, 0.0f, 10.0f, 3.0f, 10.0f},    // a large one its own radius
      {32, 0.5f, 40.0f, -5.0f, 30.0f, 2.0f},   // past the far edge, and z below 0
      {32, 0.5f, 12.0f, 20.0f, 12.0f, 20.0f},  // inside: unchanged
      {3, 0.5f, 0.2f, 10.0f, 1.5f, 10.0f},     // narrower than twice the margin: its centre
  };
  NPC_c* character = Make(P(5, 0, 5));
  PersPhysic_t* physic = character->GetPers()->GetPhysic();
  for (const Case_t& each : kCases) {
    SCOPED_TRACE(each.m_iWidth * 100 + each.m_fX);
    LandGridAlloc(each.m_iWidth, 32);
    physic->m_fCollisionRadius = each.m_fRadius;
    // The odd y and w values show that only x and z are clamped.
    const D3DXVECTOR4 out = ClampToWorld(character, D3DXVECTOR4(each.m_fX, 7.0f, each.m_fZ, 0.5f));
    EXPECT_FLOAT_EQ(out.x, each.m_fWantX);
    EXPECT_FLOAT_EQ(out.z, each.m_fWantZ);
    EXPECT_EQ(out.y, 7.0f);
    EXPECT_EQ(out.w, 0.5f);
    // Each case needs a land of its own width, and the check after the loop needs none left.
    LandGridRelease();
  }
  EXPECT_EQ(ClampToWorld(character, P(-4, 0, -4)).x, -4.0f) << "without a land the point stays";
}

TEST_F(MoveTargetsTest, TurnsAreAtOnceUpToOneDegreeAndTimedBeyond) {
  NPC_c* character = Make(P(5, 0, 5));
  EXPECT_TRUE(TurnCharacterTowards(character, Dir(0.5f), 2.0f, kTurnKindMove));
  EXPECT_NEAR(Heading(character), 0.5f, 0.01f) << "0.5 degrees turns at once";
  EXPECT_EQ(character->m_iTurnPriority, 0);

  // From 0.5 to 90.5 is exactly a quarter turn, so it takes 2 s * 90 / 360 = 0.5 s. False means
  // the turn is still under way.
  EXPECT_FALSE(TurnCharacterTowards(character, Dir(90.5f), 2.0f, kTurnKindMove));
  EXPECT_TRUE(character->IsTurning());
  EXPECT_EQ(character->m_iTurnPriority, kTurnKindMove) << "the timed turn holds its kind";
  // The qualified call runs the base actor's step alone, bypassing any override in NPC_c.
  character->TesselActor_c::Update(0.45);
  EXPECT_TRUE(character->IsTurning()) << "90 degrees of a 2 s whole turn takes 0.5 s";
  // 0.45 + 0.1 = 0.55 s, just past the 0.5 s the turn needs.
  character->TesselActor_c::Update(0.1);
  EXPECT_FALSE(character->IsTurning());
  EXPECT_NEAR(Heading(character), 90.5f, 0.05f);

  // A turn of a higher kind is not interrupted by a lower one.
  EXPECT_TRUE(TurnCharacterTowards(character, Dir(0.0f), 2.0f, 3));
  // The finished turn still holds its priority, so kind 3 is refused. The refusal also returns
  // true, so true does not prove that the character faces the wanted way.
  EXPECT_NEAR(Heading(character), 90.5f, 0.05f);
  // A turn of the same or a higher kind takes over, and one done at once clears the priority.
  EXPECT_TRUE(TurnCharacterTowards(character, Dir(0.0f), 0.0f, 6));
  EXPECT_NEAR(Heading(character), 0.0f, 0.05f);
  EXPECT_EQ(character->m_iTurnPriority, 0);

  // A zero direction is +x.
  character->TurnTo(Dir(45.0f), 0.0);
  // The horizontal part is just 0.001 long and the y of 3 does not count. Starting from 45 degrees
  // makes the turn to +x visible.
  EXPECT_TRUE(TurnCharacterTowards(character, D3DXVECTOR4(0.001f, 3.0f, 0.0f, 0.0f), 0.0f, 5));
  EXPECT_NEAR(Heading(character), 0.0f, 0.05f);
}

TEST_F(MoveTargetsTest, CharactersThatMayNotTurnReportDoneWithoutTurning) {
  NPC_c* dead = Make(P(5, 0, 5));
  dead->m_pRpgData->SetHealthValue(0.0f);
  NPC_c* blocked = Make(P(6, 0, 5));
  blocked->m_aBlockCounters[NPC_BLOCK_TURN] = 1;
  for (NPC_c* character : {dead, blocked}) {
    // For a living, unblocked character this would be a timed turn returning false. True tells the
    // caller that there is nothing to wait for.
    EXPECT_TRUE(TurnCharacterTowards(character, Dir(90.0f), 2.0f, 5));
    EXPECT_NEAR(Heading(character), 0.0f, 0.01f);
    EXPECT_FALSE(character->IsTurning());
  }
}

TEST_F(MoveTargetsTest, TurningAtTheRateUsesRotationFastSpeedAndTurnsAtOnceWithoutOne) {
  NPC_c* character = Make(P(5, 0, 5));
  PersPhysic_t* physic = character->GetPers()->GetPhysic();
  // The speed counts whole turns per second, so the duration of a whole turn is 1 / 0.5 = 2 s.
  physic->m_fRotationFastSpeed = 0.5f;  // a whole turn in 2 s
  EXPECT_FALSE(TurnCharacterTowardsAtRate(character, Dir(90.0f)));
  // Drops the priority left by the timed turn, so that it cannot decide the cases below.
  character->m_iTurnPriority = 0;
  // NAN compares false with everything, so a plain "speed <= 0" check would let it through as a
  // rate.
  for (float speed : {0.0f, -1.0f, NAN}) {
    SCOPED_TRACE(speed);
    physic->m_fRotationFastSpeed = speed;
    character->TurnTo(Dir(0.0f), 0.0);
    EXPECT_TRUE(TurnCharacterTowardsAtRate(character, Dir(90.0f)));
    EXPECT_NEAR(Heading(character), 90.0f, 0.05f);
  }
  // With itself as the target the given direction is ignored: the heading stays 90, not 180.
  EXPECT_TRUE(TurnCharacterTowardsCharacter(character, character, Dir(180.0f))) << "itself";
  EXPECT_NEAR(Heading(character), 90.0f, 0.05f);
  EXPECT_TRUE(TurnCharacterTowardsIn(character, character, Dir(180.0f), 2.0f));
}

TEST_F(MoveTargetsTest, FacingWithinAnAngle) {
  NPC_c* observer = Make(P(5, 0, 5));
  NPC_c* ahead = Make(P(10, 3, 5));
  NPC_c* aside = Make(P(5, 0, 10));
  EXPECT_TRUE(CharacterFacesWithin(observer, observer, 0.0f));
  EXPECT_TRUE(CharacterFacesWithin(observer, ahead, 0.1f)) << "height does not count";
  // The angle is in radians and measured to one side: a quarter turn is about 1.571, between the
  // 1.5 that fails here and the 1.58 that passes next.
  EXPECT_FALSE(CharacterFacesWithin(observer, aside, 1.5f));
  EXPECT_TRUE(CharacterFacesWithin(observer, aside, 1.58f));
  NPC_c* above = Make(P(5, 4, 5));
  // Facing -x matters: if the empty direction counted as +x, as it does for turning, the next
  // check would fail.
  observer->TurnTo(Dir(180.0f), 0.0);
  EXPECT_TRUE(CharacterFacesWithin(observer, above, 0.0f))
      << "one horizontal spot: no direction to turn from";
}

TEST_F(MoveTargetsTest, ContactAndAttackReach) {
  NPC_c* attacker = Make(P(5, 0, 5));
  NPC_c* target = Make(P(8, 0, 5));
  const float radius = CharacterBodyRadius(attacker);
  EXPECT_NEAR(radius, 0.45f, 0.01f) << "the larger of the two spheres";
  // Both bodies have the same radius, so contact is 0.45 + 0.45 + 0.1, about 1.0.
  const float contact = 2.0f * radius + 0.1f;
  EXPECT_EQ(ContactDistance(attacker, attacker), 0.0f);
  EXPECT_NEAR(ContactDistance(attacker, target), contact, 1e-5f);
  EXPECT_EQ(AttackReach(-1, -1, attacker, attacker), 0.0f);
  EXPECT_NEAR(AttackReach(-1, -1, attacker, target), contact, 1e-5f) << "without a spell";

  // Static because a lambda without captures, as a plain function pointer needs, can still read
  // it, and the test changes it between calls.
  static float s_fRange = 2.0f;
  g_CharacterLinks.m_pfnSpellRange = [](NPC_c*, int32_t, int32_t) { return s_fRange; };
  g_CharacterLinks.m_pfnWeaponSpell = [](NPC_c*, int32_t* page, int32_t* index) {
    *page = 1, *index = 2;
    return true;
  };
  // The target already faces away but stands still, so the reach is the full 1.0 + 2.0 = 3.0.
  EXPECT_NEAR(AttackReach(0, 3, attacker, target), contact + 2.0f, 1e-5f);
  EXPECT_NEAR(AttackReach(-1, -1, attacker, target), contact + 2.0f, 1e-5f) << "the weapon's spell";
  // The reach shrinks only when the target both moves and faces away: 0.8 * 3.0 = 2.4.
  target->m_bMoving = 1;
  target->TurnTo(Dir(0.0f), 0.0);  // away from the attacker
  EXPECT_NEAR(AttackReach(0, 3, attacker, target), 0.8f * (contact + 2.0f), 1e-5f);
  // 0.8 * (1.0 + 0.1) = 0.88 would fall below the contact distance of 1.0, so contact wins.
  s_fRange = 0.1f;
  EXPECT_NEAR(AttackReach(0, 3, attacker, target), contact, 1e-5f) << "never below contact";
  s_fRange = 2.0f;
  target->TurnTo(Dir(180.0f), 0.0);  // toward it
  EXPECT_NEAR(AttackReach(0, 3, attacker, target), contact + 2.0f, 1e-5f);
}

TEST_F(MoveTargetsTest, ObjectReachAddsTheSpellAndHalfTheBoxDiagonal) {
  NPC_c* character = Make(P(5, 0, 5));
  character->GetPers()->GetPhysic()->m_fCollisionRadius = 0.5f;
  auto* thing = new NPC_c(78, "thing");
  // The object's own box is set aside and put back before Release, so that the object never ends
  // its life pointing at the box on the stack.
  BoundingBox_t* own = thing->m_pBox;
  thing->m_pBox = nullptr;
  SceneObject_c& object = *thing;
  EXPECT_NEAR(ObjectReach(character, &object, true), 0.55f, 1e-5f) << "no box, no spell";
  // A 3 by 4 base has a diagonal of 5, so the box adds 2.5.
  BoundingBox_t box(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(3, 0, 4, 1));
  object.m_pBox = &box;
  EXPECT_NEAR(ObjectReach(character, &object, false), 0.55f + 2.5f, 1e-5f);
  g_CharacterLinks.m_pfnSpellRange = [](NPC_c*, int32_t, int32_t) { return 1.0f; };
  // With a spell selected, its range of 1 counts only when the last argument is true: 0.55 + 1 +
  // 2.5 = 4.05 against 3.05.
  character->m_aiSelectedSpell[0] = 0, character->m_aiSelectedSpell[1] = 1;
  EXPECT_NEAR(ObjectReach(character, &object, true), 1.55f + 2.5f, 1e-5f);
  EXPECT_NEAR(ObjectReach(character, &object, false), 0.55f + 2.5f, 1e-5f);
  object.m_pBox = own;
  thing->Release();
}

TEST_F(MoveTargetsTest, CurrentMoveSpeedIsTheGaitSpeedTimesRateAndScale) {
  NPC_c* character = Make(P(5, 0, 5));
  character->SetSpeedFactor(1.5f);
  character->ScaleTo(2.0f, 0.0);
  character->m_bCharacterSwitch = 0;
  // Gait speed 2 * factor 1.5 * scale 2 = 6. The switch below selects the gait speed of 4, which
  // gives 12.
  EXPECT_FLOAT_EQ(CurrentMoveSpeed(character), 2.0f * 1.5f * 2.0f);
  character->m_bCharacterSwitch = 1;
  EXPECT_FLOAT_EQ(CurrentMoveSpeed(character), 4.0f * 1.5f * 2.0f);
  // Built by the constructor alone and not through Make, so it is not in m_Made and must be
  // released here.
  auto* bare = new NPC_c(77, "bare");
  EXPECT_EQ(CurrentMoveSpeed(bare), 0.0f);
  bare->Release();
}
}  // namespace
