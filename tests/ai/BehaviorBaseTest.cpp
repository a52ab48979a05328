// BehaviorBaseTest.cpp -- the behaviour wrappers: priorities from the seed, the parent and the
// weight; uses, recharge and refill; the start's chance; the walk flag and path priority around a
// start and a stop; targets kept for a behaviour and cleared after each call; clones; the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/BehaviorBase.h"
#include "ai/Perception.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using test::RecordingBehavior;
using test::RecordingTerm;

// The tests call the free Behavior functions with a recording behaviour and the owner's context.
// Those functions decide whether a call goes ahead, set up the context and the character, and then
// call the behaviour's own methods. The counters and the seen target of the recording types show
// which calls got through and what they saw, so a refusal can be told from a call that merely
// answered false.
class BehaviorBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The generator is global, so a fixed seed makes the chance of starts repeat from run to run,
    // whatever tests ran before.
    g_BehaviorRandom.SetSeed(77);
    m_pOwner = Character(1);
  }
  // This runs after the test body, when the behaviours declared there, with their terms and kept
  // targets, are already destroyed. The characters must outlive them, so they are released only
  // here.
  void TearDown() override {
    for (NPC_c* character : m_Characters) {
      character->ReleaseBrainsAndSenses();
      character->Release();
    }
  }
  // The list owns the character; callers get a borrowed pointer and must not release it.
  NPC_c* Character(uint32_t id) {
    NPC_c* character = new NPC_c(id, "villager");
    m_Characters.push_back(character);
    return character;
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  // The behaviour takes over the new term, so the returned pointer is good only as long as the
  // behaviour lives.
  static RecordingTerm* Term(ai::Behavior_c* behavior, float value,
                             int32_t binary = ai::PERCEPTION_BINARY_ADD) {
    auto* term = new RecordingTerm(value);
    term->m_iBinaryOp = binary;
    EXPECT_TRUE(behavior->AddTerm(term));
    return term;
  }

  NPC_c* m_pOwner = nullptr;
  std::vector<NPC_c*> m_Characters;
};
}  // namespace

TEST_F(BehaviorBaseTest, APriorityStartsFromTheParentOrASeedAndIsWeighted) {
  RecordingBehavior bare("bare");
  EXPECT_FLOAT_EQ(BehaviorPriority(&bare, Context()), 1.0f) << "no terms: the seed 1.0";
  bare.m_fWeight = 0.5f;
  EXPECT_FLOAT_EQ(BehaviorPriority(&bare, Context()), 0.5f) << "times the weight";

  RecordingBehavior zeros("zeros");
  // Added to a seed of 1.0, two zero terms would give 1.0. A result of 0.0 shows that having terms
  // changes the seed.
  Term(&zeros, 0.0f);
  Term(&zeros, 0.0f);
  EXPECT_FLOAT_EQ(BehaviorPriority(&zeros, Context()), 0.0f) << "terms: the seed 0.0";

  RecordingBehavior parent("parent");
  Term(&parent, 0.6f);
  RecordingBehavior child("child");
  ASSERT_TRUE(BehaviorSetParent(&child, &parent));
  child.m_fWeight = 0.5f;
  // The parent is worth 0.6 and the child's weight is 0.5, which gives 0.3.
  EXPECT_FLOAT_EQ(BehaviorPriority(&child, Context()), 0.3f)
      << "no terms of its own: the parent's x its weight";
  Term(&child, 0.5f, ai::PERCEPTION_BINARY_MULTIPLY);
  // The fold starts at the parent's 0.6, the term multiplies it by 0.5 to 0.3, and the weight
  // halves that to 0.15.
  EXPECT_FLOAT_EQ(BehaviorPriority(&child, Context()), 0.15f) << "its terms fold onto the parent's";

  // A disabled or spent behaviour is worth nothing, whatever its terms and parent.
  child.m_bEnabled = 0;
  EXPECT_EQ(BehaviorPriority(&child, Context()), 0.0f);
  child.m_bEnabled = 1;
  // No uses left means worth nothing, while -1 stands for unlimited uses.
  child.m_iUsesLeft = 0;
  EXPECT_EQ(BehaviorPriority(&child, Context()), 0.0f);
  EXPECT_EQ(BehaviorPriority(nullptr, Context()), 0.0f);
}

