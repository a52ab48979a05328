// DInputKeys.h -- DirectInput key codes, and the code of a key from its scan code.
//
// A DirectInput key code is the key's set-1 scan code, with 0x80 added for the extended keys
// (arrows, the right-hand control and alt keys, the keypad's divide and enter, and so on). Two keys
// share scan code 0x45 and are told apart the other way round: Num Lock (extended) is 0x45 and
// Pause (not extended) is 0xC5.
#pragma once
#include <cstdint>

enum DInputKey_t : uint8_t {
  DIK_ESCAPE = 0x01,
  DIK_1 = 0x02,
  DIK_2 = 0x03,
  DIK_9 = 0x0A,
  DIK_0 = 0x0B,
  DIK_BACK = 0x0E,
  DIK_TAB = 0x0F,
  DIK_Q = 0x10,
  DIK_W = 0x11,
  DIK_A = 0x1E,
  DIK_S = 0x1F,
  DIK_D = 0x20,
  DIK_RETURN = 0x1C,
  DIK_LCONTROL = 0x1D,
  DIK_LSHIFT = 0x2A,
  DIK_RSHIFT = 0x36,
  DIK_MULTIPLY = 0x37,
  DIK_LMENU = 0x38,
  DIK_SPACE = 0x39,
  DIK_CAPITAL = 0x3A,
  DIK_F1 = 0x3B,
  DIK_NUMLOCK = 0x45,
  DIK_NUMPAD7 = 0x47,
  DIK_NUMPAD0 = 0x52,
  DIK_NUMPADENTER = 0x9C,
  DIK_RCONTROL = 0x9D,
  DIK_DIVIDE = 0xB5,
  DIK_SYSRQ = 0xB7,
  DIK_RMENU = 0xB8,
  DIK_PAUSE = 0xC5,
  DIK_HOME = 0xC7,
  DIK_UP = 0xC8,
  DIK_LEFT = 0xCB,
  DIK_RIGHT = 0xCD,
  DIK_DOWN = 0xD0,
  DIK_DELETE = 0xD3,
};

// The DirectInput code of a key by its set-1 scan code and extended flag.
inline uint8_t DInputKeyFromScanCode(unsigned scanCode, bool extended) {
  const uint8_t scan = static_cast<uint8_t>(scanCode & 0x7F);
  if (scan == 0x45) return extended ? DIK_NUMLOCK : DIK_PAUSE;
  return static_cast<uint8_t>(scan | (extended ? 0x80 : 0));
}
