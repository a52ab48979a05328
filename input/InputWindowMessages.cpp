// InputWindowMessages.cpp -- window messages into the window mouse and keyboard.
#include "input/InputWindowMessages.h"

#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Window.h"

namespace {
// Coordinates are signed 16-bit values: left of the client area x can be 0xFFF6, which must read
// as -10.
int16_t SignedLow(uintptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }
int16_t SignedHigh(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }
}  // namespace

void InputOnKeyMessage(MessageData_s message) {
  bool down = message.m_uMessage == WM_KEYDOWN || message.m_uMessage == WM_SYSKEYDOWN;
  bool up = message.m_uMessage == WM_KEYUP || message.m_uMessage == WM_SYSKEYUP;
  if (!down && !up) return;
  // The key comes from lParam, which holds the scan code and the extended-key bit, so the two
  // sides of Ctrl or Alt need no separate query.
  uint8_t key = DInputKeyFromKeyMessage(message.m_lParam);
  if (key == 0) return;
  // Bit 30 of a key-down message: the key was already down (auto-repeat), no new event.
  if (down && ((static_cast<uintptr_t>(message.m_lParam) >> 30) & 1)) return;
  // Code 0x1E becomes 0x801E when pressed and 0x001E when released.
  uint16_t event = static_cast<uint16_t>((down ? 0x8000 : 0) | key);
  ModuleInput_c* input = GetModuleInput();
  input->OnRealKeyEvent(event);
  input->GetWindowKeyboard()->QueueKeyEvent(event);
}

void InputOnMouseMessage(MessageData_s message) {
  // The pointer is used without a test, so the window mouse must exist before mouse messages are
  // delivered.
  GamePipeMouse_c* mouse = GetModuleInput()->GetWindowMouse();
  uintptr_t lParam = static_cast<uintptr_t>(message.m_lParam);
  uintptr_t wParam = static_cast<uintptr_t>(message.m_wParam);
  switch (message.m_uMessage) {
    case WM_MOUSEMOVE:
      mouse->QueueCursor(SignedLow(lParam), SignedHigh(lParam));
      return;
    case WM_LBUTTONDOWN:
      mouse->QueueButton(0, true);
      break;
    case WM_LBUTTONUP:
      mouse->QueueButton(0, false);
      break;
    case WM_RBUTTONDOWN:
      mouse->QueueButton(1, true);
      break;
    case WM_RBUTTONUP:
      mouse->QueueButton(1, false);
      break;
    case WM_MBUTTONDOWN:
      mouse->QueueButton(2, true);
      break;
    case WM_MBUTTONUP:
      mouse->QueueButton(2, false);
      break;
    case WM_XBUTTONDOWN:
      // The high word is 1 or 2 for the extra buttons, giving indices 3 and 4 after left, right
      // and middle.
      mouse->QueueButton(2 + SignedHigh(wParam), true);
      break;
    case WM_XBUTTONUP:
      mouse->QueueButton(2 + SignedHigh(wParam), false);
      break;
    case WM_MOUSEWHEEL:
      // Returns without queuing a position, because a wheel message carries screen coordinates
      // where the other mouse messages carry client ones.
      mouse->QueueWheel(static_cast<float>(SignedHigh(wParam)));
      return;
    default:
      return;
  }
  // Button messages carry the cursor position too.
  mouse->QueueCursor(SignedLow(lParam), SignedHigh(lParam));
}

void InputOnVideoModeChanged(MessageData_s mode) {
  // The record is {windowed flag, width, height}; the devices only care about the flag.
  const uint8_t windowed = mode.m_uMessage != 0 ? 1 : 0;
  // A change of size alone leaves the devices' cooperative levels untouched.
  if (windowed != g_bInputWindowed) {
    g_bInputWindowed = windowed;
    ModuleInput_c* input = GetModuleInput();
    const bool fullScreen = !windowed;
    if (input->GetCurrentKeyboard()) input->GetCurrentKeyboard()->SetCooperativeLevel(fullScreen);
    if (input->GetCurrentJoystick()) input->GetCurrentJoystick()->SetCooperativeLevel(fullScreen);
    if (input->GetCurrentMouse()) input->GetCurrentMouse()->SetCooperativeLevel(fullScreen);
  }
  g_iInputAreaWidth = static_cast<int>(mode.m_wParam);
  g_iInputAreaHeight = static_cast<int>(mode.m_lParam);
}

void InputOnResize() {
  RECT client{};
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height. Without
  // a window, or when the call fails, the old area stays.
  if (!g_hWnd || !GetClientRect(g_hWnd, &client)) return;
  g_iInputAreaWidth = client.right;
  g_iInputAreaHeight = client.bottom;
}

void InputUpdateArea() {
  RECT rect{};
  if (!g_hWnd || !GetWindowRect(g_hWnd, &rect)) return;
  // These are edges on the screen, not sizes: a 640 by 480 window placed at (100, 50) gives 740
  // and 530.
  g_iInputAreaWidth = rect.right;
  g_iInputAreaHeight = rect.bottom;
}
