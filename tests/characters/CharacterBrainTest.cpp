// CharacterBrainTest.cpp -- a character's brain list and stack: pushes, switches, pops, brain sets
// and their limits, the stream forms of the list and the stack with their damaged forms, and
// which brains the events reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/CharacterBrain.h"
#include "characters/NPC.h"
#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "tests/ai/TestBrain.h"

namespace {
using test::BrainLog_t;
using test::TestBrain_c;

// A writer and a reader over the same bytes, as the behaviour replicate carries them.
class Stream_c : public GameReplicateList_T<NPC_c> {
 public:
  Stream_c() : GameReplicateList_T(NET_LOG_REPLICATE_CLIENT, 0, false) { Open(); }
  bool WriteEntry(NPC_c*) override { return true; }
};

class CharacterBrainTest : public testing::Test {
 protected:
  void SetUp() override {
    AIInstallCharacterLinks();
    m_pLog = std::make_shared<BrainLog_t>();
    for (const char* name : {"base", "guard", "talk", "dying", "alarm"}) {
      m_Prototypes.push_back(
          std::make_unique<TestBrain_c>(name, 9000 + int32_t(m_Prototypes.size()), m_pLog));
      m_Set.push_back(m_Prototypes.back().get());
    }
  }
  void TearDown() override {
    m_Characters.clear();
    m_Prototypes.clear();
  }
  NPC_c* Character(bool withBrains = true) {
    m_Characters.push_back(std::make_unique<NPC_c>(uint32_t(m_Characters.size() + 1), "wolf"));
    NPC_c* character = m_Characters.back().get();
    if (withBrains) {
      character->SetBrains(m_Set.data(), int32_t(m_Set.size()), false, false);
      character->ActivateTopBrain();
    }
    return character;
  }
  static std::vector<std::string> Stack(const NPC_c* character) {
    std::vector<std::string> names;
    for (int32_t level = 0; level <= character->m_iBrainDepth; ++level)
      names.push_back(character->m_apBrains[character->m_aBrainStack[level]]->GetBrainName());
    return names;
  }

