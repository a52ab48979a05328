// DInput.h -- the DirectInput 8 stand-in: the input object, its devices and their records, shaped
// and numbered as the engine calls them.
//
// The system mouse and keyboard always exist; game controllers are those of the window system in
// use: the first SDL game controller under the SDL backend, the ones a test adds under the headless
// backend (DInputHeadless.h). A device is read only while acquired: reads of an unacquired device
// fail with DIERR_NOTACQUIRED, and a device that loses its acquisition (focus, another program)
// fails with DIERR_INPUTLOST until it is acquired again. Buffered data holds what happened since the
// device was acquired, up to the buffer size set with DIPROP_BUFFERSIZE (0 keeps nothing). Main
// thread only.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

#define DIRECTINPUT_VERSION 0x0800u

// ---- Results ------------------------------------------------------------------------------------
#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE
#define DI_BUFFEROVERFLOW S_FALSE
#define DIERR_OLDDIRECTINPUTVERSION static_cast<HRESULT>(0x8007047Eu)
#define DIERR_BETADIRECTINPUTVERSION static_cast<HRESULT>(0x80070481u)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_DEVICENOTREG static_cast<HRESULT>(0x80040154u)
#define DIERR_NOTINITIALIZED static_cast<HRESULT>(0x80070015u)
#define DIERR_NOTACQUIRED static_cast<HRESULT>(0x8007000Cu)
#define DIERR_INPUTLOST static_cast<HRESULT>(0x8007001Eu)
#define DIERR_ACQUIRED static_cast<HRESULT>(0x800700AAu)
#define DIERR_OTHERAPPHASPRIO static_cast<HRESULT>(0x80070005u)

// ---- Device classes, types and enumeration ------------------------------------------------------
#define DI8DEVCLASS_ALL 0u
#define DI8DEVCLASS_DEVICE 1u
#define DI8DEVCLASS_POINTER 2u
#define DI8DEVCLASS_KEYBOARD 3u
#define DI8DEVCLASS_GAMECTRL 4u

#define DI8DEVTYPE_DEVICE 0x11u
#define DI8DEVTYPE_MOUSE 0x12u
#define DI8DEVTYPE_KEYBOARD 0x13u
#define DI8DEVTYPE_JOYSTICK 0x14u
#define DI8DEVTYPE_GAMEPAD 0x15u
#define DI8DEVTYPE_DRIVING 0x16u
#define DI8DEVTYPE_FLIGHT 0x17u
#define GET_DIDEVICE_TYPE(devType) ((devType)&0xFFu)

#define DIEDFL_ALLDEVICES 0u
#define DIEDFL_ATTACHEDONLY 1u

#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// ---- Cooperative levels -------------------------------------------------------------------------
#define DISCL_EXCLUSIVE 0x01u
#define DISCL_NONEXCLUSIVE 0x02u
#define DISCL_FOREGROUND 0x04u
#define DISCL_BACKGROUND 0x08u
#define DISCL_NOWINKEY 0x10u

// ---- Device objects ----------------------------------------------------------------------------
#define DIDFT_ALL 0x00000000u
#define DIDFT_RELAXIS 0x00000001u
#define DIDFT_ABSAXIS 0x00000002u
#define DIDFT_AXIS 0x00000003u
#define DIDFT_PSHBUTTON 0x00000004u
#define DIDFT_TGLBUTTON 0x00000008u
#define DIDFT_BUTTON 0x0000000Cu
#define DIDFT_POV 0x00000010u
#define DIDFT_MAKEINSTANCE(n) ((static_cast<DWORD>(n) & 0xFFFFu) << 8)
#define DIDFT_GETINSTANCE(n) ((static_cast<DWORD>(n) >> 8) & 0xFFFFu)
#define DIDFT_GETTYPE(n) ((n)&0xFFu)

#define DIEFT_ALL 0x00000000u

// ---- Properties ---------------------------------------------------------------------------------
#define DIPROP_BUFFERSIZE 1u
#define DIPH_DEVICE 0u

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};

struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};

// ---- Records -----------------------------------------------------------------------------------
struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;  // the type in the low byte
  char tszInstanceName[MAX_PATH];
  char tszProductName[MAX_PATH];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
};

