// InputTestSupport.cpp -- the input tests' window and module set-up.
#include "tests/input/InputTestSupport.h"

#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Window.h"
#include "tests/ScriptedInput.h"

namespace test {

// Opens the main window and starts the input module for each test, and undoes both afterwards
// along with the globals a test may have changed. In between, the helpers put one input into the
// headless window system and pump it, so its messages are handled on return.
void InputTest::SetUp() {
  ScriptedInput::OpenWindow(m_bMessagePath);
  // A failed ASSERT leaves only the function it stands in, so SetUp has to stop by itself.
  if (HasFatalFailure()) return;
  BeforeStart();
  if (m_bStart) {
    ASSERT_TRUE(GetModuleInput()->Init());
  }
}

void InputTest::TearDown() {
  // A fixture may not have started the module. It stops while its window still exists.
  if (GetModuleInput()->IsStarted()) GetModuleInput()->Shutdown();
  if (g_hWnd) DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
  g_iInputAreaWidth = 640;
  g_iInputAreaHeight = 480;
  g_bInputWindowed = 1;
  InputSetMessageMode(false);
  DInputHeadlessReset();
  Win32HeadlessReset();
}

void InputTest::Key(UINT virtualKey, bool down) {
  Win32HeadlessKey(virtualKey, down);
  Pump();
}

void InputTest::MouseMove(int x, int y) {
  Win32HeadlessMouseMove(g_hWnd, x, y);
  Pump();
}

void InputTest::MouseButton(int button, bool down, int x, int y) {
  Win32HeadlessMouseButton(g_hWnd, button, down, x, y);
  Pump();
}

void InputTest::Wheel(int delta, int x, int y) {
  Win32HeadlessMouseWheel(g_hWnd, delta, x, y);
  Pump();
}

void InputTest::Pump() { ScriptedInput::Pump(); }

std::vector<uint16_t> KeyEvents(const uint16_t* list) {
  std::vector<uint16_t> events;
  // A zero entry ends the list; a full one is read for at most 1024 entries.
  for (int i = 0; i < 1024 && list[i]; ++i) events.push_back(list[i]);
  return events;
}

std::vector<uint32_t> ButtonEvents(const uint32_t* list) {
  std::vector<uint32_t> events;
  for (int i = 0; i < 1024 && list[i]; ++i) events.push_back(list[i]);
  return events;
}

}  // namespace test
