// MainWndProc.cpp -- the main window's procedure: window messages into the engine's callback lists.
#include "core/Clock.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32Window.h"

namespace {
constexpr UINT kAppMessageFirst = WM_APP + 1000;
constexpr UINT kAppMessageSecond = WM_APP + 1001;
constexpr LONG kMinimumTrackSize = 128;
constexpr LPARAM kAltEnterKey = 13;

// The active flag changes even when the list is already running and so is not run again.
void SetActive(bool active) {
  g_bAppActive = active;
  g_ActivateCallbacks.Run(active);
}
}  // namespace

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Behind the fatal error's message box no frame and no callback may run.
  if (IsFatalErrorActive()) return DefWindowProcA(window, message, wParam, lParam);

  const MessageData_s data = {message, wParam, lParam};
  g_WindowMessageCallbacks.Run(data);

  switch (message) {
    case WM_DESTROY:
      g_hWnd = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        if (g_bAppActive) SetActive(false);
      } else {
        g_ResizeCallbacks.Run();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !g_bAppActive) SetActive(true);
      return 0;
    case WM_SETFOCUS:
      if (!g_bAppActive) SetActive(true);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
      if (g_bLoopRunning && g_bAppActive && !g_bAppLockHeldByFrame) AppRunFrame(TimeGetSeconds());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_CLOSE:
      AppShutdown();
      CallbackListsClearAll();
      g_bCloseDone = true;
      DestroyWindow(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the game paints the whole client area
    case WM_ACTIVATEAPP: {
      bool active = wParam != 0;
      if (active != g_bAppActive) SetActive(active);
      return 0;
    }
    case WM_SETCURSOR:
      if (g_pfnCursorHandler) return g_pfnCursorHandler();
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam))
        info->ptMinTrackSize = {kMinimumTrackSize, kMinimumTrackSize};
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      g_KeyMessageCallbacks.Run(data);
      // Neither F10 nor Alt may open the system menu.
      if (wParam == VK_F10 || wParam == VK_MENU) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_COMMAND:
      g_CommandCallbacks.Run(static_cast<int>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == kAltEnterKey) return 0;  // Alt+Enter
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_INITMENU:
      g_InitMenuCallbacks.Run(static_cast<int>(wParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      g_MouseMessageCallbacks.Run(data);
      return DefWindowProcA(window, message, wParam, lParam);
    case kAppMessageFirst:
    case kAppMessageSecond:  // these come from outside the program
      g_AppMessageCallbacks.Run(data);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
