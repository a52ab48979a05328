// DInputSystem.h -- the attached devices behind the DirectInput stand-in (private to platform/dinput).
//
// Each attached device is one source: what the device is (type, instance GUID, objects, effects)
// and what it does now (keys, buttons, axes). The window system's backend feeds the sources (the
// SDL backend from its events, tests through DInputHeadless.h); every device made on a source
// reads the source's state and gets its events in its own buffer. The system mouse and keyboard
// always exist; controllers come and go with the backend.
#pragma once
#include <string>
#include <vector>

#include "platform/dinput/DInput.h"

class DInputDevice_c;

struct DInputSourceObject_t {
  GUID m_Type;
  DWORD m_uOffset;
  DWORD m_uKind;  // DIDFT_ kind with the instance number
  std::string m_sName;
};

struct DInputSourceEffect_t {
  GUID m_Guid;
  DWORD m_uType;
  DWORD m_uStaticParams;
  DWORD m_uDynamicParams;
  std::string m_sName;
};

struct DInputSource_t {
  DWORD m_uType = 0;  // DI8DEVTYPE_
  GUID m_Instance{};
  std::string m_sName;
  std::vector<DInputSourceObject_t> m_Objects;
  std::vector<DInputSourceEffect_t> m_Effects;
  bool m_bCreateFails = false;
  // What the device does now: the keyboard's keys, the mouse's buttons, a controller's state.
  BYTE m_Keys[256] = {};
  BYTE m_MouseButtons[8] = {};
  DIJOYSTATE2 m_Joystick{};
  // The backend refreshes a controller's state when a device on it is polled.
  void (*m_pfnPoll)(DInputSource_t* source) = nullptr;
  void* m_pBackendData = nullptr;
  // What was last done to the source's devices, for tests to see.
  DWORD m_uLastCooperativeLevel = 0;
  std::vector<DInputDevice_c*> m_Devices;
};

// The sources in enumeration order: the system mouse first, then the system keyboard, then the
// controllers in the order they were attached.
std::vector<DInputSource_t*>& DInputSources();
DInputSource_t* DInputSystemMouse();
DInputSource_t* DInputSystemKeyboard();
DInputSource_t* DInputFindSource(const GUID& instance);
// Attaches a controller (given an instance GUID of its own) or detaches it; its devices stay
// valid but read nothing once detached.
DInputSource_t* DInputAttachController(DWORD type, const std::string& name);
void DInputDetachController(DInputSource_t* source);

// Input as the device gives it: the state changes and every acquired device on the source gets
// the event in its buffer.
void DInputFeedKey(BYTE code, bool down);
void DInputFeedMouseMotion(LONG dx, LONG dy, LONG dz);
void DInputFeedMouseButton(int button, bool down);

// The devices made on a source enter and leave its list.
void DInputSourceAttach(DInputSource_t* source, DInputDevice_c* device);
void DInputSourceDetach(DInputSource_t* source, DInputDevice_c* device);

// Whether the program's active window (for foreground levels) is the window given.
bool DInputWindowIsActive(HWND window);

// The SDL backend's feed, started with the first DirectInput object while the SDL window system is
// in use and stopped with the last.
void DInputSdlStart();
void DInputSdlStop();

// Scripted failures of the headless backend.
struct DInputFailures_t {
  bool m_bCreate = false;
  bool m_bEnumeration = false;
};
DInputFailures_t& DInputFailures();
