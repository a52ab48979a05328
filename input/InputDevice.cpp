// InputDevice.cpp -- the device base: releasing the DirectInput device, the cooperative levels.
#include "input/InputDevice.h"

#include "core/WinEntry.h"
#include "platform/dinput/DInput.h"

InputDevice_c::~InputDevice_c() {
  if (!m_pDevice) return;
  m_pDevice->Unacquire();
  m_pDevice->Release();
}

bool InputDevice_c::SetExclusive(bool exclusive) {
  if (!m_pDevice) return true;
  m_bExclusive = exclusive ? 1 : 0;
  // DirectInput refuses a new cooperative level while the device is acquired, so it is unacquired
  // first. It is not acquired again here: the joystick's and the keyboard's reads call Acquire
  // when they fail, and succeed from a later read on.
  m_pDevice->Unacquire();
  uint32_t level;
  switch (m_iKind) {
    case INPUT_DEVICE_KEYBOARD:
      level = exclusive ? kInputLevelForeground : kInputLevelBackground;
      break;
    case INPUT_DEVICE_MOUSE:
      level = kInputLevelForeground;
      break;
    default:
      level = exclusive ? kInputLevelExclusive : kInputLevelForeground;
      break;
  }
  return SUCCEEDED(m_pDevice->SetCooperativeLevel(g_hWnd, level));
}
