// BrainTest.cpp -- the brain base: ids and registries, finding behaviours, linking inherited
// behaviours (absent brains, cycles, merges), the run step's handler and enemy brains, the event
// fan-out with its event brains and sense gates, and the brain's damaged stream forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BrainFuzzy.h"
#include "ai/CharacterGeometry.h"
#include "ai/DefinitionState.h"
#include "characters/MoveTargets.h"
#include "characters/Party.h"
#include "core/LuaStateMachine.h"
#include "core/ModuleQrnConfig.h"
#include "net/GameReplicate.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/ai/BrainTestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using test::LoggingBehavior;

// A writer over a growing byte list, read back by a GameReplicate_c reader.
class Writer_c : public GameReplicateList_T<NPC_c> {
 public:
  // Opened on construction, so the object can be handed to ReplicateBrains directly.
  Writer_c() : GameReplicateList_T(NET_LOG_REPLICATE_CLIENT, 0, false) { Open(); }
  // Writes nothing: the test sends the brains through the writer itself and needs no list entries.
  bool WriteEntry(NPC_c*) override { return true; }
};

// Bytes as the brain stream has them.
struct Bytes_c {
  // Streams are put together by hand here, so that a test can break one field and leave the rest
  // right.
  std::vector<uint8_t> m_Data;
  template <typename T>
  Bytes_c& Put(T value) {
    // Appends the value's memory as it is, with no length or padding. The type of the argument
    // therefore sets the field's width: Put<uint8_t>(0) adds one byte, while a plain Put(0) would
    // add four and shift everything after it.
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    m_Data.insert(m_Data.end(), p, p + sizeof(T));
    return *this;
  }
  // One behaviour's base state, idle with unlimited uses.
  Bytes_c& Behavior() {
    // Adds 44 bytes, 19 here and 25 in the next statement. Order and widths must follow what a
    // behaviour reads for its base state, or every later field is misread.
    Put<uint8_t>(0).Put<uint8_t>(1).Put(0.0f).Put(0.0f).Put<int32_t>(-1).Put<int32_t>(-1).Put<uint8_t>(0);
    return Put(0.0).Put<uint8_t>(0).Put(0.0).Put<int32_t>(-1).Put<int32_t>(-1);
  }
};

// Tests fill a set with prototypes through Prototype(), then give the set to a character, which
// gets its own clones. A change made to a prototype reaches only the characters given the set
// afterwards; to change a running brain a test looks up the clone with CharacterFindBrain or
// Fuzzy.
class BrainTest : public testing::Test {
 protected:
  void SetUp() override {
    BrainSetsClear();
    AIInstallCharacterLinks();
    // The log is shared, so the clones made for a character write into the same list as their
    // prototypes.
    m_pLog = std::make_shared<test::HookLog_t>();
  }
  void TearDown() override {
    // The party lets go of its members before the characters are destroyed. It is repeated here
    // because a failed ASSERT leaves a test before its own cleanup.
    PartyRemoveAll();
    m_Characters.Clear();
    BrainSetsClear();
  }
  // A fuzzy prototype of the name in the set, with logging behaviours of the names.
  ai::BrainFuzzy_c* Prototype(ai::BrainSet_c* set, const char* name,
                              std::initializer_list<const char*> behaviors) {
    // The set owns the brain from Add on; the returned pointer is for setting names and gates
    // before the set is handed out.
    auto* brain = new ai::BrainFuzzy_c(name);
    for (const char* behavior : behaviors) brain->Add(new LoggingBehavior(m_pLog, behavior));
    set->Add(brain);
    return brain;
  }
  // Lists the brain names from the bottom of the stack up. The stack holds indices into
  // m_apBrains, and m_iBrainDepth is the top level, so a depth of 0 still means one brain.
  static std::vector<std::string> Stack(const NPC_c* character) {
    std::vector<std::string> names;
    for (int32_t level = 0; level <= character->m_iBrainDepth; ++level)
      names.push_back(character->m_apBrains[character->m_aBrainStack[level]]->GetBrainName());
    return names;
  }
  // The cast relies on every prototype of this fixture being a BrainFuzzy_c.
  static ai::BrainFuzzy_c* Fuzzy(NPC_c* character, const char* name) {
    return static_cast<ai::BrainFuzzy_c*>(CharacterFindBrain(character, name));
  }
  // The character's brain of the name with its behaviour of the name made current.
  static LoggingBehavior* MakeCurrent(NPC_c* character, const char* brain, const char* behavior) {
    // Goes round Think, so priorities do not matter. Both names have to exist, since nothing is
    // checked for null.
    ai::BrainFuzzy_c* found = Fuzzy(character, brain);
    auto* current = static_cast<LoggingBehavior*>(BrainFindBehavior(found, behavior));
    found->SetCurrent(current);
    return current;
  }

  std::shared_ptr<test::HookLog_t> m_pLog;
  test::BrainCharacters m_Characters;
};
}  // namespace

