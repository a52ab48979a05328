// ModuleInput.cpp -- the input module's start and stop, the current devices, the poll, the
// display-mode and window-size callbacks.
#include "input/ModuleInput.h"

#include "HXRender/FMVServices.h"
#include "HXRender/FXGlobals.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/StaticInit.h"
#include "core/WinEntry.h"
#include "input/InputDirectInput.h"
#include "input/InputFakepad.h"
#include "input/InputMsgDevices.h"
#include "platform/win32/Win32Window.h"

// On the message path g_pKeyboard and g_pMouse point to the same objects as g_pMessageKeyboard and
// g_pMessageMouse, so each object must be deleted through one pointer and cleared from both.
InputDeviceKeyboard_c* g_pKeyboard = nullptr;
InputDeviceMouse_c* g_pMouse = nullptr;
InputDeviceJoystick_c* g_pJoystick = nullptr;

int g_iInputAreaWidth = 640;
int g_iInputAreaHeight = 480;
uint8_t g_bInputWindowed = 1;

namespace {
STATIC_INIT(STATIC_INIT_INPUT) ModuleInput_c g_ModuleInput;

bool g_bMessageMode = false;
bool g_bRefocus = true;
bool g_bMouseCapture = true;
InputDeviceMsgKeyboard_c* g_pMessageKeyboard = nullptr;
InputDeviceMsgMouse_c* g_pMessageMouse = nullptr;

// The main window's rectangle on the screen: its right and bottom edges.
void SetBoundsFromWindow() {
  RECT rect{};
  if (!g_hWnd || !GetWindowRect(g_hWnd, &rect)) return;
  g_iInputAreaWidth = rect.right;
  g_iInputAreaHeight = rect.bottom;
}

// Sets the current pointers without deleting what they held, so no keyboard or mouse may exist
// yet. The callbacks are added last, when the devices they feed are in place.
void CreateMessageDevices() {
  g_pMessageMouse = new InputDeviceMsgMouse_c;
  g_pMessageKeyboard = new InputDeviceMsgKeyboard_c;
  g_pMouse = g_pMessageMouse;
  g_pKeyboard = g_pMessageKeyboard;
  g_MouseMessageCallbacks.Add(InputMsgMouseMessage);
  g_KeyMessageCallbacks.Add(InputMsgKeyboardMessage);
  g_ActivateCallbacks.Add(InputMsgOnActivate);
  g_ResizeCallbacks.Add(InputMsgOnResize);
  g_WindowMessageCallbacks.Add(InputFocusHook);
}
}  // namespace

ModuleInput_c::ModuleInput_c() : Module_c("ModuleInput_c") {}

ModuleInput_c* GetModuleInput() { return &g_ModuleInput; }

Module_c** ModuleInput_c::GetDependencies() {
  // The list ends with a null entry and is static because the caller gets a pointer to it.
  static Module_c* dependencies[] = {GetModuleTimer(), nullptr};
  return dependencies;
}

bool ModuleInput_c::Init() {
  // The message path skips opening DirectInput. A failure returns before any callback is added, so
  // there is nothing to undo.
  if (!g_bMessageMode && !InputDirectInputOpen()) return false;
  g_VideoModeCallbacks.Add(InputOnVideoModeChanged);
  g_ResizeCallbacks.Add(InputOnResize);
  // The bounds are read before the devices are created, so these start with the window's edges and
  // not the 640 by 480 default.
  SetBoundsFromWindow();
  if (g_bMessageMode)
    CreateMessageDevices();
  else
    InputDirectInputCreateDevices();
  InputFakepadsCreate();
  return Module_c::Init();
}

void ModuleInput_c::Shutdown() {
  Module_c::Shutdown();
  InputFakepadsDelete();
  // The callbacks that reach the devices go before the devices do, and DirectInput closes last,
  // after the devices that read through it.
  g_VideoModeCallbacks.Unregister(InputOnVideoModeChanged);
  g_ResizeCallbacks.Unregister(InputOnResize);
  InputDeleteDevices();
  // The pipe devices were among them.
  GamePipeInputShutdown();
  InputDirectInputClose();
}

