// PerceptionEventTest.cpp -- the event, timer and random terms: fading container and dialogue
// signals, the script-event pulse and its handler in the client script system's manager (every
// order of going away), the random mood's re-rolls and countdown, the time window, times of zero
// that must never divide, and what a term of a brain that does not run hears.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ai/BrainRegistry.h"
#include "ai/PerceptionEvent.h"
#include "core/EventManager.h"
#include "net/GameClient.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// Puts a script system and a game client behind the global pointer, so that terms built from the
// perception words can register handlers in a working event manager. A test then drives a term by
// hand: it builds the term, raises an event or calls its hook, advances it with Step and reads it
// with Eval.
class PerceptionEventTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionEventWords);
    g_pGameClient = &m_Client;
    m_Client.m_pScripts = &m_Scripts;
  }
  void TearDown() override {
    // The terms have to go first, while the client and its scripts can still be reached, because
    // an after-event term takes its handler out of the manager when it is destroyed.
    ClearTerms();
    m_Client.m_pScripts = nullptr;
    g_pGameClient = nullptr;
    PerceptionWorldTest::TearDown();
  }
  void Step(ai::Perception_c* term, double seconds, double dt = 0.25) {
    // The small margin keeps rounding in the summed time from adding an update: 2.0 seconds at
    // 0.25 make exactly 8 updates, and a length of 0 makes none.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) term->Update(dt, Context());
  }
  EventManager_c* Manager() { return m_Scripts.GetEventManager(); }
  bool Raise(const char* name) {
    return Manager()->Dispatch(ScriptEventMake(name, kScriptEventKind), nullptr);
  }

  // The client below only points to this system. Members are destroyed in reverse order of
  // declaration, so the system outlives the client that refers to it.
  test::RecordingScriptSystem m_Scripts;
  GameClient_c m_Client;
  CharacterBrainNotice_t m_Notice;
};
}  // namespace

TEST_F(PerceptionEventTest, AContainerHitFadesOverItsDurationAndItsTriggerHoldsForAllOfIt) {
  ai::Perception_c* hit = Build("Perception.ContainerHit(1, 4)");
  ai::Perception_c* trigger = Build("Perception.ContainerHitTrigger(1, 4)");
  ASSERT_TRUE(hit && trigger);
  EXPECT_EQ(Eval(hit), 0.0f);
  hit->OnContainerHit(Context(), m_Notice);
  trigger->OnContainerHit(Context(), m_Notice);
  EXPECT_EQ(Eval(hit), 1.0f);
  Step(hit, 2.0);
  // One step short of the trigger's 4 seconds. It must still read a full 1, where the fading term
  // would be down to 1 - 3.75 / 4 = 0.0625.
  Step(trigger, 3.75);
  EXPECT_FLOAT_EQ(Eval(hit), 0.5f);
  EXPECT_EQ(Eval(trigger), 1.0f);
  Step(hit, 2.0);
  // This brings the trigger to exactly 4 seconds; the end of the duration already counts as over.
  Step(trigger, 0.25);
  EXPECT_EQ(Eval(hit), 0.0f);
  EXPECT_EQ(Eval(trigger), 0.0f);
  // Time running on past the end must not carry the fade below 0.
  Step(hit, 3.0);
  EXPECT_EQ(Eval(hit), 0.0f);
  // A clone takes the clock with it.
  hit->OnContainerHit(Context(), m_Notice);
  Step(hit, 1.0);
  std::unique_ptr<ai::Perception_c> copy(hit->Clone());
  // One of the 4 seconds has passed on the original, so the copy reads 1 - 1 / 4 without having
  // been hit itself.
  EXPECT_FLOAT_EQ(copy->Evaluate(Context()), 0.75f);
  hit->Reset();
  EXPECT_EQ(Eval(hit), 0.0f);
}

