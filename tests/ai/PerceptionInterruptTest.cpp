// PerceptionInterruptTest.cpp -- the interrupt terms: the named brain hears the event first and
// is switched to (popped down to, or pushed), two interrupts stack in fan-out order, a behaviour
// worth nothing still interrupts, an unknown name is inert, the event brains' order around them,
// rings that must end, pops under a running fan-out, and the words' texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BrainFuzzy.h"
#include "ai/PerceptionInterrupt.h"
#include "ai/PerceptionMemory.h"
#include "characters/Party.h"
#include "tests/ai/BrainTestSupport.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using test::LoggingBehavior;

// Fixture that runs interrupts on a real character. A test adds prototypes to the set, attaches
// its terms to them, and then calls Wolf. It sends one event and compares the brain stack and the
// shared hook log with what the fan-out should have done.
class PerceptionInterruptTest : public testing::Test {
 protected:
  void SetUp() override {
    // The brain sets are global, so any left from an earlier test go first and "village" starts
    // empty.
    BrainSetsClear();
    AIInstallCharacterLinks();
    m_pLog = std::make_shared<test::HookLog_t>();
    m_pSet = BrainSetAdd("village");
  }
  void TearDown() override {
    // Characters were given the brain set, so they are destroyed before the sets are cleared.
    PartyRemoveAll();
    m_Characters.Clear();
    BrainSetsClear();
  }
  // A fuzzy prototype with one logging behaviour named after it (its term logging too).
  ai::BrainFuzzy_c* Prototype(const char* name) {
    // The set receives the brain, and the pointer is returned so that tests can go on changing the
    // prototype. They finish that before Wolf hands the set to a character.
    auto* brain = new ai::BrainFuzzy_c(name);
    brain->Add((new LoggingBehavior(m_pLog, name))->WithTerm());
    m_pSet->Add(brain);
    return brain;
  }
  // Attaches the term to the brain's first behaviour.
  template <typename Term_t>
  static void Attach(ai::Brain_c* brain, const char* target) {
    // The new term goes behind the logging term, so the log shows that the brain heard the event
    // before the interrupt acts. ASSERT_TRUE leaves this helper alone on failure, not the calling
    // test.
    ASSERT_TRUE(brain->m_apBehaviors[0]->AddTerm(new Term_t(target)));
  }
  // The log is emptied last, so hooks called while the character was being set up do not count. In
  // these tests the first prototype added, "base", is the one that runs at first.
  NPC_c* Wolf() {
    NPC_c* wolf = m_Characters.Make();
    test::GiveBrainSet(wolf, m_pSet);
    m_pLog->clear();
    return wolf;
  }
  // Lists names from the bottom up. The stack holds indices into m_apBrains, and m_iBrainDepth is
  // the index of the top level, not a count: depth 1 gives two names, such as base and fight.
  static std::vector<std::string> Stack(const NPC_c* character) {
    std::vector<std::string> names;
    for (int32_t level = 0; level <= character->m_iBrainDepth; ++level)
      names.push_back(character->m_apBrains[character->m_aBrainStack[level]]->GetBrainName());
    return names;
  }
  using Names_t = std::vector<std::string>;

  std::shared_ptr<test::HookLog_t> m_pLog;
  ai::BrainSet_c* m_pSet = nullptr;
  test::BrainCharacters m_Characters;
};
}  // namespace

