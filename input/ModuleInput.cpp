// ModuleInput.cpp -- the input module's start, stop, devices and poll.
#include "input/ModuleInput.h"

#include <cstring>

#include "HXRender/FMVServices.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/StaticInit.h"
#include "input/InputWindowMessages.h"

int g_iInputAreaWidth = 640;
int g_iInputAreaHeight = 480;
uint8_t g_bInputWindowed = 1;

namespace {
STATIC_INIT(STATIC_INIT_INPUT) ModuleInput_c g_ModuleInput;
}  // namespace

ModuleInput_c::ModuleInput_c() : Module_c("ModuleInput_c") {}

Module_c** ModuleInput_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleTimer(), nullptr};
  return dependencies;
}

bool ModuleInput_c::Init() {
  g_VideoModeCallbacks.Add(InputOnVideoModeChanged);
  g_ResizeCallbacks.Add(InputOnResize);
  InputUpdateArea();
  g_KeyMessageCallbacks.Add(InputOnKeyMessage);
  g_MouseMessageCallbacks.Add(InputOnMouseMessage);
  // A start begins with fresh devices: nothing held, nothing queued.
  m_WindowMouse = GamePipeMouse_c();
  m_WindowKeyboard = GamePipeKeyboard_c();
  std::memset(m_RealKeys, 0, sizeof(m_RealKeys));
  m_pMouse = &m_WindowMouse;
  m_pKeyboard = &m_WindowKeyboard;
  m_pJoystick = nullptr;
  return Module_c::Init();
}

void ModuleInput_c::Shutdown() {
  g_VideoModeCallbacks.Unregister(InputOnVideoModeChanged);
  g_ResizeCallbacks.Unregister(InputOnResize);
  g_KeyMessageCallbacks.Unregister(InputOnKeyMessage);
  g_MouseMessageCallbacks.Unregister(InputOnMouseMessage);
  m_pMouse = nullptr;
  m_pKeyboard = nullptr;
  Module_c::Shutdown();
}

void ModuleInput_c::OnRealKeyEvent(uint16_t event) { m_RealKeys[event & 255] = (event & 0x8000) ? 1 : 0; }

ModuleInput_c* GetModuleInput() { return &g_ModuleInput; }

void InputPollDevices() {
  ModuleInput_c* input = GetModuleInput();
  if (input->GetCurrentMouse()) input->GetCurrentMouse()->Update();
  if (input->GetCurrentKeyboard()) input->GetCurrentKeyboard()->Update();
}

const uint16_t* InputGetKeyEvents() {
  static const uint16_t kNone[1] = {0};
  InputDeviceKeyboard_c* keyboard = GetModuleInput()->GetCurrentKeyboard();
  return keyboard ? keyboard->GetKeyEvents() : kNone;
}

uint32_t InputGetMouseButtonMask() {
  InputDeviceMouse_c* mouse = GetModuleInput()->GetCurrentMouse();
  return mouse ? mouse->GetButtonMask() : 0;
}
