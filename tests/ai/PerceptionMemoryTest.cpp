// PerceptionMemoryTest.cpp -- the event memories and timers: which events restart which memory,
// the fading and trigger readings, what a stopped behaviour forgets, the player's command and a
// cast that ends it, the spell-use ramp, the timer's cycle, the strobe and the action window, and
// the times of 0 or less that must never divide.
#include <gtest/gtest.h>

#include <memory>

#include "ai/PerceptionMemory.h"
#include "spells/rpgSpellInfo.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// Builds terms from their Lua words, sends them events through their hooks, moves their time on
// with Update and checks the reading after each stage. Time passes for a term only through Update,
// so each expected value follows from the steps taken since the last event. The tests cover
// fading, triggers, ramps, cycles and windows, then degenerate times and refused arguments.
class PerceptionMemoryTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before the memory words are added to it.
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionMemoryWords);
  }
  void Step(ai::Perception_c* term, double seconds, double dt = 0.25) {
    // Makes whole steps of dt until the time is covered: 1.0 second at 0.25 is four updates, and 0
    // seconds is none. The 1e-9 margin keeps a rounding error in the sum from adding one step too
    // many. A time that is no multiple of dt is rounded up.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) term->Update(dt, Context());
  }
  static CharacterBrainNotice_t Command(bool flag) {
    CharacterBrainNotice_t notice;
    // The state of the flag travels in the first value of the notice: 1 for on, 0 for off.
    notice.m_aiValues[0] = flag ? 1 : 0;
    return notice;
  }
  // A default notice, for events whose contents don't matter to the test.
  CharacterBrainNotice_t m_Notice;
};

TEST_F(PerceptionMemoryTest, ACryFadesOverItsDurationAndTheAlertsListenToOneEventEach) {
  ai::Perception_c* cry = Build("Perception.Cry(1, 4)");
  ai::Perception_c* cryAlert = Build("Perception.CryAlert(1, 4)");
  ai::Perception_c* generator = Build("Perception.GeneratorAlert(1, 4)");
  ai::Perception_c* trigger = Build("Perception.CryTrigger(1, 4)");
  ASSERT_TRUE(cry && cryAlert && generator && trigger);
  EXPECT_EQ(Eval(cry), 0.0f);
  cry->OnCry(Context(), m_Notice);
  EXPECT_EQ(Eval(cry), 1.0f);
  Step(cry, 1.0);
  // One of four seconds has passed: 1 - 1/4 = 0.75.
  EXPECT_FLOAT_EQ(Eval(cry), 0.75f);
  Step(cry, 1.0);
  cry->OnGeneratorAlert(Context(), m_Notice);
  EXPECT_EQ(Eval(cry), 1.0f) << "a second event restarts it";
  Step(cry, 4.0);
  EXPECT_EQ(Eval(cry), 0.0f);
  // CryAlert hears cries only, GeneratorAlert the generator's alerts only.
  cryAlert->OnGeneratorAlert(Context(), m_Notice);
  generator->OnCry(Context(), m_Notice);
  EXPECT_EQ(Eval(cryAlert), 0.0f);
  EXPECT_EQ(Eval(generator), 0.0f);
  cryAlert->OnCry(Context(), m_Notice);
  generator->OnGeneratorAlert(Context(), m_Notice);
  // The trigger is started by the generator's alert here, so like Cry it listens to both events.
  trigger->OnGeneratorAlert(Context(), m_Notice);
  for (ai::Perception_c* term : {cryAlert, generator, trigger}) Step(term, 3.75);
  // 1 - 3.75/4 = 0.0625, just before the end, where the trigger still reads a full 1.
  EXPECT_FLOAT_EQ(Eval(cryAlert), 0.0625f);
  EXPECT_EQ(Eval(trigger), 1.0f) << "a trigger reads 1 for the whole duration";
  // This brings the trigger to exactly 4 seconds, and the end itself already reads 0.
  Step(trigger, 0.25);
  EXPECT_EQ(Eval(trigger), 0.0f);
}

