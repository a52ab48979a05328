// InputDeviceKeyboard.cpp -- the keyboard: queries, typed characters, the DirectInput keyboard's
// set-up and poll with key repeat.
#include "input/InputDeviceKeyboard.h"

#include <cstring>

#include "core/Clock.h"
#include "core/WinEntry.h"
#include "platform/dinput/DInput.h"
#include "platform/win32/Win32VirtualKeys.h"

namespace {
// Seconds added to the press time to give the due time. Poll waits for the repeat interval on top
// of it, so with the default 0.1 s the first repeat comes after 0.6 s.
constexpr double kFirstRepeatDelay = 0.5;

// The keypad's digits type digits whatever Num Lock says: their keypad virtual keys.
UINT KeypadDigitKey(uint8_t code) {
  switch (code) {
    case 0x47:
      return VK_NUMPAD7;
    case 0x48:
      return VK_NUMPAD8;
    case 0x49:
      return VK_NUMPAD9;
    case 0x4B:
      return VK_NUMPAD4;
    case 0x4C:
      return VK_NUMPAD5;
    case 0x4D:
      return VK_NUMPAD6;
    case 0x4F:
      return VK_NUMPAD1;
    case 0x50:
      return VK_NUMPAD2;
    case 0x51:
      return VK_NUMPAD3;
    case 0x52:
      return VK_NUMPAD0;
    default:
      // 0 is no virtual key here; it sends KeyToChar to the keyboard layout's own mapping.
      return 0;
  }
}

// A full list gets no end mark, as its last place holds an event.
void Terminate(uint16_t* list, int count) {
  if (count < InputDeviceKeyboard_c::kMaxEvents) list[count] = 0;
}
}  // namespace

InputDeviceKeyboard_c::InputDeviceKeyboard_c(IDirectInputDevice8* device)
    : InputDevice_c(INPUT_DEVICE_KEYBOARD, device) {
  if (!m_pDevice) return;
  m_pDevice->SetDataFormat(&c_dfDIKeyboard);
  m_bExclusive = 0;
  m_pDevice->Unacquire();
  m_pDevice->SetCooperativeLevel(g_hWnd, kInputLevelBackground);
  // The buffer size can only be set while the device is unacquired, so Acquire comes last. Without
  // a buffer GetDeviceData would have no events to give.
  DIPROPDWORD buffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kMaxEvents};
  m_pDevice->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph);
  m_pDevice->Acquire();
}

void InputDeviceKeyboard_c::Disable() {
  InputDevice_c::Disable();
  ClearFrame();
}

void InputDeviceKeyboard_c::Enable() {
  InputDevice_c::Enable();
  ClearFrame();
}

void InputDeviceKeyboard_c::ClearFrame() {
  // Readers stop at the first 0, so clearing the first entry empties a list; older entries stay
  // behind it until overwritten.
  m_uKeyEvents[0] = 0;
  m_uRepeatKeyEvents[0] = 0;
  m_szTypedChars[0] = 0;
}

bool InputDeviceKeyboard_c::WasKeyPressed(int code) const {
  for (int i = 0; i < kMaxEvents && m_uKeyEvents[i]; ++i)
    if ((m_uKeyEvents[i] & 0x8000) && (m_uKeyEvents[i] & 0xFF) == (code & 0xFF)) return true;
  return false;
}

bool InputDeviceKeyboard_c::HasKeyEvent(uint16_t event) const {
  for (int i = 0; i < kMaxEvents && m_uKeyEvents[i]; ++i)
    if (m_uKeyEvents[i] == event) return true;
  return false;
}

void InputDeviceKeyboard_c::ClearState() {
  ClearFrame();
  std::memset(m_KeyState, 0, sizeof(m_KeyState));
  std::memset(m_dRepeatDue, 0, sizeof(m_dRepeatDue));
}

