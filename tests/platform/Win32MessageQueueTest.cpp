// Win32MessageQueueTest.cpp -- the order messages are taken in, waiting, timers and dispatching.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/Win32Timer.h"
#include "tests/platform/Win32TestWindow.h"

using test::Trace;
using test::TraceOf;

namespace {
// Checks which message the queue hands out next, how filters, timers and other threads affect
// that, and where a dispatched or sent message ends up. Messages are taken one at a time with
// PeekMessageA or GetMessageA rather than with Pump, so that the order itself can be compared.
// Timer tests switch to the test clock, which makes the firing times exact, while the test with a
// second thread waits in real time. Deliveries to a window are read from the shared trace.
class Win32MessageQueueTest : public test::Win32Test {};

int g_timerProcCalls = 0;
void CountingTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++g_timerProcCalls;
}
}  // namespace

TEST_F(Win32MessageQueueTest, PostedFirstThenQuitThenPaintThenTimers) {
  Win32HeadlessUseTestClock(true);
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOWNA);  // needs painting
  SetTimer(window, 7, 10, nullptr);
  Win32HeadlessAdvanceClock(10);
  // The window already needs painting and the timer is already due when this is posted. The order
  // seen below therefore comes from the queue's priorities and not from the order of arrival.
  PostMessageA(window, WM_APP, 1, 2);
  PostQuitMessage(3);

  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, UINT(WM_APP));  // PM_NOREMOVE leaves it there
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, UINT(WM_APP));
  EXPECT_EQ(message.wParam, WPARAM(1));
  EXPECT_EQ(message.lParam, LPARAM(2));
  // GetMessageA returns false for WM_QUIT, which is what ends a normal message loop. The message
  // is still filled in, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, UINT(WM_QUIT));
  EXPECT_EQ(message.wParam, WPARAM(3));

  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, UINT(WM_PAINT));
  // Without the validation the window would still need painting, and WM_PAINT would come again
  // ahead of the timer.
  DispatchMessageA(&message);  // the default procedure validates the window

  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, UINT(WM_TIMER));
  EXPECT_EQ(message.wParam, WPARAM(7));
  // The timer fired at 10 and is next due at 20, but the clock still stands at 10.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // the next period has begun
}

TEST_F(Win32MessageQueueTest, FiltersByWindowAndRange) {
  HWND a = MakeWindow("a");
  HWND b = MakeWindow("b");
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, UINT(WM_USER + 2));
  // Only the message for window a is left, and WM_USER + 1 lies below this range. The refused
  // message stays in the queue for the next call, whose upper bound is inclusive.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 2, WM_USER + 5, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(message.hwnd, a);
}

TEST_F(Win32MessageQueueTest, TimersFireOnTheirPeriodOnTheTestClock) {
  Win32HeadlessUseTestClock(true);
  HWND window = MakeWindow();
  ASSERT_NE(SetTimer(window, 1, 32, nullptr), 0u);
  // Without a window the id passed in does not name the timer; the returned id does, and it
  // arrives as wParam.
  UINT_PTR own = SetTimer(nullptr, 0, 50, CountingTimerProc);
  ASSERT_NE(own, 0u);
  std::vector<std::pair<uint64_t, WPARAM>> fired;
  MSG message;
  while (fired.size() < 5 && GetMessageA(&message, nullptr, 0, 0)) {
    if (message.message != WM_TIMER) continue;
    fired.push_back({Win32HeadlessClockMs(), message.wParam});
    DispatchMessageA(&message);
  }
  // A wait on the test clock jumps straight to the next timer that is due.
  std::vector<std::pair<uint64_t, WPARAM>> expected = {{32, 1}, {50, own}, {64, 1}, {96, 1}, {100, own}};
  // Periods of 32 and 50 give 32, 64, 96 and 50, 100, merged by time. The loop stops after five,
  // before the timer due at 128.
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(g_timerProcCalls, 2);  // a timer with a procedure is dispatched to it
  EXPECT_TRUE(KillTimer(window, 1));
  EXPECT_FALSE(KillTimer(window, 1));
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(uintptr_t{0x7FFF0000}), 1, 10, nullptr), 0u);
}

TEST_F(Win32MessageQueueTest, APostFromAnotherThreadEndsTheWait) {
  HWND window = MakeWindow();
  // The pause gives the main thread time to enter GetMessageA, so that the post has a wait to end.
  std::thread poster([window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageA(window, WM_APP + 5, 0, 0);
  });
  MSG message;
  auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));  // no timer: only the post can end this
  poster.join();
  EXPECT_EQ(message.message, UINT(WM_APP + 5));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
}

TEST_F(Win32MessageQueueTest, MessagesOfADestroyedWindowAreDropped) {
  HWND window = MakeWindow();
  PostMessageA(window, WM_APP, 0, 0);
  DestroyWindow(window);
  EXPECT_FALSE(PostMessageA(window, WM_APP, 0, 0));
  Trace().clear();
  MSG message;
  // The message posted before the destruction can still be taken. It is dropped at dispatch, which
  // calls no procedure and returns 0.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&message), 0);
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(SendMessageA(window, WM_APP, 0, 0), 0);
}

TEST_F(Win32MessageQueueTest, SendCallsTheProcedureAtOnce) {
  HWND window = MakeWindow();
  Trace().clear();
  SendMessageA(window, WM_APP + 9, 4, 5);
  // Nothing has taken messages from the queue, so the record can only come from a direct call.
  ASSERT_EQ(Trace().size(), 1u);
  EXPECT_EQ(Trace()[0].message, UINT(WM_APP + 9));
  EXPECT_EQ(Trace()[0].wParam, WPARAM(4));
}
