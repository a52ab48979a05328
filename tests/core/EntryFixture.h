// EntryFixture.h -- a fresh window state and headless window system for the entry's tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/WinEntry.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Window.h"

namespace test {

class EntryTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers "app_Wnd" and creates the main window as the entry does (hidden, 640 x 480).
  HWND MakeMainWindow();
  // A top-level window of another class, to run the game in ("--hwnd ").
  static HWND MakeParentWindow(int width, int height);
  // Takes and dispatches every waiting message.
  static void Pump();
};

// Whether another thread can take the application lock right now (false while it is held).
bool AppLockIsFree();

}  // namespace test
