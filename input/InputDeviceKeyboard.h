// InputDeviceKeyboard.h -- the keyboard as the game reads it each frame: key states, key events,
// typed characters and the modifier flags.
//
// Key codes are DirectInput key codes on both input paths. A key event is a u16: the low byte the
// code, bit 15 set for a key going down; 0 ends a list, so code 0 is never listed. An event list
// has 1024 places and ends at a 0 entry or at its last place when full; readers stop at either
// (the place past the last one is always 0, so a reader that stops only at 0 stops there too).
#pragma once
#include "input/InputDevice.h"

class InputDeviceKeyboard_c : public InputDevice_c {
 public:
  static constexpr int kKeys = 256;
  static constexpr int kMaxEvents = 1024;
  // Every event types at most two bytes, and the string ends with a 0 byte.
  static constexpr int kTypedBytes = 2 * kMaxEvents + 1;

  // With a DirectInput device: sets it up as the keyboard (its data format, the background level,
  // a buffer of 1024 events) and acquires it; the repeat interval is 0.1 s and repeat on either way.
  explicit InputDeviceKeyboard_c(IDirectInputDevice8* device);

  // Both also clear the frame's lists and typed characters.
  void Disable() override;
  void Enable() override;
  // The DirectInput path: the immediate key state, the buffered key events and the repeats of the
  // held keys. A read that fails acquires the device again and gives an empty frame.
  void Poll() override;

  bool IsKeyDown(int code) const { return (m_KeyState[code & 0xFF] & 0x80) != 0; }
  // The frame's events hold a down event of the code.
  bool WasKeyPressed(int code) const;
  // The frame's events hold exactly this event.
  bool HasKeyEvent(uint16_t event) const;
  const uint16_t* GetKeyEvents() const { return m_uKeyEvents; }
  // The same events with, on the DirectInput path, the repeats of held keys: what text input reads.
  const uint16_t* GetRepeatKeyEvents() const { return m_uRepeatKeyEvents; }
  // The characters typed this frame, ended by a 0 byte.
  const char* GetTypedChars() const { return m_szTypedChars; }
  // Both event lists, the key states and the repeat due times.
  void ClearState();
  void SetRepeatInterval(double seconds) { m_dRepeatInterval = seconds; }
  double GetRepeatInterval() const { return m_dRepeatInterval; }
  // With repeat on, a down event of a key already down is taken.
  void SetRepeatEnabled(bool enabled) { m_bRepeatEnabled = enabled ? 1 : 0; }
  bool IsRepeatEnabled() const { return m_bRepeatEnabled != 0; }

  // The typed-character pass over one event: the Ctrl, Shift and Alt keys (either side) only set
  // their flag; another key's down event appends the character it types, if any (a character with
  // a high byte as the byte 0xE0 and that high byte). Returns the position after it; a string that
  // is full takes nothing more.
  int AppendTypedChar(int position, uint16_t event);
  // The character the key types with the current Shift flag and Caps Lock, or 0 (Ctrl and Alt do
  // not take part); the keypad's digits type digits.
  uint16_t KeyToChar(uint8_t code) const;

  // The number of events of a list: up to its 0 entry or its last place.
  static int CountEvents(const uint16_t* list) { return InputCountEvents(list, kMaxEvents); }

  // Kept by the typed-character pass; read by other subsystems directly.
  uint8_t m_bShift = 0;
  uint8_t m_bAlt = 0;
  uint8_t m_bCtrl = 0;

 protected:
  // Empties both event lists and the typed characters.
  void ClearFrame();

  uint8_t m_KeyState[kKeys] = {};  // bit 7 set while down
  char m_szTypedChars[kTypedBytes] = {};
  uint16_t m_uKeyEvents[kMaxEvents + 1] = {};
  uint16_t m_uRepeatKeyEvents[kMaxEvents + 1] = {};
  double m_dRepeatDue[kKeys] = {};  // the DirectInput path's repeat times
  double m_dRepeatInterval = 0.1;
  uint8_t m_bRepeatEnabled = 1;
};