TEST_F(BrainTest, IdsCountFromZeroAreKeptByClonesAndStartAgainAfterClear) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::Brain_c* first = Prototype(set, "base", {"walk"});
  ai::Brain_c* second = Prototype(set, "alarm", {});
  EXPECT_EQ(first->m_iId, 0);
  EXPECT_EQ(second->m_iId, 1);
  // Starts as false, so the true below can only come from the call.
  bool mayInstance = false;
  EXPECT_EQ(BrainPrototypeFind(1, &mayInstance), second);
  EXPECT_TRUE(mayInstance);

  // A clone carries its prototype's id, which is how the two are matched later, but it is marked
  // as an instance and not registered.
  ai::Brain_c* clone = BrainClone(second);
  EXPECT_EQ(clone->m_iId, 1);
  EXPECT_TRUE(clone->m_bIsInstance);
  EXPECT_EQ(BrainPrototypeCount(), 2) << "a clone stays out of the registry";
  // Destroying a clone must not take the prototype with the same id out of the registry.
  delete clone;
  EXPECT_EQ(BrainPrototypeFind(1, nullptr), second);

  BrainSetsClear();
  EXPECT_EQ(BrainSetCount(), 0);
  // A failed search also writes the flag: it was true from the call above and has to come back
  // false.
  EXPECT_EQ(BrainPrototypeFind(0, &mayInstance), nullptr);
  EXPECT_FALSE(mayInstance);
  ai::BrainFuzzy_c next("again");
  EXPECT_EQ(next.m_iId, 0);

  // A prototype outside every set outlives a clear and keeps its id: the next brain takes the one
  // after it, so replicated brains never find the wrong prototype under a reused id.
  BrainSetsClear();
  // "next" still lives on the stack through the clear and holds id 0, so numbering goes on at 1
  // and both can be found.
  ai::BrainFuzzy_c after("after");
  EXPECT_EQ(after.m_iId, 1);
  EXPECT_EQ(BrainPrototypeFind(0, nullptr), &next);
  EXPECT_EQ(BrainPrototypeFind(1, nullptr), &after);
}

TEST_F(BrainTest, SetsAreFoundByTheirHeldNameAndHoldThirtyTwoPrototypes) {
  ai::BrainSet_c* set = BrainSetAdd("a_very_long_brain_set_name_of_more_than_31");
  ASSERT_NE(set, nullptr);
  // Adding the same long name again finds the set held under the cut name and does not make a
  // second one. The count of 2 further down confirms it.
  EXPECT_EQ(BrainSetAdd("a_very_long_brain_set_name_of_more_than_31"), set);
  // This key has 32 characters. The search cuts it to 31 as well, so it matches.
  EXPECT_EQ(BrainSetFind("a_very_long_brain_set_name_of_mo"), set) << "looked up as it is held: cut to 31";
  EXPECT_EQ(BrainSetFind("a_very_long_brain_set_name_of_m"), set);
  EXPECT_EQ(BrainSetFind("A_VERY_LONG_BRAIN_SET_NAME_OF_M"), nullptr) << "names keep their case";
  BrainSetAdd("other");
  EXPECT_EQ(BrainSetCount(), 2);

  for (int i = 0; i < ai::kBrainSetBrains; ++i) EXPECT_TRUE(set->Add(new ai::BrainFuzzy_c("b")));
  // The set takes ownership even when it is full, so the refused brain must not be deleted by the
  // caller.
  EXPECT_FALSE(set->Add(new ai::BrainFuzzy_c("one too many"))) << "refused and destroyed";
  EXPECT_EQ(set->m_iCount, ai::kBrainSetBrains);
  // Clearing destroys the prototypes, and each leaves the registry; the refused one is already
  // gone, hence a count of 0.
  BrainSetClear(set);
  EXPECT_EQ(set->m_iCount, 0);
  EXPECT_EQ(BrainPrototypeCount(), 0);

  ai::BrainFuzzy_c brain("full");
  for (int i = 0; i < kBrainBehaviors; ++i) EXPECT_TRUE(brain.Add(new test::RecordingBehavior("b")));
  // A brain treats a refused behaviour differently from a set: it stays with the caller, who has
  // to delete it.
  auto* extra = new test::RecordingBehavior("33rd");
  EXPECT_FALSE(brain.Add(extra)) << "refused, the caller keeping it";
  delete extra;
  EXPECT_EQ(brain.m_iBehaviorCount, kBrainBehaviors);
}

TEST_F(BrainTest, BehavioursAreFoundByDisplayNameInAnyCaseThenByNameExactly) {
  // The search makes two passes. All display names are tried first without regard to case, and
  // only then the plain names, exactly.
  ai::BrainFuzzy_c brain("guard");
  // "WALK ABOUT" matches this one's display name, ahead of the next one's plain name. "patrol" is
  // found in the second pass, where "PATROL" is not.
  brain.Add(new test::RecordingBehavior("patrol", "Walk About"));
  brain.Add(new test::RecordingBehavior("walk about", "Other"));
  // Found as "ATTACK" too, although plain names match exactly: without a display name of its own
  // it is searched by its name in the first pass.
  brain.Add(new test::RecordingBehavior("Attack"));
  struct Case_t {
    const char* m_pszName;
    int m_iFound;  // -1 none
  } cases[] = {{"WALK ABOUT", 0}, {"other", 1},   {"Attack", 2}, {"ATTACK", 2},
               {"patrol", 0},     {"PATROL", -1}, {"", -1}};
  for (const Case_t& c : cases)
    EXPECT_EQ(BrainFindBehavior(&brain, c.m_pszName),
              c.m_iFound < 0 ? nullptr : brain.m_apBehaviors[c.m_iFound])
        << c.m_pszName;
  EXPECT_EQ(BrainFindBehavior(nullptr, "patrol"), nullptr);
}

