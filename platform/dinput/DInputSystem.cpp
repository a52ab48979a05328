// DInputSystem.cpp -- the attached devices, their input, the DirectInput object and the test controls.
#include "platform/dinput/DInputSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/dinput/DInputDevice.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

// The stand-in's own identifiers: any distinct values do, nothing outside the program sees them.
namespace {
constexpr GUID MakeGuid(DWORD first) {
  return GUID{first, 0x4D51, 0x11E0, {0x8A, 0x3C, 0, 0, 0, 0, 0x44, 0x49}};
}
}  // namespace

const GUID IID_IDirectInput8A = MakeGuid(0x0100);
const GUID GUID_SysMouse = MakeGuid(0x0200);
const GUID GUID_SysKeyboard = MakeGuid(0x0201);
const GUID GUID_XAxis = MakeGuid(0x0300);
const GUID GUID_YAxis = MakeGuid(0x0301);
const GUID GUID_ZAxis = MakeGuid(0x0302);
const GUID GUID_RxAxis = MakeGuid(0x0303);
const GUID GUID_RyAxis = MakeGuid(0x0304);
const GUID GUID_RzAxis = MakeGuid(0x0305);
const GUID GUID_Slider = MakeGuid(0x0306);
const GUID GUID_Button = MakeGuid(0x0307);
const GUID GUID_Key = MakeGuid(0x0308);
const GUID GUID_POV = MakeGuid(0x0309);

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE2), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE2), 0, nullptr};

namespace {
DInputSource_t* MakeSystemMouse() {
  auto* mouse = new DInputSource_t;
  mouse->m_uType = DI8DEVTYPE_MOUSE;
  mouse->m_Instance = GUID_SysMouse;
  mouse->m_sName = "Mouse";
  mouse->m_Objects.push_back({GUID_XAxis, DIMOFS_X, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(0), "X-axis"});
  mouse->m_Objects.push_back({GUID_YAxis, DIMOFS_Y, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(1), "Y-axis"});
  mouse->m_Objects.push_back({GUID_ZAxis, DIMOFS_Z, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(2), "Wheel"});
  for (DWORD b = 0; b < 8; ++b)
    mouse->m_Objects.push_back({GUID_Button, DIMOFS_BUTTON0 + b, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(b),
                                "Button " + std::to_string(b)});
  return mouse;
}

DInputSource_t* MakeSystemKeyboard() {
  auto* keyboard = new DInputSource_t;
  keyboard->m_uType = DI8DEVTYPE_KEYBOARD;
  keyboard->m_Instance = GUID_SysKeyboard;
  keyboard->m_sName = "Keyboard";
  for (DWORD key = 1; key < 256; ++key)
    keyboard->m_Objects.push_back({GUID_Key, key, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(key), "Key"});
  return keyboard;
}

// The sources live for the whole process, so devices made on them never see them go.
std::vector<DInputSource_t*>& Sources() {
  static std::vector<DInputSource_t*>* s_sources =
      new std::vector<DInputSource_t*>{MakeSystemMouse(), MakeSystemKeyboard()};
  return *s_sources;
}

DWORD g_uNextController = 0x1000;
DInputFailures_t g_Failures;

// The DirectInput object: devices by GUID and the list of attached devices.
class DInputObject_c : public IDirectInput8 {
 public:
  ULONG AddRef() override { return ++m_uReferences; }
  ULONG Release() override {
    ULONG left = --m_uReferences;
    if (left == 0) {
      if (--s_iObjects == 0 && s_bSdlFeed) {
        DInputSdlStop();
        s_bSdlFeed = false;
      }
      delete this;
    }
    return left;
  }

  HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8** device, void*) override {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    DInputSource_t* source = DInputFindSource(instance);
    if (!source || source->m_bCreateFails) return DIERR_DEVICENOTREG;
    *device = new DInputDevice_c(source);
    return DI_OK;
  }

  HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (g_Failures.m_bEnumeration) return DIERR_GENERIC;
    // A copy: a callback may attach or detach.
    const std::vector<DInputSource_t*> sources = Sources();
    for (DInputSource_t* source : sources) {
      const bool system = source == DInputSystemMouse() || source == DInputSystemKeyboard();
      const DWORD type = source->m_uType;
      bool listed = false;
      switch (deviceClass) {
        case DI8DEVCLASS_ALL:
          listed = true;
          break;
        case DI8DEVCLASS_POINTER:
          listed = type == DI8DEVTYPE_MOUSE;
          break;
        case DI8DEVCLASS_KEYBOARD:
          listed = type == DI8DEVTYPE_KEYBOARD;
          break;
        case DI8DEVCLASS_GAMECTRL:
          listed = !system;
          break;
        default:
          listed = type == DI8DEVTYPE_DEVICE;
          break;
      }
      if (!listed) continue;
      DIDEVICEINSTANCEA instance{};
      instance.dwSize = sizeof(instance);
      instance.guidInstance = source->m_Instance;
      instance.guidProduct = source->m_Instance;
      instance.dwDevType = type;
      std::strncpy(instance.tszInstanceName, source->m_sName.c_str(), sizeof(instance.tszInstanceName) - 1);
      std::strncpy(instance.tszProductName, source->m_sName.c_str(), sizeof(instance.tszProductName) - 1);
      if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  static int s_iObjects;
  static bool s_bSdlFeed;

 private:
  ~DInputObject_c() override = default;
  ULONG m_uReferences = 1;
};
int DInputObject_c::s_iObjects = 0;
bool DInputObject_c::s_bSdlFeed = false;
}  // namespace

std::vector<DInputSource_t*>& DInputSources() { return Sources(); }
DInputSource_t* DInputSystemMouse() { return Sources()[0]; }
DInputSource_t* DInputSystemKeyboard() { return Sources()[1]; }

DInputSource_t* DInputFindSource(const GUID& instance) {
  for (DInputSource_t* source : Sources())
    if (IsEqualGUID(source->m_Instance, instance)) return source;
  return nullptr;
}

DInputSource_t* DInputAttachController(DWORD type, const std::string& name) {
  auto* source = new DInputSource_t;
  source->m_uType = type;
  source->m_Instance = MakeGuid(g_uNextController++);
  source->m_sName = name;
  Sources().push_back(source);
  return source;
}

void DInputDetachController(DInputSource_t* source) {
  if (!source || source == DInputSystemMouse() || source == DInputSystemKeyboard()) return;
  auto& sources = Sources();
  sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
  for (DInputDevice_c* device : source->m_Devices) device->Orphan();
  delete source;
}

void DInputSourceAttach(DInputSource_t* source, DInputDevice_c* device) {
  source->m_Devices.push_back(device);
}

