// BehaviorMovingAttacksTest.cpp -- the attacks on the move: the words' forms (bad arguments of
// HitRun and HitStrafe still making the defaults); the charge to the point beyond the target (and
// onto it when the owner stands on it), casting only within reach, with the spell selected before
// the run coming back at the stop (and nothing when none was); the blows of HitRun and HitStrafe
// and the moves after each; no selected target.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/Behavior.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMovingAttacks.h"
#include "core/NamedRandomGenerators.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

class BehaviorMovingAttacksTest : public behaviortest::BehaviorFightTest {
 protected:
  // The enemy exists only after the base setup. At x 14 it stands 4.0 from the owner's start at x
  // 10, the distance the goals and reach checks below are counted from.
  void SetUp() override {
    BehaviorFightTest::SetUp();
    m_pEnemy->PlaceAt(P(14, 0, 10));
  }
  // The behaviour keeps the target it ran at, as the brain's wrappers leave it.
  static void Keep(ai::Behavior_c* behavior, NPC_c* target) {
    // The new reference is taken before the old one is released: if the behaviour already keeps
    // this same character, releasing first could drop its last reference.
    target->AddRef();
    if (behavior->m_pTarget) behavior->m_pTarget->Release();
    behavior->m_pTarget = target;
  }
};

TEST_F(BehaviorMovingAttacksTest, TheWordsTakeASpellARunOrADistanceAndAWalk) {
  const struct {
    const char* m_pszCall;
    bool m_bMade;
    const char* m_pszError;
    const char* m_pszName;
    float m_fLength;  // the run beyond, or the distance of the move
    // The charges leave the walk state at -1. For the hit moves it is 0 by default and 1 when the
    // second argument is true, and invalid arguments return it to 0 together with the distance of
    // 6.0.
    int32_t m_iWalk;
  } kCases[] = {
      {"CastOnRun('fire_bolt', 3)", true, "", "BashOnRun", 3.0f, -1},
      {"CastOnRun('fire_bolt')", false, "Behavior_CastOnRun: error", "", 0, 0},
      {"CastOnRun(3, 'fire_bolt')", false, "Behavior_CastOnRun: error", "", 0, 0},
      {"CastOnRun('fire_bolt', 0/0)", false, "Behavior_CastOnRun: error", "", 0, 0},
      {"BashOnRun(2.5)", true, "", "BashOnRun", 2.5f, -1},
      {"BashOnRun()", false, "Behavior_BashOnRun: error", "", 0, 0},
      {"BashOnRun('x')", false, "Behavior_BashOnRun: error", "", 0, 0},
      {"HitRun()", true, "", "HitRun", 6.0f, 0},
      {"HitRun(4.0, true)", true, "", "HitRun", 4.0f, 1},
      {"HitRun('x')", true, "Behavior_HitRun: invalid params", "HitRun", 6.0f, 0},
      {"HitRun(4.0, true, 1)", true, "Behavior_HitRun: invalid params", "HitRun", 6.0f, 0},
      {"HitStrafe(3)", true, "", "HitStrafe", 3.0f, 0},
      {"HitStrafe(3, 2)", true, "Behavior_HitStrafe: invalid params", "HitStrafe", 6.0f, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_bMade ? "true" : "false");
    // The error is checked apart from the result because the two are independent here: HitRun('x')
    // reports invalid params and still returns true with a behaviour made.
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    ASSERT_EQ(made != nullptr, c.m_bMade);
    if (!made) continue;
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
    // CastOnRun and BashOnRun make the same class and differ in the spell they hold. Whatever
    // fails this cast is taken to be a hit move, so a row for another kind of behaviour would need
    // its own branch before the static_cast.
    if (auto* run = dynamic_cast<ai::BehaviorCastOnRun_c*>(made)) {
      EXPECT_EQ(run->m_fRunBeyond, c.m_fLength);
      // rfind with position 0 tests the beginning of the call only: a call starting with 'Bash'
      // must hold the weapon's spell, the others the fire bolt.
      EXPECT_EQ(run->m_pSpell, std::string(c.m_pszCall).rfind("Bash", 0) == 0 ? m_pWeapon : m_pFire);
    } else {
      EXPECT_EQ(static_cast<ai::BehaviorHitAndMove_c*>(made)->m_fDistance, c.m_fLength);
    }
  }
  m_Record.m_pBrain = nullptr;
  // Bad arguments fall back to defaults, but a missing brain does not: even the valid empty call
  // returns false, with the plain error text instead of the one about params.
  for (const char* word : {"HitRun", "HitStrafe"}) {
    EXPECT_EQ(Run(std::string("result = Behavior.") + word + "()"), "false");
    EXPECT_EQ(Errors(), Errors_t{std::string("Behavior_") + word + ": error"});
  }
  m_Record.m_pBrain = &m_Brain;
  test::WarningCatcher warnings;
  // Built directly, past the word's own checks, to show that an unknown spell name is reported by
  // the constructor itself as a warning.
  ai::BehaviorCastOnRun_c none("nothing", 2.0f);
  EXPECT_EQ(warnings.All(), "BehaviorCastOnRun::BehaviorCastOnRun(): invalid spell name 'nothing'|");
}