TEST_F(PerceptionEventTest, ADialogueTermTakesItsOwnDialogueOrAnyWhenUnnamed) {
  ai::Perception_c* mine = Build("Perception.AfterDialogEnd(1, 2, 'well')");
  ai::Perception_c* any = Build("Perception.AfterDialogEnd(1, 2)");
  ai::Perception_c* begun = Build("Perception.AfterDialogBegin(1, 2, 'well')");
  ASSERT_TRUE(mine && any && begun);
  // The name starts with the one the term waits for, so a comparison of prefixes alone would
  // wrongly accept it.
  m_Notice.m_pszText = "wellspring";
  mine->OnDialogEnd(Context(), m_Notice);
  any->OnDialogEnd(Context(), m_Notice);
  begun->OnDialogEnd(Context(), m_Notice);
  EXPECT_EQ(Eval(mine), 0.0f) << "another dialogue's end";
  EXPECT_EQ(Eval(any), 1.0f);
  EXPECT_EQ(Eval(begun), 0.0f) << "an end is no beginning";
  m_Notice.m_pszText = "well";
  mine->OnDialogEnd(Context(), m_Notice);
  begun->OnDialogBegin(Context(), m_Notice);
  Step(mine, 0.5);
  EXPECT_FLOAT_EQ(Eval(mine), 0.75f);
  EXPECT_EQ(Eval(begun), 1.0f);
  m_Notice.m_pszText = nullptr;
  // The term still reads 1 from the first dialogue; without this reset the check below would pass
  // even if the nameless end were ignored.
  any->Reset();
  any->OnDialogEnd(Context(), m_Notice);
  EXPECT_EQ(Eval(any), 1.0f) << "a dialogue without a name is any dialogue";
}

// The pulse has a rise of 1 second and a fall of 2, the trigger a duration of 3. At 2.0 seconds
// the pulse is halfway down its fall: 1 - (2 - 1) / 2 = 0.5. At exactly 3.0 the trigger still
// holds, unlike the container trigger, which is already 0 at its end.
TEST_F(PerceptionEventTest, AScriptEventStartsAPulseThatRisesAndFalls) {
  ai::Perception_c* pulse = Build("Perception.AfterEvent(1, 1, 2, 'bell')");
  ai::Perception_c* trigger = Build("Perception.AfterEventTrigger(1, 3, 'bell')");
  ASSERT_TRUE(pulse && trigger);
  EXPECT_EQ(Eval(pulse), 0.0f) << "long past before any event";
  EXPECT_EQ(Eval(trigger), 0.0f);
  EXPECT_EQ(Manager()->GetCount(), 2);
  EXPECT_TRUE(Raise("bell"));
  const struct {
    double m_dAt;
    float m_fPulse;
    float m_fTrigger;
  } rows[] = {{0.5, 0.5f, 1.0f}, {1.0, 1.0f, 1.0f}, {2.0, 0.5f, 1.0f}, {3.0, 0.0f, 1.0f}, {3.25, 0.0f, 0.0f}};
  double at = 0.0;
  for (const auto& row : rows) {
    // The rows hold times since the event, while Step takes a length, so each row advances only by
    // the difference from the row before.
    Step(pulse, row.m_dAt - at);
    Step(trigger, row.m_dAt - at);
    at = row.m_dAt;
    EXPECT_FLOAT_EQ(Eval(pulse), row.m_fPulse) << at;
    EXPECT_EQ(Eval(trigger), row.m_fTrigger) << at;
  }
  // Another event's name is not heard; a reset makes it long past again.
  Raise("gong");
  EXPECT_EQ(Eval(pulse), 0.0f);
  Raise("bell");
  pulse->Reset();
  EXPECT_EQ(Eval(pulse), 0.0f);
}

