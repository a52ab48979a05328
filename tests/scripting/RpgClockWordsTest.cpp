// RpgClockWordsTest.cpp -- the "Rpg" words of the game clock and the scripts' globals on a played
// map: hours and periods through the day and over several days, stamps in both orders, a
// fast-forward refused while one runs or for a duration of 0, globals that default once, and the
// game guide setting.
#include "core/ModuleQrnConfig.h"
#include "net/GameNetMapMessages.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Sets the game clock or the settings directly, calls the Lua words that read or change them, and
// compares the answers and the packets. The clock counts seconds, and the words turn them into
// hours, periods and differences. The saved guide setting is the one piece of state that must
// outlive a test unchanged, since it sits in the global engine settings.
class RpgClockWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    m_bSavedGuide = g_EngineSettings.m_bClGameGuide;
  }
  void TearDown() override {
    // Put back before the base class takes the map down. The settings are global, so a value left
    // behind would reach the tests that run next.
    g_EngineSettings.m_bClGameGuide = m_bSavedGuide;
    RpgWordsTest::TearDown();
  }
  uint8_t m_bSavedGuide = 0;
};

TEST_F(RpgClockWordsTest, TheHourAndThePeriodFollowTheClockThroughEveryDay) {
  // The hour is the time within the day divided by 3600. Three days and 54000 seconds are 313200;
  // without the 259200 of the full days 54000 remain, which is hour 15.
  const struct {
    double m_dClock;
    const char* m_pszHour;
    const char* m_pszPeriod;
  } cases[] = {
      {0.0, "0", "night"},
      {4.0 * 3600.0, "4", "morning"},
      {10.0 * 3600.0, "10", "day"},
      {54000.0, "15", "evening"},
      {17.0 * 3600.0, "17", "evening"},  // the fifth period has no name of its own
      {23.0 * 3600.0, "23", "evening"},  // nor the sixth
      {3.0 * 86400.0 + 54000.0, "15", "evening"},
      {40.0 * 86400.0 + 4.0 * 3600.0, "4", "morning"},
  };
  for (const auto& c : cases) {
    Game()->m_Clock.m_dTime = c.m_dClock;
    EXPECT_TRUE(CallTwice("Rpg.GetTime(1, 2)", c.m_pszHour).empty()) << c.m_dClock;
    EXPECT_TRUE(CallTwice("Rpg.GetTimeOfDay()", c.m_pszPeriod).empty()) << c.m_dClock;
  }
  // At 24 times real speed a game hour lasts 3600 / 24 = 150 seconds. Unwanted arguments are
  // ignored without a report.
  EXPECT_TRUE(CallTwice("Rpg.GetTimeMultiplier('x')", "24").empty());
}

TEST_F(RpgClockWordsTest, StampsGiveTheGameHoursBetweenThemEitherWay) {
  Game()->m_Clock.m_dTime = 7200.0;
  ASSERT_TRUE(Run("first = Rpg.TimeStamp()"));
  Game()->m_Clock.m_dTime = 7200.0 + 5.5 * 3600.0;
  ASSERT_TRUE(Run("second = Rpg.TimeStamp() a = Rpg.TimeStampDiff(first, second) "
                  "b = Rpg.TimeStampDiff(second, first) c = Rpg.TimeStampDiff(first) d = Rpg.TimeStampDiff('1', 2)"));
  // The stamp is the raw clock in seconds; only the difference is in hours: (27000 - 7200) / 3600
  // = 5.5. A missing stamp or one given as a string yields 0 with no report, so 0 can also mean a
  // bad argument.
  EXPECT_EQ(Global("first"), "7200");
  EXPECT_EQ(Global("a"), "5.5");
  EXPECT_EQ(Global("b"), "-5.5");
  EXPECT_EQ(Global("c"), "0");
  EXPECT_EQ(Global("d"), "0");
  EXPECT_TRUE(Said().empty());
}

