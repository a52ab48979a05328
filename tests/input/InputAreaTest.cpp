// InputAreaTest.cpp -- the input area follows the display mode and the window's client size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "input/InputWindowMessages.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

namespace {

std::vector<std::string> g_Calls;

template <typename Base_t>
class Recording_T : public Base_t {
 public:
  explicit Recording_T(const char* name) : m_pName(name) {}
  bool SetCooperativeLevel(bool fullScreen) override {
    g_Calls.push_back(std::string(m_pName) + (fullScreen ? ":full" : ":window"));
    return true;
  }
  const char* m_pName;
};

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

MessageData_s Mode(bool windowed, int width, int height) {
  return {windowed ? 1u : 0u, static_cast<WPARAM>(width), static_cast<LPARAM>(height)};
}

class InputAreaTest : public testing::Test {
 protected:
  void SetUp() override {
    Win32HeadlessReset();
    g_Calls.clear();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "input_Wnd";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    g_hWnd = CreateWindowExA(0, "input_Wnd", "input", WS_OVERLAPPEDWINDOW, 30, 40, 320, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(g_hWnd, nullptr);
  }
  void TearDown() override {
    GetModuleInput()->Shutdown();
    g_hWnd = nullptr;
    Win32HeadlessReset();
  }
  void UseRecordingDevices(bool joystick) {
    GetModuleInput()->SetCurrentKeyboard(&m_Keyboard);
    GetModuleInput()->SetCurrentMouse(&m_Mouse);
    GetModuleInput()->SetCurrentJoystick(joystick ? &m_Joystick : nullptr);
  }
  Recording_T<InputDeviceKeyboard_c> m_Keyboard{"keyboard"};
  Recording_T<InputDevice_c> m_Joystick{"joystick"};
  Recording_T<InputDeviceMouse_c> m_Mouse{"mouse"};
};

TEST_F(InputAreaTest, DevicesFollowOnlyAChangeOfTheWindowedFlag) {
  EXPECT_EQ(g_iInputAreaWidth, 640);
  EXPECT_EQ(g_iInputAreaHeight, 480);
  EXPECT_EQ(g_bInputWindowed, 1);
  ASSERT_TRUE(GetModuleInput()->Init());
  UseRecordingDevices(true);
  // The first windowed mode after start: the flag starts at 1, so no device is called.
  g_VideoModeCallbacks.Run(Mode(true, 800, 600));
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_EQ(g_iInputAreaWidth, 800);
  EXPECT_EQ(g_iInputAreaHeight, 600);
  g_VideoModeCallbacks.Run(Mode(false, 1024, 768));
  EXPECT_EQ(g_Calls, std::vector<std::string>({"keyboard:full", "joystick:full", "mouse:full"}));
  EXPECT_EQ(g_bInputWindowed, 0);
  EXPECT_EQ(g_iInputAreaWidth, 1024);
  g_Calls.clear();
  g_VideoModeCallbacks.Run(Mode(false, 1280, 1024));  // a new size, full-screen as before
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_EQ(g_iInputAreaHeight, 1024);
  // An absent device is left out.
  UseRecordingDevices(false);
  g_VideoModeCallbacks.Run(Mode(true, 640, 480));
  EXPECT_EQ(g_Calls, std::vector<std::string>({"keyboard:window", "mouse:window"}));
}

TEST_F(InputAreaTest, ResizeTakesTheClientArea) {
  ASSERT_TRUE(GetModuleInput()->Init());
  // The module's start takes the window rectangle's right and bottom edges on the screen.
  EXPECT_EQ(g_iInputAreaWidth, 350);
  EXPECT_EQ(g_iInputAreaHeight, 240);
  UseRecordingDevices(true);
  // The player makes the client area 800 x 600: the cursor may range over 0..799 and 0..599.
  SetWindowPos(g_hWnd, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  g_ResizeCallbacks.Run();
  EXPECT_EQ(g_iInputAreaWidth, 800);
  EXPECT_EQ(g_iInputAreaHeight, 600);
  EXPECT_EQ(g_bInputWindowed, 1);
  EXPECT_TRUE(g_Calls.empty());
}

}  // namespace
