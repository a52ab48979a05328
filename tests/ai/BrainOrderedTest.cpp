// BrainOrderedTest.cpp -- the one-by-one and scripted brains: states of priority 0 skipped, the
// end after the last state, a state whose priority drops while it runs, the saved stack position,
// the script's answers (a state, an unknown name, no function, not a string, an endless function)
// and the position's damaged stream forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BrainOneByOne.h"
#include "ai/BrainScripted.h"
#include "net/GameReplicate.h"
#include "tests/ai/BrainTestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using test::RecordingBehavior;

// Global because the link is a plain function pointer: the lambda installed by Scripts() cannot
// capture the fixture.
test::RecordingScriptSystem* g_pScripts = nullptr;

// Holds either kind of ordered brain through the base pointer. Tests alternate Think, which starts
// the next state, with Finish, which ends the current one; m_iIndex shows the position, from -1
// before the first state to the behaviour count after the last.
class BrainOrderedTest : public testing::Test {
 protected:
  void SetUp() override {
    BrainSetsClear();
    m_pOwner = m_Characters.Make();
    m_pContext = &m_pOwner->m_AIContext;
    m_pSavedScripts = g_AILinks.m_pfnClientScripts;
  }
  void TearDown() override {
    delete m_pBrain;
    // The link is restored before the script system it returns is deleted, so it never hands out a
    // dead one. Tests without scripts delete a null pointer here, which does nothing.
    g_AILinks.m_pfnClientScripts = m_pSavedScripts;
    delete g_pScripts;
    g_pScripts = nullptr;
    m_Characters.Clear();
    BrainSetsClear();
  }
  // The brain with behaviours of the names (display names), priority 1 each.
  template <typename Brain_t>
  Brain_t* Make(Brain_t* brain, std::initializer_list<const char*> names) {
    // Takes ownership of the brain passed in and destroys the previous one, so a test can go
    // through several brains with fresh call counts.
    delete m_pBrain;
    m_pBrain = brain;
    for (const char* name : names) brain->Add(new RecordingBehavior("state", name));
    return brain;
  }
  // Valid because Make() adds only RecordingBehavior objects.
  RecordingBehavior* At(int i) const { return static_cast<RecordingBehavior*>(m_pBrain->m_apBehaviors[i]); }
  // The scripts' text run in a fresh client script system the scripted brains reach.
  void Scripts(const std::string& text) {
    // Must run before the Think that is expected to ask the script; the brain looks the system up
    // through the link.
    g_pScripts = new test::RecordingScriptSystem;
    ASSERT_TRUE(g_pScripts->RunText(text));
    g_AILinks.m_pfnClientScripts = [] { return static_cast<ScriptSystem_c*>(g_pScripts); };
  }
  // Runs the current state to its end (one run step that finishes).
  void Finish(int i) {
    // i has to be the current state, as RunStep runs no other. The step returns false even for the
    // last state, because the brain itself ends only after a further Think. The flag is put back
    // so that the state can be started again without ending at once.
    At(i)->m_bFinishes = true;
    EXPECT_FALSE(m_pBrain->RunStep(0.1, m_pContext));
    At(i)->m_bFinishes = false;
  }

  test::BrainCharacters m_Characters;
  NPC_c* m_pOwner = nullptr;
  AIContext* m_pContext = nullptr;
  ai::BrainOrdered_c* m_pBrain = nullptr;
  ScriptSystem_c* (*m_pSavedScripts)() = nullptr;
};
}  // namespace

TEST_F(BrainOrderedTest, OneByOneSkipsAStateOfPriorityZeroAndFinishesAfterTheLast) {
  Make(new ai::BrainOneByOne_c("steps"), {"a", "b", "c"});
  // Priority 0 makes the brain pass over "b": the index goes from 0 straight to 2 and "b" is never
  // asked to start.
  At(1)->m_fWeight = 0.0f;
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 0);
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext)) << "the state is not done yet";
  EXPECT_FALSE(m_pBrain->RunStep(0.1, m_pContext));
  EXPECT_EQ(At(0)->m_iTickCalls, 1);
  EXPECT_EQ(At(2)->m_iTickCalls, 0) << "only the current state ticks";
  Finish(0);
  EXPECT_EQ(At(0)->m_iStopCalls, 1);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 2);
  EXPECT_EQ(At(1)->m_iStartCalls, 0);
  Finish(2);
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext)) << "the sequence has run out";
  // Running out leaves the index at the behaviour count, here 3, and it is this position that
  // makes the next RunStep return true.
  EXPECT_EQ(m_pBrain->m_iIndex, 3);
  EXPECT_TRUE(m_pBrain->RunStep(0.1, m_pContext)) << "finished in the run after the third";
}

TEST_F(BrainOrderedTest, AStateWhosePriorityDropsToZeroIsStoppedAndCountsAsDone) {
  Make(new ai::BrainOneByOne_c("steps"), {"a", "b"});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  At(0)->m_fWeight = 0.0f;
  // The priority is looked at before the update, so the state is stopped with no update at all.
  // Only the state is over, so the run returns false and the next Think moves on to "b".
  EXPECT_FALSE(m_pBrain->RunStep(0.1, m_pContext));
  EXPECT_TRUE(m_pBrain->m_bDone);
  EXPECT_EQ(At(0)->m_iUpdateCalls, 0);
  EXPECT_EQ(At(0)->m_iStopCalls, 1);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 1);
  // Reset also stops the state that is running and puts the index back before the first.
  m_pBrain->Reset(m_pContext);
  EXPECT_EQ(m_pBrain->m_iIndex, -1);
  EXPECT_EQ(At(1)->m_iStopCalls, 1);
}

