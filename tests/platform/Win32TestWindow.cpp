// Win32TestWindow.cpp -- the recording window class of the window-system tests.
#include "tests/platform/Win32TestWindow.h"

#include <algorithm>

#include "platform/win32/Win32Resource.h"

namespace test {

// Records every message that reaches a test window and provides the fixture that creates and pumps
// such windows. RecordingProc appends to the one list that Trace returns, and the list lives for
// the whole process, so SetUp clears it.
std::vector<Received>& Trace() {
  static std::vector<Received> trace;
  return trace;
}

// Returns copies in order of arrival, so a result stays valid when the trace grows or is cleared.
std::vector<Received> TraceOf(UINT message) {
  std::vector<Received> found;
  for (const Received& r : Trace())
    if (r.message == message) found.push_back(r);
  return found;
}

std::vector<UINT> TraceMessages() {
  std::vector<UINT> messages;
  for (const Received& r : Trace())
    if (r.message != WM_SETCURSOR && r.message != WM_NCCREATE && r.message != WM_GETMINMAXINFO)
      messages.push_back(r.message);
  return messages;
}

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default procedure runs, since that may send further messages; the outer
  // one thus comes first.
  Trace().push_back({window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

void Win32Test::SetUp() {
  Win32HeadlessReset();
  Trace().clear();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "test_Wnd";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
}

void Win32Test::TearDown() { Win32HeadlessReset(); }

HWND Win32Test::MakeWindow(const char* title, DWORD style, HWND parent, int width, int height) {
  // Tests that check screen coordinates rely on the position 10, 20.
  return CreateWindowExA(0, "test_Wnd", title, style, 10, 20, width, height, parent, nullptr, nullptr,
                         nullptr);
}

void Win32Test::Pump() {
  MSG message;
  // PeekMessageA does not wait, so the loop ends once the queue is empty. Characters that
  // TranslateMessage posts are taken by the same loop.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace test
