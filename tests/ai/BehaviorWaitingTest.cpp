// BehaviorWaitingTest.cpp -- waiting, sleeping and the user's command: the words' lists, a plain
// wait that stands and draws nothing, the calm and anxious wander times, steps within 60 degrees
// renewed when one is over, the last step cut at the wander time, and the building routes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ai/BehaviorTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// The suite adds nothing to the fixture beyond its own name. Each test gets a new land and a
// generator seeded with 5, so the wander draws do not depend on which tests ran before.
class BehaviorWaiting : public behaviortest::BehaviorTest {};

TEST_F(BehaviorWaiting, TheWordsMakeThreeKindsOfWait) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszError;
    int32_t m_iWalk;
    // For Wait all three stay 0. WaitCalm(9) gives a wander time between 3 and 6. WaitAnxious(4)
    // gives 4 for both bounds, which is the whole wait, so nothing is left to draw for it.
    float m_fWanderMin, m_fWanderMax, m_fStepMax;
    bool m_bAvoid;
  } kCases[] = {
      {"Wait(3)", "true", "", 1, 0, 0, 0, false},
      {"Wait('x')", "false", "Behavior_Wait error", 0, 0, 0, 0, false},
      {"Wait(1, 2)", "false", "Behavior_Wait error", 0, 0, 0, 0, false},
      {"WaitCalm(9)", "true", "", 1, 3, 6, 5, false},
      {"WaitCalm(9, false, true)", "true", "", 0, 3, 6, 5, true},
      {"WaitCalm(9, 1)", "false", "Behavior_WaitCalm error", 0, 0, 0, 0, false},
      {"WaitAnxious(4)", "true", "", 0, 4, 4, 5, false},
      {"WaitAnxious(4, true)", "true", "", 1, 4, 4, 5, false},
      {"WaitAnxious()", "false", "Behavior_WaitAnxious error", 0, 0, 0, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_pszResult);
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    // Made empties the record as well as handing the behaviour over. Without that the next row's
    // word would find a behaviour still open and refuse.
    auto* wait = Made<ai::BehaviorWait_c>();
    // A refused row leaves nothing to inspect, so its remaining columns are only filler.
    if (*c.m_pszError) {
      EXPECT_EQ(wait, nullptr);
      continue;
    }
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->m_szName.Get(), std::string("Wait"));
    EXPECT_EQ(wait->m_iWalkState, c.m_iWalk);
    EXPECT_FLOAT_EQ(wait->m_fWanderTimeMin, c.m_fWanderMin);
    EXPECT_FLOAT_EQ(wait->m_fWanderTimeMax, c.m_fWanderMax);
    EXPECT_EQ(wait->m_fStepMax, c.m_fStepMax);
    EXPECT_EQ(wait->m_bAvoidBuildings, c.m_bAvoid);
  }
  // Sleep accepts arguments and drops them, and it leaves the walk setting at -1, whereas the
  // waits set 0 or 1.
  EXPECT_EQ(Run("result = Behavior.Sleep(1, 'ignored')"), "true");
  EXPECT_EQ(Made<ai::BehaviorSleep_c>()->m_iWalkState, -1);
  EXPECT_EQ(Run("result = Behavior.UserCommand()"), "true");
  EXPECT_EQ(Made<ai::BehaviorUserCommand_c>()->m_szName.Get(), std::string("UserCommand"));
  // The list is fine here; the missing brain alone makes the word fail.
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.Sleep()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_Sleep error"});
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorWaiting, APlainWaitStandsForItsTimeAndDrawsNothing) {
  NPC_c* waiter = Character(1, P(10, 0, 10));
  AIContext* context = &waiter->m_AIContext;
  // The walk and the approach target are set up first, so that the idle flag and the null pointer
  // seen later must come from Start.
  MoveCtlGoTo(&waiter->m_MoveCtl, P(20, 0, 10));
  waiter->m_pApproachTarget = waiter;
  // The arguments are the wait time, the shortest and longest wander time, the shortest and
  // longest step, and whether buildings are avoided. A wander time of 0 means no steps at all.
  ai::BehaviorWait_c wait(3.0, 0.0f, 0.0f, 0.0f, 0.0f, false);
  const uint32_t before = *g_BehaviorRandom.State();
  ASSERT_TRUE(wait.Start(context));
  EXPECT_EQ(*g_BehaviorRandom.State(), before) << "equal bounds draw nothing";
  EXPECT_TRUE(Idle(waiter));
  EXPECT_EQ(waiter->m_pApproachTarget, nullptr) << "the approach is forgotten";
  EXPECT_FALSE(wait.Update(1.0, context));
  EXPECT_FALSE(wait.Update(1.0, context));
  EXPECT_TRUE(Idle(waiter)) << "no wandering";
  // The steps add up to 1, 2 and 3, and reaching the wait time exactly is enough to finish.
  EXPECT_TRUE(wait.Update(1.0, context)) << "finished at 3.0";
  // Sleep stands still and never finishes; the user's command does nothing.
  MoveCtlGoTo(&waiter->m_MoveCtl, P(20, 0, 10));
  ai::BehaviorSleep_c sleep;
  ASSERT_TRUE(sleep.Start(context));
  EXPECT_TRUE(Idle(waiter));
  EXPECT_FALSE(sleep.Update(100.0, context));
  ai::BehaviorUserCommand_c command;
  EXPECT_TRUE(command.Start(context));
  EXPECT_FALSE(command.Update(100.0, context));
}

