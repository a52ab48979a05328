// InputDirectInput.h -- the DirectInput path of the input module: the DirectInput object, the list
// of devices and the making of device objects for them.
//
// The list holds the system mouse, the system keyboard, then the attached game-controller-class
// devices in DirectInput's order (mice as kind 2, keyboards as kind 1, joysticks and gamepads as
// kind 4; other types are left out).
#pragma once
#include "input/InputDevice.h"

// Makes the device object for a DirectInput device of a kind; may return null.
using InputDeviceFactory_t = InputDevice_c* (*)(int32_t kind, IDirectInputDevice8* device);

// The DirectInput object (fatal "Interface IDirectInput8 not available" without it) and the device
// list; false when the controllers cannot be listed (nothing is kept then).
bool InputDirectInputOpen();
// The first device made of each kind becomes the current keyboard, mouse and controller.
void InputDirectInputCreateDevices();
// Releases the DirectInput object and frees the list.
void InputDirectInputClose();

// Device objects for the listed devices whose kind is in the mask, in list order, up to the
// maximum: a device DirectInput cannot make, or the factory refuses, is passed over. Without a
// factory: a keyboard, mouse or controller by kind. Returns how many were made.
int InputCreateDevices(int32_t kindMask, InputDevice_c** devices, int maxCount, InputDeviceFactory_t factory);