TEST_F(BrainTest, InheritedBehavioursComeFromTheCharactersOwnBrainsAndAnAbsentBrainChangesNothing) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  // One behaviour for each outcome: an exact parent, the same parent in other case, a brain that
  // does not exist, and a brain that lacks the behaviour.
  ai::Brain_c* fight = Prototype(set, "fight", {"strike", "kick", "orphan", "lost"});
  Prototype(set, "base", {"walk"});
  fight->m_apBehaviors[0]->m_szInheritBrainName = "base";
  fight->m_apBehaviors[0]->m_szInheritBehaviorName = "walk";
  fight->m_apBehaviors[1]->m_szInheritBrainName = "base";
  fight->m_apBehaviors[1]->m_szInheritBehaviorName = "WALK";
  fight->m_apBehaviors[2]->m_szInheritBrainName = "nobody";
  fight->m_apBehaviors[2]->m_szInheritBehaviorName = "walk";
  fight->m_apBehaviors[3]->m_szInheritBrainName = "base";
  fight->m_apBehaviors[3]->m_szInheritBehaviorName = "swim";

  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  // The checks look at the wolf's clones. The parent has to be the behaviour in the wolf's own
  // "base", not the one in the prototype.
  ai::Brain_c* mine = CharacterFindBrain(wolf, "fight");
  ai::Behavior_c* walk = BrainFindBehavior(CharacterFindBrain(wolf, "base"), "walk");
  EXPECT_EQ(mine->m_apBehaviors[0]->m_pParentBehavior, walk) << "linked after every brain was cloned";
  EXPECT_EQ(mine->m_apBehaviors[1]->m_pParentBehavior, walk);
  EXPECT_EQ(mine->m_apBehaviors[2]->m_pParentBehavior, nullptr) << "no brain of that name: unchanged";
  EXPECT_EQ(mine->m_apBehaviors[3]->m_pParentBehavior, nullptr);
  // "strike" and "kick" share one parent. Listing it twice would make events reach it twice.
  ASSERT_EQ(mine->m_iInheritedCount, 1) << "a parent is listed once";
  EXPECT_EQ(mine->m_apInheritedBehaviors[0], walk);
  // Bind resolves the links again. If the list were not emptied first, the count would grow with
  // each call.
  mine->Bind(wolf);
  EXPECT_EQ(mine->m_iInheritedCount, 1) << "linking again starts from an empty list";
  EXPECT_EQ(fight->m_apBehaviors[0]->m_pParentBehavior, nullptr) << "the prototype is never linked";
}

TEST_F(BrainTest, AParentLinkThatWouldCloseACycleIsLeftNullWithAWarning) {
  ai::BrainSet_c* set = BrainSetAdd("loop");
  // Each brain's only behaviour names the other's as its parent, so linking both would make x and
  // y parents of each other.
  ai::Brain_c* a = Prototype(set, "a", {"x"});
  ai::Brain_c* b = Prototype(set, "b", {"y"});
  a->m_apBehaviors[0]->m_szInheritBrainName = "b";
  a->m_apBehaviors[0]->m_szInheritBehaviorName = "y";
  b->m_apBehaviors[0]->m_szInheritBrainName = "a";
  b->m_apBehaviors[0]->m_szInheritBehaviorName = "x";
  // Has to exist before the set is given, because the links are resolved, and the warning raised,
  // in GiveBrainSet.
  test::WarningCatcher warnings;
  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  ai::Behavior_c* x = CharacterFindBrain(wolf, "a")->m_apBehaviors[0];
  ai::Behavior_c* y = CharacterFindBrain(wolf, "b")->m_apBehaviors[0];
  // The first link is made as usual; the second would close the circle and is the one left out.
  EXPECT_EQ(x->m_pParentBehavior, y);
  EXPECT_EQ(y->m_pParentBehavior, nullptr);
  EXPECT_NE(warnings.All().find("y"), std::string::npos) << warnings.All();
  // The priority calculation follows the parent link, so with a cycle this call would not return.
  EXPECT_EQ(BehaviorPriority(x, &wolf->m_AIContext), 1.0f) << "no endless recursion";
}