TEST_F(PerceptionMemoryTest, AStoppedBehaviourForgetsHitsAndCastsButNotCries) {
  // Each row pairs a word with the hook that starts its memory, held as a pointer to member so
  // that one loop can drive them all. m_bForgets tells whether OnBehaviorStop clears it.
  const struct {
    const char* m_pLine;
    void (ai::Perception_c::*m_pHook)(AIContext*, const CharacterBrainNotice_t&);
    bool m_bForgets;
  } rows[] = {
      {"Perception.Hit(1, 3)", &ai::Perception_c::OnHit, true},
      {"Perception.HitTrigger(1, 3)", &ai::Perception_c::OnHit, true},
      {"Perception.CastReceived(1, 3)", &ai::Perception_c::OnCastReceived, true},
      {"Perception.CastReceivedTrigger(1, 3)", &ai::Perception_c::OnCastReceived, true},
      {"Perception.Cry(1, 3)", &ai::Perception_c::OnCry, false},
      {"Perception.Combat(1, 3)", &ai::Perception_c::OnCombat, false},
      {"Perception.CombatTrigger(1, 3)", &ai::Perception_c::OnCombat, false},
      {"Perception.Click(1, 3)", &ai::Perception_c::OnClick, false},
      {"Perception.ClickTrigger(1, 3)", &ai::Perception_c::OnClick, false},
  };
  for (const auto& row : rows) {
    // Removes the term of the previous row, so its pointer must not be used after this.
    ClearTerms();
    ai::Perception_c* term = Build(row.m_pLine);
    ASSERT_TRUE(term) << row.m_pLine;
    (term->*row.m_pHook)(Context(), m_Notice);
    Step(term, 1.5);
    // Halfway through the 3 seconds, a fading memory and a trigger don't read alike. Comparing
    // with the value just before the stop lets one check serve both kinds.
    const float before = Eval(term);
    EXPECT_GT(before, 0.0f) << row.m_pLine;
    term->OnBehaviorStop();
    EXPECT_EQ(Eval(term), row.m_bForgets ? 0.0f : before) << row.m_pLine;
    // A reset forgets every memory.
    (term->*row.m_pHook)(Context(), m_Notice);
    term->Reset();
    EXPECT_EQ(Eval(term), 0.0f) << row.m_pLine;
  }
}

TEST_F(PerceptionMemoryTest, AUserCommandHoldsWhileItsFlagIsOnAndAfterForItsDuration) {
  auto* command = static_cast<ai::Perception_UserCommand_c*>(Build("Perception.UserCommand(1, 2, true)"));
  auto* plain = static_cast<ai::Perception_UserCommand_c*>(Build("Perception.UserCommand(1, 2)"));
  // The text in the duration's place is skipped and the 3 after it is not taken instead, so the
  // duration stays 0.
  auto* bare = static_cast<ai::Perception_UserCommand_c*>(Build("Perception.UserCommand(1, 'x', 3)"));
  auto* trigger = Build("Perception.UserCommandTrigger(1, 2)");
  ASSERT_TRUE(command && plain && bare && trigger);
  EXPECT_TRUE(command->m_bResetOnCast);
  EXPECT_FALSE(plain->m_bResetOnCast);
  EXPECT_EQ(plain->m_fDuration, 2.0f);
  EXPECT_EQ(bare->m_fDuration, 0.0f) << "arguments of other types are ignored";
  for (ai::Perception_c* term :
       {static_cast<ai::Perception_c*>(command), static_cast<ai::Perception_c*>(plain), trigger}) {
    term->OnUserCommand(Context(), Command(true));
    // Twenty updates of 5 seconds, far beyond the 2-second duration, which must not start to run
    // while the flag is on.
    Step(term, 100.0, 5.0);
    EXPECT_EQ(Eval(term), 1.0f) << "as long as the flag is on";
    term->OnUserCommand(Context(), Command(false));
    Step(term, 1.5);
    EXPECT_EQ(Eval(term), 1.0f);
    // 1.5 + 0.75 = 2.25 seconds since the flag went off, past the duration of 2.
    Step(term, 0.75);
    EXPECT_EQ(Eval(term), 0.0f) << "two seconds after the flag went off";
  }
  // A cast received ends the after-time of the one that resets on casts.
  for (auto* term : {command, plain}) {
    // The after-time had already run out in the loop above. A further command with the flag off
    // starts it again, which is why plain reads 1 at the end.
    term->OnUserCommand(Context(), Command(false));
    Step(term, 0.5);
    term->OnCastReceived(Context(), m_Notice);
    // Only 0.51 of the 2 seconds are used up by now, so a reading of 0 can come only from the
    // cast.
    term->Update(0.01, Context());
  }
  EXPECT_EQ(Eval(command), 0.0f);
  EXPECT_EQ(Eval(plain), 1.0f);
}

