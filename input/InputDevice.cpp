// InputDevice.cpp -- the mouse and keyboard devices' state.
#include "input/InputDevice.h"

#include <cstring>

InputDeviceMouse_c::InputDeviceMouse_c()
    : m_uButtonMask(0), m_fAxes{}, m_fPreviousAxes{}, m_uCursorX(0), m_uCursorY(0) {
  std::memset(m_Buttons, 0, sizeof(m_Buttons));
  std::memset(m_uEvents, 0, sizeof(m_uEvents));
}

uint32_t InputDeviceMouse_c::GetButtonMask() const {
  uint32_t mask = 0;
  for (int i = 0; i < kButtons; ++i)
    if (m_Buttons[i] & 0x80) mask |= 1u << i;
  return mask;
}

InputDeviceKeyboard_c::InputDeviceKeyboard_c() : m_bFlags{}, m_iEventCount(0), m_iTextCount(0) {
  std::memset(m_KeyStates, 0, sizeof(m_KeyStates));
  std::memset(m_uEvents, 0, sizeof(m_uEvents));
  std::memset(m_uText, 0, sizeof(m_uText));
}
