// MessageLoop.cpp -- the message loop: frames at most every 5 ms while active, idle every turn.
#include "core/Clock.h"
#include "core/Profiler.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Thread.h"
#include "platform/win32/Win32Timer.h"

namespace {
constexpr int kFrameSection = 0;
constexpr int kIdleSection = 1;

// Removes and dispatches every waiting message; false when WM_QUIT was among them.
bool DispatchWaiting() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

void RunIdleTurn() {
  ProfilerPushSection(kIdleSection);
  EnterCriticalSection(&g_AppLockSection);
  g_IdleCallbacks.Run();
  LeaveCriticalSection(&g_AppLockSection);
  ProfilerPopSection();
  ProfilerEndSection(kIdleSection);
}
}  // namespace

void AppRunFrame(double now) {
  g_dFrameStartTime = now;
  EnterCriticalSection(&g_AppLockSection);
  g_bAppLockHeldByFrame = true;
  ProfilerPushSection(kFrameSection);
  g_FrameCallbacks.Run();
  ProfilerPopSection();
  ProfilerEndSection(kFrameSection);
  g_bAppLockHeldByFrame = false;
  LeaveCriticalSection(&g_AppLockSection);
}

void AppMessageLoop() {
  // The timer only wakes the loop: its WM_TIMER messages go to the default window procedure.
  const HWND timerWindow = g_hWnd;
  SetTimer(timerWindow, kLoopTimerId, kLoopTimerMs, nullptr);
  g_bLoopRunning = true;

  MSG message;
  bool quit = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_QUIT;
  while (!quit) {
    if (g_bAppActive) {
      quit = !DispatchWaiting();
      if (g_bAppActive && g_hWnd) {
        double now = TimeGetSeconds();
        if (!g_bAppLockHeldByFrame && now - g_dFrameStartTime >= kFrameInterval) AppRunFrame(now);
      }
    } else if (!g_hParentWnd) {
      if (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      } else {
        quit = true;
      }
    } else {
      // Embedded in a parent window and inactive: poll, then sleep a timer period.
      quit = !DispatchWaiting();
      Sleep(kLoopTimerMs);
      if (g_bQuitRequested) {
        if (!g_bCloseDone) {
          AppShutdown();
          CallbackListsClearAll();
        }
        break;
      }
    }
    RunIdleTurn();
  }

  KillTimer(timerWindow, kLoopTimerId);
  g_bLoopRunning = false;
}