TEST_F(PerceptionEventTest, ClonesRegisterTheirOwnHandlerAndStartLongPast) {
  ai::Perception_c* pulse = Build("Perception.AfterEvent(1, 0, 2, 'bell')");
  ASSERT_TRUE(pulse);
  Raise("bell");
  EXPECT_EQ(Eval(pulse), 1.0f) << "no rise starts the pulse at its top";
  std::unique_ptr<ai::Perception_c> copy(pulse->Clone());
  // The original reads 1 at this moment. The copy reads 0 because, unlike a container term, an
  // after-event term does not hand its elapsed time to a clone.
  EXPECT_EQ(copy->Evaluate(Context()), 0.0f);
  EXPECT_EQ(Manager()->GetCount(), 2);
  char name[32];
  static_cast<ai::PerceptionAfterEvent_c*>(copy.get())->m_pHandler->GetTypeName(name, sizeof(name));
  EXPECT_STREQ(name, "EventForPerception");
  Raise("bell");
  // The copy was registered on its own, so it hears this event without the original passing
  // anything on.
  EXPECT_EQ(copy->Evaluate(Context()), 1.0f);
  copy.reset();
  EXPECT_EQ(Manager()->GetCount(), 1) << "a destroyed term takes its handler with it";
  // Without a game client nothing registers, and the term still reads.
  g_pGameClient = nullptr;
  std::unique_ptr<ai::Perception_c> alone(pulse->Clone());
  EXPECT_EQ(static_cast<ai::PerceptionAfterEvent_c*>(alone.get())->m_pHandler, nullptr);
  EXPECT_EQ(alone->Evaluate(Context()), 0.0f);
  // The client is put back so that the terms left for the teardown are destroyed in the same
  // surroundings they were built in.
  g_pGameClient = &m_Client;
}

namespace {
// A handler that runs code of the test in the middle of a dispatch.
class ActionHandler_c : public EventHandler_c {
 public:
  // The base is given the script-event kind, the same one Raise dispatches with, so a name match
  // is enough to have the action run.
  ActionHandler_c(const char* name, std::function<void()> action)
      : EventHandler_c(name, kScriptEventKind), m_Action(std::move(action)) {}
  bool Run(const ScriptEvent_s&, const LuaFuncArgs_c*) override {
    m_Action();
    return true;
  }
  std::function<void()> m_Action;
};
}  // namespace

TEST_F(PerceptionEventTest, TheTermAndItsHandlerGoInAnyOrderEvenDuringADispatch) {
  // The term destroyed during a dispatch, before its handler's turn: the handler is not run and
  // is freed once the dispatch ends.
  auto* term = new ai::PerceptionAfterEvent_c(1.0f, 1.0, 1.0, "bell");
  // The pointer is captured by reference and set to null after the delete, which lets the test see
  // afterwards that the action ran.
  Manager()->AddHandler(new ActionHandler_c("bell", [&term] { delete term, term = nullptr; }));
  Manager()->AddHandler(new ActionHandler_c("bell", [] {}));
  // (The action handler was added after the term's: move the term's handler last.)
  ai::EventForPerception_c* handler = static_cast<ai::PerceptionAfterEvent_c*>(term)->m_pHandler;
  // Removing a handler does not free it: the same pointer is added again on the next line and then
  // stands behind both action handlers, so its turn comes after the term is gone.
  Manager()->RemoveHandler(handler);
  Manager()->AddHandler(handler);
  EXPECT_TRUE(Raise("bell"));
  EXPECT_EQ(term, nullptr);
  // Only the two action handlers are left; the handler of the destroyed term is no longer counted.
  EXPECT_EQ(Manager()->GetCount(), 2);
  Manager()->Clear();

  // The manager cleared first (a map unloaded): the term forgets its handler.
  auto* pulse = new ai::PerceptionAfterEvent_c(1.0f, 1.0, 1.0, "bell");
  m_Scripts.ClearScripts();
  EXPECT_EQ(pulse->m_pHandler, nullptr);
  // When its brain runs again it registers anew and hears the next event.
  pulse->Update(0.25, Context());
  ASSERT_NE(pulse->m_pHandler, nullptr);
  EXPECT_EQ(Manager()->GetCount(), 1);
  Raise("bell");
  // An elapsed time of 0 shows that the new handler is tied to this term and not merely present in
  // the manager.
  EXPECT_EQ(pulse->m_dElapsed, 0.0);
  delete pulse;
  EXPECT_EQ(Manager()->GetCount(), 0);

  // The manager cleared by a handler during a dispatch, then the term destroyed in the same
  // dispatch: the handler, queued by the clearing, is freed once.
  pulse = new ai::PerceptionAfterEvent_c(1.0f, 1.0, 1.0, "bell");
  // The term's handler is taken out and added again further down, so that the clearing action runs
  // before it. The term keeps its pointer to the handler in the meantime.
  Manager()->RemoveHandler(pulse->m_pHandler);
  Manager()->AddHandler(new ActionHandler_c("bell", [this, &pulse] {
    // This also clears the handler whose action is running. The action is stored inside that
    // handler, so the handler has to stay in memory until its Run has returned.
    Manager()->Clear();
    delete pulse;
    pulse = nullptr;
  }));
  Manager()->AddHandler(pulse->m_pHandler);
  EXPECT_TRUE(Raise("bell"));
  EXPECT_EQ(pulse, nullptr);
  EXPECT_EQ(Manager()->GetCount(), 0);

  // The whole script system goes first (its destructor): the term is left without a handler.
  auto* scripts = new test::RecordingScriptSystem;
  m_Client.m_pScripts = scripts;
  pulse = new ai::PerceptionAfterEvent_c(1.0f, 1.0, 1.0, "bell");
  ASSERT_NE(pulse->m_pHandler, nullptr);
  delete scripts;
  // The client pointed to the deleted system until here, so it gets the fixture's system back
  // before anything reaches for the scripts again.
  m_Client.m_pScripts = &m_Scripts;
  EXPECT_EQ(pulse->m_pHandler, nullptr);
  delete pulse;
}

