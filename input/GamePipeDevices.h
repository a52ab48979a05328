// GamePipeDevices.h -- the keyboard and mouse through which the demo pipes record and play input.
//
// A played-back frame is put into the pipe devices (the mouse's RememberPrevious and the
// keyboard's ClearFrameEvents, then the frame's events, then the mouse's BuildButtonEvents), so the
// game reads recorded input as it reads live input. On the message path the pipe devices are the
// message keyboard and mouse, which derive from these classes; on the DirectInput path they are
// devices of these classes made by GamePipeCreateDevice, and also the current keyboard and mouse.
// The input module owns them either way. A demo begins with the two devices' initial states, the
// mouse's first ("Initial mouse state", 4140 bytes; "Initial keyboard state", 259 bytes).
#pragma once
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"

class Serializeable_c;

class GamePipeKeyboard_c : public InputDeviceKeyboard_c {
 public:
  explicit GamePipeKeyboard_c(IDirectInputDevice8* device) : InputDeviceKeyboard_c(device) {}

  // Starts a played-back frame: no key events (in either list) and no typed characters.
  void ClearFrameEvents();
  // Adds a key event to the played-back frame, in both lists: the key's state becomes event >> 8
  // and the event passes the typed-character pass. A frame holds 1024 events; more are dropped.
  void PushKeyEvent(uint16_t event);
  // Writes or reads the label, the 256 key states, then the ctrl, shift and alt flags.
  void TransferInitialState(Serializeable_c* stream);

 protected:
  int32_t m_iEventCount = 0;
  int32_t m_iTypedCount = 0;
};

class GamePipeMouse_c : public InputDeviceMouse_c {
 public:
  explicit GamePipeMouse_c(IDirectInputDevice8* device) : InputDeviceMouse_c(device) {}

  // Starts a played-back frame: the previous x, y and wheel become the current ones, the previous
  // button mask the current mask, which it returns.
  uint32_t RememberPrevious();
  // The recorded values, stored as they are: the cursor is not clamped, no edge flag changes.
  void SetCursorPos(int32_t x, int32_t y) {
    m_iCursorX = x;
    m_iCursorY = y;
  }
  void SetPosition(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  // Button b held (0x80) when bit b is set, up otherwise, b = 0..7.
  void SetButtons(uint32_t mask);
  void SetWheel(float wheel) { m_fWheel = wheel; }
  // Ends a played-back frame: one event for each button that changed since RememberPrevious, in
  // button order.
  void BuildButtonEvents();
  // Writes or reads the label, the 8 button bytes, the button event list, the previous button
  // mask, x, y, wheel, previous x, y, wheel and the cursor.
  void TransferInitialState(Serializeable_c* stream);

 protected:
  uint32_t m_uPreviousButtonMask = 0;
};

// The pipe devices, null when absent.
extern GamePipeKeyboard_c* g_pPipeKeyboard;
extern GamePipeMouse_c* g_pPipeMouse;

// The demo pipes' start: on the message path the pipe devices are the message devices; on the
// DirectInput path the current devices are replaced by pipe devices (and a new controller), one of
// each kind at most.
void GamePipeInputInit();
// Forgets the pipe devices; the input module keeps them.
void GamePipeInputShutdown();
// The device factory of the DirectInput path: a pipe keyboard for kind 1, a pipe mouse for kind 2,
// a controller for kind 4, null otherwise.
InputDevice_c* GamePipeCreateDevice(int32_t kind, IDirectInputDevice8* device);