TEST_F(BehaviorWaiting, WanderStepsStayWithinSixtyDegreesAndAreRenewed) {
  NPC_c* waiter = Character(1, P(16, 0, 16));
  waiter->TurnTo(D3DXVECTOR4(0, 0, 1, 0), 0.0);
  AIContext* context = &waiter->m_AIContext;
  ai::BehaviorWait_c calm(9.0, 3.0f, 6.0f, 2.0f, 5.0f, false);
  // Every Start sets the wander time afresh, so six starts check the bounds six times; the last
  // one serves the rest of the test.
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(calm.Start(context));
    EXPECT_GE(calm.m_dWanderTime, 3.0);
    EXPECT_LE(calm.m_dWanderTime, 6.0);
  }
  EXPECT_FALSE(calm.Update(0.1, context));
  ASSERT_FALSE(Idle(waiter)) << "a step is under way";
  // One update before the loop and two in each of five rounds make 1.1 seconds, well under the
  // shortest wander time of 3.0, so the wandering cannot run out here.
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    const D3DXVECTOR4 at = *waiter->GetPosition();
    const D3DXVECTOR4 goal = waiter->m_vApproachA;
    const float length = std::hypot(goal.x - at.x, goal.z - at.z);
    EXPECT_GE(length, 2.0f - 1e-3f);
    EXPECT_LE(length, 5.0f + 1e-3f);
    D3DXVECTOR4 facing;
    waiter->GetDirection(&facing);
    // This is the dot product of step and facing on the ground plane divided by the step's length,
    // so 0.5 is the cosine of 60 degrees.
    const float cosine = ((goal.x - at.x) * facing.x + (goal.z - at.z) * facing.z) / length;
    EXPECT_GE(cosine, 0.5f - 1e-3f) << "within 60 degrees of the facing";
    EXPECT_FALSE(calm.Update(0.1, context));
    EXPECT_EQ(waiter->m_vApproachA, goal) << "the step goes on";
    // The step is over: the next update orders a new one.
    Arrive(waiter, goal);
    EXPECT_FALSE(calm.Update(0.1, context));
    EXPECT_FALSE(Idle(waiter));
    // A new step is at least 2 long and starts at the old goal, so the two goals must differ.
    EXPECT_NE(waiter->m_vApproachA, goal);
  }
  calm.Stop(context);
}

TEST_F(BehaviorWaiting, AnAnxiousWaitCutsItsLastStepAtTheEnd) {
  NPC_c* waiter = Character(1, P(16, 0, 16));
  AIContext* context = &waiter->m_AIContext;
  ai::BehaviorWait_c anxious(4.0, 4.0f, 4.0f, 2.0f, 5.0f, false);
  ASSERT_TRUE(anxious.Start(context));
  EXPECT_EQ(anxious.m_dWanderTime, 4.0);
  // Seven updates of 0.5 reach 3.5; the eighth lands on 4.0 without rounding, since halves are
  // exact in binary.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(anxious.Update(0.5, context));
    EXPECT_FALSE(Idle(waiter)) << "wandering all the time";
  }
  EXPECT_TRUE(anxious.Update(0.5, context)) << "finished at 4.0";
  EXPECT_TRUE(Idle(waiter)) << "the step under way is cut off";
}

TEST_F(BehaviorWaiting, RoutesThroughBuildingsAreOnAgainAfterEveryStop) {
  NPC_c* waiter = Character(1, P(16, 0, 16));
  AIContext* context = &waiter->m_AIContext;
  ai::BehaviorWait_c avoiding(9.0, 3.0f, 6.0f, 2.0f, 5.0f, true), plain(9.0, 3.0f, 6.0f, 2.0f, 5.0f, false);
  ASSERT_TRUE(avoiding.Start(context));
  EXPECT_EQ(waiter->m_MoveCtl.m_bAllowBuildingRoutes, 0);
  EXPECT_TRUE(avoiding.Stop(context));
  EXPECT_EQ(waiter->m_MoveCtl.m_bAllowBuildingRoutes, 1);
  // Clearing the flag by hand shows that a plain wait writes 1 at its start instead of leaving the
  // flag as it found it.
  waiter->m_MoveCtl.m_bAllowBuildingRoutes = 0;
  ASSERT_TRUE(plain.Start(context));
  EXPECT_EQ(waiter->m_MoveCtl.m_bAllowBuildingRoutes, 1);
  waiter->m_MoveCtl.m_bAllowBuildingRoutes = 0;
  EXPECT_TRUE(plain.Stop(context));
  EXPECT_EQ(waiter->m_MoveCtl.m_bAllowBuildingRoutes, 1) << "on, whatever it was";
}
}  // namespace