TEST_F(BrainTest, AMergeRelinksEveryBrainAndNothingPointsIntoTheReplacedOne) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::Brain_c* base = Prototype(set, "base", {"stroll"});
  Prototype(set, "helper", {"walk"});
  base->m_apBehaviors[0]->m_szInheritBrainName = "helper";
  base->m_apBehaviors[0]->m_szInheritBehaviorName = "walk";
  // The order in this set matters: "helper" is entry 0 and "base" entry 1, and the two merges
  // below pick them by that position.
  ai::BrainSet_c* update = BrainSetAdd("update");
  Prototype(update, "helper", {"walk"});
  // An empty brain name means no parent, so the second merge should take the link away.
  Prototype(update, "base", {"stroll"})->m_apBehaviors[0]->m_szInheritBrainName = "";

  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  // Makes "helper" the running brain, so that the merge has to replace the one m_pActiveBrain
  // points at.
  ASSERT_TRUE(wolf->PushBrain("helper"));
  wolf->SetBrains(update->m_apPrototypes, 1, false, true);  // the running helper is replaced
  // "base" itself is not part of this merge, yet its parent link and inherited list pointed into
  // the old "helper" and must now point into the new one.
  ai::Brain_c* mine = CharacterFindBrain(wolf, "base");
  ai::Behavior_c* walk = BrainFindBehavior(CharacterFindBrain(wolf, "helper"), "walk");
  EXPECT_EQ(mine->m_apBehaviors[0]->m_pParentBehavior, walk);
  ASSERT_EQ(mine->m_iInheritedCount, 1);
  EXPECT_EQ(mine->m_apInheritedBehaviors[0], walk);
  EXPECT_EQ(wolf->m_pActiveBrain, CharacterFindBrain(wolf, "helper"));
  // Touching every inherited behaviour: a stale pointer would show under the address checker.
  BrainRestart(mine);
  BrainResetBehaviors(mine);
  EXPECT_GT(BehaviorPriority(mine->m_apBehaviors[0], &wolf->m_AIContext), 0.0f);

  // Replaces "base" by name and keeps "helper", so the brain count stays at 2 while the inherited
  // list becomes empty.
  wolf->SetBrains(update->m_apPrototypes + 1, 1, false, true);  // the base without its parent
  mine = CharacterFindBrain(wolf, "base");
  EXPECT_EQ(mine->m_iInheritedCount, 0);
  EXPECT_EQ(wolf->m_iBrainCount, 2);
}

TEST_F(BrainTest, TheHandlerBrainIsPushedWhenTheMainPlayerWearsTheItemAndHidesTheEnemyBrain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::Brain_c* base = Prototype(set, "base", {});
  Prototype(set, "handler", {});
  Prototype(set, "enemy", {});
  Prototype(set, "return", {});
  // The enemy brain is entered by way of the return brain: with both set, the stack becomes base,
  // return, enemy, so leaving the fight uncovers "return" first.
  base->m_szEnemyBrain = "enemy";
  base->m_szReturnBrain = "return";

  NPC_c* wolf = m_Characters.Make("wolf");
  NPC_c* hero = m_Characters.Make("hero");
  // The main player is picked by the name in this global setting. It is saved here and put back at
  // the end, so that later tests do not see "hero".
  const std::string savedCharacter = g_EngineSettings.m_szClCharacter;
  std::strcpy(g_EngineSettings.m_szClCharacter, "hero");
  PartyAdd(hero);
  rpgItemClass_t amulet;
  amulet.m_szName = "amulet";
  // Registered only once, because the class list is global and may already hold it from another
  // test.
  if (!g_SceneObjectClasses.FindClass("hx_item"))
    new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  auto* item = new hxItem_c(nullptr);
  item->m_pClass = &amulet;
  // The entry's value is the slot the item is worn in, and -1 means it is only carried. The cases
  // change that value.
  hero->m_aInventory[0] = {-1, item};

  // The handler brain is pushed only when the amulet is worn, here in slot 2. A brain that names a
  // handler leaves the enemy brain alone even while the item is not worn, as the third case shows.
  struct Case_t {
    const char* m_pszHandler;
    int32_t m_iSlot;  // of the amulet, -1 carried only
    bool m_bEnemy;
    std::vector<std::string> m_Stack;
  } cases[] = {
      {"", -1, false, {"base"}},
      {"", -1, true, {"base", "return", "enemy"}},
      {"handler", -1, true, {"base"}},  // a handler brain never looks at the enemy brain
      {"handler", 2, true, {"base", "handler"}},
      {"handler", 2, false, {"base", "handler"}},
  };
  for (const Case_t& c : cases) {
    // Every case starts with fresh clones and a stack of "base" alone, so a push from the case
    // before cannot count.
    test::GiveBrainSet(wolf, set);
    ai::Brain_c* mine = CharacterFindBrain(wolf, "base");
    // Set on the clone, so the prototype stays unchanged for the next case.
    mine->m_szHandlerBrain = c.m_pszHandler;
    mine->m_szHandlerItem = "amulet";
    hero->m_aInventory[0].m_iValue = c.m_iSlot;
    AIContext* context = &wolf->m_AIContext;
    // Lets go of what the context senses before an enemy is put in. The context holds a counted
    // reference, so the assignment below needs its own AddRef, which the SenseReset after the
    // checks gives back.
    context->SenseReset();
    if (c.m_bEnemy) (context->m_pEnemy = hero)->AddRef();
    EXPECT_FALSE(mine->Run(0.1, context));
    EXPECT_EQ(Stack(wolf), c.m_Stack) << c.m_pszHandler << " " << c.m_iSlot << " " << c.m_bEnemy;
    context->SenseReset();
  }
  PartyRemoveAll();
  std::strcpy(g_EngineSettings.m_szClCharacter, savedCharacter.c_str());
}