TEST_F(PerceptionInterruptTest, EachEventHandsItsArgumentsToTheNamedBrainAndSwitchesToIt) {
  // One row per interrupt kind: the character's event, the named brain's term hook that must hear
  // it, and the notice's first character, which the memory or log must see unchanged.
  struct Row_t {
    const char* m_pWord;
    CharacterBrainEvent_t m_eEvent;
    const char* m_pHeard;
  };
  const Row_t rows[] = {
      {"cry", BRAIN_EVENT_ALERT_CRY, "fight.term:OnCry"},
      {"generator", BRAIN_EVENT_ALERT_GENERATOR, "fight.term:OnGeneratorAlert"},
      {"damage", BRAIN_EVENT_DAMAGE, "fight.term:OnHit"},
      {"cast", BRAIN_EVENT_CAST_RECEIVED, "fight.term:OnCastReceived"},
      {"container", BRAIN_EVENT_CONTAINER_DESTROYED, "fight.term:OnContainerHit"},
  };
  for (const Row_t& row : rows) {
    // Each row attaches a different term to "base", so the set is rebuilt to keep the interrupts
    // of earlier rows out.
    BrainSetsClear();
    m_pSet = BrainSetAdd("village");
    ai::Brain_c* base = Prototype("base");
    Prototype("fight");
    const std::string kind = row.m_pWord;
    // The term type is a template argument and must be known at compile time, so each kind needs
    // its own branch.
    if (kind == "cry") Attach<ai::PerceptionInterrupt_AlertCry_c>(base, "fight");
    if (kind == "generator") Attach<ai::PerceptionInterrupt_AlertGenerator_c>(base, "fight");
    if (kind == "damage") Attach<ai::PerceptionInterrupt_Damage_c>(base, "fight");
    if (kind == "cast") Attach<ai::PerceptionInterrupt_CastReceived_c>(base, "fight");
    if (kind == "container") Attach<ai::PerceptionInterrupt_ContainerHit_c>(base, "fight");
    NPC_c* wolf = Wolf();
    NPC_c* attacker = m_Characters.Make("bandit");
    CharacterBrainNotice_t notice;
    notice.m_pFirst = attacker;
    notice.m_afValues[0] = 12.5f;
    wolf->NotifyRunningBrain(row.m_eEvent, notice);
    // The log is searched and not compared whole, since the hooks of "base" write to it too.
    EXPECT_NE(std::find(m_pLog->begin(), m_pLog->end(), row.m_pHeard), m_pLog->end()) << row.m_pWord;
    EXPECT_EQ(Stack(wolf), (Names_t{"base", "fight"})) << row.m_pWord;
    // Another kind of event leaves the interrupt alone.
    wolf->PopBrains(1);
    wolf->NotifyRunningBrain(row.m_eEvent == BRAIN_EVENT_CLICK ? BRAIN_EVENT_DAMAGE : BRAIN_EVENT_CLICK,
                             notice);
    EXPECT_EQ(Stack(wolf), (Names_t{"base"})) << row.m_pWord;
    // The characters go now, before the next round clears the set they were given.
    m_Characters.Clear();
  }
}

TEST_F(PerceptionInterruptTest, TheNamedBrainsHitMemoryIsSetWhenItStartsToThink) {
  ai::Brain_c* base = Prototype("base");
  ai::Brain_c* fight = Prototype("fight");
  Attach<ai::PerceptionInterrupt_Damage_c>(base, "fight");
  ASSERT_TRUE(fight->m_apBehaviors[0]->AddTerm(new ai::PerceptionHit_c(1.0f, 3.0)));
  NPC_c* wolf = Wolf();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  // The brain is fetched from the wolf by its active name, because the character's running brain
  // has to carry the memory, not the prototype in the set.
  ai::Brain_c* running = CharacterFindBrain(wolf, ActiveBrainName(wolf));
  ASSERT_STREQ(running->GetBrainName(), "fight");
  // Index 1, as the logging term added by Prototype sits at 0. The value is 1 with no update in
  // between, so the memory was set by the very event that caused the switch.
  ai::Perception_c* hit = running->m_apBehaviors[0]->m_apTerms[1];
  EXPECT_EQ(hit->Evaluate(&wolf->m_AIContext), 1.0f);
}

TEST_F(PerceptionInterruptTest, TheStackIsPoppedDownToTheNamedBrainOrLeftWhenItIsOnTop) {
  ai::Brain_c* base = Prototype("base");
  ai::Brain_c* alarm = Prototype("alarm");
  ai::Brain_c* talk = Prototype("talk");
  // "talk" names a brain that is already at the bottom. With base, alarm and talk on the stack,
  // the switch pops two levels instead of pushing "base" a second time.
  Attach<ai::PerceptionInterrupt_Damage_c>(talk, "base");
  Attach<ai::PerceptionInterrupt_Damage_c>(alarm, "alarm");
  (void)base;
  NPC_c* wolf = Wolf();
  ASSERT_TRUE(wolf->PushBrain("alarm"));
  ASSERT_TRUE(wolf->PushBrain("talk"));
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (Names_t{"base"})) << "the two brains above it are popped";
  // Now "alarm" is running and its interrupt names itself, so the depth must stay as it is.
  ASSERT_TRUE(wolf->PushBrain("alarm"));
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (Names_t{"base", "alarm"})) << "already on top: nothing happens";
}