TEST_F(BehaviorBaseTest, AParentThatWouldCloseACycleIsRefusedWithAWarning) {
  RecordingBehavior a("a"), b("b"), c("c");
  ASSERT_TRUE(BehaviorSetParent(&b, &a));
  ASSERT_TRUE(BehaviorSetParent(&c, &b));
  test::WarningCatcher warnings;
  // The chain runs from c to b to a, so c as the parent of a would close the ring. The check has
  // to follow the whole chain, since a and c are not directly linked.
  EXPECT_FALSE(BehaviorSetParent(&a, &c));
  EXPECT_EQ(a.m_pParentBehavior, nullptr);
  EXPECT_FALSE(BehaviorSetParent(&b, &b)) << "nor itself";
  EXPECT_EQ(b.m_pParentBehavior, nullptr);
  ASSERT_EQ(warnings.Texts().size(), 2u);
  EXPECT_NE(warnings.Texts()[0].find("'a'"), std::string::npos) << warnings.All();
  // Priorities are worked out by climbing to the parents, which ends only because the ring was
  // refused. No behaviour here has terms or a changed weight, so the seed 1.0 comes down
  // unchanged.
  EXPECT_FLOAT_EQ(BehaviorPriority(&c, Context()), 1.0f) << "the chain ends; no endless recursion";
}

TEST_F(BehaviorBaseTest, UsesAreSpentBySuccessfulStopsAndComeBackByRechargeOrRefill) {
  // Each row isolates one way for uses to run out or return. The recharge row has a single use, so
  // its first stop already spends it.
  struct Case_t {
    const char* m_pName;
    int32_t m_iUses;
    bool m_bRefill;
    double m_dRecharge;
    int32_t m_iStopsAllowed;  // -1: unlimited
  } const cases[] = {{"two uses", 2, false, 0.0, 2},
                     {"refill on reset", 2, true, 0.0, 2},
                     {"recharge", 1, false, 3.0, 1},
                     {"unlimited", -1, false, 0.0, -1}};
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    RecordingBehavior behavior("b");
    // The maximum is set along with the uses left because a refill goes back to the maximum.
    behavior.m_iUsesLeft = behavior.m_iMaxUses = each.m_iUses;
    behavior.m_bRefillOnReset = each.m_bRefill;
    behavior.m_bRecharges = each.m_dRecharge > 0.0;
    behavior.m_dRechargeTime = each.m_dRecharge;
    const int32_t rounds = each.m_iStopsAllowed < 0 ? 5 : each.m_iStopsAllowed;
    for (int32_t i = 0; i < rounds; ++i) {
      ASSERT_TRUE(BehaviorStart(&behavior, Context()));
      // With two uses, the first start sees 2 and the second sees 1: the stop in between spent
      // one.
      EXPECT_EQ(behavior.m_iUsesLeft, each.m_iUses < 0 ? -1 : each.m_iUses - i) << "a start spends nothing";
      ASSERT_TRUE(BehaviorStop(&behavior, Context()));
    }
    if (each.m_iStopsAllowed < 0) {
      EXPECT_EQ(behavior.m_iUsesLeft, -1);
      continue;
    }
    EXPECT_EQ(behavior.m_iUsesLeft, 0);
    EXPECT_EQ(BehaviorPriority(&behavior, Context()), 0.0f);
    EXPECT_FALSE(BehaviorStart(&behavior, Context()));
    EXPECT_FALSE(BehaviorStop(&behavior, Context()));
    // A spent behaviour refuses its start, so the running flag has to be set by hand to get as far
    // as the update.
    behavior.m_bRunning = 1;
    EXPECT_FALSE(BehaviorUpdate(&behavior, 0.1, Context())) << "a spent behaviour does not update";
    behavior.m_bRunning = 0;

    // Only the refill row gets its uses back here, 0 to 2. The recharge row stays at 0 and depends
    // on the ticks below.
    BehaviorReset(&behavior);
    if (each.m_bRefill) {
      EXPECT_EQ(behavior.m_iUsesLeft, 2);
      continue;
    }
    EXPECT_EQ(behavior.m_iUsesLeft, 0) << "no refill without the flag";
    if (!behavior.m_bRecharges) continue;
    // The timer must go above the recharge time, not just reach it: 2.0 + 1.0 = 3.0 gives nothing,
    // and 3.01 gives one use and sets the timer back to 0.
    BehaviorTick(&behavior, 2.0, Context());
    BehaviorTick(&behavior, 1.0, Context());
    EXPECT_EQ(behavior.m_iUsesLeft, 0) << "3.0 is not above the recharge time";
    BehaviorTick(&behavior, 0.01, Context());
    EXPECT_EQ(behavior.m_iUsesLeft, 1);
    EXPECT_EQ(behavior.m_dRechargeTimer, 0.0);
    EXPECT_EQ(behavior.m_iTickCalls, 3) << "a spent behaviour still ticks";
  }
}