TEST_F(PerceptionMemoryTest, AfterUsingASpellTheRampRisesThenFalls) {
  ai::Perception_c* any = Build("Perception.AfterUseSpell(1, 1, 3, '')");
  ai::Perception_c* named = Build("Perception.AfterUseSpell(1, 1, 3, 'fireball')");
  ASSERT_TRUE(any && named);
  EXPECT_EQ(Eval(any), 0.0f) << "long ago";
  any->OnSpellUsed(Context(), m_Notice);
  // The times add up from row to row. With a rise of 1 second and a fall of 3, the readings are
  // 0.5 at 0.5 s, the top at 1 s, 1 - 1.5/3 = 0.5 at 2.5 s, and 0 at 4 s.
  const struct {
    double m_dAfter;
    float m_fValue;
  } rows[] = {{0.5, 0.5f}, {0.5, 1.0f}, {1.5, 0.5f}, {1.5, 0.0f}};
  for (const auto& row : rows) {
    Step(any, row.m_dAfter);
    EXPECT_FLOAT_EQ(Eval(any), row.m_fValue);
  }
  // A named term starts only for a use of that spell.
  rpgSpellInfo_c other, fireball;
  other.m_szName = "frost";
  fireball.m_szName = "fireball";
  CharacterBrainNotice_t use;
  // This notice has no record, so it names no spell and must not start the named term. The next
  // use has a record, but of another spell.
  named->OnSpellUsed(Context(), use);
  use.m_pRecord = &other;
  named->OnSpellUsed(Context(), use);
  // The ramp starts at 0, so a wrongly started term would show only after some time: it would read
  // 0.5 here.
  named->Update(0.5, Context());
  EXPECT_EQ(Eval(named), 0.0f);
  use.m_pRecord = &fireball;
  named->OnSpellUsed(Context(), use);
  named->Update(0.5, Context());
  EXPECT_FLOAT_EQ(Eval(named), 0.5f);
  named->Reset();
  EXPECT_EQ(Eval(named), 0.0f);
}

