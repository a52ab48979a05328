// InputMsgDevices.h -- the keyboard and mouse of the message path, fed by the main window's
// messages, and the window callbacks that feed them.
//
// Between two polls the devices only collect what the messages say as pending events (at most 1024
// of each); the poll makes them the frame's events. Windows virtual keys become DirectInput key
// codes by a fixed table; the plain Shift, Ctrl and Alt keys are split into their sides by the
// keyboard's asynchronous state, each side reported once as it goes down and once as it comes up.
// The window procedure and the frame run on the main thread, so nothing here needs a lock.
#pragma once
#include "core/CallbackLists.h"
#include "input/GamePipeDevices.h"

class InputDeviceMsgKeyboard_c : public GamePipeKeyboard_c {
 public:
  InputDeviceMsgKeyboard_c() : GamePipeKeyboard_c(nullptr) {}

  // The pending key states and events become the frame's (nothing while disabled).
  void Poll() override;
  // A key message of the virtual key: a press (WM_KEYDOWN, WM_SYSKEYDOWN) or a release. Taken
  // only when the key's asynchronous state agrees; with repeat off a press of a key already
  // pending down is dropped; a key the table has no code for is dropped.
  void OnKeyMessage(UINT virtualKey, bool pressed);
  // The pending state, both event lists, the side flags and the modifier flags cleared.
  void ClearPending();
  // Whether any key is pending down.
  bool HasPendingKeyDown() const;

  // The DirectInput key code of a virtual key, or 0.
  static uint8_t KeyCodeOf(UINT virtualKey);

 private:
  void AddPending(UINT virtualKey, bool down);

  uint16_t m_uPending[kMaxEvents] = {};
  uint8_t m_PendingKeyState[kKeys] = {};
  int32_t m_iPendingCount = 0;
  uint8_t m_bSideDown[6] = {};  // left Shift, right Shift, left Ctrl, right Ctrl, left Alt, right Alt
};

class InputDeviceMsgMouse_c : public GamePipeMouse_c {
 public:
  InputDeviceMsgMouse_c() : GamePipeMouse_c(nullptr) {}

  // The pending button events become the frame's; the cursor is the pointer in the main window's
  // client area, clamped; x and y keep the unclamped place; the wheel is the sum of its turns.
  void Poll() override;
  // A mouse message. With the capture switch on, a button going down captures the pointer for
  // the main window, and the last button coming up releases it. Wheel turns count while disabled
  // and while the pending events are full; nothing else does.
  void OnMouseMessage(UINT message, WPARAM wParam);
  // No pending events, no button down.
  void ClearPending();

 private:
  uint32_t m_uPending[kMaxEvents] = {};
  int32_t m_iPendingCount = 0;
  int32_t m_iWheelSum = 0;
  uint8_t m_bButtonDown[kButtons] = {};  // five used
};

// The window callbacks of the message path (the input module puts them on the engine's lists):
// key messages, mouse messages, activation changes (both devices' pending state cleared), size
// changes (the keyboard's cleared), and every message (the focus hook: a lost focus is taken back
// while a key is pending down and the refocus switch is on; leaving a menu of the main window
// clears the keyboard's pending state).
void InputMsgKeyboardMessage(MessageData_s message);
void InputMsgMouseMessage(MessageData_s message);
void InputMsgOnActivate(bool active);
void InputMsgOnResize();
void InputFocusHook(MessageData_s message);