struct DIDEVICEOBJECTINSTANCEA {
  DWORD dwSize;
  GUID guidType;  // GUID_XAxis, GUID_Button, ...
  DWORD dwOfs;
  DWORD dwType;  // DIDFT_ kind, with the instance number from bit 8
  DWORD dwFlags;
  char tszName[MAX_PATH];
};

struct DIEFFECTINFOA {
  DWORD dwSize;
  GUID guid;
  DWORD dwEffType;
  DWORD dwStaticParams;
  DWORD dwDynamicParams;
  char tszName[MAX_PATH];
};

// One buffered event: the offset of the object in the device's state (the key code on a keyboard)
// and its new value (bit 7 set for a key or button going down; the movement for an axis).
struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
  UINT_PTR uAppData;
};

struct DIMOUSESTATE2 {
  LONG lX;  // the movement since the last read
  LONG lY;
  LONG lZ;  // the wheel, 120 per notch
  BYTE rgbButtons[8];
};

// The extended joystick state: 272 bytes; axes at offsets 0 (X) to 20 (Rz), sliders at 24 and 28,
// the buttons from 48.
struct DIJOYSTATE2 {
  LONG lX, lY, lZ, lRx, lRy, lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[128];
  LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  LONG rglVSlider[2];
  LONG lAX, lAY, lAZ, lARx, lARy, lARz;
  LONG rglASlider[2];
  LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

#define DIMOFS_X 0u
#define DIMOFS_Y 4u
#define DIMOFS_Z 8u
#define DIMOFS_BUTTON0 12u
#define DIJOFS_X 0u
#define DIJOFS_Y 4u
#define DIJOFS_Z 8u
#define DIJOFS_RX 12u
#define DIJOFS_RY 16u
#define DIJOFS_RZ 20u
#define DIJOFS_SLIDER(n) (24u + 4u * (n))
#define DIJOFS_BUTTON(n) (48u + (n))

// The standard data formats; a device reads only the state of the format it was given.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;  // the size of the state GetDeviceState fills
  DWORD dwNumObjs;
  const void* rgodf;
};
extern const DIDATAFORMAT c_dfDIKeyboard;   // 256 key bytes
extern const DIDATAFORMAT c_dfDIMouse2;     // DIMOUSESTATE2
extern const DIDATAFORMAT c_dfDIJoystick2;  // DIJOYSTATE2

// ---- GUIDs --------------------------------------------------------------------------------------
extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysMouse;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_RxAxis;
extern const GUID GUID_RyAxis;
extern const GUID GUID_RzAxis;
extern const GUID GUID_Slider;
extern const GUID GUID_Button;
extern const GUID GUID_Key;
extern const GUID GUID_POV;

// ---- Interfaces ---------------------------------------------------------------------------------
using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object, void* context);
using LPDIENUMEFFECTSCALLBACKA = BOOL (*)(const DIEFFECTINFOA* effect, void* context);

class IDirectInputDevice8 {
 public:
  virtual ULONG AddRef() = 0;
  // The last release destroys the device.
  virtual ULONG Release() = 0;
  // Refused while acquired (DIERR_ACQUIRED).
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // DIPROP_BUFFERSIZE with a DIPROPDWORD for the whole device (DIPH_DEVICE); refused while acquired.
  virtual HRESULT SetProperty(DWORD property, const DIPROPHEADER* header) = 0;
  // Needs a data format; a foreground level needs the window to be active (else
  // DIERR_OTHERAPPHASPRIO). Acquiring empties the buffered data.
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // The immediate state; size must be the data format's.
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  // Takes up to *count buffered events, oldest first; *count becomes the number taken.
  virtual HRESULT GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) = 0;
  // The device's objects whose kind matches the flags (DIDFT_ALL: all), in the device's order.
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) = 0;
  virtual HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, void* context, DWORD effectType) = 0;
  // Game controllers take their state from the window system here; others answer DI_NOEFFECT.
  virtual HRESULT Poll() = 0;

 protected:
  virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // GUID_SysMouse, GUID_SysKeyboard or the instance GUID of an enumerated device.
  virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8** device, void* outer) = 0;
  // The attached devices of the class, in the window system's order.
  virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context,
                              DWORD flags) = 0;

 protected:
  virtual ~IDirectInput8() = default;
};

// Version 0x0800 and IID_IDirectInput8A only.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, const GUID& interfaceId, void** object,
                           void* outer);
