// rpgTimeManagerTest.cpp -- the game clock: hours, minutes and day parts of a time, hour ranges
// over midnight, shifts, the pause and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "net/rpgTimeManager.h"
#include "tests/TestSupport.h"

namespace {
constexpr uint32_t kVersion = 0x00010000;

// Reads a clock from a stored block of a header and the clock's bytes.
bool Read(const std::string& bytes, rpgTimeManager_c* clock) {
  static int files = 0;
  const std::string name = "clock" + std::to_string(++files) + ".bin";
  const std::string path = test::ScratchDir() + "/" + name;
  if (!test::WriteFile(path, bytes) || !FileRegister(path.c_str())) return false;
  Readable_c in(FileOpen(name.c_str()), kVersion);
  in.SetRefusesDamage();
  return in.Open() && clock->Transfer(in);
}

rpgTimeManager_c ClockAt(double time) {
  rpgTimeManager_c clock;
  clock.m_dTime = time;
  return clock;
}

TEST(rpgTimeManagerTest, TheHourMinuteAndDayPartOfATime) {
  const struct {
    double m_dTime;
    int32_t m_iHour, m_iMinute, m_iDayPart;
  } cases[] = {
      {32400.0, 9, 0, 2},            // the default: 9:00 on day 0
      {0.0, 0, 0, 0},                // midnight of day 0
      {4 * 3600.0 - 1.0, 3, 59, 0},  // the last second of the first day part
      {4 * 3600.0, 4, 0, 1},         // the second begins on the hour
      {86400.0 - 1.0, 23, 59, 5},    // one second before the end of the first day
      {86400.0, 0, 0, 0},            // the next day: the time is never wrapped
      {172800.0, 0, 0, 0},           // 0:00 of day 2
      {2 * 86400.0 + 13.5 * 3600.0, 13, 30, 3},
      {-3600.0, 23, 0, 5},                 // before day 0 the hours run on backwards
      {-1e-12, 23, 59, 5},                 // a hair below midnight stays in the hour before it
      {-86400.0 * 1e6 - 60.0, 23, 59, 5},  // a minute before a midnight long past
      {double(NAN), 0, 0, 0},              // not finite: midnight, never an hour out of range
      {double(INFINITY), 0, 0, 0},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_dTime);
    const rpgTimeManager_c clock = ClockAt(each.m_dTime);
    int32_t hour = -1, minute = -1;
    clock.GetClockTime(&hour, &minute);
    EXPECT_EQ(hour, each.m_iHour);
    EXPECT_EQ(minute, each.m_iMinute);
    EXPECT_EQ(clock.GetDayPart(), each.m_iDayPart);
    EXPECT_EQ(clock.GetTimeOfDay(), each.m_iDayPart);
    EXPECT_GE(clock.GetHour(), 0.0f);
    EXPECT_LT(clock.GetHour(), 24.0f);
    EXPECT_EQ(clock.GetHourOfDay(), clock.GetHour());
  }
  EXPECT_EQ(ClockAt(32400.0).GetHour(), 9.0f);
  // The float nearest to an hour a hair below midnight would be 24 itself.
  EXPECT_EQ(ClockAt(86400.0 - 1e-4).GetHour(), std::nextafter(24.0f, 0.0f));
}

TEST(rpgTimeManagerTest, HourRangesHoldTheirEndsAndRunOverMidnightWhenReversed) {
  const struct {
    double m_dFrom, m_dTo, m_dHour;
    bool m_bIn;
  } cases[] = {
      {22, 6, 23, true},     {22, 6, 5, true}, {22, 6, 12, false}, {22, 6, 22, true},
      {22, 6, 6, true},      {8, 18, 8, true}, {8, 18, 18, true},  {8, 18, 7.99, false},
      {8, 18, 18.01, false}, {8, 8, 8, true},  {8, 8, 3, true},    {8, 8, 20, true},  // equal ends: always
  };
  for (const auto& each : cases) {
    const rpgTimeManager_c clock = ClockAt(each.m_dHour * 3600.0);
    EXPECT_EQ(clock.IsHourInRange(each.m_dFrom, each.m_dTo), each.m_bIn)
        << each.m_dFrom << ".." << each.m_dTo << " at " << each.m_dHour;
  }
}