TEST_F(BehaviorBaseTest, AStartIsAllowedByChanceOnlyWhenTheProbabilityIsNotOne) {
  RecordingBehavior sure("sure");
  const uint32_t seed = g_BehaviorRandom.GetSeed();
  // No stop comes between these starts, so starting a behaviour that already runs is accepted too.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(BehaviorStart(&sure, Context()));
  EXPECT_EQ(g_BehaviorRandom.GetSeed(), seed) << "1.0 never draws";

  RecordingBehavior quarter("quarter");
  quarter.m_fProbability = 0.25f;
  int started = 0;
  // The copy of the seed runs the same generator alongside the real one. Both stay in step only if
  // each start draws exactly once, so one extra or missing draw would soon show as a wrong
  // prediction.
  uint32_t state = seed;
  for (int i = 0; i < 400; ++i) {
    const bool allowed = RandomLcgFloatRange(&state, 0.0f, 1.0f) <= 0.25f;
    const bool ok = BehaviorStart(&quarter, Context());
    ASSERT_EQ(ok, allowed) << "the draw of \"BehaviorRandom\" decides, refused when above p";
    started += ok;
    if (ok) BehaviorStop(&quarter, Context());
  }
  // 400 tries at 0.25 give 100 on average. The spread is about 9, so 30 either way is wide, and
  // the fixed seed makes the count the same in every run.
  EXPECT_NEAR(started, 100, 30);
  EXPECT_EQ(quarter.m_iStartCalls, started) << "a refused draw never reaches the behaviour";
}

