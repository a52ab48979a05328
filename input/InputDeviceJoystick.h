// InputDeviceJoystick.h -- the game controller of the DirectInput path: up to 8 axes, 16 further
// analog controls and 16 buttons, read from the device at each query.
//
// The axes run over DirectInput's default range (0 to 65535, centred on 32768). The device's
// force-feedback effects are listed as DirectInput gives them; nothing plays them.
#pragma once
#include "input/InputDevice.h"
#include "platform/dinput/DInput.h"

class InputDeviceJoystick_c : public InputDevice_c {
 public:
  static constexpr int kMaxAxes = 8;
  static constexpr int kMaxAnalogs = 16;
  static constexpr int kMaxButtons = 16;
  static constexpr int kMaxEffects = 32;

  struct Effect_t {
    GUID m_Guid;
    uint32_t m_uType;
    uint32_t m_uStaticParams;
    uint32_t m_uDynamicParams;
    char m_szName[256];
  };

  // Sets the device up: the extended joystick format, the non-exclusive level, its objects (X, Y,
  // Z, Rz and the first slider as axes, Rx and Ry as analog controls, the buttons in their order)
  // and its effects.
  explicit InputDeviceJoystick_c(IDirectInputDevice8* device);

  // The state's value at the axis' place, or 0 when the place is not assigned or the state
  // cannot be read.
  float GetAxis(int index);
  float GetAnalog(int index);
  // Bit b set while button b is down, for the buttons found.
  uint32_t GetButtonMask();

  int32_t GetAxisCount() const { return m_iAxisCount; }
  int32_t GetAnalogCount() const { return m_iAnalogCount; }
  int32_t GetButtonCount() const { return m_iButtonCount; }
  int32_t GetEffectCount() const { return m_iEffectCount; }
  const Effect_t& GetEffect(int index) const { return m_Effects[index]; }

 private:
  static BOOL TakeObject(const DIDEVICEOBJECTINSTANCEA* object, void* joystick);
  static BOOL TakeEffect(const DIEFFECTINFOA* effect, void* joystick);
  // Polls the device and reads its state into the buffer; false when it cannot be read.
  bool ReadState();
  float ValueAt(int32_t offset) const;

  int32_t m_iAxisCount = 0;
  int32_t m_iAnalogCount = 0;
  int32_t m_iButtonCount = 0;
  int32_t m_iAxisOffsets[kMaxAxes];
  int32_t m_iAnalogOffsets[kMaxAnalogs];
  int32_t m_iButtonOffsets[kMaxButtons];
  int32_t m_iSliderSeen = 0;
  Effect_t m_Effects[kMaxEffects] = {};
  int32_t m_iEffectCount = 0;
  DIJOYSTATE2 m_State = {};
};
