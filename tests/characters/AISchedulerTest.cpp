// AISchedulerTest.cpp -- the four AI queues: places per frame, waits that keep growing while a
// character is dropped, the steps' guards for the dead and the network-managed, the expired
// "timeout" brain, and the references the queues hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/AIScheduler.h"
#include "characters/UnseenCharacters.h"
#include "characters/NPC.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "HXWorld/TesselWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/ai/TestBrain.h"

namespace {
using test::BrainLog_t;
using test::TestBrain_c;

// A character whose movement re-plans are counted.
class Planned_c : public NPC_c {
 public:
  using NPC_c::NPC_c;
  // Counts deletions in a static, because a deleted character can no longer be asked and a test
  // needs to see that its last reference is gone.
  ~Planned_c() override { ++s_iDeleted; }
  static inline int32_t s_iDeleted = 0;
  // Only counts and remembers the dt. The base version is not called, so a re-plan leaves no other
  // trace here.
  void ReplanMovement(double dt) override { ++m_iReplans, m_dLastReplan = dt; }
  int32_t m_iReplans = 0;
  double m_dLastReplan = 0.0;
};

// The fixture owns one reference on each character it makes and gives it back in TearDown. A test
// that releases its characters itself must also empty m_Characters, or they would be released
// twice.
class AISchedulerTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pLog = std::make_shared<BrainLog_t>();
    for (const char* name : {"base", "dying", "timeout"}) {
      // The id is built from the number of prototypes made so far: base gets 9500, dying 9501,
      // timeout 9502.
      m_Prototypes.push_back(
          std::make_unique<TestBrain_c>(name, 9500 + int32_t(m_Prototypes.size()), m_pLog));
    }
  }
  void TearDown() override {
    // The queues hold references of their own. Emptying them first lets the Release below drop the
    // last one while the prototypes still exist.
    AISchedulerClear();
    for (Planned_c* character : m_Characters) character->Release();
    m_Prototypes.clear();
    WorldTest::TearDown();
  }
  // A simulated living character whose brains are those of the names (the first runs).
  Planned_c* Character(std::vector<const char*> brains = {"base"}) {
    // Id and name both come from the count before this character joins the list: the first is id 1
    // named "c0", the second id 2 named "c1".
    Planned_c* character =
        new Planned_c(uint32_t(m_Characters.size() + 1), ("c" + std::to_string(m_Characters.size())).c_str());
    character->m_pRpgData = new rpgCharacterInfo_c;
    std::vector<CharacterBrain_i*> set;
    // The outer loop goes over the names, so the set keeps the caller's order. A name without a
    // prototype is skipped, and an empty list gives a character with no running brain.
    for (const char* name : brains)
      for (auto& prototype : m_Prototypes)
        if (prototype->m_sName == name) set.push_back(prototype.get());
    character->SetBrains(set.data(), int32_t(set.size()), false, false);
    character->ActivateTopBrain();
    // A pending restart would make the first run log an extra sense and think with dt 0, which
    // would spoil the line counts of the tests.
    character->m_bBrainRestart = 0;
    m_Characters.push_back(character);
    return character;
  }
  // An unchecked cast: it holds because Character() puts an rpgCharacterInfo_c into m_pRpgData.
  static rpgCharacterInfo_c* Rpg(NPC_c* character) {
    return static_cast<rpgCharacterInfo_c*>(character->m_pRpgData);
  }
  // Offers each character to all four queues with the same dt, in the order they were made.
  // Whether it gets a place is up to each queue.
  void AddToAll(double dt) {
    for (Planned_c* character : m_Characters) {
      AIQueueSenseAdd(character, dt);
      AIQueueMoveAdd(character, dt);
      AIQueueBrainAdd(character, dt);
      AIQueueThinkAdd(character, dt);
    }
  }
  int32_t Lines(const char* prefix) const {
    int32_t count = 0;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. The
    // bool result adds 0 or 1.
    for (const std::string& line : m_pLog->m_Lines) count += line.rfind(prefix, 0) == 0;
    return count;
  }
  // A running total since the characters were made, so a test takes the difference of two calls to
  // get the re-plans of one frame.
  int32_t Replans() const {
    int32_t count = 0;
    for (const Planned_c* character : m_Characters) count += character->m_iReplans;
    return count;
  }

  // One log is shared by the prototypes, so its lines show the order of events across brains and
  // characters.
  std::shared_ptr<BrainLog_t> m_pLog;
  std::vector<std::unique_ptr<TestBrain_c>> m_Prototypes;
  std::vector<Planned_c*> m_Characters;
};

