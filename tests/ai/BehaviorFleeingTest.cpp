// BehaviorFleeingTest.cpp -- fleeing and guarding: the words' lists, a flight that is over at once,
// the first leg +x from an enemy on the spot, the random point when the straight flight cannot be
// planned, the dash of factor x distance squared, and the guard sent to the midpoint at height 0.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/NavGrid.h"
#include "tests/ai/BehaviorTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

float Flat(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BehaviorFleeing : public behaviortest::BehaviorTest {
 protected:
  // Blocks the grid's cells of the unit columns x0 to x1 along the whole land, so that the two
  // sides become regions of their own.
  static void Wall(int32_t x0, int32_t x1) {
    uint8_t* cells = NavGridLayerCells(0);
    const int32_t width = NavGridWidth();
    for (int32_t y = 0; y < NavGridHeight(); ++y)
      for (int32_t x = 4 * x0; x < 4 * x1; ++x) cells[y * width + x] = kNavCellBlocked;
    NavGridRegrowRect(0, 0, NavGridWidth(), NavGridHeight());
    for (int32_t layer = 0; layer < kNavLayerCount; ++layer) RegionMake(layer);
  }
};

TEST_F(BehaviorFleeing, TheWordsTakeTheirLists) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszError;
    const char* m_pszName;
    int32_t m_iWalk;
  } kCases[] = {
      {"Runaway()", "true", "", "Runaway", 0},
      {"Runaway(10, true)", "true", "", "Runaway", 1},
      {"Runaway('x')", "true", "Behavior_Runaway: invalid params", "Runaway", 0},
      {"RunFromCharacter()", "true", "", "RunFromChar", -1},
      {"RunFromCharacter(2)", "true", "", "RunFromChar", -1},
      {"RunFromCharacter('far')", "false", "Behavior_RunFromCharacter: invalid params", "", 0},
      {"StayBetweenParentAndEnemy(2, true)", "true", "", "StayBetweenParentAndEnemy", 1},
      {"StayBetweenParentAndEnemy()", "false", "Behavior_StayBetweenParentAndEnemy error", "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_pszResult);
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    if (!*c.m_pszName) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
  }
  Run("Behavior.Runaway('x')");
  EXPECT_EQ(Made<ai::BehaviorRunaway_c>()->m_fDistance, 15.0f) << "a wrong list makes the default";
  Run("Behavior.RunFromCharacter()");
  EXPECT_EQ(Made<ai::BehaviorRunFromCharacter_c>()->m_fFactor, 15.0f);
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.Runaway()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_Runaway: error"});
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorFleeing, TheFlightRunsInLegsUntilFarEnough) {
  NPC_c* hare = Character(1, P(10, 0, 10));
  NPC_c* wolf = Character(2, P(30, 0, 10));
  AIContext* context = &hare->m_AIContext;
  ai::BehaviorRunaway_c flee(15.0f);
  EXPECT_FALSE(flee.Start(context)) << "no enemy";
  SetEnemy(hare, wolf);
  ASSERT_TRUE(flee.Start(context));
  EXPECT_TRUE(flee.Update(0.1, context)) << "20 away: over at once";
  // An enemy on the spot: the first leg goes +x.
  wolf->PlaceAt(P(10, 0, 10));
  ASSERT_TRUE(flee.Start(context));
  EXPECT_FALSE(flee.Update(0.1, context));
  EXPECT_FALSE(Idle(hare));
  EXPECT_NEAR(Goal(hare).x, 25.0f, 0.3f);
  EXPECT_NEAR(Goal(hare).z, 10.0f, 0.3f);
  EXPECT_FALSE(std::isnan(Goal(hare).x));
  EXPECT_FALSE(flee.Update(0.1, context)) << "the leg goes on";
  EXPECT_TRUE(flee.Stop(context));
  EXPECT_TRUE(Idle(hare));
  SetEnemy(hare, nullptr);
  EXPECT_TRUE(flee.Update(0.1, context)) << "the enemy gone";
}

TEST_F(BehaviorFleeing, AFlightThatCannotBePlannedTakesARandomPointRoundTheEnemy) {
  Wall(18, 20);
  NPC_c* hare = Character(1, P(12, 0, 16));
  NPC_c* wolf = Character(2, P(8, 0, 16));
  SetEnemy(hare, wolf);
  AIContext* context = &hare->m_AIContext;
  ai::BehaviorRunaway_c flee(12.0f);
  ASSERT_TRUE(flee.Start(context));
  bool fellBack = false;
  for (int i = 0; i < 8 && !fellBack; ++i) {
    MoveCtlStop(&hare->m_MoveCtl);
    EXPECT_FALSE(flee.Update(0.1, context));
    // The straight flight ends beyond the wall; a random point of the circle of 12 round the
    // enemy on this side is walked to instead (the planner moves a point off the free cells to
    // the nearest free one, so it may lie nearer).
    if (!Idle(hare)) {
      fellBack = true;
      EXPECT_LE(Flat(Goal(hare), *wolf->GetPosition()), 12.5f);
      EXPECT_LT(Goal(hare).x, 18.0f);
    }
  }
  EXPECT_TRUE(fellBack);
  MoveCtlStop(&hare->m_MoveCtl);
}

TEST_F(BehaviorFleeing, TheDashIsFactorTimesTheDistanceSquared) {
  NPC_c* hare = Character(1, P(10, 0, 10));
  NPC_c* wolf = Character(2, P(7, 0, 10));
  SetEnemy(hare, wolf);
  AIContext* context = &hare->m_AIContext;
  ai::BehaviorRunFromCharacter_c dash(1.0f);
  ASSERT_TRUE(dash.Start(context));
  EXPECT_NEAR(Goal(hare).x, 19.0f, 0.3f) << "enemy 3 away, factor 1: 9 away";
  EXPECT_FALSE(dash.Update(0.1, context));
  Arrive(hare, P(15, 0, 10));
  EXPECT_TRUE(dash.Update(0.1, context)) << "the dash is over, arrived or not";
}

TEST_F(BehaviorFleeing, TheGuardIsSentToTheMidpointAtHeightZero) {
  NPC_c* guard = Character(1, P(13, 3, 10));
  NPC_c* summoner = Character(2, P(6, 0, 10));
  NPC_c* enemy = Character(3, P(14, 0, 14));
  AIContext* context = &guard->m_AIContext;
  ai::BehaviorStayBetweenParentAndEnemy_c stay(2.0f);
  EXPECT_FALSE(stay.Start(context)) << "no summoner";
  SetParent(guard, summoner);
  EXPECT_FALSE(stay.Start(context)) << "no enemy";
  SetEnemy(guard, enemy);
  ASSERT_TRUE(stay.Start(context));
  EXPECT_NEAR(Goal(guard).x, 10.0f, 0.3f);
  EXPECT_NEAR(Goal(guard).z, 12.0f, 0.3f);
  // One unit beside the midpoint but 3 above it: still 3.2 away, so it is sent to it again.
  Arrive(guard, P(11, 3, 12));
  EXPECT_FALSE(stay.Update(0.1, context));
  EXPECT_FALSE(Idle(guard));
  EXPECT_NEAR(Goal(guard).x, 10.0f, 0.3f);
  Arrive(guard, P(10.5f, 0, 12));
  EXPECT_TRUE(stay.Update(0.1, context)) << "within 2 of the midpoint";
  SetEnemy(guard, nullptr);
  EXPECT_TRUE(stay.Update(0.1, context));
}
}  // namespace
