// MainWndProcTest.cpp -- the main window's procedure: activation, keys, paint, close and the lists.
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Report.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/core/EntryFixture.h"

namespace {
// Sends messages to the main window's procedure and compares what its callback lists did. Each
// callback adds a letter, often with a number, to one shared text, so a single comparison shows
// which lists ran, in which order and how often. The callbacks are plain functions and share their
// state through globals, which SetUp resets before each test. Some tests call the procedure
// directly, and others go through the window calls so that the system produces the messages
// itself.
std::string g_trace;
int g_frames = 0;

void OnActivate(bool active) { g_trace += active ? "A" : "I"; }
void OnResize() { g_trace += "R"; }
// Records the message number in decimal: WM_COMMAND appears as "w273;".
void OnWindowMessage(MessageData_s data) { g_trace += "w" + std::to_string(data.m_uMessage) + ";"; }
void OnKey(MessageData_s data) { g_trace += "k" + std::to_string(data.m_wParam) + ";"; }
void OnMouse(MessageData_s data) { g_trace += "m" + std::to_string(data.m_uMessage) + ";"; }
void OnCommand(int value) { g_trace += "c" + std::to_string(value) + ";"; }
void OnInitMenu(int value) { g_trace += "i" + std::to_string(value) + ";"; }
// Written relative to WM_APP, so that message 33768 appears as "p1000;".
void OnAppMessage(MessageData_s data) { g_trace += "p" + std::to_string(data.m_uMessage - WM_APP) + ";"; }
void CountFrame() { ++g_frames; }
// A frame that asks for a paint: the paint must not start a second frame inside this one.
void FrameThatPaints() {
  // Counted before the paint is sent, so a frame started inside this one would show as a second
  // count.
  ++g_frames;
  SendMessageA(g_hWnd, WM_PAINT, 0, 0);
}
// Deactivation from inside the activation list: the flag follows, the list is not run again.
void ActivateAndDeactivateAgain(bool active) {
  g_trace += active ? "A" : "I";
  // Only activation sends the second message, so the callback could not recurse without end even
  // if the list did run again.
  if (active) SendMessageA(g_hWnd, WM_ACTIVATEAPP, FALSE, 0);
}
LRESULT CursorHandler() { return 77; }

class MainWndProcTest : public test::EntryTest {
 protected:
  // The callbacks are added after the window is made, so messages sent during its creation leave
  // nothing in the trace.
  void SetUp() override {
    EntryTest::SetUp();
    g_trace.clear();
    g_frames = 0;
    MakeMainWindow();
    g_ActivateCallbacks.Add(OnActivate);
    g_ResizeCallbacks.Add(OnResize);
  }
  // Calls the procedure itself, without the queue, so a test sees its return value directly.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return MainWndProc(g_hWnd, message, wParam, lParam);
  }
};
}  // namespace

TEST_F(MainWndProcTest, ActivationRules) {
  struct Row {
    bool activeBefore;
    UINT message;
    WPARAM wParam;
    bool activeAfter;
    const char* trace;
  };
  // The activation list runs only when the flag really changes: rows that start and end in the
  // same state leave no "A" or "I". A size change other than minimising gives "R", whether the
  // game is active or not.
  const Row rows[] = {
      {false, WM_ACTIVATEAPP, TRUE, true, "A"},
      {true, WM_ACTIVATEAPP, TRUE, true, ""},
      {true, WM_ACTIVATEAPP, FALSE, false, "I"},
      {false, WM_ACTIVATE, WA_ACTIVE, true, "A"},
      {false, WM_ACTIVATE, WA_CLICKACTIVE, true, "A"},
      {true, WM_ACTIVATE, WA_INACTIVE, true, ""},  // only WM_ACTIVATEAPP and minimising deactivate
      {false, WM_ACTIVATE, WA_INACTIVE, false, ""},
      {false, WM_SETFOCUS, 0, true, "A"},
      {true, WM_SETFOCUS, 0, true, ""},
      {true, WM_SIZE, SIZE_MINIMIZED, false, "I"},
      {false, WM_SIZE, SIZE_MINIMIZED, false, ""},
      {false, WM_SIZE, SIZE_RESTORED, false, "R"},  // restoring does not activate
      {true, WM_SIZE, SIZE_MAXIMIZED, true, "R"},
  };
  for (const Row& row : rows) {
    // Set directly, which runs no list, so each row starts from a known state with an empty trace.
    g_bAppActive = row.activeBefore;
    g_trace.clear();
    EXPECT_EQ(Send(row.message, row.wParam), 0) << row.message;
    EXPECT_EQ(g_bAppActive, row.activeAfter) << row.message << " " << row.wParam;
    EXPECT_EQ(g_trace, row.trace) << row.message << " " << row.wParam;
  }
}

TEST_F(MainWndProcTest, ActiveFlagChangesEvenWhenTheListIsAlreadyRunning) {
  g_ActivateCallbacks.Clear();
  g_ActivateCallbacks.Add(ActivateAndDeactivateAgain);
  // The flag becomes true before the list runs, and the callback's own message then makes it
  // false. If the flag were set after the list, it would end up true. There is no "I" because the
  // running list is not entered again.
  Send(WM_ACTIVATEAPP, TRUE);
  EXPECT_FALSE(g_bAppActive);
  EXPECT_EQ(g_trace, "A");
}

TEST_F(MainWndProcTest, ShowingTheWindowActivatesTheGameOnce) {
  ShowWindow(g_hWnd, SW_SHOW);
  EXPECT_TRUE(g_bAppActive);
  EXPECT_EQ(g_trace, "A");  // WM_ACTIVATEAPP, WM_ACTIVATE and WM_SETFOCUS: one change
  ShowWindow(g_hWnd, SW_MINIMIZE);
  EXPECT_FALSE(g_bAppActive);
  EXPECT_EQ(g_trace, "AI");
  ShowWindow(g_hWnd, SW_SHOWNOACTIVATE);
  EXPECT_FALSE(g_bAppActive);
  EXPECT_EQ(g_trace, "AIR");
}