// Sixty characters are more than any of the four queues takes in a frame (50, 5, 16 and 5), so
// each queue has to choose.
TEST_F(AISchedulerTest, SixtyCharactersGetTheirPlacesAndTheDroppedComeFirstNext) {
  for (int i = 0; i < 60; ++i) Character();
  std::vector<NPC_c*> dropped;
  for (int frame = 0; frame < 3; ++frame) {
    m_pLog->m_Lines.clear();
    // Taken before the frame, because the counters of the characters are never reset between
    // frames.
    const int32_t replans = Replans();
    AddToAll(0.02);
    EXPECT_EQ(AIQueueCount(AI_QUEUE_SENSE), 50);
    EXPECT_EQ(AIQueueCount(AI_QUEUE_MOVE), 5);
    EXPECT_EQ(AIQueueCount(AI_QUEUE_BRAIN), 16);
    EXPECT_EQ(AIQueueCount(AI_QUEUE_THINK), 5);
    // Longest waiter first; those dropped from the last frame's sensing all have a place now.
    std::vector<NPC_c*> queued;
    for (int32_t i = 0; i < AIQueueCount(AI_QUEUE_SENSE); ++i)
      queued.push_back(AIQueueEntry(AI_QUEUE_SENSE, i));
    // Neighbours may be equal: in the first frame all sixty have waited the same 0.02.
    for (size_t i = 1; i < queued.size(); ++i)
      EXPECT_GE(queued[i - 1]->m_aAIWait[0], queued[i]->m_aAIWait[0]);
    // Empty in the first frame, so this check begins to count in the second, for the ten left out
    // before.
    for (NPC_c* character : dropped)
      EXPECT_NE(std::find(queued.begin(), queued.end(), character), queued.end()) << frame;
    dropped.clear();
    for (Planned_c* character : m_Characters)
      if (std::find(queued.begin(), queued.end(), character) == queued.end()) dropped.push_back(character);
    // Sixty offered less fifty places leaves ten.
    EXPECT_EQ(dropped.size(), 10u);
    AISchedulerRun();
    EXPECT_EQ(Lines("sense "), 50) << frame;
    EXPECT_EQ(Lines("run "), 16) << frame;
    EXPECT_EQ(Lines("think "), 5) << frame;
    EXPECT_EQ(Replans() - replans, 5) << frame;
    // One run serves and empties all the queues, so the next frame starts with every place free.
    for (int q = 0; q < AI_QUEUES; ++q) EXPECT_EQ(AIQueueCount(AIQueue_t(q)), 0);
  }
}

