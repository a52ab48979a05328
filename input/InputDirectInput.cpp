// InputDirectInput.cpp -- the DirectInput object, the device list and the device objects made from it.
#include "input/InputDirectInput.h"

#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInput.h"

namespace {
// Keeps one DirectInput object and a list of kind and GUID pairs, and makes input devices from
// them. InputDirectInputOpen must succeed first: it fills the list, partly through ListController,
// and InputCreateDevices returns 0 without the DirectInput object. InputDirectInputCreateDevices
// then picks one device per kind for the global pointers, and InputDirectInputClose drops the
// object and the list together.
struct ListedDevice_t {
  int32_t m_iKind;
  GUID m_Guid;
};

IDirectInput8* g_pDirectInput = nullptr;
GrowArray_T<ListedDevice_t, 64> g_Devices;

BOOL ListController(const DIDEVICEINSTANCEA* instance, void*) {
  int32_t kind;
  switch (GET_DIDEVICE_TYPE(instance->dwDevType)) {
    case DI8DEVTYPE_MOUSE:
      kind = INPUT_DEVICE_MOUSE;
      break;
    case DI8DEVTYPE_KEYBOARD:
      kind = INPUT_DEVICE_KEYBOARD;
      break;
    case DI8DEVTYPE_JOYSTICK:
    case DI8DEVTYPE_GAMEPAD:
      kind = INPUT_DEVICE_JOYSTICK;
      break;
    default:
      return DIENUM_CONTINUE;
  }
  g_Devices.Push({kind, instance->guidInstance});
  return DIENUM_CONTINUE;
}

InputDevice_c* MakeDefaultDevice(int32_t kind, IDirectInputDevice8* device) {
  switch (kind) {
    case INPUT_DEVICE_KEYBOARD:
      return new InputDeviceKeyboard_c(device);
    case INPUT_DEVICE_MOUSE:
      return new InputDeviceMouse_c(device);
    case INPUT_DEVICE_JOYSTICK:
      return new InputDeviceJoystick_c(device);
    default:
      return nullptr;
  }
}
}  // namespace

bool InputDirectInputOpen() {
  void* object = nullptr;
  if (FAILED(DirectInput8Create(g_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr)) ||
      !object)
    FatalError("Interface IDirectInput8 not available");
  g_pDirectInput = static_cast<IDirectInput8*>(object);
  g_Devices.Empty();
  // The system devices go in before the enumeration, so a search for one mouse or keyboard meets
  // them before an enumerated device of the same kind.
  g_Devices.Push({INPUT_DEVICE_MOUSE, GUID_SysMouse});
  g_Devices.Push({INPUT_DEVICE_KEYBOARD, GUID_SysKeyboard});
  if (FAILED(
          g_pDirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, ListController, nullptr, DIEDFL_ATTACHEDONLY))) {
    InputDirectInputClose();
    return false;
  }
  return true;
}

void InputDirectInputCreateDevices() {
  InputDevice_c* made = nullptr;
  // The null factory matters here: MakeDefaultDevice makes exactly the class each cast expects. A
  // global is written only when a device was made, so a missing device leaves it as it was.
  if (InputCreateDevices(INPUT_DEVICE_MOUSE, &made, 1, nullptr))
    g_pMouse = static_cast<InputDeviceMouse_c*>(made);
  if (InputCreateDevices(INPUT_DEVICE_KEYBOARD, &made, 1, nullptr))
    g_pKeyboard = static_cast<InputDeviceKeyboard_c*>(made);
  if (InputCreateDevices(INPUT_DEVICE_JOYSTICK, &made, 1, nullptr))
    g_pJoystick = static_cast<InputDeviceJoystick_c*>(made);
}

void InputDirectInputClose() {
  if (g_pDirectInput) g_pDirectInput->Release();
  // Cleared so that a second close does not release the object again and InputCreateDevices can
  // tell that there is none.
  g_pDirectInput = nullptr;
  g_Devices.Free();
}

int InputCreateDevices(int32_t kindMask, InputDevice_c** devices, int maxCount,
                       InputDeviceFactory_t factory) {
  if (!g_pDirectInput) return 0;
  if (!factory) factory = MakeDefaultDevice;
  int count = 0;
  for (int i = 0; i < g_Devices.Count() && count < maxCount; ++i) {
    const ListedDevice_t& listed = g_Devices[i];
    // Kinds are single bits, so a mask of 5 takes keyboards (1) and controllers (4) and passes
    // over mice (2).
    if (!(listed.m_iKind & kindMask)) continue;
    IDirectInputDevice8* device = nullptr;
    if (FAILED(g_pDirectInput->CreateDevice(listed.m_Guid, &device, nullptr)) || !device) continue;
    InputDevice_c* made = factory(listed.m_iKind, device);
    if (!made) {
      // No object took the device, so its reference is given up here.
      device->Release();
      continue;
    }
    devices[count++] = made;
  }
  return count;
}
