// Win32TestWindow.h -- a window class that records every message its windows get, for the tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Window.h"

namespace test {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the recording windows got, oldest first.
std::vector<Received>& Trace();
// The messages of the trace with this number.
std::vector<Received> TraceOf(UINT message);
// The trace's message numbers, leaving out the ones tests rarely care about.
std::vector<UINT> TraceMessages();

// Records, then answers through DefWindowProcA.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A fresh headless window system with the class "test_Wnd" registered.
class Win32Test : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND MakeWindow(const char* title = "test", DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr,
                  int width = 320, int height = 200);
  // Takes and dispatches every waiting message, as a message loop does.
  static void Pump();
};

}  // namespace test
