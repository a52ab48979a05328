// BrainFuzzyTest.cpp -- the fuzzy brain's choice: ties, the 10 per cent margin, priorities at or
// below 0, refused starts and stops, switch delays, the run that finishes and a repeating brain.
#include <gtest/gtest.h>

#include <vector>

#include "ai/BrainFuzzy.h"
#include "core/NamedRandomGenerators.h"
#include "tests/ai/BrainTestSupport.h"

namespace {
using test::RecordingBehavior;

// Every test builds its brain with Brain(), changes the priorities through At(i)->m_fWeight and
// calls Think again. Time passes for the brain only by the first argument of Think and RunStep, so
// a step of 0.0 tests the choice alone.
class BrainFuzzyTest : public testing::Test {
 protected:
  void SetUp() override {
    BrainSetsClear();
    // The switch delay is drawn at random, so a fixed seed gives each test the same draws
    // whichever tests ran before it.
    g_BrainRandom.SetSeed(7);
    m_pOwner = m_Characters.Make();
    m_pContext = &m_pOwner->m_AIContext;
  }
  void TearDown() override {
    // The brain goes before the characters, since it was run with the context inside m_pOwner.
    delete m_pBrain;
    m_Characters.Clear();
    BrainSetsClear();
  }
  // A brain whose behaviours have the priorities (their weights, without terms).
  ai::BrainFuzzy_c* Brain(std::vector<float> priorities, bool repeat = false) {
    // A test may call this several times. The old brain is destroyed, so pointers from At() must
    // be fetched again, and the new behaviours count their calls from 0.
    delete m_pBrain;
    m_pBrain = new ai::BrainFuzzy_c("fuzzy", repeat);
    for (float priority : priorities) {
      auto* behavior = new RecordingBehavior("b");
      behavior->m_fWeight = priority;
      m_pBrain->Add(behavior);
    }
    return m_pBrain;
  }
  // The cast holds because Brain() adds nothing but RecordingBehavior objects. The index is not
  // checked.
  RecordingBehavior* At(int i) const { return static_cast<RecordingBehavior*>(m_pBrain->m_apBehaviors[i]); }
  int CurrentIndex() const {
    // Gives the list position of the current behaviour, or -1 when none runs.
    for (int i = 0; i < m_pBrain->m_iBehaviorCount; ++i)
      if (m_pBrain->m_pCurrent == m_pBrain->m_apBehaviors[i]) return i;
    return -1;
  }

  test::BrainCharacters m_Characters;
  NPC_c* m_pOwner = nullptr;
  AIContext* m_pContext = nullptr;
  ai::BrainFuzzy_c* m_pBrain = nullptr;
};
}  // namespace

TEST_F(BrainFuzzyTest, TheBestBehaviourStartsAndARivalNeedsMoreThanTenPerCentToReplaceIt) {
  struct Case_t {
    std::vector<float> m_Priorities;  // the first is made current, then the others are compared
    float m_fRival;                   // behaviour 1's priority in the second step
    int m_iCurrent;                   // after the second step
  } cases[] = {
      {{0.5f, 0.1f}, 0.55f, 0},  // 0.495 < 0.5
      {{0.5f, 0.1f}, 0.56f, 1},  // 0.504 > 0.5
      {{0.5f, 0.1f}, 0.5f, 0},   // equal never replaces
      {{0.5f, 0.1f}, 0.0f, 0},
  };
  for (const Case_t& c : cases) {
    Brain(c.m_Priorities);
    // With nothing current no margin applies: 0.5 beats 0.1 and Think reports the start with true.
    EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
    ASSERT_EQ(CurrentIndex(), 0);
    At(1)->m_fWeight = c.m_fRival;
    // The rival is scaled by 0.9 before the comparison, so against 0.5 it needs more than 0.5 /
    // 0.9, about 0.556. That is why 0.55, ten per cent above, still loses.
    EXPECT_EQ(m_pBrain->Think(0.0, m_pContext), c.m_iCurrent != 0) << c.m_fRival;
    EXPECT_EQ(CurrentIndex(), c.m_iCurrent) << c.m_fRival;
    EXPECT_EQ(At(0)->m_iStopCalls, c.m_iCurrent != 0 ? 1 : 0);
  }
}

TEST_F(BrainFuzzyTest, OfEqualPrioritiesTheEarlierWinsAndNothingAtOrBelowZeroStarts) {
  // Behaviours 1 and 2 tie at 0.7. A later one has to be strictly higher to take over, so index 1
  // stays the choice.
  Brain({0.3f, 0.7f, 0.7f});
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 1);

  // A priority must be above 0 to be a candidate at all, so the best of a bad list is not started
  // either.
  Brain({0.0f, -2.0f});
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_pCurrent, nullptr);
  EXPECT_EQ(At(0)->m_iStartCalls + At(1)->m_iStartCalls, 0);

  Brain({0.4f, 0.1f});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  // Dropping to 0 bars a behaviour from being started but does not stop one that runs.
  At(0)->m_fWeight = 0.0f;
  At(1)->m_fWeight = 0.0f;
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 0) << "the current one keeps running";
}

