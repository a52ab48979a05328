// InputMsgDevices.cpp -- window messages into the message keyboard and mouse, and their polls.
#include "input/InputMsgDevices.h"

#include <cstring>

#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32Window.h"

namespace {
// Virtual key to DirectInput key code; every key not listed has none.
struct KeyPair_t {
  uint8_t m_uVirtualKey;
  uint8_t m_uCode;
};
// The plain Shift, Ctrl and Alt codes (0x10 to 0x12) are left out, so they map to 0 and must be
// split into their sides before a lookup. Two virtual keys may share a code: 0x0C and 0x65 both
// give 0x4C and so share one state byte.
constexpr KeyPair_t kKeyPairs[] = {
    {0x08, 0x0E}, {0x09, 0x0F}, {0x0C, 0x4C}, {0x0D, 0x1C}, {0x13, 0xC5}, {0x14, 0x3A}, {0x15, 0x70},
    {0x1A, 0x94}, {0x1B, 0x01}, {0x1C, 0x79}, {0x1D, 0x7B}, {0x20, 0x39}, {0x21, 0xC9}, {0x22, 0xD1},
    {0x23, 0xCF}, {0x24, 0xC7}, {0x25, 0xCB}, {0x26, 0xC8}, {0x27, 0xCD}, {0x28, 0xD0}, {0x2C, 0xB7},
    {0x2D, 0xD2}, {0x2E, 0xD3}, {0x30, 0x0B}, {0x31, 0x02}, {0x32, 0x03}, {0x33, 0x04}, {0x34, 0x05},
    {0x35, 0x06}, {0x36, 0x07}, {0x37, 0x08}, {0x38, 0x09}, {0x39, 0x0A}, {0x41, 0x1E}, {0x42, 0x30},
    {0x43, 0x2E}, {0x44, 0x20}, {0x45, 0x12}, {0x46, 0x21}, {0x47, 0x22}, {0x48, 0x23}, {0x49, 0x17},
    {0x4A, 0x24}, {0x4B, 0x25}, {0x4C, 0x26}, {0x4D, 0x32}, {0x4E, 0x31}, {0x4F, 0x18}, {0x50, 0x19},
    {0x51, 0x10}, {0x52, 0x13}, {0x53, 0x1F}, {0x54, 0x14}, {0x55, 0x16}, {0x56, 0x2F}, {0x57, 0x11},
    {0x58, 0x2D}, {0x59, 0x15}, {0x5A, 0x2C}, {0x5B, 0xDB}, {0x5C, 0xDC}, {0x5D, 0xDD}, {0x5F, 0xDF},
    {0x60, 0x52}, {0x61, 0x4F}, {0x62, 0x50}, {0x63, 0x51}, {0x64, 0x4B}, {0x65, 0x4C}, {0x66, 0x4D},
    {0x67, 0x47}, {0x68, 0x48}, {0x69, 0x49}, {0x6A, 0x37}, {0x6B, 0x4E}, {0x6D, 0x4A}, {0x6E, 0x53},
    {0x6F, 0xB5}, {0x70, 0x3B}, {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40},
    {0x76, 0x41}, {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58}, {0x7C, 0x64},
    {0x7D, 0x65}, {0x7E, 0x66}, {0x90, 0x45}, {0x91, 0x46}, {0xA0, 0x2A}, {0xA1, 0x36}, {0xA2, 0x1D},
    {0xA3, 0x9D}, {0xA4, 0x38}, {0xA5, 0xB8}, {0xA6, 0xEA}, {0xA7, 0xE9}, {0xA8, 0xE7}, {0xA9, 0xE8},
    {0xAA, 0xE5}, {0xAB, 0xE6}, {0xAC, 0xB2}, {0xAD, 0xA0}, {0xAE, 0xAE}, {0xAF, 0xB0}, {0xB0, 0x99},
    {0xB1, 0x90}, {0xB2, 0xA4}, {0xB3, 0xA2}, {0xB4, 0xEC}, {0xB5, 0xED}, {0xBA, 0x27}, {0xBB, 0x0D},
    {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35}, {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B},
    {0xDD, 0x1B}, {0xDE, 0x28}, {0xE1, 0x96}, {0xE2, 0x56},
};

// Spreads the pairs over an array indexed by virtual key, so a lookup is one read. Entries without
// a pair stay 0, and of two pairs with the same virtual key the later would win.
struct KeyTable_t {
  uint8_t m_Codes[256] = {};
  constexpr KeyTable_t() {
    for (const KeyPair_t& pair : kKeyPairs) m_Codes[pair.m_uVirtualKey] = pair.m_uCode;
  }
};
constexpr KeyTable_t kKeyTable;

// The high bit says the key is down at this moment; the low bit, about presses since an earlier
// call, is masked off.
bool AsyncDown(UINT virtualKey) { return (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0; }

uint16_t HighWord(WPARAM value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
}  // namespace

uint8_t InputDeviceMsgKeyboard_c::KeyCodeOf(UINT virtualKey) {
  // The bound keeps a larger message parameter from reading past the 256 entries.
  return virtualKey < 256 ? kKeyTable.m_Codes[virtualKey] : 0;
}

void InputDeviceMsgKeyboard_c::OnKeyMessage(UINT virtualKey, bool pressed) {
  if (m_bDisabled) return;
  // Windows sends the plain code for either side of a modifier, so the message alone can't tell
  // which one moved. Both sides are asked for their present state and compared with m_bSideDown,
  // which also keeps auto-repeat from reporting a held side again. For Alt, first is 2 * (0x12 -
  // 0x10) = 4, so sides 4 and 5 are tested.
  if (virtualKey >= VK_SHIFT && virtualKey <= VK_MENU) {
    // Left and right of Shift (160, 161), Ctrl (162, 163) or Alt (164, 165).
    const int first = 2 * static_cast<int>(virtualKey - VK_SHIFT);
    for (int side = first; side < first + 2; ++side) {
      const UINT sideKey = VK_LSHIFT + static_cast<UINT>(side);
      const bool down = AsyncDown(sideKey);
      if (pressed && down && !m_bSideDown[side]) {
        AddPending(sideKey, true);
        m_bSideDown[side] = 1;
      } else if (!pressed && !down && m_bSideDown[side]) {
        AddPending(sideKey, false);
        m_bSideDown[side] = 0;
      }
    }
    return;
  }
  // A message can be older than the key's real state, so a press counts only while the key is
  // still down and a release only while it is up.
  const bool down = AsyncDown(virtualKey);
  if (pressed && down) AddPending(virtualKey, true);
  if (!pressed && !down) AddPending(virtualKey, false);
}

void InputDeviceMsgKeyboard_c::AddPending(UINT virtualKey, bool down) {
  // A full list drops the event and its state change together, so m_PendingKeyState changes only
  // with an event that was stored.
  if (m_iPendingCount >= kMaxEvents) return;
  const uint8_t code = KeyCodeOf(virtualKey);
  // Code 0 would be the event 0x8000 or 0, which ends a list.
  if (code == 0) return;
  // The pending state outlives a poll, so this recognises a repeat even when the first press
  // belonged to an earlier frame.
  if (down && !m_bRepeatEnabled && (m_PendingKeyState[code] & 0x80)) return;
  // The high bit marks a press and the low byte holds the code: virtual key 0x41 has code 0x1E, so
  // its press is 0x801E and its release 0x001E.
  m_uPending[m_iPendingCount++] = static_cast<uint16_t>(code | (down ? 0x8000 : 0));
  m_PendingKeyState[code] = down ? 0x80 : 0;
}

void InputDeviceMsgKeyboard_c::Poll() {
  if (m_bDisabled) return;
  // The state is copied and kept, since a held key must still read as down in the next frame; the
  // events are used up by this poll.
  std::memcpy(m_KeyState, m_PendingKeyState, sizeof(m_KeyState));
  int typed = 0;
  for (int i = 0; i < m_iPendingCount; ++i) {
    m_uKeyEvents[i] = m_uPending[i];
    m_uRepeatKeyEvents[i] = m_uPending[i];
    typed = AppendTypedChar(typed, m_uPending[i]);
  }
  // A zero ends each list. A list of exactly kMaxEvents has no room for it, so a reader must stop
  // at that count as well.
  if (m_iPendingCount < kMaxEvents) {
    m_uKeyEvents[m_iPendingCount] = 0;
    m_uRepeatKeyEvents[m_iPendingCount] = 0;
  }
  m_szTypedChars[typed] = 0;
  m_iPendingCount = 0;
}

// Releases that go to another window don't arrive here, so a key held across such a change would
// otherwise stay down. With the side flags cleared too, a modifier still held is reported afresh
// at its next press message.
void InputDeviceMsgKeyboard_c::ClearPending() {
  std::memset(m_PendingKeyState, 0, sizeof(m_PendingKeyState));
  ClearFrame();
  m_iPendingCount = 0;
  std::memset(m_bSideDown, 0, sizeof(m_bSideDown));
  m_bShift = m_bAlt = m_bCtrl = 0;
}

bool InputDeviceMsgKeyboard_c::HasPendingKeyDown() const {
  for (uint8_t state : m_PendingKeyState)
    if (state & 0x80) return true;
  return false;
}

void InputDeviceMsgMouse_c::OnMouseMessage(UINT message, WPARAM wParam) {
  if (message == WM_MOUSEWHEEL) {
    // The high word is signed: 0xFF88 must add -120, not 65416.
    m_iWheelSum += static_cast<int16_t>(HighWord(wParam));
    return;
  }
  if (m_bDisabled || m_iPendingCount >= kMaxEvents) return;
  int button;
  bool down;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      button = 0;
      down = message == WM_LBUTTONDOWN;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      button = 1;
      down = message == WM_RBUTTONDOWN;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      button = 2;
      down = message == WM_MBUTTONDOWN;
      break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      // The high word names the extra button; any other value is refused before it can become an
      // index.
      if (HighWord(wParam) != XBUTTON1 && HighWord(wParam) != XBUTTON2) return;
      button = HighWord(wParam) == XBUTTON1 ? 3 : 4;
      down = message == WM_XBUTTONDOWN;
      break;
    default:
      return;
  }
  const bool capture = InputGetMouseCapture();
  if (down) {
    // Capture brings the button's release here even when the pointer has left the window by then.
    if (capture) SetCapture(g_hWnd);
    // Presses are numbered 1 to 5 and releases 9 to 13, which leaves 0 free to end the list. The
    // right button, index 1, gives 2 and then 10.
    m_uPending[m_iPendingCount++] = static_cast<uint32_t>(button + 1);
    m_bButtonDown[button] = 0x80;
    return;
  }
  bool otherDown = false;
  // The released button's own flag is still set here, so it is left out of the test. With left and
  // right held, letting go of left keeps the capture until right comes up.
  for (int b = 0; b < 5; ++b) otherDown |= b != button && m_bButtonDown[b];
  if (capture && !otherDown) ReleaseCapture();
  m_uPending[m_iPendingCount++] = static_cast<uint32_t>(button + 9);
  m_bButtonDown[button] = 0;
}

void InputDeviceMsgMouse_c::Poll() {
  // The previous values move up even while disabled, so the difference to the current ones falls
  // to zero instead of repeating the last movement.
  m_fPreviousX = m_fX;
  m_fPreviousY = m_fY;
  m_fPreviousWheel = m_fWheel;
  if (m_bDisabled) return;
  std::memcpy(m_uButtonEvents, m_uPending, m_iPendingCount * sizeof(m_uPending[0]));
  if (m_iPendingCount < kMaxEvents) m_uButtonEvents[m_iPendingCount] = 0;
  m_iPendingCount = 0;
  POINT pointer{};
  ::GetCursorPos(&pointer);
  // The pointer is read in screen coordinates at poll time; move messages play no part in the
  // position.
  ScreenToClient(g_hWnd, &pointer);
  m_iCursorX = pointer.x;
  m_iCursorY = pointer.y;
  m_fX = static_cast<float>(pointer.x);
  m_fY = static_cast<float>(pointer.y);
  // The sum runs on from poll to poll, so one frame's turn is m_fWheel less m_fPreviousWheel.
  m_fWheel = static_cast<float>(m_iWheelSum);
  ClampCursor();
  std::memcpy(m_State.rgbButtons, m_bButtonDown, sizeof(m_State.rgbButtons));
}

// The wheel sum stays, because resetting it would show up as a turn in the next poll.
void InputDeviceMsgMouse_c::ClearPending() {
  m_iPendingCount = 0;
  std::memset(m_bButtonDown, 0, sizeof(m_bButtonDown));
  std::memset(m_State.rgbButtons, 0, sizeof(m_State.rgbButtons));
}

void InputMsgKeyboardMessage(MessageData_s message) {
  InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard();
  if (!keyboard) return;
  switch (message.m_uMessage) {
    case WM_KEYDOWN:
    // Keys pressed with Alt held, and F10, come as system key messages.
    case WM_SYSKEYDOWN:
      keyboard->OnKeyMessage(static_cast<UINT>(message.m_wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keyboard->OnKeyMessage(static_cast<UINT>(message.m_wParam), false);
      break;
    default:
      break;
  }
}

void InputMsgMouseMessage(MessageData_s message) {
  if (InputDeviceMsgMouse_c* mouse = GetMessageMouse())
    mouse->OnMouseMessage(message.m_uMessage, message.m_wParam);
}

// The argument is ignored: gaining and losing activation both clear the devices.
void InputMsgOnActivate(bool) {
  if (InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard()) keyboard->ClearPending();
  if (InputDeviceMsgMouse_c* mouse = GetMessageMouse()) mouse->ClearPending();
}

void InputMsgOnResize() {
  if (InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard()) keyboard->ClearPending();
}

void InputFocusHook(MessageData_s message) {
  InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard();
  if (!keyboard) return;
  if (message.m_uMessage == WM_KILLFOCUS) {
    if (InputGetRefocus() && keyboard->HasPendingKeyDown()) SetFocus(g_hWnd);
  } else if (message.m_uMessage == WM_EXITMENULOOP) {
    if (g_hWnd && GetMenu(g_hWnd)) keyboard->ClearPending();
  }
}