TEST_F(BrainTest, AnEventReachesTheParentTheCurrentTheInheritedAndOwnBehavioursThenTheEventBrain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::Brain_c* base = Prototype(set, "base", {});
  // The terms write their own entries to the log, which shows where the terms come in the order.
  base->Add((new LoggingBehavior(m_pLog, "strike"))->WithTerm());
  base->Add((new LoggingBehavior(m_pLog, "idle"))->WithTerm());
  // Makes "walk" of another brain the parent of "strike", so it is called twice: as the parent of
  // the current behaviour and as an inherited one.
  base->m_apBehaviors[0]->m_szInheritBrainName = "helper";
  base->m_apBehaviors[0]->m_szInheritBehaviorName = "walk";
  base->m_szHitBrain = "alarm";
  Prototype(set, "helper", {})->Add((new LoggingBehavior(m_pLog, "walk"))->WithTerm());
  Prototype(set, "alarm", {"shout"});

  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  MakeCurrent(wolf, "base", "strike");
  // Making a behaviour current may log too; only the event's own calls should be compared.
  m_pLog->clear();
  CharacterBrainNotice_t notice;
  // The current behaviour's parent and then the current one get OnHit. After that the inherited
  // and the own behaviours get OnHitAll, each after its term, current or not. Pushing "alarm"
  // tells the parent and the current one, and last the pushed brain hears the same event. "shout"
  // gets only OnHitAll, as "alarm" has no current behaviour yet.
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, notice);
  EXPECT_EQ(*m_pLog,
            (test::HookLog_t{"walk:OnHit", "strike:OnHit", "walk.term:OnHit", "walk:OnHitAll",
                             "strike.term:OnHit", "strike:OnHitAll", "idle.term:OnHit", "idle:OnHitAll",
                             "walk:OnBrainPushed", "strike:OnBrainPushed", "shout:OnHitAll"}));
  EXPECT_EQ(Stack(wolf), (std::vector<std::string>{"base", "alarm"}));
}

TEST_F(BrainTest, AnEventBrainLowerOnTheStackIsReturnedToAndAChainEndsAtAVisitedBrain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  Prototype(set, "base", {"walk"});
  // The two brains name each other, so an event handed on from one to the next would go round
  // without end if visited brains were not remembered.
  Prototype(set, "alarm", {"shout"})->m_szHitBrain = "talk";
  Prototype(set, "talk", {"chat"})->m_szHitBrain = "alarm";
  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  ASSERT_TRUE(wolf->PushBrain("alarm"));
  ASSERT_TRUE(wolf->PushBrain("talk"));
  // "talk" runs and names "alarm", which lies below it. The stack is cut back to "alarm" instead
  // of growing to four levels.
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (std::vector<std::string>{"base", "alarm"})) << "returned to, not stacked twice";
  // talk -> alarm -> talk: the chain stops before talk, visited already.
  EXPECT_STREQ(ActiveBrainName(wolf), "alarm");

  // Changed on the wolf's own clone, which is in use already; a change to the prototype would not
  // reach it.
  CharacterFindBrain(wolf, "base")->m_szHitBrain = "base";
  // Cuts the stack back to level 0, leaving "base" alone.
  wolf->PopBrains(0);
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (std::vector<std::string>{"base"})) << "a brain whose event brain is itself";
}

TEST_F(BrainTest, TheCryGateLetsThroughNearOrFacedCriersAndAGeneratorAlertUsesTheCryBrain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::Brain_c* base = Prototype(set, "base", {"walk"});
  Prototype(set, "alarm", {"shout"});
  base->m_szCryBrain = "alarm";
  // With the gate on, the cry brain is pushed only if the crier is within 10 or the wolf faces it
  // closely enough; one of the two will do.
  base->m_bSenseGateCry = 1;
  NPC_c* wolf = m_Characters.Make("wolf");
  NPC_c* crier = m_Characters.Make("crier");
  wolf->PlaceAt(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  // The wolf stands at the origin and looks along +z, so a negative z is behind it and x is to the
  // side.
  wolf->SetDirection(D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f));
  // The angle aside is atan(x / z): 12 and 6 give 63 degrees, 6 and 12 give 27. Both spots are
  // about 13.4 away, beyond 10, so only the facing decides there.
  struct Case_t {
    float m_fX, m_fZ;
    bool m_bGenerator;
    bool m_bPushed;
  } cases[] = {
      {0.0f, -8.0f, false, true},    // behind, within 10
      {0.0f, -12.0f, false, false},  // behind, too far
      {0.0f, 12.0f, false, true},    // far, straight ahead
      {12.0f, 6.0f, false, false},   // far, 63 degrees aside
      {6.0f, 12.0f, false, true},    // far, 27 degrees aside
      {0.0f, -8.0f, true, true},    {0.0f, -12.0f, true, false},
  };
  for (const Case_t& c : cases) {
    // Puts the stack back to depth 0, since a push from the case before would make the next check
    // meaningless.
    test::GiveBrainSet(wolf, set);
    crier->PlaceAt(D3DXVECTOR4(c.m_fX, 5.0f, c.m_fZ, 1.0f));
    CharacterBrainNotice_t notice;
    notice.m_pFirst = crier;
    // Both events lead to m_szCryBrain and pass the same gate, so distance and facing count alike
    // for them.
    wolf->NotifyRunningBrain(c.m_bGenerator ? BRAIN_EVENT_ALERT_GENERATOR : BRAIN_EVENT_ALERT_CRY, notice);
    EXPECT_EQ(wolf->m_iBrainDepth, c.m_bPushed ? 1 : 0) << c.m_fX << "," << c.m_fZ << " " << c.m_bGenerator;
  }
  // The gate is changed on the prototype, so the set has to be given again before the wolf's brain
  // has it.
  base->m_bSenseGateCry = 0;
  test::GiveBrainSet(wolf, set);
  // Far away and straight behind: this spot would fail both halves of the gate.
  crier->PlaceAt(D3DXVECTOR4(0.0f, 0.0f, -50.0f, 1.0f));
  CharacterBrainNotice_t far;
  far.m_pFirst = crier;
  wolf->NotifyRunningBrain(BRAIN_EVENT_ALERT_CRY, far);
  EXPECT_EQ(wolf->m_iBrainDepth, 1) << "without the gate the push is unconditional";
}

