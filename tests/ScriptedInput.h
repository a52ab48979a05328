// ScriptedInput.h -- the keyboard and mouse on the DirectInput stand-in for tests of game code that
// reads them: a main window, the input module started on the DirectInput path, and input given as
// the devices would give it, one frame at a time. Header only.
#pragma once
#include <gtest/gtest.h>

#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Window.h"

namespace test {

class ScriptedInput {
 public:
  // A fresh window system and devices and the main window shown; the input module, not started
  // yet, set to read the window's messages or the devices.
  static void OpenWindow(bool messagePath) {
    Win32HeadlessReset();
    Win32HeadlessUseTestClock(true);
    DInputHeadlessReset();
    g_bClassRegistered = false;
    g_hWnd = nullptr;
    RegisterMainWindowClass();
    ASSERT_TRUE(CreateMainWindow("Morquist"));
    ShowWindow(g_hWnd, SW_SHOW);
    Pump();
    InputSetMessageMode(messagePath);
    InputSetRefocus(true);
    InputSetMouseCapture(true);
  }
  // The window open and the input module started on the DirectInput path.
  static void Start() {
    OpenWindow(false);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(GetModuleInput()->Init());
    Frame();
  }
  static void Stop() {
    if (GetModuleInput()->IsStarted()) GetModuleInput()->Shutdown();
    if (g_hWnd) DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    DInputHeadlessReset();
    Win32HeadlessReset();
  }
  // The devices read what was given since the last frame.
  static void Frame() {
    Pump();
    InputPollDevices();
  }
  static void Key(BYTE code, bool down) { DInputHeadlessKey(code, down); }
  static void Button(int button, bool down) { DInputHeadlessMouseButton(button, down); }
  // A press and release in one frame.
  static void Tap(BYTE code) {
    Key(code, true);
    Key(code, false);
  }
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
};

}  // namespace test
