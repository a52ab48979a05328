// PerceptionTest.cpp -- folding terms into a priority (weights, NOT, the connectives without
// precedence), the impossible operators, and the two-state term's smoothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/Perception.h"
#include "tests/ai/AITestSupport.h"

namespace {
// Checks how terms combine into one priority and how a two-state term moves between 0 and 1 over
// time. Fold passes a running value through PerceptionTermApply term by term, so each result is
// the input of the next. The smoothing tests drive a condition set by hand through Update and read
// it back with Evaluate. No world is needed, and the context is null throughout.
struct Term_t {
  float m_fWeight;
  float m_fValue;
  int32_t m_iUnary;
  int32_t m_iBinary;
};

float Fold(float seed, const std::vector<Term_t>& terms) {
  float value = seed;
  for (const Term_t& each : terms) {
    // The constructor takes the value before the weight, the reverse of the order in Term_t.
    test::RecordingTerm term(each.m_fValue, each.m_fWeight);
    term.m_iUnaryOp = each.m_iUnary;
    term.m_iBinaryOp = each.m_iBinary;
    value = PerceptionTermApply(&term, nullptr, value);
  }
  return value;
}

// A two-state term whose condition the test sets.
class Condition_c : public ai::PerceptionBinary_c {
 public:
  Condition_c(float timeConstant) : PerceptionBinary_c(1.0f, timeConstant) {}
  ai::Perception_c* Clone() const override { return new Condition_c(*this); }
  bool Test(AIContext*) override {
    // Counted so that a test can tell how often an update reads the condition.
    ++m_iTests;
    return m_bHolds;
  }
  bool m_bHolds = false;
  int m_iTests = 0;
};
}  // namespace

TEST(PerceptionTest, TermsFoldInOrderWithoutPrecedence) {
  constexpr int32_t N = ai::PERCEPTION_UNARY_NOT, ADD = ai::PERCEPTION_BINARY_ADD,
                    MUL = ai::PERCEPTION_BINARY_MULTIPLY;
  // Each term carries the connective that joins it to the value so far, so the first case gives (0
  // + 0.5) * 0.4 + 0.3 = 0.5. Not turns weight times value into 1 minus it: 1 - 2.5 * 1 = -1.5. It
  // covers its own term only: (1 - 0.25) + 0.25 = 1, where negating the sum would give 0.5.
  struct Case_t {
    const char* m_pName;
    float m_fSeed;
    std::vector<Term_t> m_Terms;
    float m_fExpected;
  } const cases[] = {
      // A, And, B, Or, C: ((seed + A) x B) + C.
      {"A And B Or C", 0.0f, {{1, 0.5f, 0, ADD}, {1, 0.4f, 0, MUL}, {1, 0.3f, 0, ADD}}, 0.5f * 0.4f + 0.3f},
      {"the seed is added to first", 1.0f, {{1, 0.5f, 0, MUL}}, 0.5f},
      {"weight times value", 0.0f, {{0.5f, 0.8f, 0, ADD}}, 0.4f},
      {"Priority 2.5 is not clamped", 0.0f, {{2.5f, 1.0f, 0, ADD}}, 2.5f},
      {"Not applies after the weight", 0.0f, {{2.5f, 1.0f, N, ADD}}, -1.5f},
      {"Not before two terms negates the first", 0.0f, {{1, 0.25f, N, ADD}, {1, 0.25f, 0, ADD}}, 1.0f},
      {"Not with And", 1.0f, {{1, 0.25f, N, MUL}}, 0.75f},
  };
  for (const Case_t& each : cases)
    EXPECT_FLOAT_EQ(Fold(each.m_fSeed, each.m_Terms), each.m_fExpected) << each.m_pName;
}

TEST(PerceptionDeathTest, AnImpossibleOperatorIsFatal) {
  struct Case_t {
    int32_t m_iUnary, m_iBinary;
    const char* m_pText;
  } const cases[] = {{2, 0, "unknown unary op"},
                     {-1, 0, "unknown unary op"},
                     {0, 2, "unknown binary op"},
                     {1, -1, "unknown binary op"}};
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pText);
    EXPECT_DEATH(Fold(0.0f, {{1, 1, each.m_iUnary, each.m_iBinary}}), each.m_pText);
  }
}