  std::shared_ptr<BrainLog_t> m_pLog;
  std::vector<std::unique_ptr<TestBrain_c>> m_Prototypes;
  std::vector<CharacterBrain_i*> m_Set;
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
};

TEST_F(CharacterBrainTest, PushingTwiceAndSwitchingWalkTheStack) {
  NPC_c* wolf = Character();
  EXPECT_STREQ(ActiveBrainName(wolf), "base");
  EXPECT_TRUE(wolf->m_bHasDyingBrain);
  EXPECT_FALSE(wolf->m_bHasTimeoutBrain);
  EXPECT_TRUE(wolf->PushBrain("guard"));
  EXPECT_FALSE(wolf->PushBrain("guard"));  // already on the stack: nothing changes
  EXPECT_FALSE(wolf->PushBrain("base"));
  EXPECT_FALSE(wolf->PushBrain("nobody"));
  EXPECT_EQ(Stack(wolf), (std::vector<std::string>{"base", "guard"}));
  EXPECT_STREQ(ActiveBrainName(wolf), "guard");
  EXPECT_EQ(m_pLog->Count("stop base"), 1);
  EXPECT_EQ(m_pLog->Count("start guard"), 1);

  struct Case_t {
    const char* m_pName;
    std::vector<std::string> m_Stack;
  };
  // Each case starts from base, guard, talk.
  const Case_t cases[] = {
      {"base", {"base"}},                             // level 0: both pushed levels go
      {"talk", {"base", "guard", "talk"}},            // the top: nothing
      {"guard", {"base", "guard"}},                   // one level down
      {"alarm", {"base", "guard", "talk", "alarm"}},  // on no level: pushed
      {"nobody", {"base", "guard", "talk"}},          // no such brain: quietly nothing
  };
  for (const Case_t& each : cases) {
    NPC_c* character = Character();
    ASSERT_TRUE(character->PushBrain("guard"));
    ASSERT_TRUE(character->PushBrain("talk"));
    character->SwitchToBrain(each.m_pName);
    EXPECT_EQ(Stack(character), each.m_Stack) << each.m_pName;
    EXPECT_STREQ(ActiveBrainName(character), each.m_Stack.back().c_str()) << each.m_pName;
  }
}

TEST_F(CharacterBrainTest, PopsNeverGoBelowTheBaseNorLoopOnHugeCounts) {
  struct Case_t {
    int32_t m_iDepth;
    int32_t m_iCount;
    int32_t m_iDepthAfter;
    int32_t m_iBaseRestarts;  // pops at level 0 start the base brain again
  };
  const Case_t cases[] = {
      {2, 0, 0, 0},        // depth - 0 levels
      {0, 1, 0, 1},        // at the base: restarts it
      {2, 1, 1, 0},        //
      {2, -5, 0, 1},       // depth + 5, at most depth + 1
      {2, INT_MIN, 0, 1},  // must not overflow nor loop
      {3, INT_MAX, 0, 1},
  };
  for (const Case_t& each : cases) {
    NPC_c* character = Character();
    for (int32_t level = 0; level < each.m_iDepth; ++level)
      ASSERT_TRUE(character->PushBrain(m_Set[size_t(level) + 1]->GetBrainName()));
    character->m_AIContext.SenseSetTarget(character);
    const int32_t startsBefore = m_pLog->Count("start base");
    character->PopBrains(each.m_iCount);
    EXPECT_EQ(character->m_iBrainDepth, each.m_iDepthAfter) << each.m_iCount;
    EXPECT_EQ(m_pLog->Count("start base") - startsBefore, each.m_iBaseRestarts) << each.m_iCount;
    EXPECT_TRUE(character->HasActiveBrain());
    // A pop lets go of the target a behaviour chose.
    EXPECT_EQ(character->m_AIContext.m_pCustom, nullptr);
    EXPECT_FALSE(character->m_AIContext.m_Computed2 & SENSE2_CUSTOM);
  }
}

TEST_F(CharacterBrainTest, TheListAndStackHaveTheirLimits) {
  // A set of 33 brains: the 33rd is ignored with a warning.
  std::vector<std::unique_ptr<TestBrain_c>> many;
  std::vector<CharacterBrain_i*> set;
  for (int32_t i = 0; i < 33; ++i) {
    many.push_back(std::make_unique<TestBrain_c>(("b" + std::to_string(i)).c_str(), 9100 + i, m_pLog));
    set.push_back(many.back().get());
  }
  NPC_c* wolf = Character(false);
  wolf->SetBrains(set.data(), 33, true, false);
  EXPECT_EQ(wolf->m_iBrainCount, kCharacterBrains);
  EXPECT_EQ(wolf->FindBrain("b32"), nullptr);
  // Levels 0 to 15: the 16th push (level 16) is refused.
  wolf->ActivateTopBrain();
  for (int32_t level = 1; level < kCharacterBrainLevels; ++level)
    EXPECT_TRUE(wolf->PushBrain(("b" + std::to_string(level)).c_str())) << level;
  EXPECT_EQ(wolf->m_iBrainDepth, 15);
  EXPECT_FALSE(wolf->PushBrain("b20"));
  EXPECT_EQ(wolf->m_iBrainDepth, 15);
  EXPECT_STREQ(ActiveBrainName(wolf), "b15");
}

TEST_F(CharacterBrainTest, AMergeOverTheRunningBrainStopsItFirstAndRunsItsClone) {
  NPC_c* wolf = Character();
  ASSERT_TRUE(wolf->PushBrain("guard"));
  CharacterBrain_i* old = wolf->m_pActiveBrain;
  TestBrain_c fresh("guard", 9200, m_pLog, true, false);
  CharacterBrain_i* const set[] = {&fresh};
  m_pLog->m_Lines.clear();
  wolf->SetBrains(set, 1, false, true);
  // Under the address checker, a running brain deleted and then used would fail here.
  EXPECT_EQ(m_pLog->m_Lines,
            (std::vector<std::string>{"stop guard", "delete guard", "bind base", "bind guard", "bind talk",
                                      "bind dying", "bind alarm", "start guard"}));
  EXPECT_NE(wolf->m_pActiveBrain, old);
  EXPECT_EQ(wolf->m_pActiveBrain->GetBrainId(), 9200);
  EXPECT_EQ(wolf->m_iBrainCount, 5);
  // A replace clears the list and (for a simulated character that had brains) runs the new top.
  wolf->SetBrains(set, 1, true, false);
  EXPECT_EQ(wolf->m_iBrainCount, 1);
  EXPECT_EQ(wolf->m_iBrainDepth, 0);
  EXPECT_STREQ(ActiveBrainName(wolf), "guard");
  EXPECT_FALSE(wolf->m_bHasDyingBrain);
  wolf->ClearBrains();
  EXPECT_STREQ(ActiveBrainName(wolf), "0");
  EXPECT_STREQ(ActiveBrainName(nullptr), "0");
}

// A character without brains given a set: a replace runs the top brain at once where the
// character is simulated here (as a set given at its initialisation must), not where another
// client simulates it; an append leaves the starting to the caller.
TEST_F(CharacterBrainTest, ASetReplacingNoBrainsRunsItsTopBrainWhereTheCharacterIsSimulated) {
  const struct {
    bool m_bElsewhere, m_bReplace;
    const char* m_pszRunning;
  } kCases[] = {{false, true, "base"}, {true, true, "0"}, {false, false, "0"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.m_bElsewhere ? "elsewhere" : "here") +
                 (c.m_bReplace ? " replace" : " append"));
    NPC_c* wolf = Character(false);
    if (c.m_bElsewhere) wolf->Divide(true);
    m_pLog->m_Lines.clear();
    wolf->SetBrains(m_Set.data(), int32_t(m_Set.size()), c.m_bReplace, false);
    EXPECT_EQ(wolf->m_iBrainCount, 5);
    EXPECT_STREQ(ActiveBrainName(wolf), c.m_pszRunning);
    const bool started =
        std::find(m_pLog->m_Lines.begin(), m_pLog->m_Lines.end(), "start base") != m_pLog->m_Lines.end();
    EXPECT_EQ(started, std::strcmp(c.m_pszRunning, "base") == 0);
    wolf->ClearBrains();
  }
}