TEST_F(BrainTest, OnOneHorizontalSpotTheFacingCosineIsOne) {
  NPC_c* wolf = m_Characters.Make("wolf");
  NPC_c* other = m_Characters.Make("other");
  wolf->PlaceAt(D3DXVECTOR4(3.0f, 0.0f, 4.0f, 1.0f));
  wolf->SetDirection(D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f));
  // Only the height differs. Without it the direction between the two has length 0, and
  // normalising that would give NaN, which fails every comparison.
  other->PlaceAt(D3DXVECTOR4(3.0f, 9.0f, 4.0f, 1.0f));
  const float cosine = CharacterFacingCosine(wolf, other);
  EXPECT_FALSE(std::isnan(cosine));
  // The fixed answer of 1 means straight ahead, so even the narrowest angle below counts as faced,
  // although the wolf looks the other way.
  EXPECT_EQ(cosine, 1.0f);
  EXPECT_TRUE(CharacterFacesWithin(wolf, other, 0.01f));
  EXPECT_FLOAT_EQ(CharacterHorizontalDistance(wolf, other), 0.0f);
  // Now 4 along +z while the wolf looks along -z: exactly behind, a cosine of -1.
  other->PlaceAt(D3DXVECTOR4(3.0f, 0.0f, 8.0f, 1.0f));
  EXPECT_FLOAT_EQ(CharacterFacingCosine(wolf, other), -1.0f);
  EXPECT_FLOAT_EQ(CharacterHorizontalDistance(wolf, other), 4.0f);
}

TEST_F(BrainTest, ATalkLineTheCharacterAskedForPushesNoTalkBrain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  Prototype(set, "base", {"walk"})->m_szTalkBrain = "talk";
  Prototype(set, "talk", {"chat"});
  NPC_c* wolf = m_Characters.Make();
  wolf->m_bOwnedHere = 1;
  // Each line played uses up one pending request and then pushes nothing: 2 goes to 1, 1 goes to
  // 0. At 0 the count stays there and the line pushes the talk brain.
  struct Case_t {
    int32_t m_iPending;
    int32_t m_iPendingAfter;
    bool m_bPushed;
  } cases[] = {{1, 0, false}, {2, 1, false}, {0, 0, true}};
  for (const Case_t& c : cases) {
    test::GiveBrainSet(wolf, set);
    MakeCurrent(wolf, "base", "walk");
    m_pLog->clear();
    wolf->m_iPendingTalkRequests = c.m_iPending;
    wolf->PlayFillingDialog("hello", nullptr);
    EXPECT_EQ(wolf->m_iPendingTalkRequests, c.m_iPendingAfter);
    EXPECT_EQ(wolf->m_iBrainDepth, c.m_bPushed ? 1 : 0) << c.m_iPending;
    // The behaviour hears of the line in every case, and before any push; a pending request holds
    // back the talk brain only.
    EXPECT_EQ(m_pLog->front(), "walk:OnTalk");
  }
}

TEST_F(BrainTest, TheCharactersEventsReachTheirHooks) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  Prototype(set, "base", {"walk"});
  NPC_c* wolf = m_Characters.Make();
  test::GiveBrainSet(wolf, set);
  // Kept so that the stop count can still be read once death has cleared the current behaviour.
  LoggingBehavior* walk = MakeCurrent(wolf, "base", "walk");
  D3DXVECTOR4 where(1.0f, 2.0f, 3.0f, 1.0f);
  CharacterBrainNotice_t teleported;
  // The notice holds only a pointer to the position, so "where" has to live until the event has
  // been delivered.
  teleported.m_pRecord = &where;
  wolf->NotifyRunningBrain(BRAIN_EVENT_42, teleported);
  CharacterBrainNotice_t effect;
  // Longer than the hook can get: 255 of the 300 characters arrive.
  std::string text(300, 'e');
  effect.m_pszText = text.c_str();
  wolf->NotifyRunningBrain(BRAIN_EVENT_EFFECT, effect);
  // Takes the other way in, straight to the running behaviour and not through the brain's events.
  wolf->TellRunningBehavior(BEHAVIOR_EVENT_CUSTOM_ANIMATION_STARTED, {});
  wolf->PushBrainByName("nobody");
  wolf->NotifyRunningBrain(BRAIN_EVENT_INPUT_BLOCK, {});
  CharacterBrainNotice_t talkTo;
  talkTo.m_pszText = "nobody";
  wolf->NotifyRunningBrain(BRAIN_EVENT_TALK, talkTo);
  talkTo.m_pszText = "base";
  wolf->NotifyRunningBrain(BRAIN_EVENT_TALK, talkTo);
  // The log is compared whole. Seven calls leave five entries, so a call that should reach no hook
  // would show up as an extra one.
  EXPECT_EQ(*m_pLog,
            (test::HookLog_t{"walk:OnTeleported", "walk:OnPlayEffect " + std::string(255, 'e'),
                             "walk:OnAnimationStarted", "walk:OnBrainPushed", "walk:OnTalkRequestTo"}));
  // The hook runs first and the reset after it, so the behaviour still hears of its own
  // character's death before it is stopped.
  wolf->NotifyRunningBrain(BRAIN_EVENT_DEATH, {});
  EXPECT_EQ(m_pLog->back(), "walk:OnDeath");
  EXPECT_EQ(walk->m_iStopCalls, 1) << "death resets the brain";
  EXPECT_EQ(Fuzzy(wolf, "base")->m_pCurrent, nullptr);
  m_pLog->clear();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DEATH, {});
  EXPECT_TRUE(m_pLog->empty()) << "without a current behaviour death reaches nothing";
}