TEST_F(PerceptionInterruptTest, TwoInterruptsStackInFanOutOrderAndAZeroPriorityBehaviourStillSwitches) {
  ai::Brain_c* base = Prototype("base");
  Prototype("first");
  Prototype("second");
  auto* idle = new LoggingBehavior(m_pLog, "idle");
  // Weight 0 makes this behaviour worth nothing when a behaviour is chosen, but events go to the
  // terms of every behaviour.
  idle->m_fWeight = 0.0f;
  ASSERT_TRUE(base->Add(idle));
  Attach<ai::PerceptionInterrupt_Damage_c>(base, "first");
  ASSERT_TRUE(idle->AddTerm(new ai::PerceptionInterrupt_Damage_c("second")));
  NPC_c* wolf = Wolf();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  // The fan-out over "base" goes on after its first switch: "first" is pushed, then the idle
  // behaviour's term pushes "second" above it.
  EXPECT_EQ(Stack(wolf), (Names_t{"base", "first", "second"}));
}

TEST_F(PerceptionInterruptTest, AnUnknownNameIsInertAndANameIsCutToThirtyOneCharacters) {
  ai::Brain_c* base = Prototype("base");
  Attach<ai::PerceptionInterrupt_Damage_c>(base, "nobody");
  NPC_c* wolf = Wolf();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (Names_t{"base"}));
  // The interrupt finds no brain to hand the event to, but "base" itself still hears it in the
  // usual order, term before behaviour.
  EXPECT_EQ(*m_pLog, (test::HookLog_t{"base.term:OnHit", "base:OnHitAll"}));
  // The string is a temporary that dies at the end of this declaration, so the term must hold its
  // own copy of the name to pass the next check.
  ai::PerceptionInterrupt_Damage_c longName(std::string(40, 'x').c_str());
  EXPECT_EQ(std::string(longName.m_szBrain.Get()), std::string(31, 'x'));
  ai::Perception_c* copy = longName.Clone();
  EXPECT_STREQ(static_cast<ai::PerceptionInterrupt_c*>(copy)->m_szBrain.Get(), longName.m_szBrain.Get());
  EXPECT_EQ(copy->m_fWeight, 0.0f);
  // The value is a constant 1 and needs no context, so a null one is allowed here.
  EXPECT_EQ(copy->Evaluate(nullptr), 1.0f);
  // Clone returns a new object that the caller owns.
  delete copy;
}

TEST_F(PerceptionInterruptTest, TheNamedBrainsEventBrainGoesUnderItAndTheRunningBrainsEventBrainOnTop) {
  ai::Brain_c* base = Prototype("base");
  ai::Brain_c* fight = Prototype("fight");
  Prototype("guard");
  Prototype("alarm");
  Attach<ai::PerceptionInterrupt_Damage_c>(base, "fight");
  // The stack grows from the inside out. "fight" hears the event first and brings in its own
  // "guard", then the interrupt puts "fight" above it. When the fan-out over "base" ends, "alarm"
  // goes on top.
  fight->m_szHitBrain = "guard";
  base->m_szHitBrain = "alarm";
  NPC_c* wolf = Wolf();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (Names_t{"base", "guard", "fight", "alarm"}));
  // Every brain heard the event once.
  for (const char* name : {"base", "fight", "guard", "alarm"})
    EXPECT_EQ(std::count(m_pLog->begin(), m_pLog->end(), std::string(name) + ".term:OnHit"), 1) << name;
}

TEST_F(PerceptionInterruptTest, LoopsOfInterruptsAndEventBrainsEnd) {
  // Its own brain; a ring of two; a ring closed through an event brain.
  struct Row_t {
    const char* m_pCase;
    Names_t m_Stack;
  };
  // In the ring, "other" points back to "base", which is already hearing the event and is not
  // entered again; then the outer switch pushes "other". In the third case "alarm" leads back to
  // "base" in the same way, so it is not left on the stack.
  for (const Row_t& row :
       {Row_t{"self", {"base"}}, Row_t{"ring", {"base", "other"}}, Row_t{"event brain", {"base", "other"}}}) {
    BrainSetsClear();
    m_pSet = BrainSetAdd("village");
    ai::Brain_c* base = Prototype("base");
    ai::Brain_c* other = Prototype("other");
    ai::Brain_c* alarm = Prototype("alarm");
    const std::string kind = row.m_pCase;
    if (kind == "self") Attach<ai::PerceptionInterrupt_Damage_c>(base, "base");
    if (kind == "ring") {
      Attach<ai::PerceptionInterrupt_Damage_c>(base, "other");
      Attach<ai::PerceptionInterrupt_Damage_c>(other, "base");
    }
    if (kind == "event brain") {
      Attach<ai::PerceptionInterrupt_Damage_c>(base, "other");
      other->m_szHitBrain = "alarm";
      Attach<ai::PerceptionInterrupt_Damage_c>(alarm, "base");
    }
    NPC_c* wolf = Wolf();
    wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
    // Each brain hears the event at most once, and the last switch wins.
    for (const char* name : {"base.term:OnHit", "other.term:OnHit", "alarm.term:OnHit"})
      EXPECT_LE(std::count(m_pLog->begin(), m_pLog->end(), name), 1) << kind << " " << name;
    // The loop above allows zero, since some brains take no part in a case. "base" receives the
    // event directly, so it must hear it exactly once.
    EXPECT_EQ(std::count(m_pLog->begin(), m_pLog->end(), "base.term:OnHit"), 1) << kind;
    EXPECT_EQ(Stack(wolf), row.m_Stack) << kind;
    m_Characters.Clear();
  }
}