TEST_F(BrainOrderedTest, ARestoredStackPositionGoesOnWithTheStateAfterIt) {
  Make(new ai::BrainOneByOne_c("steps"), {"a", "b", "c"});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  Finish(0);
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  int32_t saved = 0;
  // false writes the position out, true reads it in. Index 1 is saved as 2.
  m_pBrain->StackState(&saved, false);
  EXPECT_EQ(saved, 2);
  m_pBrain->Reset(m_pContext);
  // After the restore the next Think starts index 2: "b", which was running when the position was
  // saved, is not started a second time.
  m_pBrain->PassLevelState(static_cast<uint32_t>(saved), 1);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 2);
  // A saved word may hold anything, so whatever comes in must leave the index between -1 and the
  // behaviour count, even at both ends of the integer range.
  for (int32_t word : {INT32_MIN, -5, INT32_MAX}) {
    m_pBrain->StackState(&word, true);
    EXPECT_GE(m_pBrain->m_iIndex, -1) << word;
    EXPECT_LE(m_pBrain->m_iIndex, m_pBrain->m_iBehaviorCount) << word;
  }
}

TEST_F(BrainOrderedTest, TheScriptNamesTheNextStateOrTheBrainGoesOnInOrder) {
  // The function gets the name of the state that has just ended. It answers with a name in other
  // case, with a name no state has, and for all other states with a number.
  Scripts(
      "function next_state(character, state)\n"
      "  if state == 'a' then return 'C' end\n"
      "  if state == 'c' then return 'nowhere' end\n"
      "  return 7\n"
      "end\n");
  Make(new ai::BrainScripted_c("talk", "next_state"), {"a", "b", "c", "d"});
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext)) << "the first state starts without asking";
  EXPECT_EQ(m_pBrain->m_iIndex, 0);
  // The script answers 'C' for "a", which jumps over "b" to index 2.
  Finish(0);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 2) << "named without regard to case";
  Finish(2);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 2) << "an unknown name starts the same state again";
  EXPECT_EQ(At(2)->m_iStartCalls, 2);

  // Neither "x" nor "y" is known to the function, so it returns 7. Lua would readily convert a
  // number to a string, but the brain does not take it as a name.
  Make(new ai::BrainScripted_c("talk", "next_state"), {"x", "y"});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  Finish(0);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 1) << "a number is no answer: the next in order";

  // A function that does not exist leaves the brain going in order, up to the usual end after the
  // last state.
  Make(new ai::BrainScripted_c("talk", "no_such_function"), {"x", "y"});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  Finish(0);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 1);
  Finish(1);
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_TRUE(m_pBrain->RunStep(0.1, m_pContext));
}

TEST_F(BrainOrderedTest, AFunctionThatKeepsNamingARefusedStateEndsTheStep) {
  Scripts("function again(character, state) return 'b' end\n");
  Make(new ai::BrainScripted_c("talk", "again"), {"a", "b", "c"});
  // "b" is named and refuses each time. After three refused starts the brain takes the state
  // following "b", which is index 2.
  At(1)->m_bStarts = false;
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  Finish(0);
  EXPECT_TRUE(m_pBrain->Think(0.0, m_pContext)) << "after three answers the brain moves on by itself";
  EXPECT_EQ(m_pBrain->m_iIndex, 2);
  EXPECT_EQ(At(1)->m_iStartCalls, 3);

  // Every state refused: the step ends past the last one.
  Make(new ai::BrainScripted_c("talk", "again"), {"a", "b"});
  ASSERT_TRUE(m_pBrain->Think(0.0, m_pContext));
  Finish(0);
  // With "b" last in the list nothing follows it, so the index ends at 2, the behaviour count, and
  // Think returns false.
  At(1)->m_bStarts = false;
  EXPECT_FALSE(m_pBrain->Think(0.0, m_pContext));
  EXPECT_EQ(m_pBrain->m_iIndex, 2);
}

TEST_F(BrainOrderedTest, APositionOutsideTheListFailsTheRead) {
  Make(new ai::BrainOneByOne_c("steps"), {"a", "b"});
  // For two states the range is -1 to 2 inclusive: -1 is before the first state and 2 is past the
  // last, both valid positions to store.
  struct Case_t {
    int32_t m_iIndex;
    bool m_bReads;
  } cases[] = {{-2, false}, {-1, true}, {0, true}, {2, true}, {3, false}, {INT32_MIN, false}};
  for (const Case_t& c : cases) {
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 0};  // nothing running, no behaviour states
    // The index goes in low byte first, so -2 becomes FE FF FF FF. The cast to unsigned keeps the
    // shift of a negative value free of sign bits.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(c.m_iIndex) >> (8 * i)));
    bytes.push_back(1);
    // A known start value, so that a failed read can be seen to have left the index alone.
    m_pBrain->m_iIndex = 0;
    GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(m_pBrain->Transfer(&reader), c.m_bReads) << c.m_iIndex;
    EXPECT_EQ(reader.HasError(), !c.m_bReads) << c.m_iIndex;
    EXPECT_EQ(m_pBrain->m_iIndex, c.m_bReads ? c.m_iIndex : 0) << "nothing indexed on a failed read";
  }
}
