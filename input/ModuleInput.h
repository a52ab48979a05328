// ModuleInput.h -- the input module: its devices, the current mouse and keyboard, the poll.
//
// The module reads input from window messages: its own game-pipe mouse and keyboard are fed by
// the key and mouse message lists and are its current devices; there is no joystick in this
// mode. InputPollDevices, once per frame, makes this frame's events and states current.
#pragma once
#include "core/Module.h"
#include "input/GamePipeDevices.h"

class ModuleInput_c : public Module_c {
 public:
  ModuleInput_c();
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;

  InputDeviceMouse_c* GetCurrentMouse() const { return m_pMouse; }
  InputDeviceKeyboard_c* GetCurrentKeyboard() const { return m_pKeyboard; }
  InputDevice_c* GetCurrentJoystick() const { return m_pJoystick; }
  void SetCurrentMouse(InputDeviceMouse_c* mouse) { m_pMouse = mouse; }
  void SetCurrentKeyboard(InputDeviceKeyboard_c* keyboard) { m_pKeyboard = keyboard; }
  void SetCurrentJoystick(InputDevice_c* joystick) { m_pJoystick = joystick; }

  // The devices fed from window messages.
  GamePipeMouse_c* GetWindowMouse() { return &m_WindowMouse; }
  GamePipeKeyboard_c* GetWindowKeyboard() { return &m_WindowKeyboard; }

  // A key event as the keyboard itself reported it, before any demo pipe: the real key state.
  void OnRealKeyEvent(uint16_t event);
  bool IsRealKeyDown(int key) const { return m_RealKeys[key & 255] != 0; }

 private:
  GamePipeMouse_c m_WindowMouse;
  GamePipeKeyboard_c m_WindowKeyboard;
  InputDeviceMouse_c* m_pMouse = nullptr;
  InputDeviceKeyboard_c* m_pKeyboard = nullptr;
  InputDevice_c* m_pJoystick = nullptr;
  uint8_t m_RealKeys[256] = {};
};

ModuleInput_c* GetModuleInput();

// Polls the current mouse and the current keyboard, each when present.
void InputPollDevices();

// The input area: the client size and the windowed flag as the devices last learnt them (640 by
// 480 and windowed until the first update). The mouse keeps its cursor within 0 .. width - 1 and
// 0 .. height - 1 of it.
extern int g_iInputAreaWidth;
extern int g_iInputAreaHeight;
extern uint8_t g_bInputWindowed;