TEST_F(BehaviorBaseTest, WalkFlagAndPathPriorityFollowAStartAndAStop) {
  const int32_t standing = CharacterDefaultPathPriority(m_pOwner);
  // The character begins at its own default, the value a stop returns to.
  m_pOwner->m_MoveCtl.m_iPriority = standing;
  RecordingBehavior behavior("b");
  behavior.m_iPathPriority = 4;
  behavior.m_iWalkState = 1;

  ASSERT_TRUE(BehaviorStart(&behavior, Context()));
  EXPECT_EQ(m_pOwner->m_bWalk, 1);
  // The saved value is the character's flag from before the start, here 0; -1 means that nothing
  // is saved.
  EXPECT_EQ(behavior.m_iSavedWalkState, 0);
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_iPriority, 4);
  EXPECT_TRUE(behavior.m_bRunning);

  // A refused stop keeps it running, walking, with its use; the path priority is the default.
  behavior.m_bStops = false;
  behavior.m_iUsesLeft = 3;
  // The priority is given up even though the behaviour goes on running. The use is kept because
  // only a successful stop spends one.
  EXPECT_FALSE(BehaviorStop(&behavior, Context()));
  EXPECT_TRUE(behavior.m_bRunning);
  EXPECT_EQ(behavior.m_iUsesLeft, 3);
  EXPECT_EQ(m_pOwner->m_bWalk, 1) << "the walk state is applied again";
  EXPECT_EQ(behavior.m_iSavedWalkState, 0);
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_iPriority, standing);

  behavior.m_bStops = true;
  EXPECT_TRUE(BehaviorStop(&behavior, Context()));
  EXPECT_FALSE(behavior.m_bRunning);
  EXPECT_EQ(behavior.m_iUsesLeft, 2);
  EXPECT_EQ(m_pOwner->m_bWalk, 0) << "the saved flag comes back";
  EXPECT_EQ(behavior.m_iSavedWalkState, -1);

  // A refused start undoes the walk flag but keeps its path priority; its terms hear of it.
  RecordingTerm* term = Term(&behavior, 1.0f);
  // The start sets flag and priority before asking the behaviour, so a refusal has to put the flag
  // back, or the character would go on walking for a behaviour that never ran.
  behavior.m_bStarts = false;
  EXPECT_FALSE(BehaviorStart(&behavior, Context()));
  EXPECT_EQ(m_pOwner->m_bWalk, 0);
  EXPECT_EQ(behavior.m_iSavedWalkState, -1);
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_iPriority, 4);
  EXPECT_FALSE(behavior.m_bRunning);
  // The term was added after the earlier starts, so the one it counts is the refused one.
  EXPECT_EQ(term->m_iStarts, 1);

  // A behaviour with neither setting leaves both alone.
  RecordingBehavior plain("plain");
  // Values other than zero are set first, so a start that cleared them would be noticed.
  m_pOwner->m_bWalk = 1;
  m_pOwner->m_MoveCtl.m_iPriority = 1;
  ASSERT_TRUE(BehaviorStart(&plain, Context()));
  EXPECT_EQ(m_pOwner->m_bWalk, 1);
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_iPriority, 1);
}

TEST_F(BehaviorBaseTest, TheFirstTermThatProposesSomebodyChoosesTheKeptTarget) {
  NPC_c* first = Character(2);
  NPC_c* second = Character(3);
  // Proposals are asked for in the order of the terms, and a null one counts as no proposal, so
  // the search goes on to the next term.
  struct Case_t {
    const char* m_pName;
    std::vector<SceneObject_c*> m_Proposals;  // null entries propose nobody
    SceneObject_c* m_pExpected;
  } const cases[] = {
      {"the first wins", {first, second}, first},
      {"a null proposal leaves the choice open", {nullptr, second}, second},
      {"only nobody", {nullptr}, nullptr},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    RecordingBehavior behavior("b");
    for (SceneObject_c* proposal : each.m_Proposals) {
      RecordingTerm* term = Term(&behavior, 1.0f);
      term->m_bProposes = true;
      term->m_pProposal = proposal;
    }
    // Preparing lets the terms propose through the context's custom target and keeps the result in
    // the behaviour. The context is only borrowed: the pointer and its computed bit must both be
    // cleared, or the next behaviour would see a target that is not its own.
    BehaviorPrepare(&behavior, Context());
    EXPECT_EQ(behavior.m_pTarget, each.m_pExpected);
    EXPECT_EQ(Context()->m_pCustom, nullptr) << "cleared after";
    EXPECT_FALSE(Context()->m_Computed2 & SENSE2_CUSTOM);
    ASSERT_TRUE(BehaviorStart(&behavior, Context()));
    // The recording behaviour copies the context's custom target during the call, so this shows
    // that the kept target was put back there for the start and removed again after it.
    EXPECT_EQ(behavior.m_pSeenTarget, each.m_pExpected) << "the start sees it";
    EXPECT_EQ(Context()->m_pCustom, nullptr);
  }
  // A child without a target of its own acts on its parent's; removing the object drops it.
  RecordingBehavior parent("parent"), child("child");
  RecordingTerm* term = Term(&parent, 1.0f);
  term->m_bProposes = true;
  term->m_pProposal = second;
  BehaviorPrepare(&parent, Context());
  ASSERT_TRUE(BehaviorSetParent(&child, &parent));
  ASSERT_TRUE(BehaviorStart(&child, Context()));
  EXPECT_EQ(child.m_pSeenTarget, second);
  // The count is taken after the child's start, so the drop by exactly one below is the parent's
  // reference to its target.
  const uint32_t held = second->GetRefCount();
  parent.OnObjectRemoved(second);
  EXPECT_EQ(parent.m_pTarget, nullptr);
  EXPECT_EQ(second->GetRefCount(), held - 1);
}