TEST_F(CharacterBrainTest, BrainsAndTheirStackGoThroughTheStreamAndBack) {
  NPC_c* wolf = Character();
  ASSERT_TRUE(wolf->PushBrain("talk"));
  wolf->m_aBrainLevelState[1] = 77;
  static_cast<TestBrain_c*>(wolf->FindBrain("talk"))->m_iState = 1234;
  Stream_c stream;
  ASSERT_TRUE(wolf->ReplicateBrains(&stream));

  NPC_c* copy = Character(false);
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, stream.GetData(), int32_t(stream.GetSize()));
  ASSERT_TRUE(copy->ReplicateBrains(&reader));
  EXPECT_EQ(Stack(copy), (std::vector<std::string>{"base", "talk"}));
  EXPECT_EQ(copy->m_aBrainLevelState[1], 77u);
  EXPECT_STREQ(ActiveBrainName(copy), "talk");
  EXPECT_EQ(static_cast<TestBrain_c*>(copy->FindBrain("talk"))->m_iState, 1234);
  EXPECT_TRUE(copy->m_bHasDyingBrain);
  copy->PassBrainLevelStates(5);
  EXPECT_EQ(m_pLog->Count("level 77 5 talk"), 1);
}

TEST_F(CharacterBrainTest, DamagedBrainListsAndStacksAreRefused) {
  auto words = [](std::initializer_list<int32_t> values) {
    std::vector<uint8_t> bytes;
    for (int32_t value : values)
      for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return bytes;
  };
  TestBrain_c locked("locked", 9300, m_pLog, false);
  struct Case_t {
    const char* m_pWhat;
    std::vector<uint8_t> m_Bytes;
    bool m_bList;  // ReadBrains, else TransferBrainStack
    int32_t m_iBrainsAfter;
  };
  const Case_t cases[] = {
      {"33 brains", words({33, 9000, 0}), true, 5},
      {"an id without a prototype after a good one", words({2, 9001, 4, 4711, 0}), true, 1},
      {"a prototype that may not be instanced", words({1, 9300, 0}), true, 0},
      {"a count and nothing after it", words({3}), true, 0},
      {"no count at all", {}, true, 5},
      {"depth 16", words({16}), false, 5},
      {"depth -1", words({-1}), false, 5},
      {"a negative index", words({1, 0, -2, 0, 0}), false, 5},
      {"a depth without its levels", words({2, 0}), false, 5},
  };
  for (const Case_t& each : cases) {
    NPC_c* wolf = Character();
    ASSERT_TRUE(wolf->PushBrain("guard"));
    GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, each.m_Bytes.data(), int32_t(each.m_Bytes.size()));
    const bool read = each.m_bList ? wolf->ReadBrains(&reader) : wolf->TransferBrainStack(&reader);
    EXPECT_FALSE(read) << each.m_pWhat;
    EXPECT_EQ(wolf->m_iBrainCount, each.m_iBrainsAfter) << each.m_pWhat;
    if (!each.m_bList) {
      EXPECT_EQ(wolf->m_iBrainDepth, 0) << each.m_pWhat;
    }
  }

  // A stack whose indices lie beyond the list runs no brain of them.
  NPC_c* wolf = Character();
  const std::vector<uint8_t> far = words({1, 0, 30, 0, 0});
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, far.data(), int32_t(far.size()));
  EXPECT_TRUE(wolf->TransferBrainStack(&reader));
  wolf->StopActiveBrain();
  wolf->ActivateTopBrain();
  EXPECT_FALSE(wolf->HasActiveBrain());
  wolf->PopBrains(1);
  EXPECT_STREQ(ActiveBrainName(wolf), "base");
  wolf->PassBrainLevelStates(1);
}

