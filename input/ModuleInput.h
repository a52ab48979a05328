// ModuleInput.h -- the input module: one keyboard, one mouse and (on the DirectInput path) one game
// controller, refreshed once per frame.
//
// Two paths feed the devices. On the message path, which the application start switches on before
// any module starts, the keyboard and mouse are fed from the main window's messages (InputMsgDevices.h);
// otherwise they read DirectInput 8 devices (InputDirectInput.h). Both give the same state and the
// same event codes. The module owns every device from its Init to its Shutdown; the current ones
// are g_pKeyboard, g_pMouse and g_pJoystick (each null when absent), which every subsystem reads
// directly. InputPollDevices, once per frame, makes the frame's input current. Main thread only.
#pragma once
#include "core/CallbackLists.h"
#include "core/Module.h"
#include "input/InputDeviceJoystick.h"
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"

class InputDeviceMsgKeyboard_c;
class InputDeviceMsgMouse_c;
class RenderTextureObject_c;

class ModuleInput_c : public Module_c {
 public:
  ModuleInput_c();
  // The DirectInput object first on that path (its absence is fatal, a failed device listing
  // fails the start), the display-mode and window-size callbacks, the cursor bounds from the main
  // window, the devices of the path, the virtual pads and "fakepad_bind".
  bool Init() override;
  // The pads, the devices (the message devices with their window callbacks and the capture), the
  // controller, the DirectInput object.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleInput_c* GetModuleInput();

extern InputDeviceKeyboard_c* g_pKeyboard;
extern InputDeviceMouse_c* g_pMouse;
extern InputDeviceJoystick_c* g_pJoystick;

// The message path: read at Init and Shutdown.
void InputSetMessageMode(bool on);
bool InputIsMessageMode();
// The message path's devices, null when absent.
InputDeviceMsgKeyboard_c* GetMessageKeyboard();
InputDeviceMsgMouse_c* GetMessageMouse();
// Deletes the message device with its window callbacks (nothing when it does not exist); a current
// device that was it becomes null.
void InputDestroyMessageKeyboard();
void InputDestroyMessageMouse();
// Deletes the message devices, then the current keyboard, mouse and controller; all become null.
void InputDeleteDevices();

// Polls the current mouse, then the current keyboard, each when present.
void InputPollDevices();

// While on (the default), a key pending down takes the focus back to the main window when it loses
// it; the application start turns it off.
void InputSetRefocus(bool on);
bool InputGetRefocus();
// While on (the default), the message mouse captures the pointer while a button is held.
void InputSetMouseCapture(bool on);
bool InputGetMouseCapture();

// The shadow-map texture last set for the material shaders, for the landscape's drawing.
RenderTextureObject_c* GetShadowMapTexture();

// The cursor bounds: the main window's client size as the module last learnt it (640 by 480 until
// Init reads the window's rectangle), and the windowed flag of the display mode. The mouse keeps
// its cursor within 0 .. width - 1 and 0 .. height - 1.
extern int g_iInputAreaWidth;
extern int g_iInputAreaHeight;
extern uint8_t g_bInputWindowed;
// On g_VideoModeCallbacks {windowed flag, width, height}: when the windowed flag changed, the
// current keyboard, controller and mouse, each when present, become exclusive in full screen and
// not in a window; the size always becomes the cursor bounds.
void InputOnVideoModeChanged(MessageData_s mode);
// On g_ResizeCallbacks: the main window's client size becomes the cursor bounds (an empty one too).
void InputOnResize();