TEST_F(BehaviorBaseTest, TicksUpdateEveryTermAndUpdatesOnlyARunningBehaviour) {
  RecordingBehavior behavior("b");
  RecordingTerm* term = Term(&behavior, 1.0f);
  BehaviorTick(&behavior, 0.25, Context());
  EXPECT_EQ(term->m_iUpdates, 1);
  EXPECT_EQ(behavior.m_iTickCalls, 1);
  EXPECT_FALSE(BehaviorUpdate(&behavior, 0.25, Context()));
  EXPECT_EQ(behavior.m_iUpdateCalls, 0) << "not running";
  ASSERT_TRUE(BehaviorStart(&behavior, Context()));
  behavior.m_bFinishes = true;
  // The true is the behaviour's own answer that it has finished, passed on to the caller, which
  // then stops it.
  EXPECT_TRUE(BehaviorUpdate(&behavior, 0.25, Context()));
  ASSERT_TRUE(BehaviorStop(&behavior, Context()));
  EXPECT_EQ(term->m_iStops, 1);
}

TEST_F(BehaviorBaseTest, TheSeventeenthTermIsRefused) {
  RecordingBehavior behavior("b");
  for (int i = 0; i < ai::kBehaviorTerms; ++i) Term(&behavior, 0.0f);
  // This term lives on the stack. If the refused behaviour still took it over, its destructor
  // would delete memory that never came from new.
  RecordingTerm extra;
  EXPECT_FALSE(behavior.AddTerm(&extra)) << "the caller keeps it";
  EXPECT_EQ(behavior.m_iTermCount, ai::kBehaviorTerms);
}

TEST_F(BehaviorBaseTest, AClonedBehaviourHasItsOwnTermsWithTheirOperators) {
  RecordingBehavior prototype("walk", "Walk");
  prototype.m_iUsesLeft = prototype.m_iMaxUses = 3;
  prototype.m_fProbability = 0.5f;
  RecordingTerm* term = Term(&prototype, 0.25f, ai::PERCEPTION_BINARY_MULTIPLY);
  term->m_iUnaryOp = ai::PERCEPTION_UNARY_NOT;
  ai::Behavior_c* clone = BehaviorClone(&prototype);
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->m_szDisplayName.Get(), "Walk");
  EXPECT_EQ(clone->m_iUsesLeft, 3);
  EXPECT_EQ(clone->m_fProbability, 0.5f);
  ASSERT_EQ(clone->m_iTermCount, 1);
  // Each behaviour owns its terms, so a shared pointer would be deleted twice, once with the clone
  // and once with the prototype.
  EXPECT_NE(clone->m_apTerms[0], term);
  EXPECT_EQ(clone->m_apTerms[0]->m_iUnaryOp, ai::PERCEPTION_UNARY_NOT);
  EXPECT_EQ(clone->m_apTerms[0]->m_iBinaryOp, ai::PERCEPTION_BINARY_MULTIPLY);
  char name[16];
  clone->GetTypeName(name, sizeof(name));
  EXPECT_STREQ(name, "behavior");
  // The caller owns the clone.
  delete clone;
  EXPECT_EQ(BehaviorClone(nullptr), nullptr);
}