// A behaviour takes 16 terms. The seventeenth is refused, and the count staying at 16 shows that
// no handler remains in the manager for a term that does not exist.
TEST_F(PerceptionEventTest, ATermThatCannotBeAttachedGoesWithItsHandler) {
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(Build("Perception.AfterEvent(1, 1, 1, 'bell')")) << i;
  EXPECT_EQ(Manager()->GetCount(), 16);
  EXPECT_EQ(Run("result = Perception.AfterEvent(1, 1, 1, 'bell')"), "false");
  EXPECT_EQ(Errors(), (Errors_t{"Perception_AfterEvent: error"}));
  EXPECT_EQ(Manager()->GetCount(), 16);
  ClearTerms();
  EXPECT_EQ(Manager()->GetCount(), 0);
}

TEST_F(PerceptionEventTest, RandomRerollsByItsPeriodAndFlagsAndNeverLoopsOverALongStep) {
  auto* mood = static_cast<ai::PerceptionRandom_c*>(Build("Perception.Random(0, 1, false, true, 5)"));
  ASSERT_TRUE(mood);
  EXPECT_EQ(mood->m_fWeight, 1.0f);
  const float first = Eval(mood);
  EXPECT_GE(first, 0.0f);
  EXPECT_LE(first, 1.0f);
  // Nineteen updates of 0.25 stay below the period of 5 seconds; the two further updates below
  // reach 5.25 and cross it once.
  Step(mood, 4.75);
  EXPECT_EQ(Eval(mood), first) << "no re-roll within the period";
  mood->OnBrainRestart();
  EXPECT_EQ(Eval(mood), first) << "no re-roll on a restart unless asked";
  Step(mood, 0.5);
  const float second = Eval(mood);
  EXPECT_NE(second, first);
  EXPECT_GE(mood->m_dCountdown, 0.0);
  mood->Reset();
  EXPECT_NE(Eval(mood), second) << "a reset re-rolls";
  std::unique_ptr<ai::Perception_c> copy(mood->Clone());
  // The clone takes over the value already rolled instead of drawing one of its own.
  EXPECT_EQ(copy->Evaluate(Context()), Eval(mood));

  // A period far below the step: one re-roll, the countdown back in 0..period at once.
  ai::PerceptionRandom_c quick(10.0f, 2.0f, true, false, 0.000001);
  const float before = quick.m_fValue;
  // Catching up period by period would take about ten million rounds here, 10 seconds over a
  // millionth of a second, so the countdown has to be restored in one go.
  quick.Update(10.0, Context());
  EXPECT_NE(quick.m_fValue, before);
  EXPECT_GE(quick.m_dCountdown, 0.0);
  EXPECT_LE(quick.m_dCountdown, 0.000001);
  EXPECT_GE(quick.m_fValue, 10.0f);
  quick.Update(std::nan(""), Context());
  EXPECT_GE(quick.m_dCountdown, 0.0) << "a step that is not a number restarts the countdown";
  // The word's shorter forms: reset re-rolls by default, a period of 0 never.
  auto* plain = static_cast<ai::PerceptionRandom_c*>(Build("Perception.Random(5, 0)"));
  ASSERT_TRUE(plain);
  // With a spread of 0 the roll can only give the first argument, so the reading is exact.
  EXPECT_EQ(Eval(plain), 5.0f);
  EXPECT_TRUE(plain->m_bRerollOnReset);
  EXPECT_FALSE(plain->m_bRerollOnRestart);
  EXPECT_EQ(plain->m_dPeriod, 0.0);
  ASSERT_TRUE(Build("Perception.Random(-3, 0, true, false)"));
  EXPECT_EQ(Eval(Last()), -3.0f) << "not clamped";
}

