// InputDeviceMouse.cpp -- the mouse: queries, the cursor's clamp, the DirectInput mouse's set-up
// and poll.
#include "input/InputDeviceMouse.h"

#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Metrics.h"
#include "platform/win32/Win32Window.h"

namespace {
// Turns a DirectInput mouse into per-frame state that the game queries. The constructor sets up
// the device; each Poll then saves the old sums, reads the immediate state for motion and button
// levels, and drains the buffered data for button events. The cursor comes from device movement or
// the Windows pointer and passes through ClampCursor, which also sets the edge flags. Without a
// device, Poll only saves the previous sums and clears the events.
BOOL CountButton(const DIDEVICEOBJECTINSTANCEA*, void* count) {
  ++*static_cast<int32_t*>(count);
  return DIENUM_CONTINUE;
}
}  // namespace

InputDeviceMouse_c::InputDeviceMouse_c(IDirectInputDevice8* device)
    : InputDevice_c(INPUT_DEVICE_MOUSE, device) {
  if (!m_pDevice) return;
  m_pDevice->SetDataFormat(&c_dfDIMouse2);
  m_pDevice->EnumObjects(CountButton, &m_iButtonCount, DIDFT_BUTTON);
  POINT pointer{};
  ::GetCursorPos(&pointer);
  m_iCursorX = pointer.x;
  m_iCursorY = pointer.y;
  // DirectInput refuses a new cooperative level or buffer size while the device is acquired, so
  // the device is unacquired first.
  m_pDevice->Unacquire();
  m_pDevice->SetCooperativeLevel(g_hWnd, kInputLevelForeground);
  DIPROPDWORD buffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kMaxEvents};
  m_pDevice->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph);
}

void InputDeviceMouse_c::Disable() {
  InputDevice_c::Disable();
  ClearButtonEvents();
}

void InputDeviceMouse_c::Enable() {
  InputDevice_c::Enable();
  ClearButtonEvents();
}

bool InputDeviceMouse_c::HasButtonEvent(uint32_t code) const {
  // A 0 entry ends the list, so asking for code 0 finds nothing.
  for (int i = 0; i < kMaxEvents && m_uButtonEvents[i]; ++i)
    if (m_uButtonEvents[i] == code) return true;
  return false;
}

uint32_t InputDeviceMouse_c::GetButtonMask() const {
  uint32_t mask = 0;
  for (int b = 0; b < kButtons; ++b)
    if (m_State.rgbButtons[b] & 0x80) mask |= 1u << b;
  return mask;
}

int32_t InputDeviceMouse_c::GetButtonCount() const {
  return m_pDevice ? m_iButtonCount : GetSystemMetrics(SM_CMOUSEBUTTONS);
}

void InputDeviceMouse_c::ClampCursor() {
  // An empty client area (a minimised window) holds the cursor at 0.
  const int32_t lastX = g_iInputAreaWidth > 1 ? g_iInputAreaWidth - 1 : 0;
  const int32_t lastY = g_iInputAreaHeight > 1 ? g_iInputAreaHeight - 1 : 0;
  for (uint8_t& edge : m_bEdges) edge = 0;
  if (m_iCursorX < 1) {
    m_iCursorX = 0;
    m_bEdges[EDGE_LEFT] = 1;
  }
  if (m_iCursorY < 1) {
    m_iCursorY = 0;
    m_bEdges[EDGE_TOP] = 1;
  }
  // The far edges are tested after the near ones: at width 640 a cursor at 700 goes to 639 with
  // EDGE_RIGHT, and in an empty area the cursor is held at both EDGE_LEFT and EDGE_RIGHT.
  if (m_iCursorX >= lastX) {
    m_iCursorX = lastX;
    m_bEdges[EDGE_RIGHT] = 1;
  }
  if (m_iCursorY >= lastY) {
    m_iCursorY = lastY;
    m_bEdges[EDGE_BOTTOM] = 1;
  }
}

void InputDeviceMouse_c::Poll() {
  m_fPreviousX = m_fX;
  m_fPreviousY = m_fY;
  m_fPreviousWheel = m_fWheel;
  ClearButtonEvents();
  if (!m_pDevice) return;
  if (FAILED(m_pDevice->GetDeviceState(sizeof(m_State), &m_State))) {
    m_State = {};
    m_pDevice->Acquire();
  } else if (!m_bDisabled) {
    m_fX += static_cast<float>(m_State.lX);
    m_fY += static_cast<float>(m_State.lY);
    m_fWheel += static_cast<float>(m_State.lZ);
    if (m_bExclusive) {
      m_iCursorX += m_State.lX;
      m_iCursorY += m_State.lY;
    } else {
      POINT pointer{};
      ::GetCursorPos(&pointer);
      ScreenToClient(g_hWnd, &pointer);
      m_iCursorX = pointer.x;
      m_iCursorY = pointer.y;
    }
    ClampCursor();
  }
  static DIDEVICEOBJECTDATA s_items[kMaxEvents];
  DWORD items = kMaxEvents;
  if (FAILED(m_pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), s_items, &items, 0))) {
    m_pDevice->Acquire();
    return;
  }
  // The buffer is read before this test, so presses made while disabled are discarded and do not
  // turn up as events after Enable.
  if (m_bDisabled) return;
  int events = 0;
  for (DWORD i = 0; i < items && events < kMaxEvents; ++i) {
    const DWORD offset = s_items[i].dwOfs;
    if (offset < DIMOFS_BUTTON0 || offset >= DIMOFS_BUTTON0 + kButtons) continue;
    const uint32_t button = offset - DIMOFS_BUTTON0;
    // Codes start at 1, which keeps 0 free as the end mark; button 1 gives 2 going down and 10
    // going up.
    m_uButtonEvents[events++] = (s_items[i].dwData & 0x80) ? button + 1 : button + 9;
  }
  if (events < kMaxEvents) m_uButtonEvents[events] = 0;
}
