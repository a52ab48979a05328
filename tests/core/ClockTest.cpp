// ClockTest.cpp -- the engine clock on both sources, before and after the timer module starts.
#include <gtest/gtest.h>

#include <atomic>

#include "core/Clock.h"
#include "platform/win32/Win32Time.h"

namespace {
std::atomic<ULONGLONG> g_now{0};
std::atomic<ULONGLONG> g_step{0};
ULONGLONG TestClock() { return g_now.fetch_add(g_step); }

class ClockTest : public testing::Test {
 protected:
  void SetUp() override {
    g_now = 0;
    g_step = 0;
  }
  void TearDown() override {
    if (GetModuleTimer()->IsStarted()) GetModuleTimer()->Shutdown();
    Win32SetClockHook(nullptr);
    Win32SetPerformanceCounterPresent(true);
  }
};
}  // namespace

// These run the timer module's start in a fresh process (the death-test child re-runs the
// program), since the clock source and the start time are chosen once per process.
TEST_F(ClockTest, BeforeTheTimerStartsTheClockIsTheMillisecondClock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_now = 5123456789ull;
        Win32SetClockHook(TestClock);
        bool ok = TimeGetSeconds() == 5.123;
        GetModuleTimer()->Init();
        ok = ok && TimeGetSeconds() == 5.123456789;
        std::exit(ok ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(ClockTest, SinceStartIsNearZeroAfterTheTimerStartsAndNeverNegative) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GetModuleTimer()->Init();
        double first = TimeGetSecondsSinceStart();
        bool ok = first >= 0.0 && first < 0.25;
        double last = first;
        for (int i = 0; i < 1000 && ok; ++i) {
          double now = TimeGetSecondsSinceStart();
          ok = now >= last;
          last = now;
        }
        std::exit(ok ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(ClockTest, PerformanceCounterGivesMicrosecondSteps) {
  g_now = 1000000000ull;
  Win32SetClockHook(TestClock);
  ASSERT_TRUE(GetModuleTimer()->Init());
  EXPECT_EQ(Win32GetOpenTimePeriods(), 0);
  const double a = TimeGetSeconds();
  g_now += 3000;  // 3 microseconds
  const double b = TimeGetSeconds();
  EXPECT_NEAR(b - a, 3e-6, 1e-9);

  // The real counter: two calls a moment apart differ by little and never go back.
  Win32SetClockHook(nullptr);
  const double c = TimeGetSeconds();
  const double d = TimeGetSeconds();
  EXPECT_GE(d, c);
  EXPECT_LT(d - c, 0.01);
}

TEST_F(ClockTest, WithoutACounterTheMillisecondClockIsUsedAtOneMillisecond) {
  Win32SetPerformanceCounterPresent(false);
  g_now = 1000400000ull;  // 1000.4 ms
  Win32SetClockHook(TestClock);
  const int openBefore = Win32GetOpenTimePeriods();
  ASSERT_TRUE(GetModuleTimer()->Init());
  EXPECT_EQ(Win32GetOpenTimePeriods(), openBefore + 1);
  EXPECT_DOUBLE_EQ(TimeGetSeconds(), 1.0);
  g_now = 1000900000ull;
  EXPECT_DOUBLE_EQ(TimeGetSeconds(), 1.0);
  g_now = 1001000000ull;
  EXPECT_DOUBLE_EQ(TimeGetSeconds(), 1.001);
  // The millisecond clock is an unsigned 32-bit count: it wraps.
  g_now = (4294967296ull + 7) * 1000000ull;
  EXPECT_DOUBLE_EQ(TimeGetSeconds(), 0.007);

  GetModuleTimer()->Shutdown();
  EXPECT_EQ(Win32GetOpenTimePeriods(), openBefore);
  EXPECT_FALSE(GetModuleTimer()->IsStarted());
}

TEST_F(ClockTest, WaitingPollsTheClock) {
  Win32SetClockHook(TestClock);
  ASSERT_TRUE(GetModuleTimer()->Init());
  // A frozen clock: a wait of 0 must return at once, or this would never end.
  EXPECT_EQ(TimeWaitSeconds(0.0), 0.0);
  EXPECT_EQ(TimeWaitSeconds(-1.0), -1.0);
  // A clock that moves 1 ms a reading: a 5 ms wait takes a handful of readings.
  g_step = 1000000;
  const ULONGLONG before = g_now;
  EXPECT_EQ(TimeWaitSeconds(0.005), 0.005);
  EXPECT_GE(g_now - before, 5000000ull);
  EXPECT_LE(g_now - before, 8000000ull);
}

TEST_F(ClockTest, TheTimerModuleIsRegisteredUnderItsName) {
  EXPECT_STREQ(GetModuleTimer()->GetName(), "ModuleTimer_c");
  EXPECT_EQ(GetModuleTimer()->GetDependencies(), nullptr);
  const uint64_t a = ReadTimeStampCounter();
  const uint64_t b = ReadTimeStampCounter();
  EXPECT_GE(b, a);
}
