// Win32MessageQueue.cpp -- posting, sending, taking, waiting for and dispatching messages.
#include "platform/win32/Win32MessageQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Thread.h"
#include "platform/win32/Win32Timer.h"

namespace {
// Posted messages and a pending quit are kept here under one lock, while paint and timer messages
// are made on demand from window and timer state. Take gathers new input and then tries the
// sources in a fixed order. PeekMessageA calls it once; GetMessageA repeats it with
// WaitForMessages in between. DispatchMessageA hands the result to a timer procedure, or to the
// window procedure through SendMessageA.
std::mutex g_queueLock;
std::deque<MSG> g_posted;
bool g_bQuit = false;
int g_iQuitCode = 0;

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A filter of -1 selects messages that were posted without a window.
bool MatchesWindow(HWND messageWindow, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return messageWindow == nullptr;
  return messageWindow == filter;
}

// Takes the oldest match, which may sit behind messages the filter skips; those keep their order.
// The copy comes before the erase because erasing invalidates the iterator.
bool TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> guard(g_queueLock);
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if (!MatchesWindow(it->hwnd, filter) || !InRange(it->message, first, last)) continue;
    *out = *it;
    if (remove) g_posted.erase(it);
    return true;
  }
  return false;
}

// Quit is a flag, not a queue entry: several PostQuitMessage calls before it is taken yield one
// WM_QUIT with the last exit code. The window filter does not apply to it.
bool TakeQuit(MSG* out, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> guard(g_queueLock);
  if (!g_bQuit || !InRange(WM_QUIT, first, last)) return false;
  *out = {nullptr, WM_QUIT, static_cast<WPARAM>(g_iQuitCode), 0, static_cast<DWORD>(Win32QueueNowMs()),
          {0, 0}};
  if (remove) g_bQuit = false;
  return true;
}

bool TakePaint(MSG* out, HWND filter, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  for (Win32Window_t* window : Win32LocalWindows()) {
    if (!window->m_bNeedsPaint || window->m_bMinimized || !MatchesWindow(window->m_hWnd, filter)) continue;
    if (!IsWindowVisible(window->m_hWnd)) continue;
    // WM_PAINT stays until the window is validated; it is never removed from the queue.
    *out = {window->m_hWnd, WM_PAINT, 0, 0, static_cast<DWORD>(Win32QueueNowMs()), {0, 0}};
    return true;
  }
  return false;
}

bool Take(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  // This runs before g_queueLock is taken, since PostMessageA locks the same non-recursive mutex.
  Win32PollFrontRequests();
  Win32GetBackend().PumpEvents();
  Win32CursorAnimate();
  if (TakePosted(out, filter, first, last, remove)) {
    // A peek that leaves the message queued must not report it, or the same key message would be
    // reported again when it is removed.
    if (remove) Win32KeyMessageTaken(*out);
    return true;
  }
  if (TakeQuit(out, first, last, remove)) return true;
  if (TakePaint(out, filter, first, last)) return true;
  // The range is tested first so that a call that filters out WM_TIMER does not use up a due
  // timer.
  return InRange(WM_TIMER, first, last) && Win32TakeDueTimer(out, filter, remove);
}

void WaitForMessages() {
  int64_t untilTimer = Win32MsUntilNextTimer();
  if (Win32QueueClockIsVirtual()) {
    if (untilTimer < 0) {
      std::fprintf(stderr, "GetMessageA: the test clock is on and nothing could ever arrive\n");
      std::abort();
    }
    // Nothing really waits here: at 1000 ms with a timer 250 ms away the clock jumps to 1250, and
    // the next Take can find that timer due.
    Win32AdvanceVirtualClockTo(Win32QueueNowMs() + static_cast<uint64_t>(untilTimer));
    return;
  }
  // The cap keeps the 64-bit wait within an int. Returning early does no harm, because GetMessageA
  // just tries again.
  Win32GetBackend().WaitEvents(untilTimer < 0 ? -1
                                              : static_cast<int>(std::min<int64_t>(untilTimer, 1 << 30)));
}
}  // namespace

void Win32ResetQueue() {
  std::lock_guard<std::mutex> guard(g_queueLock);
  g_posted.clear();
  g_bQuit = false;
  g_iQuitCode = 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !Win32FindWindowRecord(window)) return FALSE;
  {
    std::lock_guard<std::mutex> guard(g_queueLock);
    g_posted.push_back({window, message, wParam, lParam, static_cast<DWORD>(Win32QueueNowMs()), {0, 0}});
  }
  // The message is queued before the wake, so the woken thread finds it.
  if (!Win32IsMainThread()) Win32GetBackend().Wake();
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Window_t* record = Win32FindWindowRecord(window);
  // This is also where a dispatched message for a vanished window, or for no window, ends with 0.
  if (!record || !record->m_pfnProc) return 0;
  return record->m_pfnProc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  std::lock_guard<std::mutex> guard(g_queueLock);
  g_bQuit = true;
  g_iQuitCode = exitCode;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  MSG taken;
  if (!Take(&taken, window, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  if (message) *message = taken;
  return TRUE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last) {
  MSG taken;
  while (!Take(&taken, window, first, last, true)) WaitForMessages();
  if (message) *message = taken;
  return taken.message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}
