// AppSplash.cpp -- the splash window of the start.
#include "game/AppSplash.h"

#include <cstring>

#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Metrics.h"
#include "platform/win32/Win32Resource.h"
#include "platform/win32/Win32Window.h"

namespace {
constexpr char kClassName[] = "splashscreenwnd";
// The bitmap's header, as a device-independent bitmap resource begins.
constexpr DWORD kBitmapHeaderSize = 40;
constexpr LONG kLargestSide = 4096;

HWND g_hSplash = nullptr;
bool g_bSplashClassRegistered = false;

LRESULT CALLBACK SplashWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 1;
    case WM_PAINT:
      // The bitmap is copied unscaled at (0, 0); the stand-in draws nothing through a device
      // context, so the paint only validates the window.
      ValidateRect(window, nullptr);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Repaints the splash at once whenever the render device applies a video mode.
void OnVideoMode(MessageData_s) {
  if (!g_hSplash) return;
  InvalidateRect(g_hSplash, nullptr, TRUE);
  UpdateWindow(g_hSplash);
}

// The bitmap's size from its resource; false without the resource or with a header that does
// not read (too short, or a size of no sense).
bool SplashBitmapSize(LONG* width, LONG* height) {
  HRSRC resource = FindResourceA(nullptr, "splashscreen", "BITMAP");
  if (!resource || SizeofResource(nullptr, resource) < kBitmapHeaderSize) return false;
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  if (!bytes) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof(header));
  const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (header.biSize < kBitmapHeaderSize || header.biWidth <= 0 || rows <= 0 ||
      header.biWidth > kLargestSide || rows > kLargestSide)
    return false;
  *width = header.biWidth;
  *height = rows;
  return true;
}
}  // namespace

void AppSplashOpen() {
  LONG width = 0, height = 0;
  if (g_hSplash || !SplashBitmapSize(&width, &height)) return;
  if (!g_bSplashClassRegistered) {
    WNDCLASSA splashClass = {};
    splashClass.style = CS_HREDRAW | CS_VREDRAW;
    splashClass.lpfnWndProc = SplashWindowProc;
    splashClass.hInstance = g_hInstance;
    splashClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    splashClass.lpszClassName = kClassName;
    g_bSplashClassRegistered = RegisterClassA(&splashClass) != 0;
  }
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  g_hSplash = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "MorquistSplash", WS_POPUP | WS_VISIBLE, x, y,
                              width, height, nullptr, nullptr, g_hInstance, nullptr);
  if (!g_hSplash) return;
  ShowWindow(g_hSplash, SW_SHOWNORMAL);
  UpdateWindow(g_hSplash);
  g_VideoModeCallbacks.Add(OnVideoMode);
}

void AppSplashClose() {
  if (!g_hSplash) return;
  g_VideoModeCallbacks.Unregister(OnVideoMode);
  DestroyWindow(g_hSplash);
  g_hSplash = nullptr;
}

HWND AppSplashWindow() { return g_hSplash; }
