// DefinitionWordsTest.cpp -- the brain scripts' words for the constant term, the connectives and
// the fields of the behaviour being defined, run from Lua against a definition record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "ai/DefinitionState.h"
#include "ai/Perception.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
// Runs the definition words from Lua and checks both the answer each gives and what it leaves in
// the definition record. The link the words use to find their record is a plain function pointer,
// whose lambda can capture nothing, so the fixture hands its record over through this global. Run
// executes one line and returns the answer as text; Errors then lists what that line reported.
// Term words attach to the open behaviour, field words change it, and End moves it into the brain.
ai::DefinitionState_t* g_pRecord = nullptr;

// The record's behaviour pointer owns the open behaviour until End passes it on and nulls the
// pointer. Code that deletes the behaviour by hand must null or replace the pointer, because
// TearDown deletes whatever is still there.
class DefinitionWordsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The link is global and outlives the fixture, so the old one is kept here and put back in
    // TearDown.
    m_Saved = g_AILinks.m_pfnDefinitionState;
    g_pRecord = &m_Record;
    g_AILinks.m_pfnDefinitionState = [](lua_State*) { return g_pRecord; };
    m_System.GetStateMachine()->RegisterLibrary("Perception", g_PerceptionTermWords);
    m_System.GetStateMachine()->RegisterLibrary("Behavior", g_BehaviorFieldWords);
    m_Record.m_pBrain = &m_Brain;
    Open();
  }
  void TearDown() override {
    delete m_Record.m_pBehavior;
    g_AILinks.m_pfnDefinitionState = m_Saved;
    g_pRecord = nullptr;
  }
  // A new behaviour being defined, as a creator word opens one.
  test::RecordingBehavior* Open(const char* name = "walk") {
    // Dropping the previous behaviour also drops its terms and field values. The pending operators
    // belong to the record and are not reset here.
    delete m_Record.m_pBehavior;
    auto* behavior = new test::RecordingBehavior(name);
    m_Record.m_pBehavior = behavior;
    return behavior;
  }
  ai::Behavior_c* Behavior() { return m_Record.m_pBehavior; }
  // Runs the line and gives the word's answer as Lua prints it.
  std::string Run(const std::string& line) {
    // Clearing the logs first limits Errors to this line. The script must also succeed, or the
    // global could still hold the answer of an earlier run.
    m_System.m_Logs.clear();
    EXPECT_TRUE(m_System.RunText("result = " + line)) << line;
    return m_System.Global("result");
  }
  // The errors reported by the last run, without the stacks.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    // The prefix is 11 characters long, which is what substr removes. Logs that do not start with
    // it are skipped.
    for (const std::string& log : m_System.m_Logs)
      if (log.rfind("Lua Error: ", 0) == 0) errors.push_back(log.substr(11));
    return errors;
  }

  test::RecordingScriptSystem m_System;
  ai::DefinitionState_t m_Record;
  ai::BrainFuzzy_c m_Brain{"guard"};
  ai::DefinitionState_t* (*m_Saved)(lua_State*) = nullptr;
};

using Errors_t = std::vector<std::string>;
}  // namespace

