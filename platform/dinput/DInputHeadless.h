// DInputHeadless.h -- what tests use to drive the DirectInput stand-in: controllers to attach, input
// as the devices would give it, failures, and what was done to the devices.
//
// The same input reaches the devices from the SDL window system's events when it is in use.
#pragma once
#include "platform/dinput/DInput.h"

struct DInputSource_t;

// Detaches every controller, clears the system mouse's and keyboard's state and every scripted
// failure. Devices still made keep working on the system mouse and keyboard.
void DInputHeadlessReset();

DInputSource_t* DInputHeadlessMouse();
DInputSource_t* DInputHeadlessKeyboard();
// A controller of the DI8DEVTYPE_ type (any type may be scripted) listed after those attached
// before; objects and effects are listed in the order they are added.
DInputSource_t* DInputHeadlessAddController(DWORD type, const char* name);
void DInputHeadlessAddObject(DInputSource_t* device, const GUID& type, DWORD offset, DWORD kind,
                             const char* name);
void DInputHeadlessAddEffect(DInputSource_t* device, const GUID& guid, DWORD type, DWORD staticParams,
                             DWORD dynamicParams, const char* name);
void DInputHeadlessSetJoystickState(DInputSource_t* device, const DIJOYSTATE2& state);

// Input: a key by its DirectInput code, the mouse's movement and wheel, a mouse button (0..7).
void DInputHeadlessKey(BYTE code, bool down);
void DInputHeadlessMouseMove(LONG dx, LONG dy);
void DInputHeadlessMouseWheel(LONG dz);
void DInputHeadlessMouseButton(int button, bool down);
// A buffered event as the device would give it, into every acquired device made on it.
void DInputHeadlessDeliver(DInputSource_t* device, DWORD offset, DWORD data);

// Every device made on it loses its acquisition (another program took it).
void DInputHeadlessLoseAcquisition(DInputSource_t* device);
// Failures: CreateDevice refuses the device; DirectInput8Create fails; EnumDevices fails.
void DInputHeadlessFailCreateDevice(DInputSource_t* device, bool fail);
void DInputHeadlessFailDirectInput(bool fail);
void DInputHeadlessFailEnumeration(bool fail);

// The cooperative level last set on a device made on it (0 when none was), whether one of them is
// acquired, and the buffer size of the first made.
DWORD DInputHeadlessCooperativeLevel(DInputSource_t* device);
bool DInputHeadlessIsAcquired(DInputSource_t* device);
DWORD DInputHeadlessBufferSize(DInputSource_t* device);
// The number of devices made on it that are not released.
int DInputHeadlessDeviceCount(DInputSource_t* device);
