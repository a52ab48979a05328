// GamePipeDevices.cpp -- played-back frames into the pipe devices, their initial states, and the
// pipe devices' set-up.
#include "input/GamePipeDevices.h"

#include "core/Serialize.h"
#include "input/InputDeviceJoystick.h"
#include "input/InputDirectInput.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"

// Feeds recorded input into keyboard and mouse objects that the game reads like live ones, and
// sets those objects up. For each played frame the mouse first saves its state and the keyboard
// empties its lists, then recorded values are stored, and finally button events are derived from
// the difference between the saved and the new buttons. The two pointers here are shared with the
// demo code and do not own their devices.
GamePipeKeyboard_c* g_pPipeKeyboard = nullptr;
GamePipeMouse_c* g_pPipeMouse = nullptr;

void GamePipeKeyboard_c::ClearFrameEvents() {
  m_iEventCount = 0;
  m_iTypedCount = 0;
  ClearFrame();
}

void GamePipeKeyboard_c::PushKeyEvent(uint16_t event) {
  // A damaged demo may list more events than a frame holds: the rest are dropped whole.
  if (m_iEventCount >= kMaxEvents) return;
  m_uKeyEvents[m_iEventCount] = event;
  // Both lists get the same event, since a recorded frame carries a single kind of key event.
  m_uRepeatKeyEvents[m_iEventCount] = event;
  ++m_iEventCount;
  if (m_iEventCount < kMaxEvents) {
    m_uKeyEvents[m_iEventCount] = 0;
    m_uRepeatKeyEvents[m_iEventCount] = 0;
  }
  // The low byte is the key and the high byte its new state: 0x801E sets entry 0x1E to 0x80, and
  // 0x001E sets it back to 0.
  m_KeyState[event & 0xFF] = static_cast<uint8_t>(event >> 8);
  m_iTypedCount = AppendTypedChar(m_iTypedCount, event);
  m_szTypedChars[m_iTypedCount] = 0;
}

void GamePipeKeyboard_c::TransferInitialState(Serializeable_c* stream) {
  stream->TransferLabel("Initial keyboard state");
  stream->Transfer(m_KeyState, sizeof(m_KeyState));
  stream->TransferValue(m_bCtrl);
  stream->TransferValue(m_bShift);
  stream->TransferValue(m_bAlt);
}

// Must run before the frame's SetButtons, because BuildButtonEvents compares against the mask
// saved here.
uint32_t GamePipeMouse_c::RememberPrevious() {
  m_fPreviousX = m_fX;
  m_fPreviousY = m_fY;
  m_fPreviousWheel = m_fWheel;
  m_uPreviousButtonMask = GetButtonMask();
  return m_uPreviousButtonMask;
}

void GamePipeMouse_c::SetButtons(uint32_t mask) {
  for (int b = 0; b < kButtons; ++b) m_State.rgbButtons[b] = (mask >> b) & 1u ? 0x80 : 0;
}

// Button b gives b + 1 when pressed and b + 9 when released. With a previous mask of 1 and button
// 1 now held instead, the list is 9, 2, 0. No code is 0, so 0 can end the list.
void GamePipeMouse_c::BuildButtonEvents() {
  int count = 0;
  for (uint32_t b = 0; b < kButtons; ++b) {
    const bool down = (m_State.rgbButtons[b] & 0x80) != 0;
    const bool wasDown = (m_uPreviousButtonMask >> b) & 1u;
    if (down && !wasDown) m_uButtonEvents[count++] = b + 1;
    if (!down && wasDown) m_uButtonEvents[count++] = b + 9;
  }
  m_uButtonEvents[count] = 0;
}

// Writing and reading share this order, so changing it makes existing demos unreadable. After the
// label come 8 + 4096 + 4 + 24 + 8 = 4140 bytes.
void GamePipeMouse_c::TransferInitialState(Serializeable_c* stream) {
  stream->TransferLabel("Initial mouse state");
  stream->Transfer(m_State.rgbButtons, sizeof(m_State.rgbButtons));
  stream->Transfer(m_uButtonEvents, kMaxEvents * sizeof(m_uButtonEvents[0]));
  stream->TransferValue(m_uPreviousButtonMask);
  stream->TransferValue(m_fX);
  stream->TransferValue(m_fY);
  stream->TransferValue(m_fWheel);
  stream->TransferValue(m_fPreviousX);
  stream->TransferValue(m_fPreviousY);
  stream->TransferValue(m_fPreviousWheel);
  stream->TransferValue(m_iCursorX);
  stream->TransferValue(m_iCursorY);
}

InputDevice_c* GamePipeCreateDevice(int32_t kind, IDirectInputDevice8* device) {
  switch (kind) {
    case INPUT_DEVICE_KEYBOARD:
      return new GamePipeKeyboard_c(device);
    case INPUT_DEVICE_MOUSE:
      return new GamePipeMouse_c(device);
    case INPUT_DEVICE_JOYSTICK:
      return new InputDeviceJoystick_c(device);
    default:
      return nullptr;
  }
}

void GamePipeInputInit() {
  if (InputIsMessageMode()) {
    g_pPipeKeyboard = GetMessageKeyboard();
    g_pPipeMouse = GetMessageMouse();
    return;
  }
  InputDeleteDevices();
  // Cleared because the old devices have just been deleted; a kind that cannot be created then
  // stays null, and so does the current device set from it below.
  g_pPipeKeyboard = nullptr;
  g_pPipeMouse = nullptr;
  InputDevice_c* made = nullptr;
  if (InputCreateDevices(INPUT_DEVICE_JOYSTICK, &made, 1, GamePipeCreateDevice))
    g_pJoystick = static_cast<InputDeviceJoystick_c*>(made);
  if (InputCreateDevices(INPUT_DEVICE_KEYBOARD, &made, 1, GamePipeCreateDevice))
    g_pPipeKeyboard = static_cast<GamePipeKeyboard_c*>(made);
  if (InputCreateDevices(INPUT_DEVICE_MOUSE, &made, 1, GamePipeCreateDevice))
    g_pPipeMouse = static_cast<GamePipeMouse_c*>(made);
  g_pMouse = g_pPipeMouse;
  g_pKeyboard = g_pPipeKeyboard;
}

void GamePipeInputShutdown() {
  g_pPipeKeyboard = nullptr;
  g_pPipeMouse = nullptr;
}