TEST_F(BrainFuzzyTest, ARefusedStartTriesTheNextLowerAndSkipsTheRefusedPriority) {
  Brain({0.9f, 0.9f, 0.5f, 0.2f});
  // The search goes on strictly below the priority that was refused: after 0.9 comes 0.5, so the
  // other 0.9 is passed over without being asked.
  At(0)->m_bStarts = false;
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 2) << "behaviour 1 shares the refused priority: skipped in this step";
  EXPECT_EQ(At(1)->m_iStartCalls, 0);

  // With a current one: it is stopped, the refused rival gives way to the next best without the
  // margin test.
  Brain({0.3f, 0.9f, 0.31f});
  // Behaviour 1 sits out the first step, so that behaviour 2 becomes current with 0.31 against
  // 0.3.
  At(1)->m_fWeight = 0.0f;
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  ASSERT_EQ(CurrentIndex(), 2);
  // Now 0.9 * 0.9 = 0.81 beats the current 0.2. Behaviour 2 is stopped, behaviour 1 refuses to
  // start, and the next best is behaviour 0 with 0.3.
  At(1)->m_fWeight = 0.9f;
  At(1)->m_bStarts = false;
  At(0)->m_fWeight = 0.3f;
  At(2)->m_fWeight = 0.2f;
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(At(2)->m_iStopCalls, 1);
}

TEST_F(BrainFuzzyTest, ACurrentBehaviourThatRefusesToStopStaysAndNothingElseStarts) {
  Brain({0.5f, 0.1f});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  // The rival passes the margin easily (2.0 * 0.9 = 1.8 against 0.5). The stop comes before the
  // start, so a refusal leaves the rival unasked and Think returns false.
  At(0)->m_bStops = false;
  At(1)->m_fWeight = 2.0f;
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(At(1)->m_iStartCalls, 0);
  EXPECT_TRUE(At(0)->m_bRunning);
}

TEST_F(BrainFuzzyTest, NoSwitchWhileTheLargerOfTheBrainsAndTheDrawnDelayRuns) {
  // In the first two cases the larger delay is 3: 2.9 is too early and 2.9 + 0.2 = 3.1 is enough.
  // In the third the outcome holds for whatever is drawn from 0.5 to 2.0, since 0.0 is below the
  // range and 2.0 is its top.
  struct Case_t {
    float m_fBrainDelay, m_fDrawnMin, m_fDrawnMax;
    double m_dFirst, m_dSecond;  // think steps after the start: the first waits, the second switches
  } cases[] = {
      {3.0f, 1.0f, 1.0f, 2.9, 0.2},
      {1.0f, 3.0f, 3.0f, 2.9, 0.2},
      {0.0f, 0.5f, 2.0f, 0.0, 2.0},
  };
  for (const Case_t& c : cases) {
    Brain({0.5f, 0.1f});
    m_pBrain->m_fBrainSwitchDelay = c.m_fBrainDelay;
    // The range has to be set before the first Think, because the delay is drawn when the
    // behaviour starts.
    At(0)->m_fSwitchDelayMin = c.m_fDrawnMin;
    At(0)->m_fSwitchDelayMax = c.m_fDrawnMax;
    ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
    EXPECT_GE(m_pBrain->m_fDrawnSwitchDelay, c.m_fDrawnMin);
    EXPECT_LE(m_pBrain->m_fDrawnSwitchDelay, c.m_fDrawnMax);
    // High enough that only the delay can hold the switch back.
    At(1)->m_fWeight = 5.0f;
    EXPECT_FALSE(m_pBrain->Think(c.m_dFirst, m_pContext)) << c.m_fBrainDelay;
    EXPECT_TRUE(m_pBrain->Think(c.m_dSecond, m_pContext)) << c.m_fBrainDelay;
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(m_pBrain->m_fElapsed, 0.0f) << "the new current one waits from 0";
  }
}

TEST_F(BrainFuzzyTest, TheRunThatFinishesTicksNothingAndARepeatingBrainStartsAgain) {
  Brain({0.5f, 0.1f});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_FALSE(m_pBrain->RunStep(0.1, m_pContext));
  EXPECT_EQ(At(0)->m_iTickCalls, 1);
  EXPECT_EQ(At(1)->m_iTickCalls, 1) << "every behaviour ticks, running or not";
  // The run ends before the ticks once the current behaviour finishes, so both tick counts stay at
  // 1.
  At(0)->m_bFinishes = true;
  EXPECT_TRUE(m_pBrain->RunStep(0.1, m_pContext));
  EXPECT_EQ(At(0)->m_iTickCalls, 1);
  EXPECT_EQ(At(1)->m_iTickCalls, 1);

  Brain({0.5f}, true);
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  // With repeat set, the finished behaviour is stopped and the current one cleared, which lets the
  // next Think choose afresh and start the same behaviour a second time.
  At(0)->m_bFinishes = true;
  EXPECT_FALSE(m_pBrain->RunStep(0.1, m_pContext)) << "a repeating brain never finishes";
  EXPECT_EQ(m_pBrain->m_pCurrent, nullptr);
  EXPECT_EQ(At(0)->m_iStopCalls, 1);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(At(0)->m_iStartCalls, 2);
}

TEST_F(BrainFuzzyTest, PrioritiesAreListedHighToLowWithTheCurrentInFront) {
  Brain({0.2f, 0.9f, 0.5f, 0.7f});
  m_pBrain->m_apBehaviors[0]->m_szDisplayName = "first";
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  // No Think follows this change, so behaviour 1 is still current and heads the list with 0.1,
  // ahead of 0.7.
  At(1)->m_fWeight = 0.1f;
  ai::BrainPriority_t lines[8];
  ASSERT_EQ(m_pBrain->ListPriorities(m_pContext, lines, 8), 4);
  const float expected[] = {0.1f, 0.7f, 0.5f, 0.2f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(lines[i].m_fPriority, expected[i]) << i;
  // The last line is behaviour 0 with 0.2, listed by its display name.
  EXPECT_STREQ(lines[3].m_pszName, "first");
  // The capacity bounds the result: two of the four lines are written and counted.
  EXPECT_EQ(m_pBrain->ListPriorities(m_pContext, lines, 2), 2);
}