TEST_F(RpgClockWordsTest, AFastForwardRunsOnceAtTheRateOfItsHoursOverItsDuration) {
  // Lua's 1/0 is infinity and 0/0 is NaN, and both are refused like 0 and negative durations. A
  // refusal must leave no trace: no report, no shift and no message.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
  } refused[] = {{"Rpg.TimeShift(0, 6)", "false"},
                 {"Rpg.TimeShift(-1, 6)", "false"},
                 {"Rpg.TimeShift(1/0, 6)", "false"},
                 {"Rpg.TimeShift(0/0, 6)", "false"},
                 {"Rpg.TimeShift(10)", "false"},
                 {"Rpg.TimeShift('10', 6)", "false"}};
  for (const auto& c : refused) EXPECT_TRUE(CallTwice(c.m_pszCall, c.m_pszResult).empty()) << c.m_pszCall;
  EXPECT_FALSE(Game()->m_Clock.IsShifting());
  EXPECT_TRUE(MessageIds(ToClient()).empty());

  ASSERT_TRUE(Run("a = Rpg.TimeShift(10, 6)"));
  EXPECT_EQ(Global("a"), "true");
  // Six hours in ten seconds is 6 * 3600 / 10 = 2160. The refused call below would have given 3600
  // / 5 = 720, so an unchanged 2160 shows that the running shift was not touched.
  EXPECT_DOUBLE_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
  NetMsgTimeShift_t shift;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_TIMESHIFT, &shift));
  EXPECT_DOUBLE_EQ(shift.m_dDuration, 10.0);
  EXPECT_DOUBLE_EQ(shift.m_dHours, 6.0);
  ASSERT_TRUE(Run("b = Rpg.TimeShift(5, 1)"));
  EXPECT_EQ(Global("b"), "false") << "one runs already";
  EXPECT_DOUBLE_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
}

TEST_F(RpgClockWordsTest, AGlobalTakesItsDefaultOnceAndSettingOneAnswersNothing) {
  ASSERT_TRUE(Run("a = Rpg.GetGlobalVar('counter', 0) b = Rpg.GetGlobalVar('counter', 5) "
                  "c = Rpg.GetGlobalVar('unset') d = counter"));
  EXPECT_EQ(Global("a"), "0");
  // The first call stored its default of 0, so the 5 is not used; 0 counts as a set value. Without
  // a default the variable stays unset.
  EXPECT_EQ(Global("b"), "0");
  EXPECT_EQ(Global("c"), "nil");
  EXPECT_EQ(Global("unset"), "nil");
  EXPECT_EQ(Global("d"), "0");
  ASSERT_TRUE(Run("n = select('#', Rpg.SetGlobalVar('counter', 'seven')) e = Rpg.GetGlobalVar('counter', 1)"));
  EXPECT_EQ(Global("n"), "0");
  EXPECT_EQ(Global("e"), "seven");
  EXPECT_TRUE(Said().empty());

  // Raw: a metatable on the globals is not asked.
  ASSERT_TRUE(Run("setmetatable(_G, {__index = function() return 'meta' end, __newindex = function() end}) "
                  "local v = Rpg.GetGlobalVar('fresh', 3) setmetatable(_G, nil) f = v g = fresh"));
  // While the metatable is in place, a normal read would answer 'meta' and a normal write would be
  // swallowed. The result goes through a local, and f and g are assigned after the metatable is
  // removed, or their own writes would be lost too.
  EXPECT_EQ(Global("f"), "3");
  EXPECT_EQ(Global("g"), "3");

  const struct {
    const char* m_pszCall;
    const char* m_pszSaid;
  } errors[] = {{"Rpg.GetGlobalVar(1)", "Lua Error: Lua GetGlobalVar: args error"},
                {"Rpg.GetGlobalVar('a', 1, 2)", "Lua Error: Lua GetGlobalVar: args error"}};
  for (const auto& c : errors) EXPECT_EQ(CallTwice(c.m_pszCall, "nil").back(), c.m_pszSaid) << c.m_pszCall;
  ASSERT_TRUE(Run("n = select('#', Rpg.SetGlobalVar('only'))"));
  EXPECT_EQ(Global("n"), "0");
  EXPECT_EQ(Said().back(), "Lua Error: Lua SetGlobalVar: args error");
}

TEST_F(RpgClockWordsTest, ThePromptsAreTheGameGuideSetting) {
  // The setting is changed between the calls, so the word has to read it on each call rather than
  // keep an earlier value.
  g_EngineSettings.m_bClGameGuide = 1;
  EXPECT_TRUE(CallTwice("Rpg.GetPrompts()", "true").empty());
  g_EngineSettings.m_bClGameGuide = 0;
  EXPECT_TRUE(CallTwice("Rpg.GetPrompts(1)", "false").empty());
}
}  // namespace