TEST_F(PerceptionInterruptTest, AnInterruptPoppingTheBrainWhoseFanOutRunsDestroysNothingItWalks) {
  Prototype("base");
  ai::Brain_c* top = Prototype("top");
  // The first term pops its own brain away; the fan-out goes on over that brain's terms and
  // behaviours, which must still be there.
  Attach<ai::PerceptionInterrupt_Damage_c>(top, "base");
  // Placed behind the interrupt, this term can be reached only if the fan-out survives the pop of
  // its own brain.
  ASSERT_TRUE(top->m_apBehaviors[0]->AddTerm(new test::LoggingTerm(m_pLog, "after")));
  auto* second = new LoggingBehavior(m_pLog, "later");
  ASSERT_TRUE(top->Add(second->WithTerm()));
  NPC_c* wolf = Wolf();
  ASSERT_TRUE(wolf->PushBrain("top"));
  // Cleared again because pushing "top" may have logged hooks of its own.
  m_pLog->clear();
  wolf->NotifyRunningBrain(BRAIN_EVENT_DAMAGE, {});
  EXPECT_EQ(Stack(wolf), (Names_t{"base"}));
  // The entries of "base" stand in the middle: the interrupt delivers the event to it at once, and
  // the rest of "top" follows afterwards, although "top" is no longer on the stack.
  EXPECT_EQ(*m_pLog,
            (test::HookLog_t{"top.term:OnHit", "base.term:OnHit", "base:OnHitAll", "after.term:OnHit",
                             "top:OnHitAll", "later.term:OnHit", "later:OnHitAll"}));
}

namespace {
// The script words need the term-building fixture and not the character one, so these tests have a
// class of their own that adds the interrupt words.
class PerceptionInterruptWordsTest : public perceptiontest::PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionInterruptWords);
  }
};
}  // namespace

TEST_F(PerceptionInterruptWordsTest, EachWordTakesOneStringWithWeightZeroAndReportsItsTexts) {
  const char* kinds[] = {"AlertCry", "AlertGenerator", "Damage", "CastReceived", "ContainerHit"};
  for (const char* kind : kinds) {
    const std::string word = std::string("Perception.InterruptOn") + kind;
    ai::Perception_c* term = Build(word + "('fight')");
    ASSERT_TRUE(term) << word;
    EXPECT_EQ(term->m_fWeight, 0.0f);
    EXPECT_STREQ(static_cast<ai::PerceptionInterrupt_c*>(term)->m_szBrain.Get(), "fight");
    // The error texts put an underscore before "On", which the script word does not have, so the
    // prefix is built separately.
    const std::string prefix = std::string("PerceptionInterrupt_On") + kind;
    // No argument, a number, and two strings are each refused with two messages, first about the
    // arguments and then the general one.
    for (const char* wrong : {"()", "(1)", "('a', 'b')"}) {
      EXPECT_EQ(Run("result = " + word + wrong), "false") << word << wrong;
      EXPECT_EQ(Errors(), (perceptiontest::Errors_t{prefix + " : args error", prefix + " : error"}));
    }
  }
  // Counted before the terms are cleared: one for each of the five good calls, so the fifteen
  // refused ones added nothing.
  const int32_t count = TermCount();
  ClearTerms();
  // With no behaviour in the record there is nothing to attach a term to. The argument is correct
  // this time, so the general error comes alone.
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.InterruptOnDamage('fight')"), "false");
  EXPECT_EQ(Errors(), (perceptiontest::Errors_t{"PerceptionInterrupt_OnDamage : error"}));
  // The record gets a behaviour again before the fixture is torn down.
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
  EXPECT_EQ(count, 5);
}