void DInputSourceDetach(DInputSource_t* source, DInputDevice_c* device) {
  auto& devices = source->m_Devices;
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

void DInputFeedKey(BYTE code, bool down) {
  DInputSource_t* keyboard = DInputSystemKeyboard();
  if (code == 0) return;
  keyboard->m_Keys[code] = down ? 0x80 : 0;
  for (DInputDevice_c* device : keyboard->m_Devices) device->Deliver(code, down ? 0x80 : 0);
}

void DInputFeedMouseMotion(LONG dx, LONG dy, LONG dz) {
  for (DInputDevice_c* device : DInputSystemMouse()->m_Devices) device->Move(dx, dy, dz);
}

void DInputFeedMouseButton(int button, bool down) {
  if (button < 0 || button >= 8) return;
  DInputSource_t* mouse = DInputSystemMouse();
  mouse->m_MouseButtons[button] = down ? 0x80 : 0;
  for (DInputDevice_c* device : mouse->m_Devices)
    device->Deliver(DIMOFS_BUTTON0 + static_cast<DWORD>(button), down ? 0x80 : 0);
}

bool DInputWindowIsActive(HWND window) {
  HWND active = GetActiveWindow();
  if (!active || !window) return false;
  while (window != active && GetParent(window)) window = GetParent(window);
  return window == active;
}

DInputFailures_t& DInputFailures() { return g_Failures; }

HRESULT DirectInput8Create(HINSTANCE, DWORD version, const GUID& interfaceId, void** object, void*) {
  if (!object) return DIERR_INVALIDPARAM;
  *object = nullptr;
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (!IsEqualGUID(interfaceId, IID_IDirectInput8A)) return DIERR_NOINTERFACE;
  if (g_Failures.m_bCreate) return DIERR_GENERIC;
  if (DInputObject_c::s_iObjects++ == 0 && std::strcmp(Win32GetBackendName(), "sdl") == 0) {
    DInputSdlStart();
    DInputObject_c::s_bSdlFeed = true;
  }
  *object = static_cast<IDirectInput8*>(new DInputObject_c);
  return DI_OK;
}

// ---- The test controls ---------------------------------------------------------------------------

void DInputHeadlessReset() {
  while (Sources().size() > 2) DInputDetachController(Sources().back());
  for (DInputSource_t* source : {DInputSystemMouse(), DInputSystemKeyboard()}) {
    std::memset(source->m_Keys, 0, sizeof(source->m_Keys));
    std::memset(source->m_MouseButtons, 0, sizeof(source->m_MouseButtons));
    source->m_bCreateFails = false;
    source->m_uLastCooperativeLevel = 0;
  }
  g_Failures = DInputFailures_t();
}

DInputSource_t* DInputHeadlessMouse() { return DInputSystemMouse(); }
DInputSource_t* DInputHeadlessKeyboard() { return DInputSystemKeyboard(); }

DInputSource_t* DInputHeadlessAddController(DWORD type, const char* name) {
  return DInputAttachController(type, name ? name : "");
}

void DInputHeadlessAddObject(DInputSource_t* device, const GUID& type, DWORD offset, DWORD kind,
                             const char* name) {
  device->m_Objects.push_back({type, offset, kind, name ? name : ""});
}

void DInputHeadlessAddEffect(DInputSource_t* device, const GUID& guid, DWORD type, DWORD staticParams,
                             DWORD dynamicParams, const char* name) {
  device->m_Effects.push_back({guid, type, staticParams, dynamicParams, name ? name : ""});
}

void DInputHeadlessSetJoystickState(DInputSource_t* device, const DIJOYSTATE2& state) {
  device->m_Joystick = state;
}

void DInputHeadlessKey(BYTE code, bool down) { DInputFeedKey(code, down); }
void DInputHeadlessMouseMove(LONG dx, LONG dy) { DInputFeedMouseMotion(dx, dy, 0); }
void DInputHeadlessMouseWheel(LONG dz) { DInputFeedMouseMotion(0, 0, dz); }
void DInputHeadlessMouseButton(int button, bool down) { DInputFeedMouseButton(button, down); }

void DInputHeadlessDeliver(DInputSource_t* device, DWORD offset, DWORD data) {
  for (DInputDevice_c* made : device->m_Devices) made->Deliver(offset, data);
}

void DInputHeadlessLoseAcquisition(DInputSource_t* device) {
  for (DInputDevice_c* made : device->m_Devices) made->Lose();
}

void DInputHeadlessFailCreateDevice(DInputSource_t* device, bool fail) { device->m_bCreateFails = fail; }
void DInputHeadlessFailDirectInput(bool fail) { g_Failures.m_bCreate = fail; }
void DInputHeadlessFailEnumeration(bool fail) { g_Failures.m_bEnumeration = fail; }

DWORD DInputHeadlessCooperativeLevel(DInputSource_t* device) { return device->m_uLastCooperativeLevel; }

bool DInputHeadlessIsAcquired(DInputSource_t* device) {
  for (DInputDevice_c* made : device->m_Devices)
    if (made->IsAcquired()) return true;
  return false;
}

DWORD DInputHeadlessBufferSize(DInputSource_t* device) {
  return device->m_Devices.empty() ? 0 : device->m_Devices.front()->GetBufferSize();
}

int DInputHeadlessDeviceCount(DInputSource_t* device) { return static_cast<int>(device->m_Devices.size()); }