// Seventeen characters compete for sixteen brain places. The late one is dropped twice, and its
// run must then receive the time of all three adds.
TEST_F(AISchedulerTest, AStepGetsTheWholeTimeItsCharacterWaited) {
  std::vector<Planned_c*> busy;
  for (int i = 0; i < 16; ++i) busy.push_back(Character());
  Planned_c* late = Character();
  for (int frame = 0; frame < 2; ++frame) {
    // Sixteen who waited longer fill the brain queue: the late one is dropped, its wait kept.
    for (Planned_c* character : busy) character->m_aAIWait[AI_QUEUE_BRAIN] = 1.0;
    // The waits were just set to 1.0 again, since being served in the frame before would have put
    // them back to 0. Each of the sixteen therefore outranks the late one with its 0.02 or 0.04.
    for (Planned_c* character : busy) AIQueueBrainAdd(character, 0.02);
    AIQueueBrainAdd(late, 0.02);
    EXPECT_EQ(AIQueueCount(AI_QUEUE_BRAIN), 16);
    AISchedulerRun();
  }
  // Two dropped adds of 0.02 each are summed. The small tolerance allows for rounding in the
  // addition.
  EXPECT_NEAR(late->m_aAIWait[AI_QUEUE_BRAIN], 0.04, 1e-12);
  m_pLog->m_Lines.clear();
  AIQueueBrainAdd(late, 0.02);
  AISchedulerRun();
  // The kept 0.04 plus this add's 0.02 reach the brain as one dt of 0.060.
  EXPECT_EQ(m_pLog->m_Lines, (std::vector<std::string>{"run base 0.060"}));
  // Serving sets the wait to 0, so the exact comparison is meant.
  EXPECT_EQ(late->m_aAIWait[AI_QUEUE_BRAIN], 0.0);
  // A changed brain senses and thinks with dt 0 before its run.
  late->m_bBrainRestart = 1;
  m_pLog->m_Lines.clear();
  // The wait starts from 0 here, so the run gets just this 0.5. The sense and think before it come
  // from the restart flag, not from their queues.
  AIQueueBrainAdd(late, 0.5);
  AISchedulerRun();
  EXPECT_EQ(m_pLog->m_Lines, (std::vector<std::string>{"sense base", "think base 0.000", "run base 0.500"}));
}

// The guards look at the brains a character has, not at the one running: in the cases with two
// brains, "base" is still the active one.
TEST_F(AISchedulerTest, TheDeadRunOnlyWithADyingOrTimeoutBrainAndNeverReplan) {
  struct Case_t {
    std::vector<const char*> m_Brains;
    float m_fHealth;
    bool m_bOwned;
    // With all three allowed, one pass logs one line each, so 3 is the full number and 0 means
    // every guard refused.
    int32_t m_iSteps;  // sense, run and think lines
    // Counted apart from the lines, as a re-plan writes nothing to the log.
    int32_t m_iReplans;
  };
  const Case_t cases[] = {
      {{"base"}, 10.0f, true, 3, 1},         {{"base"}, 0.0f, true, 0, 0},
      {{"base", "dying"}, 0.0f, true, 3, 0}, {{"base", "timeout"}, -1.0f, true, 3, 0},
      {{"base"}, 10.0f, false, 0, 1},  // network-managed: no AI but its movement
  };
  for (const Case_t& each : cases) {
    Planned_c* character = Character(each.m_Brains);
    Rpg(character)->m_fHealth = each.m_fHealth;
    character->m_bOwnedHere = each.m_bOwned ? 1 : 0;
    m_pLog->m_Lines.clear();
    // The character goes into every queue and the run empties them, so no case leaves entries for
    // the next.
    for (int q = 0; q < AI_QUEUES; ++q) AIQueueAdd(AIQueue_t(q), character, 0.1);
    AISchedulerRun();
    EXPECT_EQ(int32_t(m_pLog->m_Lines.size()), each.m_iSteps)
        << each.m_Brains.size() << " " << each.m_fHealth;
    EXPECT_EQ(character->m_iReplans, each.m_iReplans) << each.m_Brains.size() << " " << each.m_fHealth;
  }
  // Without a running brain nothing senses.
  Planned_c* idle = Character({});
  m_pLog->m_Lines.clear();
  // The steps are called directly, past the queues, so it is their own check for a missing brain
  // that is tested.
  AISenseStep(idle, 0.0);
  AIThinkStep(idle, 0.0);
  AIRunStep(idle, 0.0);
  EXPECT_TRUE(m_pLog->m_Lines.empty());
}