void InputSetMessageMode(bool on) { g_bMessageMode = on; }
bool InputIsMessageMode() { return g_bMessageMode; }
InputDeviceMsgKeyboard_c* GetMessageKeyboard() { return g_pMessageKeyboard; }
InputDeviceMsgMouse_c* GetMessageMouse() { return g_pMessageMouse; }

void InputDestroyMessageKeyboard() {
  if (!g_pMessageKeyboard) return;
  g_KeyMessageCallbacks.Unregister(InputMsgKeyboardMessage);
  g_ActivateCallbacks.Unregister(InputMsgOnActivate);
  g_ResizeCallbacks.Unregister(InputMsgOnResize);
  g_WindowMessageCallbacks.Unregister(InputFocusHook);
  // Clearing the current pointer here keeps InputDeleteDevices from deleting the same object a
  // second time.
  if (g_pKeyboard == g_pMessageKeyboard) g_pKeyboard = nullptr;
  delete g_pMessageKeyboard;
  g_pMessageKeyboard = nullptr;
}

void InputDestroyMessageMouse() {
  if (!g_pMessageMouse) return;
  g_MouseMessageCallbacks.Unregister(InputMsgMouseMessage);
  // A button may still be held, and once the callback is gone its release would no longer end the
  // capture.
  if (GetCapture() == g_hWnd) ReleaseCapture();
  if (g_pMouse == g_pMessageMouse) g_pMouse = nullptr;
  delete g_pMessageMouse;
  g_pMessageMouse = nullptr;
}

void InputDeleteDevices() {
  // The message devices must go first: this unhooks their callbacks and nulls the current pointers
  // that shared them. The deletes below then meet either null, which does nothing, or a device of
  // the other path. A second call is harmless for the same reason.
  InputDestroyMessageKeyboard();
  InputDestroyMessageMouse();
  delete g_pKeyboard;
  delete g_pMouse;
  delete g_pJoystick;
  g_pKeyboard = nullptr;
  g_pMouse = nullptr;
  g_pJoystick = nullptr;
}

void InputPollDevices() {
  // The controller has no poll here.
  if (g_pMouse) g_pMouse->Poll();
  if (g_pKeyboard) g_pKeyboard->Poll();
}

void InputSetRefocus(bool on) { g_bRefocus = on; }
bool InputGetRefocus() { return g_bRefocus; }
void InputSetMouseCapture(bool on) { g_bMouseCapture = on; }
bool InputGetMouseCapture() { return g_bMouseCapture; }

RenderTextureObject_c* GetShadowMapTexture() { return FXGetShadowMap(); }

void InputOnVideoModeChanged(MessageData_s mode) {
  const uint8_t windowed = mode.m_uMessage != 0 ? 1 : 0;
  // Exclusive use is changed only when the flag flips, while the bounds below follow every call.
  // Going from windowed 1 to 0 stores 0 and makes the devices exclusive.
  if (windowed != g_bInputWindowed) {
    g_bInputWindowed = windowed;
    const bool exclusive = !windowed;
    if (g_pKeyboard) g_pKeyboard->SetExclusive(exclusive);
    if (g_pJoystick) g_pJoystick->SetExclusive(exclusive);
    if (g_pMouse) g_pMouse->SetExclusive(exclusive);
  }
  g_iInputAreaWidth = static_cast<int>(mode.m_wParam);
  g_iInputAreaHeight = static_cast<int>(mode.m_lParam);
}

void InputOnResize() {
  RECT client{};
  // A failed read keeps the old bounds.
  if (!g_hWnd || !GetClientRect(g_hWnd, &client)) return;
  g_iInputAreaWidth = client.right;
  g_iInputAreaHeight = client.bottom;
}

const uint16_t* InputGetKeyEvents() {
  // Without a keyboard the caller gets a list that ends at once, so it can walk the events without
  // testing for null. It is static so that the pointer stays valid after the return.
  static const uint16_t kNone[1] = {0};
  return g_pKeyboard ? g_pKeyboard->GetKeyEvents() : kNone;
}

uint32_t InputGetMouseButtonMask() { return g_pMouse ? g_pMouse->GetButtonMask() : 0; }