TEST_F(BrainTest, ARemovedObjectIsForgottenByEveryBrainsOwnBehaviours) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  Prototype(set, "base", {"walk"});
  Prototype(set, "other", {"wait"});
  NPC_c* wolf = m_Characters.Make("wolf");
  NPC_c* gone = m_Characters.Make("gone");
  test::GiveBrainSet(wolf, set);
  // "other" is never pushed, so this behaviour is reached only if the removal goes through all the
  // character's brains and not just the running one.
  ai::Behavior_c* wait = CharacterFindBrain(wolf, "other")->m_apBehaviors[0];
  (wait->m_pTarget = gone)->AddRef();
  // Clearing the target matters because the behaviour would otherwise keep a removed character for
  // its next start.
  wolf->OnCharacterRemoved(gone);
  EXPECT_EQ(wait->m_pTarget, nullptr) << "a brain that is not running hears of it too";
}

TEST_F(BrainTest, ADamagedBrainStreamFailsWithTheErrorFlag) {
  // Two behaviours, so a stream may carry 0 to 2 behaviour states.
  ai::BrainFuzzy_c brain("base");
  brain.Add(new test::RecordingBehavior("walk"));
  brain.Add(new test::RecordingBehavior("strike"));
  struct Case_t {
    const char* m_pszWhat;
    Bytes_c m_Bytes;
    bool m_bReads;
  };
  // The stream has a byte that tells whether a current behaviour is named, the number of states
  // and the states themselves. Then, if the byte was 1, comes the name with its length in front
  // and a closing zero, and last the elapsed time and the drawn delay.
  std::vector<Case_t> cases;
  cases.push_back({"count -1", Bytes_c().Put<uint8_t>(0).Put<int32_t>(-1), false});
  cases.push_back({"count above the brain's", Bytes_c().Put<uint8_t>(0).Put<int32_t>(3), false});
  // One state is announced, but only the first of its 44 bytes is there.
  cases.push_back(
      {"cut inside a behaviour", Bytes_c().Put<uint8_t>(0).Put<int32_t>(1).Put<uint8_t>(0), false});
  Bytes_c longName = std::move(Bytes_c().Put<uint8_t>(1).Put<int32_t>(0).Put<uint32_t>(256));
  // Adds as many bytes as the length calls for, plus one for the terminator, so the read has to
  // fail on the length itself and not on running out of data.
  longName.m_Data.resize(longName.m_Data.size() + 257, 'a');
  cases.push_back({"name of 256 characters", longName, false});
  // One state for a brain of two is accepted: the count may be lower than the brain's own, just
  // not higher.
  Bytes_c fine = std::move(Bytes_c().Put<uint8_t>(1).Put<int32_t>(1).Behavior().Put<uint32_t>(6));
  // Upper case on purpose, as the current behaviour is looked up without regard to case.
  for (char c : std::string("STRIKE")) fine.Put(c);
  fine.Put<char>(0).Put(1.5f).Put(2.5f);
  cases.push_back({"one behaviour and a current by name", fine, true});
  // The good stream has to stay the last case, because the checks after the loop read what it left
  // in the brain.
  for (Case_t& c : cases) {
    brain.m_pCurrent = nullptr;
    GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, c.m_Bytes.m_Data.data(),
                           int32_t(c.m_Bytes.m_Data.size()));
    EXPECT_EQ(brain.Transfer(&reader), c.m_bReads) << c.m_pszWhat;
    EXPECT_EQ(reader.HasError(), !c.m_bReads) << c.m_pszWhat;
  }
  EXPECT_EQ(brain.m_pCurrent, brain.m_apBehaviors[1]);
  // The read only sets the current behaviour and marks it; the start itself is left to a later
  // Think.
  EXPECT_TRUE(brain.m_bRestartCurrent);
  EXPECT_EQ(brain.m_fElapsed, 1.5f);
  EXPECT_EQ(brain.m_fDrawnSwitchDelay, 2.5f);
}