TEST(rpgTimeManagerTest, AShiftPassesItsHoursInItsSecondsThenTheSpeedReturns) {
  rpgTimeManager_c clock;
  ASSERT_TRUE(clock.StartShift(10.0, 6.0));
  EXPECT_EQ(clock.m_dTemporarySpeed, 2160.0);
  EXPECT_FALSE(clock.StartShift(1.0, 1.0));  // one runs already
  for (int i = 0; i < 10; ++i) clock.Update(1.0);
  EXPECT_FALSE(clock.IsShifting());
  EXPECT_EQ(clock.m_dTime, 32400.0 + 6 * 3600.0);
  clock.Update(1.0);
  EXPECT_EQ(clock.m_dTime, 32400.0 + 6 * 3600.0 + 24.0);

  const struct {
    double m_dSeconds, m_dHours;
  } refused[] = {{0.0, 6.0},          {-1.0, 6.0},
                 {double(NAN), 6.0},  {double(INFINITY), 6.0},
                 {10.0, double(NAN)}, {10.0, double(-INFINITY)},
                 {1e-300, 1e300}};
  for (const auto& each : refused) {
    rpgTimeManager_c fresh;
    EXPECT_FALSE(fresh.StartShift(each.m_dSeconds, each.m_dHours)) << each.m_dSeconds << " " << each.m_dHours;
    EXPECT_FALSE(fresh.IsShifting());
    EXPECT_EQ(fresh.m_dSpeed, 24.0);
  }
}

TEST(rpgTimeManagerTest, AStoppedClockKeepsItsTimeAndItsShift) {
  rpgTimeManager_c clock;
  ASSERT_TRUE(clock.StartShift(10.0, 6.0));
  clock.m_bRunning = false;
  clock.Update(100.0);
  EXPECT_EQ(clock.m_dTime, 32400.0);
  EXPECT_EQ(clock.m_dTemporaryLeft, 10.0);
  clock.m_bRunning = true;
  clock.Update(5.0);
  EXPECT_EQ(clock.m_dTime, 32400.0 + 5 * 2160.0);
  EXPECT_TRUE(clock.IsShifting());
}

TEST(rpgTimeManagerTest, TheStoredFormIs25BytesWithoutTheRunningFlag) {
  rpgTimeManager_c clock;
  clock.m_dTime = 100000.5;
  ASSERT_TRUE(clock.StartShift(10.0, 6.0));
  clock.Update(4.0);
  clock.m_bRunning = false;
  const std::string path = test::ScratchDir() + "/clock.bin";
  {
    Writeable_c out(path.c_str(), kVersion);
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(clock.Transfer(out));
    ASSERT_TRUE(out.Close());
  }
  const std::string bytes = test::ReadFile(path);
  ASSERT_EQ(bytes.size(), 4u + 25u);

  rpgTimeManager_c back;
  back.m_dSpeed = 1.0;
  EXPECT_TRUE(Read(bytes, &back));
  EXPECT_TRUE(back.m_bRunning);
  EXPECT_EQ(back.m_dTime, clock.m_dTime);
  EXPECT_EQ(back.m_dSpeed, 24.0);
  EXPECT_EQ(back.m_dTemporarySpeed, 2160.0);
  EXPECT_EQ(back.m_dTemporaryLeft, 6.0);

  // A time that is not finite, and a cut block, are the stream's error.
  std::string damaged = bytes;
  const double nan = NAN;
  std::memcpy(&damaged[4], &nan, sizeof nan);
  rpgTimeManager_c refused;
  EXPECT_FALSE(Read(damaged, &refused));
  EXPECT_TRUE(std::isfinite(refused.m_dTime));
  EXPECT_FALSE(Read(bytes.substr(0, bytes.size() - 1), &refused));
}
}  // namespace
