// MessageLoopTest.cpp -- the loop's frame throttle, idle turns, the lock, waiting and quitting.
#include <vector>

#include "platform/win32/Win32Timer.h"
#include "tests/core/EntryFixture.h"

namespace {
struct LoopRecord {
  std::vector<double> frames;         // frame-start time of each frame
  std::vector<uint64_t> idleTimesMs;  // the queue's clock at each idle turn
  int idleTurns = 0;
  int quitAfterTurns = 0;
  bool frameHeldTheLock = true;
  bool idleHeldTheLock = true;
  bool frameSawItsFlag = true;
  bool idleSawNoFrameFlag = true;
} g_record;

void RecordFrame() {
  if (g_record.frames.empty()) g_record.frameHeldTheLock = !test::AppLockIsFree();
  g_record.frameSawItsFlag &= g_bAppLockHeldByFrame;
  g_record.frames.push_back(g_dFrameStartTime);
}

void RecordIdle() {
  if (g_record.idleTurns == 0) g_record.idleHeldTheLock = !test::AppLockIsFree();
  g_record.idleSawNoFrameFlag &= !g_bAppLockHeldByFrame;
  g_record.idleTimesMs.push_back(Win32HeadlessClockMs());
  if (++g_record.idleTurns == g_record.quitAfterTurns) PostQuitMessage(0);
}

// An active loop never waits: each idle turn moves the test clock on by a millisecond.
void RecordIdleAndTick() {
  RecordIdle();
  Win32HeadlessAdvanceClock(1);
}

int g_sleeps = 0;
void CountSleep(DWORD milliseconds) {
  ++g_sleeps;
  Win32HeadlessAdvanceClock(milliseconds);
}

void RequestQuitOnSecondTurn() {
  if (++g_record.idleTurns == 2) AppRequestQuit();
}

class MessageLoopTest : public test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    g_record = LoopRecord();
    g_sleeps = 0;
  }
  void TearDown() override {
    Win32SetSleepHook(nullptr);
    EntryTest::TearDown();
  }
};
}  // namespace

TEST_F(MessageLoopTest, ActiveLoopRunsFramesAtMostEvery5msAndIdleEveryTurnUnderTheLock) {
  Win32HeadlessUseTestClock(true);
  MakeMainWindow();
  ShowWindow(g_hWnd, SW_SHOW);
  ASSERT_TRUE(g_bAppActive);
  g_FrameCallbacks.Add(RecordFrame);
  g_IdleCallbacks.Add(RecordIdleAndTick);
  g_record.quitAfterTurns = 300;

  AppMessageLoop();

  EXPECT_FALSE(g_bLoopRunning);
  EXPECT_EQ(g_record.idleTurns, 301);  // the quit is taken on the turn after it was posted
  ASSERT_GT(g_record.frames.size(), 10u);
  for (size_t i = 1; i < g_record.frames.size(); ++i) {
    double gap = g_record.frames[i] - g_record.frames[i - 1];
    EXPECT_GE(gap, 0.005) << i;
    EXPECT_LE(gap, 0.006 + 1e-9) << i;  // and on the first turn that may run one
  }
  EXPECT_GE(g_record.frames.size(), 301u / 6);
  EXPECT_LE(g_record.frames.size(), 301u / 5 + 1);
  EXPECT_TRUE(g_record.frameHeldTheLock);
  EXPECT_TRUE(g_record.idleHeldTheLock);
  EXPECT_TRUE(g_record.frameSawItsFlag);
  EXPECT_TRUE(g_record.idleSawNoFrameFlag);
  EXPECT_TRUE(test::AppLockIsFree());
}

TEST_F(MessageLoopTest, InactiveLoopBlocksInGetMessageAndWakesOnThe32msTimer) {
  Win32HeadlessUseTestClock(true);
  MakeMainWindow();  // never shown: inactive
  g_FrameCallbacks.Add(RecordFrame);
  g_IdleCallbacks.Add(RecordIdle);
  g_record.quitAfterTurns = 3;

  AppMessageLoop();

  EXPECT_TRUE(g_record.frames.empty());
  // Each wait ends with the timer; the WM_QUIT posted on the third turn ends the next wait at once.
  EXPECT_EQ(g_record.idleTimesMs, (std::vector<uint64_t>{32, 64, 96, 96}));
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  Win32HeadlessAdvanceClock(1000);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));  // the timer is gone
}

TEST_F(MessageLoopTest, AQuitPostedBeforeTheLoopEndsItAtOnce) {
  MakeMainWindow();
  g_IdleCallbacks.Add(RecordIdle);
  PostQuitMessage(0);
  AppMessageLoop();
  EXPECT_EQ(g_record.idleTurns, 0);
}

TEST_F(MessageLoopTest, EmbeddedInactiveLoopPollsSleepsAndEndsAfterAQuitRequest) {
  Win32HeadlessUseTestClock(true);
  Win32SetSleepHook(CountSleep);
  g_hParentWnd = MakeParentWindow(300, 200);
  MakeMainWindow();
  ASSERT_FALSE(g_bAppActive);
  g_IdleCallbacks.Add(RequestQuitOnSecondTurn);

  AppMessageLoop();

  // Turn 2 asks; turn 3 dispatches WM_CLOSE (the close handler shuts down), sleeps and ends.
  EXPECT_EQ(g_sleeps, 3);
  EXPECT_TRUE(g_bCloseDone);
  EXPECT_EQ(g_hWnd, nullptr);
  EXPECT_TRUE(g_IdleCallbacks.IsEmpty());
}

TEST_F(MessageLoopTest, EmbeddedLoopShutsDownItselfWhenTheCloseHandlerDidNot) {
  Win32SetSleepHook(CountSleep);
  g_hParentWnd = MakeParentWindow(300, 200);
  MakeMainWindow();
  g_FrameCallbacks.Add(RecordFrame);
  g_bQuitRequested = true;  // asked while the window could not take WM_CLOSE

  AppMessageLoop();

  EXPECT_EQ(g_sleeps, 1);
  EXPECT_FALSE(g_bCloseDone);
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_TRUE(IsWindow(g_hWnd));
}