TEST(PerceptionTest, ATwoStateTermRisesFallsAndStartsAgainFromTheBareCondition) {
  Condition_c term(2.0f);
  term.m_bHolds = true;
  EXPECT_EQ(term.Evaluate(nullptr), 1.0f) << "before any update: the bare condition";
  EXPECT_EQ(term.m_fValue, -1.0f) << "not stored";
  term.m_iTests = 0;
  term.Update(1.0, nullptr);  // half the time constant
  // One read sets the starting value, the other gives the direction of the step.
  EXPECT_EQ(term.m_iTests, 2) << "the first update reads the condition twice";
  EXPECT_EQ(term.Evaluate(nullptr), 1.0f) << "starts at 1 and stays clamped";

  term.m_bHolds = false;
  // Each step moves 0.5 / 2 = 0.25; the fifth shows that the value stops at 0.
  const float falls[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
  for (float expected : falls) {
    term.Update(0.5, nullptr);
    EXPECT_FLOAT_EQ(term.Evaluate(nullptr), expected);
  }
  term.m_bHolds = true;
  term.Update(0.5, nullptr);
  EXPECT_FLOAT_EQ(term.Evaluate(nullptr), 0.25f) << "and rises again at the same rate";

  // Stopping its behaviour, or a reset, forgets the value: the bare condition reads again.
  term.m_bHolds = false;
  // The stored value is 0.25 here, so the 0 read next can only be the bare condition.
  term.OnBehaviorStop();
  EXPECT_EQ(term.Evaluate(nullptr), 0.0f);
  term.m_bHolds = true;
  EXPECT_EQ(term.Evaluate(nullptr), 1.0f);
  // Stores a 1 first, so that the 0 after the reset shows it was forgotten.
  term.Update(0.5, nullptr);
  term.m_bHolds = false;
  term.Reset();
  EXPECT_EQ(term.m_fValue, -1.0f);
  EXPECT_EQ(term.Evaluate(nullptr), 0.0f);
}

TEST(PerceptionTest, ATwoStateTermWithoutATimeConstantFollowsTheBareCondition) {
  // NAN compares false with every number, so a check for zero or less would let it through.
  for (float timeConstant : {0.0f, -1.0f, NAN}) {
    SCOPED_TRACE(timeConstant);
    Condition_c term(timeConstant);
    term.m_bHolds = true;
    term.Update(0.1, nullptr);
    EXPECT_EQ(term.Evaluate(nullptr), 1.0f);
    term.m_bHolds = false;
    term.Update(0.1, nullptr);
    EXPECT_EQ(term.Evaluate(nullptr), 0.0f) << "never a division by zero";
  }
}

TEST(PerceptionTest, AClonedTermKeepsItsFieldsAndKind) {
  ai::PerceptionPriority_c term(2.5f);
  term.m_iUnaryOp = ai::PERCEPTION_UNARY_NOT;
  ai::Perception_c* clone = term.Clone();
  // A copy made as the base type would lose its kind, and the cast would give null.
  EXPECT_NE(dynamic_cast<ai::PerceptionPriority_c*>(clone), nullptr);
  EXPECT_EQ(clone->m_fWeight, 2.5f);
  EXPECT_EQ(clone->m_iUnaryOp, ai::PERCEPTION_UNARY_NOT);
  // Evaluate gives the bare value; the weight of 2.5 and the Not come in only when the term is
  // folded.
  EXPECT_EQ(clone->Evaluate(nullptr), 1.0f);
  char name[16];
  clone->GetTypeName(name, sizeof(name));
  EXPECT_STREQ(name, "perception");
  // Five bytes hold four letters and the closing zero.
  clone->GetTypeName(name, 5);
  EXPECT_STREQ(name, "perc") << "cut to the buffer";
  delete clone;
}