TEST_F(BehaviorMovingAttacksTest, TheRunHeadsBeyondTheTargetAndCastsOnlyWithinReach) {
  ai::BehaviorCastOnRun_c run("fire_bolt", 3.0f);
  ASSERT_TRUE(run.Start(Context()));
  EXPECT_FALSE(Idle(m_pOwner));
  // The target stands at x 14 and the run goes 3.0 beyond it, so the goal is 17. The tolerance of
  // 0.3 leaves room for the goal to be adjusted a little.
  EXPECT_NEAR(Goal(m_pOwner).x, 17.0f, 0.3f) << "3.0 past the target, 7.0 from the start";
  EXPECT_NEAR(Goal(m_pOwner).z, 10.0f, 0.3f);
  EXPECT_FALSE(run.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "4.0 away: out of reach";
  // From x 12 the target is 2.0 away instead of 4.0, and the same update that cast nothing before
  // now casts. The cast does not end the run: Update stays unfinished until the arrival.
  m_pOwner->PlaceAt(P(12, 0, 10));
  EXPECT_FALSE(run.Update(0.1, Context()));
  const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iPage, 7);
  EXPECT_EQ(cast.m_pTarget, m_pEnemy);
  EXPECT_NEAR(cast.m_vTo.x, 13.0f, 1e-4f) << "one unit ahead";
  Arrive(m_pOwner, P(17, 0, 10));
  EXPECT_TRUE(run.Update(0.1, Context())) << "the run is over";
  ASSERT_TRUE(run.Stop(Context()));

  // The owner on the target: the goal is the target's position, never NaN.
  m_pOwner->PlaceAt(P(14, 0, 10));
  // Owner and target share a position, so the direction between them has no length and normalising
  // it would divide by zero. The goal then falls back to the target's place, without the 3.0
  // beyond.
  const D3DXVECTOR4 goal = ai::BehaviorCastOnRun_c::RunGoal(m_pOwner, m_pEnemy, 3.0f);
  EXPECT_EQ(goal, P(14, 0, 10));
  ASSERT_TRUE(run.Start(Context()));
  EXPECT_FALSE(std::isnan(Goal(m_pOwner).x));

  SetEnemy(m_pOwner, nullptr);
  EXPECT_FALSE(run.Start(Context())) << "no target";
  // Update has to cope with a run that never started: with no enemy it finishes at once and leaves
  // the owner idle.
  EXPECT_TRUE(run.Update(0.1, Context()));
  EXPECT_TRUE(Idle(m_pOwner));
}

