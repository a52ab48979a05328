// InputDevice.h -- the base of every input device: its DirectInput device, kind and switches.
//
// The input module (ModuleInput.h) owns the devices from its Init to its Shutdown. Devices read on
// the DirectInput path hold their DirectInput device and release it when deleted; the devices fed
// from window messages have none. Main thread only.
#pragma once
#include <cstdint>

class IDirectInputDevice8;

enum InputDeviceKind_t : int32_t {
  INPUT_DEVICE_KEYBOARD = 1,
  INPUT_DEVICE_MOUSE = 2,
  INPUT_DEVICE_JOYSTICK = 4,
};

// The DirectInput cooperative levels the devices use: non-exclusive in the background (the
// keyboard's own), non-exclusive in the foreground, exclusive in the foreground; the Windows key
// is never passed through.
constexpr uint32_t kInputLevelBackground = 0x02 | 0x08 | 0x10;  // 26
constexpr uint32_t kInputLevelForeground = 0x02 | 0x04 | 0x10;  // 22
constexpr uint32_t kInputLevelExclusive = 0x01 | 0x04 | 0x10;   // 21

// The number of events of a list of `places` places: up to its 0 entry or its last place.
template <typename Event_t>
int InputCountEvents(const Event_t* list, int places) {
  int count = 0;
  while (count < places && list[count]) ++count;
  return count;
}

class InputDevice_c {
 public:
  InputDevice_c(int32_t kind, IDirectInputDevice8* device) : m_pDevice(device), m_iKind(kind) {}
  InputDevice_c(const InputDevice_c&) = delete;
  InputDevice_c& operator=(const InputDevice_c&) = delete;

  // A disabled device keeps its state but takes no new input when polled.
  virtual void Disable() { m_bDisabled = 1; }
  virtual void Enable() { m_bDisabled = 0; }
  // Unacquires and releases the DirectInput device.
  virtual ~InputDevice_c();
  // The DirectInput cooperative level for the main window: the keyboard's exclusive one is the
  // foreground level, else the background one; the mouse always the foreground one; a controller
  // the exclusive one when asked, else the foreground one. True when DirectInput took it; always
  // true without a DirectInput device.
  virtual bool SetExclusive(bool exclusive);
  // Refreshes the state for the new frame (keyboard and mouse).
  virtual void Poll() {}

  IDirectInputDevice8* GetDevice() const { return m_pDevice; }
  int32_t GetKind() const { return m_iKind; }
  bool IsExclusive() const { return m_bExclusive != 0; }
  bool IsDisabled() const { return m_bDisabled != 0; }

 protected:
  IDirectInputDevice8* m_pDevice;
  int32_t m_iKind;
  uint8_t m_bExclusive = 0;
  uint8_t m_bDisabled = 0;
};