TEST_F(DefinitionWordsTest, ConnectivesSetThePendingOperatorsOfTheNextTermOnly) {
  EXPECT_EQ(Run("Perception.And(1, 2)"), "true") << "arguments are ignored";
  EXPECT_EQ(Run("Perception.Not()"), "true");
  // The connectives only write to the record; no term exists yet. The next attach copies both
  // operators into its term and sets the record back to add and none.
  EXPECT_EQ(m_Record.m_iPendingBinary, ai::PERCEPTION_BINARY_MULTIPLY);
  EXPECT_EQ(m_Record.m_iPendingUnary, ai::PERCEPTION_UNARY_NOT);
  EXPECT_EQ(Run("Perception.Priority(2.5)"), "true");
  EXPECT_EQ(Run("Perception.Priority(0.5)"), "true");
  ASSERT_EQ(Behavior()->m_iTermCount, 2);
  EXPECT_EQ(Behavior()->m_apTerms[0]->m_iUnaryOp, ai::PERCEPTION_UNARY_NOT);
  EXPECT_EQ(Behavior()->m_apTerms[0]->m_iBinaryOp, ai::PERCEPTION_BINARY_MULTIPLY);
  EXPECT_EQ(Behavior()->m_apTerms[0]->m_fWeight, 2.5f) << "no clamp";
  EXPECT_EQ(Behavior()->m_apTerms[1]->m_iUnaryOp, ai::PERCEPTION_UNARY_NONE) << "reset by the attach";
  EXPECT_EQ(Behavior()->m_apTerms[1]->m_iBinaryOp, ai::PERCEPTION_BINARY_ADD);
  EXPECT_EQ(Run("Perception.Or()"), "true");
  EXPECT_EQ(m_Record.m_iPendingBinary, ai::PERCEPTION_BINARY_ADD);

  // "Not", "Priority" 2.5 folds to 1 - 2.5 from a zero seed.
  Open();
  Run("Perception.Not()");
  Run("Perception.Priority(2.5)");
  // Open discarded the two earlier terms, so this one alone makes up the priority.
  EXPECT_FLOAT_EQ(BehaviorPriority(Behavior(), nullptr), -1.5f);

  // Without a brain being defined the connectives fail with their messages.
  m_Record.m_pBrain = nullptr;
  // A behaviour is still open here, so it is the missing brain that makes the connectives fail.
  for (const char* word : {"Or", "And", "Not"}) {
    EXPECT_EQ(Run(std::string("Perception.") + word + "()"), "false");
    EXPECT_EQ(Errors(), Errors_t{std::string("Perception_") + word + " error"});
  }
}

