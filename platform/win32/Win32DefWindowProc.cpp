// Win32DefWindowProc.cpp -- the default window procedure.
#include "platform/win32/Win32Window.h"

#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {
// Gives a message that a window leaves unhandled its standard effect, mostly by sending a further
// message: Alt+F4 becomes WM_SYSCOMMAND with SC_CLOSE, that becomes WM_CLOSE, and WM_CLOSE
// destroys the window. The menu keys end in the same command switch, where a process-wide counter
// goes up and no menu opens. The count lasts until Win32ResetDefWindowProc clears it.
int g_systemMenuEntries = 0;

constexpr LPARAM kAltDownBit = LPARAM(1) << 29;
}  // namespace

void Win32CountSystemMenuEntry() { ++g_systemMenuEntries; }
void Win32ResetDefWindowProc() { g_systemMenuEntries = 0; }
int Win32HeadlessSystemMenuEntries() { return g_systemMenuEntries; }

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which must not take the focus even though
      // it is being activated.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & kAltDownBit)) SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Releasing F10 or Alt enters the menu bar (the system menu here: there is no menu bar).
      if (wParam == VK_F10 || wParam == VK_MENU) SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      // Windows keeps the low four bits of a system command for its own use, so they are masked
      // off: 0xF063 still matches SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(window, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        case SC_KEYMENU:
          Win32CountSystemMenuEntry();
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}