TEST_F(PerceptionMemoryTest, ATimerFallsAndRisesOverItsPeriodAndClonesKeepThePhase) {
  ai::Perception_c* timer = Build("Perception.Timer(1, 1, 1, 10, false)");
  ASSERT_TRUE(timer);
  // The period is 10 seconds with a fall of 1 and a rise of 1: from 1 down to 0 in the first
  // second, 0 until second 9, then up to 1 again at 10, where the next cycle begins.
  const struct {
    double m_dAt;
    float m_fValue;
  } rows[] = {{0, 1}, {0.5, 0.5f}, {1, 0}, {5, 0}, {9, 0}, {9.5, 0.5f}, {10, 1}, {10.5, 0.5f}};
  double at = 0.0;
  for (const auto& row : rows) {
    // The rows give absolute times, so only the difference from the previous row is stepped. The
    // first row makes no update and reads the timer as built.
    Step(timer, row.m_dAt - at, 0.5);
    at = row.m_dAt;
    EXPECT_FLOAT_EQ(Eval(timer), row.m_fValue) << row.m_dAt;
  }
  std::unique_ptr<ai::Perception_c> clone(timer->Clone());
  EXPECT_FLOAT_EQ(Eval(clone.get()), 0.5f) << "the clone runs in step";
  timer->Reset();
  // With the random phase switched off, a reset goes back to the start of the cycle, where the
  // timer reads 1.
  EXPECT_EQ(Eval(timer), 1.0f);
  // Random phases come from the order the terms were built in: two terms differ.
  auto* first = static_cast<ai::PerceptionTimer_c*>(Build("Perception.Timer(1, 1, 1, 10)"));
  auto* second = static_cast<ai::PerceptionTimer_c*>(Build("Perception.Timer(1, 1, 1, 10)"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->m_dPhase, second->m_dPhase);
  // A phase is an offset into the cycle, so it lies within the 10-second period.
  EXPECT_GE(first->m_dPhase, 0.0);
  EXPECT_LE(first->m_dPhase, 10.0);
}

TEST_F(PerceptionMemoryTest, AStrobeFiresAfterItsIntervalAndTheActionWindowOpensAfterItsDelay) {
  ai::Perception_c* strobe = Build("Perception.Strobe(1, 5, 0)");
  ai::Perception_c* action = Build("Perception.ActionTime(1, 2, 3)");
  ASSERT_TRUE(strobe && action);
  // The interval is 5 and the initial delay 0, so the very first update fires.
  strobe->Update(0.1, Context());
  EXPECT_EQ(Eval(strobe), 1.0f) << "no initial delay";
  // Stopping the behaviour begins the wait anew. The steps below reach 4.75 seconds, still silent,
  // and then exactly 5.
  strobe->OnBehaviorStop();
  Step(strobe, 4.75);
  EXPECT_EQ(Eval(strobe), 0.0f);
  Step(strobe, 0.25);
  EXPECT_EQ(Eval(strobe), 1.0f) << "five seconds after its behaviour stopped";
  // The window opens after 2 seconds and lasts 3. The times add up to 1.75, 2.25, 4.75, 5.25 and
  // 15.25, so it is open in the second and third rows and doesn't open again by itself. The first
  // round runs without OnBehaviorStart.
  const struct {
    double m_dFor;
    float m_fValue;
  } rows[] = {{1.75, 0}, {0.5, 1}, {2.5, 1}, {0.5, 0}, {10, 0}};
  for (const auto& row : rows) {
    Step(action, row.m_dFor);
    EXPECT_EQ(Eval(action), row.m_fValue) << row.m_dFor;
  }
  action->OnBehaviorStart();
  Step(action, 2.25);
  EXPECT_EQ(Eval(action), 1.0f) << "the start opened a new round";
  action->OnBehaviorStart();
  // The round is 2.25 + 3.0 = 5.25 seconds old, past its end at 5. Had the second start restarted
  // it, 3.0 would lie inside the window and read 1.
  Step(action, 3.0);
  EXPECT_EQ(Eval(action), 0.0f) << "a running countdown is not restarted";
}

TEST_F(PerceptionMemoryTest, TimesOfZeroOrLessReadAsStepsAndNeverAsNaN) {
  const char* lines[] = {"Perception.Cry(1, 0)",
                         "Perception.Hit(1, -2)",
                         "Perception.CastReceivedTrigger(1, 0)",
                         "Perception.AfterUseSpell(1, 0, 0, '')",
                         "Perception.AfterUseSpell(1, -1, 2, '')",
                         "Perception.Timer(1, 0, 0, 0, true)",
                         "Perception.Timer(1, -1, 0, 5, false)",
                         "Perception.Strobe(1, 0)",
                         "Perception.ActionTime(1, 0, 0)",
                         "Perception.Cry(1, 0/0)"};
  for (const char* line : lines) {
    ClearTerms();
    ai::Perception_c* term = Build(line);
    ASSERT_TRUE(term) << line;
    // Every term gets all four events, whichever it listens to, and is read both right after them
    // and half a second on in each further round.
    for (int i = 0; i < 6; ++i) {
      term->OnCry(Context(), m_Notice);
      term->OnHit(Context(), m_Notice);
      term->OnCastReceived(Context(), m_Notice);
      term->OnSpellUsed(Context(), m_Notice);
      const float value = Eval(term);
      // NaN is the one value that differs from itself.
      EXPECT_FALSE(value != value) << line;
      EXPECT_GE(value, 0.0f) << line;
      EXPECT_LE(value, 1.0f) << line;
      term->Update(0.5, Context());
    }
  }
  // A memory without duration reads 0 even right after its event; a spell use with no rise is
  // at once at the top, with no fall it drops at once after.
  ClearTerms();
  ai::Perception_c* cry = Build("Perception.Cry(1, 0)");
  cry->OnCry(Context(), m_Notice);
  EXPECT_EQ(Eval(cry), 0.0f);
  ai::Perception_c* step = Build("Perception.AfterUseSpell(1, 0, 0, '')");
  step->OnSpellUsed(Context(), m_Notice);
  EXPECT_EQ(Eval(step), 1.0f);
  // With no fall, the first update after the use already ends the ramp.
  step->Update(0.1, Context());
  EXPECT_EQ(Eval(step), 0.0f);
}

TEST_F(PerceptionMemoryTest, TheWordsRefuseWrongArgumentsWithTheirTexts) {
  // The lines have too few arguments, one too many, or one of a wrong type, such as the 5 in Timer
  // where true or false belongs.
  const struct {
    const char* m_pLine;
    const char* m_pError;
  } lines[] = {
      {"Perception.Cry(1)", "Perception_Cry: error"},
      {"Perception.HitTrigger(1, 2, 3)", "Perception_HitTrigger: error"},
      {"Perception.Click(1)", "Perception_Click args error"},
      {"Perception.ClickTrigger('a', 1)", "Perception_ClickTrigger args error"},
      {"Perception.UserCommand()", "Perception_UserCommand: error"},
      {"Perception.UserCommandTrigger(1)", "Perception_UserCommandTrigger: error"},
      {"Perception.AfterUseSpell(1, 2, 3)", "Perception_AfterUseSpell: error"},
      {"Perception.Timer(1, 2, 3, 4, 5)", "Perception_Timer: error"},
      {"Perception.Strobe(1)", "Perception_Strobe: error"},
      {"Perception.ActionTime(1, 2)", "Perception_ActionTime: error"},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(Run(std::string("result = ") + line.m_pLine), "false") << line.m_pLine;
    EXPECT_EQ(Errors(), Errors_t{line.m_pError}) << line.m_pLine;
  }
  // A refused word must not leave a half-built term on the behaviour.
  EXPECT_EQ(TermCount(), 0);
  // The click words tell a word out of place, and say nothing when only attaching fails.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(Build("Perception.Cry(1, 1)"));
  // The sixteen terms above have filled the behaviour. The arguments are right, so the word
  // returns false and reports nothing.
  EXPECT_EQ(Run("result = Perception.Click(1, 2)"), "false");
  EXPECT_TRUE(Errors().empty());
  delete m_Record.m_pBehavior;
  // With no behaviour the word is out of place. That is told apart from a full one by its own
  // message.
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.ClickTrigger(1, 2)"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_ClickTrigger unexpected here"});
  // Gives the record a live behaviour again in place of the one deleted above.
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}
}  // namespace