TEST_F(DefinitionWordsTest, APriorityThatCannotBeAttachedFailsAndTheSeventeenthIsDestroyed) {
  for (const char* line :
       {"Perception.Priority()", "Perception.Priority('x')", "Perception.Priority(1, 2)"}) {
    EXPECT_EQ(Run(line), "false") << line;
    EXPECT_EQ(Errors(), Errors_t{"Perception_Priority error"}) << line;
  }
  // The refused calls above must not have used up a slot, or the last of these attaches would
  // fail.
  for (int i = 0; i < ai::kBehaviorTerms; ++i) ASSERT_EQ(Run("Perception.Priority(1)"), "true");
  // Add is the default, so a multiply has to be pending for the reset after the failed attach to
  // be visible.
  Run("Perception.And()");
  EXPECT_EQ(Run("Perception.Priority(1)"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_Priority error"});
  EXPECT_EQ(Behavior()->m_iTermCount, ai::kBehaviorTerms);
  EXPECT_EQ(m_Record.m_iPendingBinary, ai::PERCEPTION_BINARY_ADD)
      << "a failed attach resets the operators too";

  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("Perception.Priority(1)"), "false") << "no behaviour being defined";
}

TEST_F(DefinitionWordsTest, FieldWordsSetTheBehaviourBeingDefined) {
  // Each row gives the line and the fields it must leave. The count sets both the uses left and
  // the maximum, loses its fraction (2.9 gives 2), and becomes -1 for the negative inputs. A third
  // argument of 4.5 turns recharging on, while 0 leaves it off.
  struct Case_t {
    const char* m_pLine;
    int32_t m_iUses, m_iMaxUses;
    bool m_bRefill, m_bRecharges;
    double m_dRechargeTime;
  } const workTimes[] = {
      {"Behavior.WorkTimes(2)", 2, 2, false, false, 0.0},
      {"Behavior.WorkTimes(2.9)", 2, 2, false, false, 0.0},
      {"Behavior.WorkTimes(-1)", -1, -1, false, false, 0.0},
      {"Behavior.WorkTimes(-5)", -1, -1, false, false, 0.0},
      {"Behavior.WorkTimes(3, true)", 3, 3, true, false, 0.0},
      {"Behavior.WorkTimes(1, false, 4.5)", 1, 1, false, true, 4.5},
      {"Behavior.WorkTimes(1, false, 0)", 1, 1, false, false, 0.0},
  };
  for (const Case_t& each : workTimes) {
    SCOPED_TRACE(each.m_pLine);
    // A new behaviour for each row keeps a flag set by one row, such as the refill of the fifth,
    // from passing for the result of the next.
    Open();
    EXPECT_EQ(Run(each.m_pLine), "true");
    EXPECT_EQ(Behavior()->m_iUsesLeft, each.m_iUses);
    EXPECT_EQ(Behavior()->m_iMaxUses, each.m_iMaxUses);
    EXPECT_EQ(Behavior()->m_bRefillOnReset, each.m_bRefill);
    EXPECT_EQ(Behavior()->m_bRecharges, each.m_bRecharges);
    EXPECT_EQ(Behavior()->m_dRechargeTime, each.m_dRechargeTime);
  }

  Open();
  // One argument sets both ends of the range.
  EXPECT_EQ(Run("Behavior.SwitchDelay(3)"), "true");
  EXPECT_EQ(Behavior()->m_fSwitchDelayMin, 3.0f);
  EXPECT_EQ(Behavior()->m_fSwitchDelayMax, 3.0f);
  EXPECT_EQ(Run("Behavior.SwitchDelay(4, 1)"), "true");
  EXPECT_EQ(Behavior()->m_fSwitchDelayMin, 4.0f);
  EXPECT_EQ(Behavior()->m_fSwitchDelayMax, 1.0f) << "no ordering check";
  EXPECT_EQ(Run("Behavior.SwitchDelay(2, 'x')"), "true");
  // The maximum was 1 after the previous call, so 2 shows that it was rewritten from the first
  // argument and not merely left alone.
  EXPECT_EQ(Behavior()->m_fSwitchDelayMax, 2.0f) << "a second argument that is no number is ignored";

  // The walk state has three values: 0 and 1 from this word, and -1 while it has not been set.
  EXPECT_EQ(Run("Behavior.WalkState(true)"), "true");
  EXPECT_EQ(Behavior()->m_iWalkState, 1);
  EXPECT_EQ(Run("Behavior.WalkState(false)"), "true");
  EXPECT_EQ(Behavior()->m_iWalkState, 0);
  EXPECT_EQ(Run("Behavior.Probability(0.25)"), "true");
  EXPECT_EQ(Behavior()->m_fProbability, 0.25f);

  const struct {
    const char* m_pName;
    int32_t m_iPriority;
  } paths[] = {{"vip", 4}, {"player", 3}, {"skippable", 1}, {"nomove", 5}, {"VIP", 5}, {"fast", 5}};
  // A name that is not listed is no error: "VIP" and "fast" get 5, the same value as "nomove".
  for (const auto& each : paths) {
    EXPECT_EQ(Run(std::string("Behavior.PathPriority('") + each.m_pName + "')"), "true") << each.m_pName;
    EXPECT_EQ(Behavior()->m_iPathPriority, each.m_iPriority) << each.m_pName << ": exact names only";
  }

  const std::string longName(40, 'n');
  // A name that is too long is reported but still accepted: the word answers true and stores the
  // first 31 of 40 characters.
  EXPECT_EQ(Run("Behavior.InheritFrom('base', '" + longName + "')"), "true");
  EXPECT_STREQ(Behavior()->m_szInheritBrainName.Get(), "base");
  EXPECT_EQ(std::string(Behavior()->m_szInheritBehaviorName.Get()), std::string(31, 'n'));
  EXPECT_EQ(Errors(), Errors_t{"Behavior_InheritFrom : '" + longName + "' is too long"});
}

TEST_F(DefinitionWordsTest, FieldWordsRefuseWrongArgumentsAndAMissingBehaviour) {
  // Types are checked strictly: the string '1' is not taken as a number, nor 1 as a boolean. NaN
  // is refused, and so are surplus arguments.
  const struct {
    const char* m_pLine;
    const char* m_pError;  // null: false without a message
  } cases[] = {
      {"Behavior.SwitchDelay()", "Behavior_SwitchDelay error"},
      {"Behavior.SwitchDelay('1')", "Behavior_SwitchDelay error"},
      {"Behavior.SwitchDelay(0/0)", "Behavior_SwitchDelay error"},
      {"Behavior.WorkTimes()", "Behavior_WorkTimes error"},
      {"Behavior.WorkTimes(1, 1)", "Behavior_WorkTimes error"},
      {"Behavior.WorkTimes(1, true, 'x')", "Behavior_WorkTimes error"},
      {"Behavior.WorkTimes(1, true, 2, 3)", "Behavior_WorkTimes error"},
      {"Behavior.WalkState(1)", "Behavior_WalkState error"},
      {"Behavior.WalkState(true, true)", "Behavior_WalkState error"},
      {"Behavior.PathPriority(4)", "Behavior_PathPriority error"},
      {"Behavior.Probability()", "Behavior_Probability error"},
      {"Behavior.InheritFrom('a')", "Behavior_InheritFrom invalid params"},
      {"Behavior.End(1)", "Behavior_End error"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(Run(each.m_pLine), "false") << each.m_pLine;
    EXPECT_EQ(Errors(), Errors_t{each.m_pError}) << each.m_pLine;
  }
  // All the rows ran on one behaviour. WorkTimes(1, true, 'x') has a valid count, yet the uses are
  // still -1, so arguments are checked before anything is stored.
  EXPECT_EQ(Behavior()->m_iUsesLeft, -1) << "a refusal changes nothing";
  EXPECT_EQ(Behavior()->m_iWalkState, -1);

  // With no behaviour being defined every word fails; InheritFrom says nothing.
  delete m_Record.m_pBehavior;
  // The pointer must be nulled, both for the words to see no behaviour and to keep TearDown from
  // deleting it twice.
  m_Record.m_pBehavior = nullptr;
  for (const char* line : {"Behavior.SwitchDelay(1)", "Behavior.WorkTimes(1)", "Behavior.WalkState(true)",
                           "Behavior.PathPriority('vip')", "Behavior.Probability(1)", "Behavior.End()"}) {
    EXPECT_EQ(Run(line), "false") << line;
    EXPECT_EQ(Errors().size(), 1u) << line;
  }
  EXPECT_EQ(Run("Behavior.InheritFrom('a', 'b')"), "false");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinitionWordsTest, EndClosesTheBehaviourIntoTheBrainUpToThirtyTwo) {
  EXPECT_EQ(Run("Behavior.End('Walk About')"), "true");
  // The brain holds the behaviour now, and the empty pointer is what makes the second End fail.
  EXPECT_EQ(m_Record.m_pBehavior, nullptr);
  ASSERT_EQ(m_Brain.m_iBehaviorCount, 1);
  EXPECT_STREQ(m_Brain.m_apBehaviors[0]->m_szDisplayName.Get(), "Walk About");
  EXPECT_EQ(Run("Behavior.End()"), "false") << "nothing open any more";

  const std::string longName(33, 'd');
  Open();
  // An overlong display name does not stop the close: the behaviour enters the brain with 31 of
  // its 33 characters, and the error quotes the full name.
  EXPECT_EQ(Run("Behavior.End('" + longName + "')"), "true");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_End : name '" + longName + "' is too long"});
  EXPECT_EQ(std::string(m_Brain.m_apBehaviors[1]->m_szDisplayName.Get()), std::string(31, 'd'));

  // The assert also ends the loop if a close fails, since the count would then never reach the
  // limit.
  while (m_Brain.m_iBehaviorCount < kBrainBehaviors) {
    Open();
    ASSERT_EQ(Run("Behavior.End()"), "true");
  }
  Open("extra");
  EXPECT_EQ(Run("Behavior.End()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_End error"});
  EXPECT_EQ(m_Record.m_pBehavior, nullptr) << "the 33rd is destroyed (the leak check sees it freed)";
  EXPECT_EQ(m_Brain.m_iBehaviorCount, kBrainBehaviors);
}