TEST_F(BehaviorMovingAttacksTest, TheSpellSelectedBeforeTheRunComesBackAtTheStop) {
  const struct {
    hxSpell_c* m_pSelected;
    int32_t m_aiAfterStop[2];
  } kCases[] = {
      {m_pFire, {7, 1}},   // restored
      {nullptr, {5, 0}},   // none selected: nothing to restore, the blow stays selected
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pSelected ? "selected" : "none");
    // Page and index of -1 stand for no selection. The reset is needed in each round, since the
    // round before leaves a spell selected.
    m_pOwner->m_aiSelectedSpell[0] = m_pOwner->m_aiSelectedSpell[1] = -1;
    if (c.m_pSelected) ai::SelectCharacterSpell(m_pOwner, c.m_pSelected);
    m_pOwner->PlaceAt(P(10, 0, 10));
    ai::BehaviorCastOnRun_c bash("weapon_bash", 2.5f);
    ASSERT_TRUE(bash.Start(Context()));
    EXPECT_NEAR(Goal(m_pOwner).x, 16.5f, 0.3f);
    m_pOwner->PlaceAt(P(12.5f, 0, 10));
    EXPECT_FALSE(bash.Update(0.1, Context()));
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, 5) << "the weapon's blow";
    EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], 5);
    // A second blow of the run keeps what was saved before the first.
    m_pOwner->ClearPendingCast();
    EXPECT_FALSE(bash.Update(0.1, Context()));
    EXPECT_EQ(bash.m_aiSavedSpell[0], c.m_pSelected ? 7 : -1);
    ASSERT_TRUE(bash.Stop(Context()));
    EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], c.m_aiAfterStop[0]);
    EXPECT_EQ(m_pOwner->m_aiSelectedSpell[1], c.m_aiAfterStop[1]);
    // The stop also empties the saved slot, so a later run of the same object cannot restore a
    // selection left from this one.
    EXPECT_EQ(bash.m_aiSavedSpell[0], -1);
    EXPECT_TRUE(Idle(m_pOwner));
  }
}

TEST_F(BehaviorMovingAttacksTest, HitRunStrikesThenRetreatsStraightAway) {
  const struct {
    float m_fDistance;
  } kCases[] = {{6.0f}, {4.0f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_fDistance);
    m_pOwner->PlaceAt(P(10, 0, 10));
    m_pEnemy->PlaceAt(P(20, 0, 10));
    Select(m_pOwner, m_pEnemy);
    ai::BehaviorHitRun_c hit(c.m_fDistance);
    Keep(&hit, m_pEnemy);
    ASSERT_TRUE(hit.Start(Context()));
    // The approach follows the enemy with distance 0, so it is the behaviour's own reach check,
    // not the follow distance, that ends the closing in.
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy);
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_fFollowDistance, 0.0f);
    EXPECT_EQ(hit.m_iStep, ai::HIT_STEP_APPROACH);
    EXPECT_FALSE(hit.Update(0.1, Context()));
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
    // From 10.0 away the first update changed nothing; from 2.0 away this one stops the owner and
    // moves to the strike step. The blow itself falls in the update after, so two updates are
    // needed in reach.
    m_pOwner->PlaceAt(P(18, 0, 10));
    EXPECT_FALSE(hit.Update(0.1, Context()));
    EXPECT_EQ(hit.m_iStep, ai::HIT_STEP_STRIKE);
    EXPECT_TRUE(Idle(m_pOwner));
    EXPECT_FALSE(hit.Update(0.1, Context()));
    const behaviortest::CastSeen_t blow = TakeCast(m_pOwner);
    EXPECT_EQ(blow.m_iPage, 5);
    EXPECT_EQ(blow.m_pTarget, m_pEnemy);
    EXPECT_NEAR(blow.m_vTo.x, 19.0f, 1e-4f);
    // The motion event, not a further update, turns the strike into the retreat, and the new goal
    // is set within this call.
    hit.OnMotionEventB(Context(), CharacterBrainNotice_t());
    EXPECT_EQ(hit.m_iStep, ai::HIT_STEP_RETREAT);
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, nullptr) << "the target let go";
    // The owner stands at x 18 with the enemy at 20, so away means towards smaller x: a distance
    // of 6.0 gives 12, and 4.0 gives 14.
    EXPECT_NEAR(Goal(m_pOwner).x, 18.0f - c.m_fDistance, 0.3f) << "straight away from the target";
    EXPECT_NEAR(Goal(m_pOwner).z, 10.0f, 0.3f);
    EXPECT_FALSE(hit.Update(0.1, Context())) << "on the way";
    EXPECT_EQ(hit.m_iStep, ai::HIT_STEP_RETREAT);
    Arrive(m_pOwner, P(18.0f - c.m_fDistance, 0, 10));
    // Arriving does not finish the behaviour. It follows the enemy again for another round, so a
    // Stop or a lost selection has to end it.
    EXPECT_FALSE(hit.Update(0.1, Context()));
    EXPECT_EQ(hit.m_iStep, ai::HIT_STEP_APPROACH) << "closing in again";
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy);
    ASSERT_TRUE(hit.Stop(Context()));
    EXPECT_TRUE(Idle(m_pOwner));
  }
}

