// InputDeviceJoystick.cpp -- the game controller: its objects and effects, and its state by query.
#include "input/InputDeviceJoystick.h"

#include <cstring>

InputDeviceJoystick_c::InputDeviceJoystick_c(IDirectInputDevice8* device)
    : InputDevice_c(INPUT_DEVICE_JOYSTICK, device) {
  // -1 marks a place without an object; 0 cannot serve, because DIJOFS_X is offset 0.
  for (int32_t& offset : m_iAxisOffsets) offset = -1;
  for (int32_t& offset : m_iAnalogOffsets) offset = -1;
  for (int32_t& offset : m_iButtonOffsets) offset = -1;
  if (!m_pDevice) return;
  // The offsets that TakeObject stores are places in DIJOYSTATE2, so this format and the buffer
  // read in ReadState must stay the same type.
  m_pDevice->SetDataFormat(&c_dfDIJoystick2);
  SetExclusive(false);
  m_pDevice->EnumObjects(TakeObject, this, DIDFT_ALL);
  m_pDevice->EnumEffects(TakeEffect, this, DIEFT_ALL);
}

// Called once per object of the device. Places are filled in the order of enumeration, not by axis
// name: a device that lists Y before X has Y as axis 0.
BOOL InputDeviceJoystick_c::TakeObject(const DIDEVICEOBJECTINSTANCEA* object, void* context) {
  auto* joystick = static_cast<InputDeviceJoystick_c*>(context);
  const GUID& type = object->guidType;
  int32_t axis = -1, analog = -1;
  if (IsEqualGUID(type, GUID_XAxis))
    axis = DIJOFS_X;
  else if (IsEqualGUID(type, GUID_YAxis))
    axis = DIJOFS_Y;
  else if (IsEqualGUID(type, GUID_ZAxis))
    axis = DIJOFS_Z;
  else if (IsEqualGUID(type, GUID_RzAxis))
    axis = DIJOFS_RZ;
  else if (IsEqualGUID(type, GUID_RxAxis))
    analog = DIJOFS_RX;
  else if (IsEqualGUID(type, GUID_RyAxis))
    analog = DIJOFS_RY;
  else if (IsEqualGUID(type, GUID_Slider) && !joystick->m_iSliderSeen) {
    // Only the first slider is used, as an axis; the others are not.
    joystick->m_iSliderSeen = 1;
    axis = DIJOFS_SLIDER(0);
  }
  if (axis >= 0 && joystick->m_iAxisCount < kMaxAxes)
    joystick->m_iAxisOffsets[joystick->m_iAxisCount++] = axis;
  if (analog >= 0 && joystick->m_iAnalogCount < kMaxAnalogs)
    joystick->m_iAnalogOffsets[joystick->m_iAnalogCount++] = analog;
  if (IsEqualGUID(type, GUID_Button) && joystick->m_iButtonCount < kMaxButtons) {
    // A button's byte must lie inside the state.
    const uint32_t offset = DIJOFS_BUTTON(DIDFT_GETINSTANCE(object->dwType));
    // The instance number picks the byte: instance 3 lies at 48 + 3 = 51. A button past the end is
    // skipped without using up a place, so the places stay contiguous for GetButtonMask.
    if (offset < sizeof(DIJOYSTATE2))
      joystick->m_iButtonOffsets[joystick->m_iButtonCount++] = static_cast<int32_t>(offset);
  }
  return DIENUM_CONTINUE;
}

BOOL InputDeviceJoystick_c::TakeEffect(const DIEFFECTINFOA* effect, void* context) {
  auto* joystick = static_cast<InputDeviceJoystick_c*>(context);
  if (joystick->m_iEffectCount >= kMaxEffects) return DIENUM_STOP;
  Effect_t& entry = joystick->m_Effects[joystick->m_iEffectCount++];
  entry.m_Guid = effect->guid;
  entry.m_uType = effect->dwEffType;
  entry.m_uStaticParams = effect->dwStaticParams;
  entry.m_uDynamicParams = effect->dwDynamicParams;
  // At most 255 characters are taken, which leaves room for the 0 byte written below even when the
  // name fills its source.
  const size_t length = strnlen(effect->tszName, sizeof(entry.m_szName) - 1);
  std::memcpy(entry.m_szName, effect->tszName, length);
  entry.m_szName[length] = 0;
  return DIENUM_CONTINUE;
}

// Each query comes through here and reads the device anew, so two queries in one frame can see
// different states. After a failed read the device is acquired for the next query, while this one
// reports false and its caller returns 0.
bool InputDeviceJoystick_c::ReadState() {
  if (!m_pDevice) return false;
  m_pDevice->Poll();
  HRESULT result = m_pDevice->GetDeviceState(sizeof(m_State), &m_State);
  // Data still on its way: the state read before serves.
  if (SUCCEEDED(result) || result == E_PENDING) return true;
  m_pDevice->Acquire();
  return false;
}

float InputDeviceJoystick_c::ValueAt(int32_t offset) const {
  // All four bytes of the value must lie inside the state; the unassigned offset -1 is turned away
  // here too.
  if (offset < 0 || offset + 4 > static_cast<int32_t>(sizeof(m_State))) return 0.0f;
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&m_State) + offset, sizeof(value));
  return static_cast<float>(value);
}

float InputDeviceJoystick_c::GetAxis(int index) {
  if (index < 0 || index >= kMaxAxes || m_iAxisOffsets[index] < 0 || !ReadState()) return 0.0f;
  return ValueAt(m_iAxisOffsets[index]);
}

float InputDeviceJoystick_c::GetAnalog(int index) {
  if (index < 0 || index >= kMaxAnalogs || m_iAnalogOffsets[index] < 0 || !ReadState()) return 0.0f;
  return ValueAt(m_iAnalogOffsets[index]);
}

uint32_t InputDeviceJoystick_c::GetButtonMask() {
  if (!ReadState()) return 0;
  const auto* state = reinterpret_cast<const uint8_t*>(&m_State);
  uint32_t mask = 0;
  // Going from the last button down to the first leaves button 0 in bit 0. With three buttons, 0
  // and 2 down, the mask runs 1, 2, 5. The count is at most 16, so no bit is shifted out.
  for (int b = m_iButtonCount - 1; b >= 0; --b) {
    mask <<= 1;
    if (state[m_iButtonOffsets[b]] & 0x80) mask |= 1;
  }
  return mask;
}