TEST_F(MainWndProcTest, AltEnterF10AndAltAloneNeverOpenTheSystemMenu) {
  g_KeyMessageCallbacks.Add(OnKey);
  ShowWindow(g_hWnd, SW_SHOW);
  // The keys of one inner list are held down together, then released in reverse order as a hand
  // would do it.
  const std::vector<std::vector<UINT>> presses = {{VK_F10}, {VK_MENU}, {VK_MENU, VK_RETURN}};
  for (const auto& keys : presses) {
    for (UINT key : keys) Win32HeadlessKey(key, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) Win32HeadlessKey(*it, false);
    Pump();
  }
  EXPECT_EQ(Win32HeadlessSystemMenuEntries(), 0);
  // Every press and every release gives one entry: 121 is F10, 18 is Alt and 13 is Enter.
  EXPECT_EQ(g_trace,
            "A"
            "k121;k121;"
            "k18;k18;"
            "k18;k13;k13;k18;");
  EXPECT_TRUE(IsWindow(g_hWnd));

  // Other system keys still reach the default procedure: Alt+F4 closes.
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 13), 0);
  EXPECT_EQ(Win32HeadlessSystemMenuEntries(), 0);
  Send(WM_SYSCOMMAND, SC_KEYMENU, 'x');
  EXPECT_EQ(Win32HeadlessSystemMenuEntries(), 1);
}

TEST_F(MainWndProcTest, PaintRunsAFrameOnlyWhileTheLoopRunsActiveAndOutsideAFrame) {
  g_FrameCallbacks.Add(FrameThatPaints);
  Send(WM_PAINT);
  EXPECT_EQ(g_frames, 0);  // the loop is not running
  g_bLoopRunning = true;
  Send(WM_PAINT);
  EXPECT_EQ(g_frames, 0);  // inactive
  g_bAppActive = true;
  Send(WM_PAINT);
  EXPECT_EQ(g_frames, 1);  // the paint inside that frame started none
  // The frame has given the lock back by the time the paint returns.
  EXPECT_FALSE(g_bAppLockHeldByFrame);
  Send(WM_PAINT);
  EXPECT_EQ(g_frames, 2);  // no 5 ms wait for a paint
}

TEST_F(MainWndProcTest, MessagesReachTheirLists) {
  g_WindowMessageCallbacks.Add(OnWindowMessage);
  g_MouseMessageCallbacks.Add(OnMouse);
  g_CommandCallbacks.Add(OnCommand);
  g_InitMenuCallbacks.Add(OnInitMenu);
  g_AppMessageCallbacks.Add(OnAppMessage);
  EXPECT_EQ(Send(WM_COMMAND, 42), 0);
  EXPECT_EQ(Send(WM_INITMENU, 5), 0);
  EXPECT_EQ(Send(WM_APP + 1000, 1, 2), 0);
  EXPECT_EQ(Send(WM_APP + 1001), 0);
  Send(WM_APP + 1002);  // not one of the two
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
  Send(WM_XBUTTONUP);
  // Each message goes to the general list first and then to the list of its kind. 33770 has only
  // its "w" entry, since it is not one of the two application messages that are passed on.
  EXPECT_EQ(g_trace, "w273;c42;w278;i5;w33768;p1000;w33769;p1001;w33770;w522;m522;w524;m524;");
}

TEST_F(MainWndProcTest, CursorBackgroundAndMinimumSize) {
  EXPECT_EQ(Send(WM_SETCURSOR), 0);
  // With a handler set, its result becomes the answer to the message; 77 cannot be mistaken for
  // the 0 given without one.
  g_pfnCursorHandler = CursorHandler;
  EXPECT_EQ(Send(WM_SETCURSOR), 77);
  // Windows takes a nonzero answer to mean that the background has been erased.
  EXPECT_EQ(Send(WM_ERASEBKGND), 1);
  MINMAXINFO info = {};
  EXPECT_EQ(Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.ptMinTrackSize.x, 128);
  EXPECT_EQ(info.ptMinTrackSize.y, 128);
}

TEST_F(MainWndProcTest, CloseShutsDownEmptiesTheListsAndQuits) {
  g_FrameCallbacks.Add(CountFrame);
  // Kept here because closing sets g_hWnd to null, and the old handle is needed to check that the
  // window is gone.
  HWND window = g_hWnd;
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_TRUE(g_bCloseDone);
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_TRUE(g_ActivateCallbacks.IsEmpty());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(g_hWnd, nullptr);
  MSG message;
  // The quit message belongs to the thread and not to a window, so it is read with no window
  // given.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, UINT(WM_QUIT));
  EXPECT_EQ(message.wParam, WPARAM(0));
}

namespace {
// Any activation that reaches the list ends the process with code 5, which cannot be confused with
// the expected 1.
void ExitFromActivation(bool) { _exit(5); }
}  // namespace

// Behind the fatal error's box nothing runs: minimising the window inside FatalError reaches no list.
TEST_F(MainWndProcTest, FatalErrorLeavesEveryMessageToTheDefaultProcedure) {
  // The statement runs in a child process, so its exit does not end the test program. The window
  // is shown before the exiting callback is added, because that first activation would otherwise
  // end the child with code 5.
  EXPECT_EXIT(
      {
        ShowWindow(g_hWnd, SW_SHOW);
        g_ActivateCallbacks.Add(ExitFromActivation);
        FatalError("stopped");
      },
      testing::ExitedWithCode(1), "stopped");
}
