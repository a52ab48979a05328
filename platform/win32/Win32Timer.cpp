// Win32Timer.cpp -- window timers and the queue's millisecond clock (real, or the test clock).
#include "platform/win32/Win32Timer.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {
// One running timer, identified by window and id together; a null window marks a timer that
// belongs to no window.
struct Timer_t {
  HWND m_hWnd;
  UINT_PTR m_uId;
  UINT m_uPeriod;
  // An absolute time on the Win32QueueNowMs clock, so it must be recomputed whenever that clock is
  // switched.
  uint64_t m_uDue;
  TIMERPROC m_pfnProc;
};

constexpr UINT kMinimumPeriod = 10;

// Order matters: Win32TakeDueTimer scans from the front. There is no lock, so these functions must
// not run on several threads at once.
std::vector<Timer_t> g_timers;
UINT_PTR g_nextThreadTimerId = 0x7F00;
std::atomic<bool> g_bVirtualClock{false};
std::atomic<uint64_t> g_uVirtualMs{0};

// The pointer is good only until g_timers next grows or shrinks.
Timer_t* Find(HWND window, UINT_PTR id) {
  for (Timer_t& timer : g_timers)
    if (timer.m_hWnd == window && timer.m_uId == id) return &timer;
  return nullptr;
}

// The test clock stands under the system's clocks too, so the engine clock agrees with it.
ULONGLONG TestClockNs() { return g_uVirtualMs * 1000000ull; }
}  // namespace

// The system's 64-bit counter in milliseconds (the multimedia clock wraps after 49.7 days).
uint64_t Win32QueueNowMs() {
  if (g_bVirtualClock) return g_uVirtualMs;
  LARGE_INTEGER count, frequency;
  // At 1,000,000,000 counts a second the divisor is 1,000,000, so a count of 5,250,000,000 gives
  // 5250 ms. A frequency below 1000 would make the divisor 0, hence the check.
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart >= 1000 && QueryPerformanceCounter(&count))
    return static_cast<uint64_t>(count.QuadPart / (frequency.QuadPart / 1000));
  return timeGetTime();
}

bool Win32QueueClockIsVirtual() { return g_bVirtualClock; }

// Only moves forward; an earlier time is ignored.
void Win32AdvanceVirtualClockTo(uint64_t ms) {
  if (ms > g_uVirtualMs) g_uVirtualMs = ms;
}

void Win32HeadlessUseTestClock(bool on) {
  if (!on && !g_bVirtualClock) return;  // leave another test's clock hook alone
  g_uVirtualMs = 0;
  g_bVirtualClock = on;
  Win32SetClockHook(on ? TestClockNs : nullptr);
  // Runs after the clock has been switched, so each timer gets a full period on the new clock.
  // With the test clock starting at 0, a 50 ms timer is due at 50.
  for (Timer_t& timer : g_timers) timer.m_uDue = Win32QueueNowMs() + timer.m_uPeriod;
}

void Win32HeadlessAdvanceClock(uint64_t ms) { g_uVirtualMs += ms; }
uint64_t Win32HeadlessClockMs() { return g_uVirtualMs; }

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  if (window && !Win32FindWindowRecord(window)) return 0;
  // A request for 0 or 1 ms becomes 10.
  UINT period = std::max(elapseMs, kMinimumPeriod);
  // Without a window the caller's id is ignored, so the returned id is the one to pass to
  // KillTimer.
  if (!window) id = g_nextThreadTimerId++;
  uint64_t due = Win32QueueNowMs() + period;
  if (Timer_t* timer = Find(window, id)) {
    *timer = {window, id, period, due, procedure};
  } else {
    g_timers.push_back({window, id, period, due, procedure});
  }
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto it = std::find_if(g_timers.begin(), g_timers.end(),
                         [&](const Timer_t& t) { return t.m_hWnd == window && t.m_uId == id; });
  if (it == g_timers.end()) return FALSE;
  g_timers.erase(it);
  return TRUE;
}

// Removes every timer of the window, so none can produce a message for it later. A null window
// removes those without a window.
void Win32KillWindowTimers(HWND window) {
  std::erase_if(g_timers, [window](const Timer_t& t) { return t.m_hWnd == window; });
}

void Win32ResetTimers() { g_timers.clear(); }

// Takes the first due timer in list order, not the most overdue. A null filter accepts all timers;
// with remove false the timer stays due and the next call finds it again.
bool Win32TakeDueTimer(MSG* message, HWND filter, bool remove) {
  uint64_t now = Win32QueueNowMs();
  for (Timer_t& timer : g_timers) {
    if (timer.m_uDue > now) continue;
    if (filter && timer.m_hWnd != filter) continue;
    *message = {timer.m_hWnd,
                WM_TIMER,
                timer.m_uId,
                reinterpret_cast<LPARAM>(timer.m_pfnProc),
                static_cast<DWORD>(now),
                {0, 0}};
    // Counts from now rather than from the missed due time, so late periods merge: a 10 ms timer
    // due at 100 and taken at 135 gives one message and is next due at 145.
    if (remove) timer.m_uDue = now + timer.m_uPeriod;
    return true;
  }
  return false;
}

// -1 means there are no timers, and 0 that one is due already. With timers due at 120 and 150 and
// the clock at 100, the result is 20.
int64_t Win32MsUntilNextTimer() {
  if (g_timers.empty()) return -1;
  uint64_t now = Win32QueueNowMs();
  uint64_t next = UINT64_MAX;
  for (const Timer_t& timer : g_timers) next = std::min(next, timer.m_uDue);
  return next <= now ? 0 : static_cast<int64_t>(next - now);
}