int InputDeviceKeyboard_c::AppendTypedChar(int position, uint16_t event) {
  const uint8_t code = event & 0xFF;
  const bool down = (event & 0x8000) != 0;
  switch (code) {
    case 29:
    case 157:
      m_bCtrl = down ? 1 : 0;
      return position;
    case 42:
    case 54:
      m_bShift = down ? 1 : 0;
      return position;
    case 56:
    case 184:
      m_bAlt = down ? 1 : 0;
      return position;
    default:
      break;
  }
  if (!down) return position;
  const uint16_t typed = KeyToChar(code);
  if (typed == 0) return position;
  const int bytes = (typed >> 8) ? 2 : 1;
  // The last byte is kept for the ending 0, and a two-byte character is taken whole or not at all:
  // at position 2047 one byte still fits, two do not.
  if (position < 0 || position + bytes > kTypedBytes - 1) return position;
  if (bytes == 2) {
    m_szTypedChars[position++] = static_cast<char>(0xE0);
    m_szTypedChars[position++] = static_cast<char>(typed >> 8);
  } else {
    m_szTypedChars[position++] = static_cast<char>(typed);
  }
  return position;
}

uint16_t InputDeviceKeyboard_c::KeyToChar(uint8_t code) const {
  UINT key = KeypadDigitKey(code);
  if (!key) key = MapVirtualKeyExA(code, MAPVK_VSC_TO_VK, GetKeyboardLayout(0));
  BYTE state[256] = {};
  if (m_bShift) state[VK_SHIFT] = 0xFF;
  // ToAscii reads the low bit of this entry as the Caps Lock toggle, whereas a held Shift is told
  // by the high bit.
  state[VK_CAPITAL] = static_cast<BYTE>(GetKeyState(VK_CAPITAL) & 1);
  WORD typed = 0;
  // Only a result of exactly one character counts; a dead key (negative), no translation (0) or
  // two characters type nothing.
  return ToAscii(key, code, state, &typed, 0) == 1 ? typed : 0;
}

void InputDeviceKeyboard_c::Poll() {
  const double now = m_bRepeatEnabled ? TimeGetSeconds() : 0.0;
  ClearFrame();
  if (!m_pDevice) return;
  if (FAILED(m_pDevice->GetDeviceState(sizeof(m_KeyState), m_KeyState))) {
    m_pDevice->Acquire();
    std::memset(m_KeyState, 0, sizeof(m_KeyState));
    return;
  }
  static DIDEVICEOBJECTDATA s_items[kMaxEvents];
  // In: the places available. Out: the number of events read, which bounds the loop below.
  DWORD items = kMaxEvents;
  if (FAILED(m_pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), s_items, &items, 0))) {
    m_pDevice->Acquire();
    return;
  }
  // Checked after both reads, so the buffer is emptied and the key state stays current; keys
  // struck while disabled do not turn up as events once the device is enabled.
  if (m_bDisabled) return;

  int events = 0, repeats = 0, typed = 0;
  for (DWORD i = 0; i < items && events < kMaxEvents; ++i) {
    // Only the 255 key codes exist; code 0 would end the lists.
    if (s_items[i].dwOfs == 0 || s_items[i].dwOfs > 0xFF) continue;
    const uint8_t code = static_cast<uint8_t>(s_items[i].dwOfs);
    // DirectInput sets bit 7 of the data for a press, and the shift moves it to bit 15: code 30
    // gives 0x801E going down and 0x001E going up.
    const uint16_t event = static_cast<uint16_t>(code | ((s_items[i].dwData & 0x80) << 8));
    m_uKeyEvents[events++] = event;
    m_uRepeatKeyEvents[repeats++] = event;
    // Events are taken in order, so a Shift press earlier in the same frame already applies to the
    // character after it.
    typed = AppendTypedChar(typed, event);
    if ((event & 0x8000) && m_bRepeatEnabled) m_dRepeatDue[code] = now + kFirstRepeatDelay;
  }
  if (m_bRepeatEnabled) {
    // Repeats follow the real events and go only to the repeat list and the typed characters, so
    // WasKeyPressed does not see them. A key pressed at 10.0 is due at 10.5 and repeats at the
    // first poll after 10.6; if that is 10.62, the next comes after 10.72. A key gives at most one
    // repeat per poll, however long the frame took.
    for (int code = 1; code < kKeys && repeats < kMaxEvents; ++code) {
      if (m_KeyState[code] == 0 || !(now > m_dRepeatDue[code] + m_dRepeatInterval)) continue;
      const uint16_t event = static_cast<uint16_t>(code | 0x8000);
      m_uRepeatKeyEvents[repeats++] = event;
      typed = AppendTypedChar(typed, event);
      m_dRepeatDue[code] = now;
    }
  }
  m_szTypedChars[typed] = 0;
  Terminate(m_uKeyEvents, events);
  Terminate(m_uRepeatKeyEvents, repeats);
}