TEST_F(PerceptionEventTest, TimeInRisesBetweenItsTimesAndZeroTimesNeverDivide) {
  ai::Perception_c* window = Build("Perception.TimeIn(1, 10, 10)");
  ai::Perception_c* ramp = Build("Perception.TimeIn(1, 2, 4)");
  ASSERT_TRUE(window && ramp);
  Step(window, 9.75);
  Step(ramp, 3.0);
  // Equal times make a step: 9.75 is still outside, and 10.0 itself is already inside. The other
  // term is halfway from 2 to 4 at 3 seconds, hence 0.5.
  EXPECT_EQ(Eval(window), 0.0f);
  EXPECT_FLOAT_EQ(Eval(ramp), 0.5f);
  Step(window, 0.25);
  EXPECT_EQ(Eval(window), 1.0f);
  window->Reset();
  EXPECT_EQ(Eval(window), 0.0f);

  // Durations, rises and falls of zero: no NaN, a defined reading.
  struct Row_t {
    const char* m_pLine;
    float m_fAtEvent;
    float m_fLater;
  };
  const Row_t rows[] = {
      {"Perception.ContainerHit(1, 0)", 0.0f, 0.0f},
      {"Perception.AfterDialogBegin(1, 0)", 0.0f, 0.0f},
      {"Perception.AfterEvent(1, 0, 0, 'zero')", 0.0f, 0.0f},
      {"Perception.AfterEvent(1, 1, 0, 'zero')", 0.0f, 0.0f},
      {"Perception.AfterEventTrigger(1, 0, 'zero')", 0.0f, 0.0f},
      {"Perception.ContainerHit(1, -2)", 0.0f, 0.0f},
  };
  for (const Row_t& row : rows) {
    ClearTerms();
    ai::Perception_c* term = Build(row.m_pLine);
    ASSERT_TRUE(term) << row.m_pLine;
    // Each row's term is sent all the signals, so the table need not say which one it listens to;
    // the hooks and events it does not use leave it alone.
    term->OnContainerHit(Context(), m_Notice);
    term->OnDialogBegin(Context(), m_Notice);
    Raise("zero");
    EXPECT_EQ(Eval(term), row.m_fAtEvent) << row.m_pLine;
    Step(term, 2.0);
    EXPECT_EQ(Eval(term), row.m_fLater) << row.m_pLine;
  }
  // No fall: 1 at the top of the rise, 0 after it.
  ClearTerms();
  ai::Perception_c* step = Build("Perception.AfterEvent(1, 1, 0, 'zero')");
  Raise("zero");
  Step(step, 1.0);
  // The rise is over at exactly 1 second and still reads its top; one step later there is no fall
  // to divide by, and the term drops straight to 0.
  EXPECT_EQ(Eval(step), 1.0f);
  Step(step, 0.25);
  EXPECT_EQ(Eval(step), 0.0f);
}

