// CameraTestSupport.h -- the camera tests' input: the demo pipes' keyboard and mouse as the
// current devices, fed one frame at a time.
#pragma once
#include <initializer_list>
#include <vector>

#include "input/GamePipeDevices.h"
#include "input/ModuleInput.h"

namespace test {

class CameraPipeInput {
 public:
  CameraPipeInput() {
    g_pMouse = &m_Mouse;
    g_pKeyboard = &m_Keyboard;
  }
  ~CameraPipeInput() {
    g_pMouse = nullptr;
    g_pKeyboard = nullptr;
  }
  CameraPipeInput(const CameraPipeInput&) = delete;
  CameraPipeInput& operator=(const CameraPipeInput&) = delete;

  // One frame: the mouse moved by (dx, dy) and the wheel by wheel, the buttons held, the keys
  // (DirectInput codes) held and every other key up.
  void Frame(float dx, float dy, float wheel, uint32_t buttons, std::initializer_list<int> keys = {}) {
    m_Mouse.RememberPrevious();
    m_fX += dx;
    m_fY += dy;
    m_fWheel += wheel;
    m_Mouse.SetPosition(m_fX, m_fY);
    m_Mouse.SetWheel(m_fWheel);
    m_Mouse.SetButtons(buttons);
    m_Mouse.BuildButtonEvents();
    m_Keyboard.ClearFrameEvents();
    for (int code : m_Held) m_Keyboard.PushKeyEvent(static_cast<uint16_t>(code));
    m_Held.assign(keys.begin(), keys.end());
    for (int code : m_Held) m_Keyboard.PushKeyEvent(static_cast<uint16_t>(0x8000 | code));
  }
  void Cursor(int32_t x, int32_t y) { m_Mouse.SetCursorPos(x, y); }

  GamePipeMouse_c m_Mouse{nullptr};
  GamePipeKeyboard_c m_Keyboard{nullptr};

 private:
  float m_fX = 0.0f, m_fY = 0.0f, m_fWheel = 0.0f;
  std::vector<int> m_Held;
};

}  // namespace test
