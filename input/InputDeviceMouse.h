// InputDeviceMouse.h -- the mouse as the game reads it each frame: position, motion, wheel,
// buttons and their events, and the cursor in the main window's client area.
//
// Button b (0 left, 1 right, 2 middle, 3 and 4 the extra ones, up to 7 on the DirectInput path)
// going down is the event b + 1, going up b + 9. Event lists end like the keyboard's: a 0 entry,
// or the last of their 1024 places (the place past it is always 0).
#pragma once
#include "input/InputDevice.h"
#include "platform/dinput/DInput.h"

class InputDeviceMouse_c : public InputDevice_c {
 public:
  static constexpr int kButtons = 8;
  static constexpr int kMaxEvents = 1024;
  enum Edge_t { EDGE_TOP, EDGE_BOTTOM, EDGE_LEFT, EDGE_RIGHT };

  // With a DirectInput device: sets it up as the mouse (its 8-button data format, the foreground
  // level, a buffer of 1024 events); the cursor starts at the pointer's place on the screen.
  explicit InputDeviceMouse_c(IDirectInputDevice8* device);

  // Both also clear the frame's button events.
  void Disable() override;
  void Enable() override;
  // The DirectInput path: x, y and the wheel sum the device's movement; the cursor follows the
  // movement while the mouse is exclusive and the pointer otherwise. A read that fails acquires the
  // device again and gives an empty frame.
  void Poll() override;

  // The cursor in client coordinates, clamped to the cursor bounds.
  void GetCursorPos(int32_t* x, int32_t* y) const {
    *x = m_iCursorX;
    *y = m_iCursorY;
  }
  // x and y: on the message path the pointer's place before clamping; on the DirectInput path the
  // sums of the movement.
  void GetPosition(float* x, float* y) const {
    *x = m_fX;
    *y = m_fY;
  }
  // The frame's movement: x and y less the frame before's.
  void GetMotion(float* dx, float* dy) const {
    *dx = m_fX - m_fPreviousX;
    *dy = m_fY - m_fPreviousY;
  }
  // The sum of all wheel movement (120 per notch), and the frame's share of it.
  float GetWheel() const { return m_fWheel; }
  float GetWheelDelta() const { return m_fWheel - m_fPreviousWheel; }
  const uint32_t* GetButtonEvents() const { return m_uButtonEvents; }
  bool HasButtonEvent(uint32_t code) const;
  // Bit b set while button b is down, b = 0..7.
  uint32_t GetButtonMask() const;
  // The DirectInput device's buttons, or the system's mouse buttons on the message path.
  int32_t GetButtonCount() const;
  void ClearButtonEvents() { m_uButtonEvents[0] = 0; }
  // Whether the cursor was held at the edge in this frame.
  bool IsAtEdge(Edge_t edge) const { return m_bEdges[edge] != 0; }

  // The number of events of a list: up to its 0 entry or its last place.
  static int CountEvents(const uint32_t* list) { return InputCountEvents(list, kMaxEvents); }

 protected:
  // Holds the cursor to [0, bound - 1] (a coordinate below 1 counts as 0), flagging each edge it is
  // held at.
  void ClampCursor();

  DIMOUSESTATE2 m_State = {};  // the buttons are kept on the message path too
  float m_fX = 0, m_fY = 0, m_fWheel = 0;
  float m_fPreviousX = 0, m_fPreviousY = 0, m_fPreviousWheel = 0;
  int32_t m_iCursorX = 0, m_iCursorY = 0;
  uint8_t m_bEdges[4] = {};
  uint32_t m_uButtonEvents[kMaxEvents + 1] = {};
  int32_t m_iButtonCount = 0;  // the DirectInput device's
};