TEST_F(CharacterBrainTest, EventsReachTheRunningBrainButRemovalsAndBlocksReachEvery) {
  NPC_c* wolf = Character();
  ASSERT_TRUE(wolf->PushBrain("guard"));
  NPC_c* other = Character(false);
  m_pLog->m_Lines.clear();
  wolf->OnCharacterRemoved(other);
  wolf->OnCharacterRemoved(nullptr);
  wolf->OnInputBlock(true);
  wolf->OnDamageInterrupt(3.0f, other);
  wolf->OnCameraShake(1.0f, 2.0f);
  wolf->OnClicked(other);
  wolf->OnMoveFinished();
  wolf->Dissolve();
  wolf->ShakeCamera(0.5f, 0.25f);
  wolf->PlayFillingDialog("hello", other);
  wolf->PlayFillingDialog("", other);
  const std::string forget = "notice " + std::to_string(BRAIN_EVENT_FORGET_CHARACTER) + " ";
  const std::string block = "notice " + std::to_string(BRAIN_EVENT_INPUT_BLOCK) + " ";
  for (const char* name : {"base", "guard", "talk", "dying", "alarm"}) {
    EXPECT_EQ(m_pLog->Count(forget + name), 1) << name;
    EXPECT_EQ(m_pLog->Count(block + name), 1) << name;
  }
  for (CharacterBrainEvent_t event :
       {BRAIN_EVENT_DAMAGE_INTERRUPT, BRAIN_EVENT_CLICK, BRAIN_EVENT_CAMERA_SHAKE}) {
    // The camera shook twice: through its event and through the shake itself.
    EXPECT_EQ(m_pLog->Count("notice " + std::to_string(event) + " guard"),
              event == BRAIN_EVENT_CAMERA_SHAKE ? 2 : 1)
        << event;
    EXPECT_EQ(m_pLog->Count("notice " + std::to_string(event) + " base"), 0) << event;
  }
  EXPECT_EQ(m_pLog->Count("behaviour " + std::to_string(BEHAVIOR_EVENT_MOVE_FINISHED) + " guard"), 1);
  EXPECT_EQ(m_pLog->Count("behaviour " + std::to_string(BEHAVIOR_EVENT_DISSOLVE) + " guard"), 1);
  EXPECT_EQ(m_pLog->Count("notice " + std::to_string(BRAIN_EVENT_FILLING_DIALOG) + " guard"), 1);
  // Without a running brain nothing is told.
  wolf->StopActiveBrain();
  wolf->m_pActiveBrain = nullptr;
  m_pLog->m_Lines.clear();
  wolf->OnCameraShake(1.0f, 2.0f);
  EXPECT_TRUE(m_pLog->m_Lines.empty());
}

TEST_F(CharacterBrainTest, AnAnimationDoneRemovesADeadCharacterWhileItHoldsItself) {
  NPC_c* wolf = new NPC_c(50, "wolf");
  wolf->SetBrains(m_Set.data(), 1, false, false);
  wolf->ActivateTopBrain();
  m_pLog->m_Lines.clear();
  wolf->OnAnimationDone();
  EXPECT_EQ(m_pLog->Count("behaviour " + std::to_string(BEHAVIOR_EVENT_ANIMATION_DONE) + " base"), 1);
  wolf->Release();
}
}  // namespace
