// InputDevice.h -- the input devices: a mouse and a keyboard as the game reads them each frame.
//
// The input module owns its devices and keeps the current mouse, keyboard and joystick (each may
// be absent). A device's Update polls it, so that this frame's events and states are current.
// Key events are u16: bit 15 set when the key went down, clear when it came up, the low byte the
// DirectInput key code. Mouse button events have the same shape with the button's DirectInput
// offset (12 + button) in the low byte. Event lists end with a 0 entry.
#pragma once
#include <cstdint>

class InputDevice_c {
 public:
  virtual ~InputDevice_c() = default;
  // Polls the device.
  virtual void Update() {}
  // Lets the device follow the display mode; a device fed from window messages has nothing to do.
  virtual bool SetCooperativeLevel(bool fullScreen) { return true; }
};

class InputDeviceMouse_c : public InputDevice_c {
 public:
  static constexpr int kButtons = 8;
  static constexpr int kEventBytes = 4096;
  static constexpr int kMaxEvents = kEventBytes / 2 - 1;  // room for the terminator
  static constexpr uint16_t kButtonOffset = 12;           // DirectInput's offset of button 0

  InputDeviceMouse_c();

  // The cursor position in client coordinates.
  void GetCursorPos(uint32_t* x, uint32_t* y) const {
    *x = m_uCursorX;
    *y = m_uCursorY;
  }
  void GetAxesXY(float* x, float* y) const {
    *x = m_fAxes[0];
    *y = m_fAxes[1];
  }
  float GetAxisZ() const { return m_fAxes[2]; }
  // The buttons held down: bit i for button i.
  uint32_t GetButtonMask() const;
  // This frame's button events, ended by 0.
  const uint16_t* GetButtonEvents() const { return m_uEvents; }

 protected:
  uint8_t m_Buttons[kButtons];  // 128 while held down
  uint16_t m_uEvents[kEventBytes / 2];
  uint32_t m_uButtonMask;  // the mask remembered at the frame's start
  float m_fAxes[3];        // x, y, z (the wheel)
  float m_fPreviousAxes[3];
  uint32_t m_uCursorX;
  uint32_t m_uCursorY;
};

class InputDeviceKeyboard_c : public InputDevice_c {
 public:
  static constexpr int kKeys = 256;
  static constexpr int kMaxEvents = 511;

  InputDeviceKeyboard_c();

  // This frame's key events, ended by 0.
  const uint16_t* GetKeyEvents() const { return m_uEvents; }
  int GetKeyEventCount() const { return m_iEventCount; }
  // Bit 7 of a key's state byte is set while it is held down.
  bool IsKeyDown(int key) const { return (m_KeyStates[key & 255] & 0x80) != 0; }
  uint8_t GetKeyState(int key) const { return m_KeyStates[key & 255]; }
  // This frame's key-down events, in order: what the frame's text input was fed.
  const uint16_t* GetTextInput() const { return m_uText; }

 protected:
  uint8_t m_KeyStates[kKeys];
  uint8_t m_bFlags[3];
  uint16_t m_uEvents[kMaxEvents + 1];
  int m_iEventCount;
  uint16_t m_uText[kMaxEvents + 1];
  int m_iTextCount;
};