TEST_F(BrainTest, ABrainGoesThroughTheStreamAndItsRunningBehaviourStartsAgain) {
  ai::BrainSet_c* set = BrainSetAdd("guards");
  ai::BrainFuzzy_c* base = Prototype(set, "base", {"walk", "strike"});
  // Gives the current behaviour a display name that differs from its plain name, since the stream
  // refers to it by name.
  base->m_apBehaviors[1]->m_szDisplayName = "Fight";
  base->m_apBehaviors[0]->m_szInheritBrainName = "helper";
  base->m_apBehaviors[0]->m_szInheritBehaviorName = "stride";
  // Added after "base", so on reading, the parent's brain does not exist yet when "base" is read.
  // The links can only be made once all the brains are there.
  Prototype(set, "helper", {"stride"});
  NPC_c* wolf = m_Characters.Make("wolf");
  test::GiveBrainSet(wolf, set);
  ai::BrainFuzzy_c* mine = Fuzzy(wolf, "base");
  // Above the 1.0 of "walk", so Think picks "strike".
  static_cast<LoggingBehavior*>(mine->m_apBehaviors[1])->m_fWeight = 2.0f;
  ASSERT_TRUE(mine->Think(0.0, &wolf->m_AIContext));
  ASSERT_EQ(mine->m_pCurrent, mine->m_apBehaviors[1]);
  // A value that a fresh start would not leave, so finding it in the copy proves it came through
  // the stream.
  mine->m_fElapsed = 0.75f;
  Writer_c writer;
  ASSERT_TRUE(wolf->ReplicateBrains(&writer));

  // The copy is given no set. Its brains come from the stream alone, made from the registered
  // prototypes.
  NPC_c* copy = m_Characters.Make("copy");
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, writer.GetData(), int32_t(writer.GetSize()));
  ASSERT_TRUE(copy->ReplicateBrains(&reader));
  ai::BrainFuzzy_c* read = Fuzzy(copy, "base");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_pCurrent, read->m_apBehaviors[1]);
  EXPECT_EQ(read->m_fElapsed, 0.75f);
  EXPECT_EQ(read->m_apBehaviors[0]->m_pParentBehavior, CharacterFindBrain(copy, "helper")->m_apBehaviors[0])
      << "a parent in a brain read later";
  // Shown as running straight after the read, though its start has not been called on this side
  // yet.
  EXPECT_TRUE(read->m_apBehaviors[1]->m_bRunning);
  auto* strike = static_cast<LoggingBehavior*>(read->m_apBehaviors[1]);
  // Starts the behaviour the stream named and clears the mark, so the start happens once and the
  // following Think goes back to the usual choice.
  EXPECT_TRUE(read->Think(0.0, &copy->m_AIContext)) << "the replicated current starts first";
  EXPECT_EQ(strike->m_iStartCalls, 1);
  EXPECT_FALSE(read->m_bRestartCurrent);
}

TEST_F(BrainTest, TheCharacterParameterGoesToTheNamedBehaviourOrToEveryOne) {
  ai::BrainFuzzy_c brain("base");
  auto* first = new test::RecordingTerm();
  auto* second = new test::RecordingTerm();
  auto* walk = new test::RecordingBehavior("walk");
  auto* strike = new test::RecordingBehavior("strike");
  walk->AddTerm(first);
  strike->AddTerm(second);
  brain.Add(walk);
  brain.Add(strike);
  NPC_c* other = m_Characters.Make("other");
  // The result tells whether some term took the character, not whether the behaviour was found.
  EXPECT_FALSE(BrainSetCharacterParam(&brain, nullptr, nullptr, other)) << "no term takes it";
  second->m_bTakesCharacter = true;
  // "walk" exists, but its only term does not take a character; "swim" does not exist. Both give
  // false.
  EXPECT_FALSE(BrainSetCharacterParam(&brain, "walk", nullptr, other));
  EXPECT_FALSE(BrainSetCharacterParam(&brain, "swim", nullptr, other));
  // A null behaviour name means every behaviour, so the term of "strike" is reached.
  EXPECT_TRUE(BrainSetCharacterParam(&brain, nullptr, nullptr, other));
  EXPECT_EQ(second->m_pCharacter, other);
  first->m_bTakesCharacter = true;
  // A null character clears the parameter. Now that the first term takes it as well, the second
  // must still be reached: it held "other" until here.
  EXPECT_TRUE(BrainSetCharacterParam(&brain, nullptr, nullptr, nullptr));
  EXPECT_EQ(first->m_pCharacter, nullptr) << "every behaviour, not only the first";
  EXPECT_EQ(second->m_pCharacter, nullptr);
}

TEST_F(BrainTest, ClearingTheSetsLetsGoOfTheSetABrainScriptIsFilling) {
  // Static because the two links are plain function pointers, and lambdas without captures can
  // still use statics.
  static ai::DefinitionState_t s_Record;
  static test::RecordingScriptSystem* s_pScripts = nullptr;
  s_pScripts = new test::RecordingScriptSystem;
  const AILinks_t saved = g_AILinks;
  g_AILinks.m_pfnClientScripts = [] { return static_cast<ScriptSystem_c*>(s_pScripts); };
  // Answers only for this script system's own state, so any other state gets no record.
  g_AILinks.m_pfnDefinitionState = [](lua_State* state) {
    return state == s_pScripts->GetStateMachine()->GetState() ? &s_Record : nullptr;
  };
  // Stands for a brain script stopped halfway: the record points at a set that the clear is about
  // to destroy. Were the pointer left in place, the script's next brain would go into freed
  // memory.
  s_Record.m_pSet = BrainSetAdd("half done");
  BrainSetsClear();
  EXPECT_EQ(s_Record.m_pSet, nullptr);
  // The links are put back before the script system is deleted, since the installed functions use
  // it.
  g_AILinks = saved;
  delete s_pScripts;
  s_pScripts = nullptr;
}