// Two characters differ only in the lifetime left when their "timeout" brain finishes: 5 keeps the
// character in the world, 0 takes it out.
TEST_F(AISchedulerTest, AFinishedTimeoutBrainRemovesTheCharacterOnlyWhenItsLifeRanOut) {
  TesselWorld_c* world = new TesselWorld_c(1, 1);
  // EnterWorld is given no world, so one has to be current before the characters enter.
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  for (float life : {5.0f, 0.0f}) {
    Planned_c* character = Character({"base", "timeout"});
    ASSERT_TRUE(character->SetClass(actors));
    ASSERT_TRUE(character->EnterWorld());
    ASSERT_TRUE(character->PushBrain("timeout"));
    // The push made "timeout" the active brain, so the flag is set on that instance and makes its
    // next run report that it is done.
    static_cast<TestBrain_c*>(character->m_pActiveBrain)->m_bFinishes = true;
    Rpg(character)->m_fLifetime = life;
    AIQueueBrainAdd(character, 0.1);
    AISchedulerRun();
    // Either way the finished brain is popped.
    EXPECT_EQ(character->m_iBrainDepth, 0) << life;
    EXPECT_EQ(character->IsInWorld(), life > 0.0f) << life;
  }
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  // The characters go before their class is deleted below. The list is then cleared so that
  // TearDown does not release them again.
  for (Planned_c* character : m_Characters) character->Release();
  m_Characters.clear();
  delete actors;
}

TEST_F(AISchedulerTest, AnAnimationDoneRemovesTheDeadWhileHoldingItself) {
  TesselWorld_c* world = new TesselWorld_c(1, 1);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  Planned_c* living = Character();
  // Made last, so that taking the back of the list below removes exactly this one.
  Planned_c* dead = Character();
  for (Planned_c* character : {living, dead}) {
    ASSERT_TRUE(character->SetClass(actors));
    ASSERT_TRUE(character->EnterWorld());
  }
  Rpg(dead)->m_fHealth = 0.0f;
  // The world holds the dead one's last reference: its removal deletes it inside the call.
  m_Characters.pop_back();
  dead->Release();
  m_pLog->m_Lines.clear();
  // The counter is static and keeps the deletions of earlier tests, so only the difference is
  // meaningful.
  const int32_t deleted = Planned_c::s_iDeleted;
  // The pointer must not be used after this call, which is why the checks below use the static
  // counter and the log.
  dead->OnAnimationDone();
  EXPECT_EQ(Planned_c::s_iDeleted, deleted + 1);
  // The brain is stopped before it is deleted, and the dead one's behaviour is not told of the
  // animation.
  EXPECT_EQ(m_pLog->m_Lines, (std::vector<std::string>{"stop base", "delete base"}));
  // A living one stays; its behaviour hears of the animation.
  m_pLog->m_Lines.clear();
  living->OnAnimationDone();
  EXPECT_TRUE(living->IsInWorld());
  EXPECT_EQ(m_pLog->m_Lines, (std::vector<std::string>{"behaviour 28 base"}));
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (Planned_c* character : m_Characters) character->Release();
  m_Characters.clear();
  delete actors;
}

TEST_F(AISchedulerTest, QueuedReferencesAreHeldUntilServedOrCleared) {
  Planned_c* character = Character();
  const uint32_t before = character->GetRefCount();
  AddToAll(0.1);
  // One reference for each of the four queues.
  EXPECT_EQ(character->GetRefCount(), before + 4);
  AISchedulerClear();
  EXPECT_EQ(character->GetRefCount(), before);
  for (int q = 0; q < AI_QUEUES; ++q) EXPECT_EQ(AIQueueCount(AIQueue_t(q)), 0);
  // Registration puts the scheduler on the frame callbacks once.
  AISchedulerRegister();
  // The second call must find the callback already listed and add no second node, or the scheduler
  // would run twice a frame.
  AISchedulerRegister();
  int32_t listed = 0;
  for (auto* node = g_FrameCallbacks.GetHead(); node; node = node->m_pNext)
    listed += node->m_pFunction == AISchedulerRun;
  EXPECT_EQ(listed, 1);
  listed = 0;
  for (auto* node = g_ScenePostUpdateCallbacks.GetHead(); node; node = node->m_pNext)
    listed += node->m_pFunction == UpdateUnseenCharacters;
  EXPECT_EQ(listed, 1);
  // The callback lists are global, so the entries are taken out again for the tests that follow.
  g_FrameCallbacks.Unregister(AISchedulerRun);
  g_ScenePostUpdateCallbacks.Unregister(UpdateUnseenCharacters);
}
}  // namespace
