// Win32Mouse.cpp -- mouse events of the window system into mouse messages; the pointer's position
// and the capture.
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {
// Mouse events, real or headless, enter through the Win32Deliver functions, which drop events for
// unknown windows and post the rest as messages. Moves and buttons first update the shared pointer
// and button state, then send WM_SETCURSOR, then post, so the window procedure sees the new state
// when asked for its cursor. Wheel events leave the pointer as it was.
constexpr int kButtons = 5;
bool g_buttonDown[kButtons];
POINT g_pointer;  // screen coordinates
HWND g_hCapture = nullptr;
// The button index is 0 left, 1 right, 2 middle, 3 and 4 the extra buttons. This table,
// kButtonKey, kDown and kUp must all keep that order.
constexpr WPARAM kButtonMask[kButtons] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1, MK_XBUTTON2};
constexpr UINT kButtonKey[kButtons] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

// Bit 0x8000 of GetKeyState means the key is down. The left button held with Shift gives 0x0001 |
// 0x0004 = 0x0005.
WPARAM HeldMask() {
  WPARAM mask = 0;
  for (int i = 0; i < kButtons; ++i)
    if (g_buttonDown[i]) mask |= kButtonMask[i];
  if (GetKeyState(VK_SHIFT) & 0x8000) mask |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) mask |= MK_CONTROL;
  return mask;
}

// Each coordinate keeps its low 16 bits, so a negative one survives: -5 becomes 0xFFFB, which
// reads back as -5 when taken as a signed 16-bit value.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void MovePointer(HWND window, int x, int y) {
  g_pointer = {x, y};
  ClientToScreen(window, &g_pointer);
}

// Win32 asks the window for its cursor before each mouse message over its client area.
void AskForCursor(HWND window, UINT message) {
  // Sent rather than posted, so the window has answered before the mouse message is queued.
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
}
}  // namespace

void Win32ResetMouse() {
  for (bool& down : g_buttonDown) down = false;
  g_pointer = {0, 0};
  g_hCapture = nullptr;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = g_pointer;
  return TRUE;
}

HWND SetCapture(HWND window) {
  HWND previous = g_hCapture;
  // An unknown or null window ends the capture instead of setting it.
  g_hCapture = Win32FindWindowRecord(window) ? window : nullptr;
  Win32GetBackend().CaptureMouse(g_hCapture != nullptr);
  return previous;
}

BOOL ReleaseCapture() {
  g_hCapture = nullptr;
  Win32GetBackend().CaptureMouse(false);
  return TRUE;
}

// The handle of a window that has gone is dropped when someone next asks for it.
HWND GetCapture() {
  if (g_hCapture && !Win32FindWindowRecord(g_hCapture)) g_hCapture = nullptr;
  return g_hCapture;
}

void Win32DeliverMouseMove(HWND window, int x, int y) {
  if (!Win32FindWindowRecord(window)) return;
  MovePointer(window, x, y);
  AskForCursor(window, WM_MOUSEMOVE);
  PostMessageA(window, WM_MOUSEMOVE, HeldMask(), Point(x, y));
}

void Win32DeliverMouseButton(HWND window, int button, bool down, int x, int y) {
  if (button < 0 || button >= kButtons || !Win32FindWindowRecord(window)) return;
  MovePointer(window, x, y);
  // The state changes before HeldMask runs, so a press includes its own button and a release does
  // not: with nothing else held, left down carries 0x0001 and left up carries 0.
  g_buttonDown[button] = down;
  Win32SetKeyDown(kButtonKey[button], down);
  static constexpr UINT kDown[kButtons] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN,
                                           WM_XBUTTONDOWN};
  static constexpr UINT kUp[kButtons] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONUP,
                                         WM_XBUTTONUP};
  UINT message = down ? kDown[button] : kUp[button];
  WPARAM wParam = HeldMask();
  // Both extra buttons share one message, and the high word tells them apart: pressing button 3
  // alone gives 0x00010020.
  if (button >= 3) wParam |= MAKEWPARAM(0, button == 3 ? XBUTTON1 : XBUTTON2);
  AskForCursor(window, message);
  PostMessageA(window, message, wParam, Point(x, y));
}

void Win32DeliverMouseWheel(HWND window, int deltaY, int deltaX, int x, int y) {
  if (!Win32FindWindowRecord(window)) return;
  // Wheel messages carry the cursor in screen coordinates.
  POINT screen = {x, y};
  ClientToScreen(window, &screen);
  // Each axis posts its own message, and a zero delta posts none. The signed delta goes into the
  // high word, so -120 is stored as 0xFF88.
  if (deltaY)
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(HeldMask()), static_cast<WORD>(deltaY)),
                 Point(screen.x, screen.y));
  if (deltaX)
    PostMessageA(window, WM_MOUSEHWHEEL, MAKEWPARAM(static_cast<WORD>(HeldMask()), static_cast<WORD>(deltaX)),
                 Point(screen.x, screen.y));
}

void Win32HeadlessMouseMove(HWND window, int x, int y) { Win32DeliverMouseMove(window, x, y); }
void Win32HeadlessMouseButton(HWND window, int button, bool down, int x, int y) {
  Win32DeliverMouseButton(window, button, down, x, y);
}
void Win32HeadlessMouseWheel(HWND window, int delta, int x, int y) {
  Win32DeliverMouseWheel(window, delta, 0, x, y);
}