TEST_F(BehaviorBaseTest, TheStreamCarriesTheStateInItsOrderAndWidthsAndRefusesDamage) {
  RecordingBehavior behavior("b");
  // The fields get values that differ from one another where they can, so two swapped fields of
  // equal width would show up in the copy.
  behavior.m_bRunning = 1;
  behavior.m_fSwitchDelayMin = 1.5f;
  behavior.m_fSwitchDelayMax = 2.5f;
  behavior.m_iUsesLeft = 2;
  behavior.m_iMaxUses = 4;
  behavior.m_bRefillOnReset = 1;
  behavior.m_dRechargeTime = 6.0;
  behavior.m_bRecharges = 1;
  behavior.m_dRechargeTimer = 1.25;
  behavior.m_iWalkState = 1;
  behavior.m_iSavedWalkState = 0;
  Term(&behavior, 1.0f)->m_iState = 99;
  test::MemoryStream writer;
  ASSERT_TRUE(behavior.Serialize(&writer));
  // Running 1, Enabled 1, two floats, two ints, a byte, a double, a byte, a double, two ints; the
  // term's four bytes.
  ASSERT_EQ(writer.m_Bytes.size(), 1u + 1 + 4 + 4 + 4 + 4 + 1 + 8 + 1 + 8 + 4 + 4 + 4);
  // The offset is the sum of what comes before: 1 + 1 + 4 + 4 + 4 + 4 + 1 + 8 = 27. The damaged
  // cases below use offsets counted the same way.
  EXPECT_EQ(writer.m_Bytes[27], 1) << "Recharges after RechargeTime";

  RecordingBehavior copy("b");
  // The 48 bytes hold no count of terms, so the reader must already have the same terms in the
  // same order before it reads.
  Term(&copy, 1.0f);
  test::MemoryStream reader(writer.m_Bytes);
  ASSERT_TRUE(copy.Serialize(&reader));
  EXPECT_TRUE(copy.m_bRunning);
  EXPECT_EQ(copy.m_fSwitchDelayMax, 2.5f);
  EXPECT_EQ(copy.m_iUsesLeft, 2);
  EXPECT_EQ(copy.m_iMaxUses, 4);
  EXPECT_EQ(copy.m_dRechargeTime, 6.0);
  EXPECT_EQ(copy.m_dRechargeTimer, 1.25);
  EXPECT_EQ(copy.m_iSavedWalkState, 0);
  EXPECT_EQ(static_cast<RecordingTerm*>(copy.m_apTerms[0])->m_iState, 99);

  // Damaged bytes fail the read with the stream's error.
  const double nan = std::nan("");
  // Each case overwrites bytes at one offset: 0 is the running flag, 10 the uses left, 19 the
  // recharge time and 36 the walk state. FE FF FF FF is -2 in little-endian order, one below the
  // -1 that means unlimited.
  struct Case_t {
    const char* m_pName;
    size_t m_uAt;
    std::vector<uint8_t> m_Bytes;
  } const cases[] = {
      {"a flag that is no flag", 0, {2}},
      {"uses below -1", 10, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"a walk state of 2", 36, {2, 0, 0, 0}},
      {"a recharge time that is no number", 19,
       std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&nan),
                            reinterpret_cast<const uint8_t*>(&nan) + 8)},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    std::vector<uint8_t> bytes = writer.m_Bytes;
    // The length stays the same, so the read never runs past the end and the failure can only come
    // from the value itself.
    std::copy(each.m_Bytes.begin(), each.m_Bytes.end(), bytes.begin() + each.m_uAt);
    RecordingBehavior damaged("b");
    Term(&damaged, 1.0f);
    test::MemoryStream stream(bytes);
    EXPECT_FALSE(damaged.Serialize(&stream));
    // The memory stream sets its error by itself only past the end, so here the behaviour has to
    // set it on finding the bad value.
    EXPECT_TRUE(stream.HasError());
  }
  // Cut short, or with a term that fails.
  RecordingBehavior cut("b");
  Term(&cut, 1.0f);
  // Two bytes less leave 46, so all of the behaviour's own 44 bytes are read and the cut falls
  // inside the term's four.
  test::MemoryStream shortStream(std::vector<uint8_t>(writer.m_Bytes.begin(), writer.m_Bytes.end() - 2));
  EXPECT_FALSE(cut.Serialize(&shortStream));
  RecordingBehavior failing("b");
  // This term returns false without touching the stream, so the failure has to travel up through
  // the return value.
  Term(&failing, 1.0f)->m_bStreamFails = true;
  test::MemoryStream full(writer.m_Bytes);
  EXPECT_FALSE(failing.Serialize(&full));
}