TEST_F(PerceptionEventTest, ATermOfABrainThatDoesNotRunHearsScriptEventsButNoDialogues) {
  AIInstallCharacterLinks();
  ai::BrainSet_c* set = BrainSetAdd("village");
  auto* base = new ai::BrainFuzzy_c("base");
  base->Add(new test::RecordingBehavior("idle"));
  auto* asleep = new ai::BrainFuzzy_c("asleep");
  auto* dream = new test::RecordingBehavior("dream");
  // With no rise the pulse reads 1 right at the event, so the check below needs no updates, which
  // a sleeping brain would not give the term anyway.
  dream->AddTerm(new ai::PerceptionAfterEvent_c(1.0f, 0.0, 2.0, "bell"));
  dream->AddTerm(new ai::PerceptionAfterDialogEnd_c(1.0f, 2.0, ""));
  asleep->Add(dream);
  set->Add(base);
  set->Add(asleep);
  m_pOwner->SetBrains(set->m_apPrototypes, set->m_iCount, true, false);
  m_pOwner->ActivateTopBrain();
  // The terms are read through the brain found on the owner, not through the pointers created
  // above.
  ai::Brain_c* mine = CharacterFindBrain(m_pOwner, "asleep");
  ASSERT_TRUE(mine);
  ASSERT_STREQ(ActiveBrainName(m_pOwner), "base");
  Raise("bell");
  m_pOwner->OnDialogEnd("well");
  // The script event reaches the term through its own handler in the manager, whichever brain is
  // active. The dialogue comes through the character, and the sleeping brain does not get it.
  EXPECT_EQ(mine->m_apBehaviors[0]->m_apTerms[0]->Evaluate(Context()), 1.0f);
  EXPECT_EQ(mine->m_apBehaviors[0]->m_apTerms[1]->Evaluate(Context()), 0.0f);
  // The brains and the set lie outside the fixture's behaviour, so the test clears them itself,
  // while the event manager holding their handlers still exists.
  m_pOwner->ClearBrains();
  BrainSetsClear();
}

TEST_F(PerceptionEventTest, WrongArgumentsReportTheWordsTextAndAttachNothing) {
  const struct {
    const char* m_pLine;
    const char* m_pText;
  } rows[] = {
      {"Perception.AfterDialogBegin(1)", "Perception_AfterDialogBegin: error"},
      {"Perception.AfterDialogEnd(1, 2, 3)", "Perception_AfterDialogEnd: error"},
      {"Perception.ContainerHit('a', 2)", "Perception_ContainerHit: error"},
      {"Perception.ContainerHitTrigger(1)", "Perception_ContainerHitTrigger: error"},
      {"Perception.AfterEvent(1, 1, 1)", "Perception_AfterEvent: error"},
      {"Perception.AfterEventTrigger(1, 'bell')", "Perception_AfterEventTrigger: error"},
      {"Perception.Random(1, 2, true)", "Perception_Random: error"},
      {"Perception.Random(1, 2, 1, 1)", "Perception_Random: error"},
      {"Perception.TimeIn(1, 2)", "Perception_TimeIn: error"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Run(std::string("result = ") + row.m_pLine), "false") << row.m_pLine;
    EXPECT_EQ(Errors(), (Errors_t{row.m_pText})) << row.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  // The refused after-event words must leave no handler behind either.
  EXPECT_EQ(Manager()->GetCount(), 0);
  // No behaviour being defined.
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.AfterEvent(1, 1, 1, 'bell')"), "false");
  EXPECT_EQ(Errors(), (Errors_t{"Perception_AfterEvent: error"}));
  EXPECT_EQ(Manager()->GetCount(), 0);
  // A behaviour is put back because the teardown clears the terms of the one being defined.
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}
