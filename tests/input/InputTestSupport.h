// InputTestSupport.h -- the main window and the input module on either path, for the input tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

namespace test {

// Each test starts with a fresh window system (the test clock on) and fresh DirectInput devices,
// the main window of the game's window procedure (640 x 480 at (0, 0), shown and active) and the
// input module started on the path the fixture names (unless it says not to start it), after
// BeforeStart. TearDown stops the module.
class InputTest : public testing::Test {
 protected:
  explicit InputTest(bool messagePath = true, bool start = true)
      : m_bMessagePath(messagePath), m_bStart(start) {}
  void SetUp() override;
  void TearDown() override;
  // Attaches what the module should find when it starts.
  virtual void BeforeStart() {}

  // Input as the window system gives it to the main window, then every waiting message handled.
  static void Key(UINT virtualKey, bool down);
  static void MouseMove(int x, int y);
  static void MouseButton(int button, bool down, int x, int y);
  static void Wheel(int delta, int x, int y);
  static void Pump();

  bool m_bMessagePath;
  bool m_bStart;
};

// The entries of an event list up to its end.
std::vector<uint16_t> KeyEvents(const uint16_t* list);
std::vector<uint32_t> ButtonEvents(const uint32_t* list);

}  // namespace test