TEST_F(BehaviorMovingAttacksTest, HitStrafeMovesToARandomSideAndNoSelectionFinishes) {
  m_pEnemy->PlaceAt(P(20, 0, 10));
  m_pOwner->PlaceAt(P(18, 0, 10));
  Select(m_pOwner, m_pEnemy);
  ai::BehaviorHitStrafe_c strafe(3.0f);
  Keep(&strafe, m_pEnemy);
  ASSERT_TRUE(strafe.Start(Context()));
  // The owner already stands 2.0 from the enemy: the first update goes over to the strike and the
  // second deals the blow.
  EXPECT_FALSE(strafe.Update(0.1, Context()));
  EXPECT_FALSE(strafe.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, 5);
  // The direction is drawn once here, then the generator is seeded again so that the strafe draws
  // the same one. This holds as long as the strafe takes its direction as the first draw from
  // g_BehaviorRandom.
  g_BehaviorRandom.SetSeed(77);
  const D3DXVECTOR4 way = RandomHorizontalDirection();
  g_BehaviorRandom.SetSeed(77);
  strafe.OnMotionEventB(Context(), CharacterBrainNotice_t());
  EXPECT_EQ(strafe.m_iStep, ai::HIT_STEP_RETREAT);
  const MoveController_t& ctl = m_pOwner->m_MoveCtl;
  // Where HitRun lets the target go, the strafe keeps following it with a sideways offset, 3.0
  // times the drawn direction and level in y, so the side step moves along with the enemy.
  EXPECT_EQ(ctl.m_pFollowTarget, m_pEnemy);
  EXPECT_EQ(ctl.m_fFollowDistance, 0.0f);
  EXPECT_NEAR(ctl.m_vFollowOffset.x, 3.0f * way.x, 1e-5f);
  EXPECT_EQ(ctl.m_vFollowOffset.y, 0.0f);
  EXPECT_NEAR(ctl.m_vFollowOffset.z, 3.0f * way.z, 1e-5f);
  EXPECT_NEAR(std::hypot(ctl.m_vFollowOffset.x, ctl.m_vFollowOffset.z), 3.0f, 1e-4f);

  Select(m_pOwner, nullptr);
  EXPECT_TRUE(strafe.Update(0.1, Context())) << "no selected target: finished";
  ai::BehaviorHitRun_c hit(6.0f);
  EXPECT_FALSE(hit.Start(Context()));
  EXPECT_FALSE(strafe.Start(Context()));
}
// A selection that names no character (the choice left open) stops the owner where it runs and
// finishes the blows, for both moves.
TEST_F(BehaviorMovingAttacksTest, ASelectionOfNoCharacterStopsTheOwnerAndFinishes) {
  ai::BehaviorHitRun_c hit(6.0f);
  ai::BehaviorHitStrafe_c strafe(3.0f);
  // The casts give both list elements the one base pointer type that the braced list needs; the
  // shared body then holds both moves to the same rules.
  for (ai::BehaviorHitAndMove_c* behavior : {static_cast<ai::BehaviorHitAndMove_c*>(&hit),
                                             static_cast<ai::BehaviorHitAndMove_c*>(&strafe)}) {
    SCOPED_TRACE(behavior->m_szName.Get());
    m_pOwner->PlaceAt(P(10, 0, 10));
    m_pEnemy->PlaceAt(P(20, 0, 10));
    Select(m_pOwner, m_pEnemy);
    Keep(behavior, m_pEnemy);
    ASSERT_TRUE(behavior->Start(Context()));
    EXPECT_FALSE(behavior->Update(0.1, Context()));
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy) << "closing in";
    Select(m_pOwner, nullptr);
    // Setting the sense to null by hand leaves a selection that is marked as made but names
    // nobody, unlike the plain cleared selection of the test before. The assertion below confirms
    // that state before the update relies on it.
    m_pOwner->m_AIContext.SenseSetTarget(nullptr);
    ASSERT_TRUE(m_pOwner->m_AIContext.m_Computed2 & SENSE2_CUSTOM) << "selected, no character";
    EXPECT_TRUE(behavior->Update(0.1, Context()));
    EXPECT_TRUE(Idle(m_pOwner)) << "stopped where it ran";
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, nullptr);
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no blow";
    ASSERT_TRUE(behavior->Stop(Context()));
  }
}
}  // namespace
