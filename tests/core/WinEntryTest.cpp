// WinEntryTest.cpp -- the entry's window, its styles, the keyboard hook, the lock and the faults.
#include <cstdio>

#include "core/Report.h"
#include "platform/crt/CrtPureCall.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/core/EntryFixture.h"

namespace {
// Drives the program's entry code through window calls: it creates the main window on its own or
// inside a parent, restyles it on video mode changes, feeds keys to the keyboard hook, takes the
// application lock and runs WinMain into its early ends. The tests and the entry code communicate
// through globals such as g_hWnd, g_bWindowed and g_bAppActive. Styles can only be applied once a
// window exists, and the hook swallows a key only while the program is both full-screen and
// active.
class WinEntryTest : public test::EntryTest {};

// GetWindowLongA returns a signed value and WS_POPUP is the top bit, so the cast keeps comparisons
// with the style constants unsigned.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
}  // namespace

TEST_F(WinEntryTest, TheMainWindowIsAHidden640x480WindowTitledFromTheResource) {
  EXPECT_STREQ(g_szWindowTitle, "Morquist");
  EXPECT_NE(RegisterMainWindowClass(), 0);
  EXPECT_EQ(RegisterMainWindowClass(), 0);  // once
  ASSERT_TRUE(CreateMainWindow(g_szWindowTitle));
  RECT client;
  GetClientRect(g_hWnd, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(StyleOf(g_hWnd), WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(IsWindowVisible(g_hWnd));
  EXPECT_EQ(FindWindowA("app_Wnd", "Morquist"), g_hWnd);
}

TEST_F(WinEntryTest, WithAParentTheMainWindowIsAVisibleChildCoveringIt) {
  HWND parent = MakeParentWindow(300, 200);
  char line[64];
  // The handle travels as hexadecimal text and must come back from the parser as the same value,
  // so it is printed at its full pointer width.
  std::snprintf(line, sizeof(line), "--hwnd %llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(parent)));
  ParseWindowArguments(line);
  ASSERT_EQ(GetParentWindow(), parent);
  ASSERT_NE(MakeMainWindow(), nullptr);
  EXPECT_EQ(GetParent(g_hWnd), parent);
  EXPECT_EQ(StyleOf(g_hWnd), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  RECT client;
  GetClientRect(g_hWnd, &client);
  // The child takes the parent's client size, 300 by 200, and not the 640 by 480 of a window on
  // its own.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_FALSE(g_bAppActive);  // a child is not activated by being shown
}

TEST_F(WinEntryTest, FixedSizeAndVideoModeStyles) {
  EXPECT_FALSE(ApplyFixedWindowStyle());  // no window yet
  MakeMainWindow();
  ShowWindow(g_hWnd, SW_SHOW);
  SetFixedWindowSize();
  EXPECT_TRUE(ApplyFixedWindowStyle());
  // A fixed window loses its sizing border and maximize box. WS_VISIBLE is expected because the
  // window was shown above, and restyling must not hide it.
  const DWORD fixed = (WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_VISIBLE;
  EXPECT_EQ(StyleOf(g_hWnd), fixed);

  // A first value of 0 means full-screen and gives a topmost popup without a frame; 1 means
  // windowed and must bring back the frame and drop the topmost style.
  OnVideoModeChanged({0, 1024, 768});
  EXPECT_FALSE(g_bWindowed);
  EXPECT_EQ(StyleOf(g_hWnd), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_EXSTYLE)), WS_EX_TOPMOST);
  EXPECT_FALSE(ApplyFixedWindowStyle());  // full-screen

  OnVideoModeChanged({1, 800, 600});
  EXPECT_TRUE(g_bWindowed);
  EXPECT_EQ(StyleOf(g_hWnd), fixed);
  EXPECT_EQ(GetWindowLongA(g_hWnd, GWL_EXSTYLE), 0);
  // Clearing the flag must give the sizable frame at the next mode change, so the windowed style
  // has to follow the flag and not a style remembered from earlier.
  g_bFixedWindowSize = false;
  OnVideoModeChanged({1, 800, 600});
  EXPECT_EQ(StyleOf(g_hWnd), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
}

TEST_F(WinEntryTest, KeyboardHookSwallowsTheWindowsKeysOnlyFullScreenAndActive) {
  struct Row {
    bool windowed;
    bool active;
    int code;
    WPARAM message;
    DWORD key;
    LRESULT result;
  };
  // A result of 1 swallows the key and 0 lets it pass. The first two rows meet every condition;
  // the others break one at a time: the message, the key, the hook code, then the windowed or
  // active state.
  const Row rows[] = {
      {false, true, HC_ACTION, WM_KEYDOWN, VK_LWIN, 1},    {false, true, HC_ACTION, WM_KEYUP, VK_RWIN, 1},
      {false, true, HC_ACTION, WM_SYSKEYDOWN, VK_LWIN, 0}, {false, true, HC_ACTION, WM_KEYDOWN, 'A', 0},
      {false, true, HC_ACTION, WM_KEYDOWN, VK_APPS, 0},    {false, true, 3, WM_KEYDOWN, VK_LWIN, 0},
      {true, true, HC_ACTION, WM_KEYDOWN, VK_LWIN, 0},     {false, false, HC_ACTION, WM_KEYDOWN, VK_LWIN, 0},
      {true, false, HC_ACTION, WM_KEYUP, VK_RWIN, 0},
  };
  for (const Row& row : rows) {
    g_bWindowed = row.windowed;
    g_bAppActive = row.active;
    KBDLLHOOKSTRUCT event = {row.key, 0x5B, 0, 0, 0};
    EXPECT_EQ(KeyboardHookProc(row.code, row.message, reinterpret_cast<LPARAM>(&event)), row.result)
        << row.windowed << row.active << " " << row.message << " " << row.key;
  }
}

TEST_F(WinEntryTest, InstalledHookKeepsTheWindowsKeyFromTheFullScreenGame) {
  MakeMainWindow();
  ShowWindow(g_hWnd, SW_SHOW);
  g_hKeyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHookProc, nullptr, 0);
  OnVideoModeChanged({0, 640, 480});
  Win32HeadlessKey(VK_LWIN, true);
  Win32HeadlessKey(VK_LWIN, false);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  OnVideoModeChanged({1, 640, 480});
  // The test leaves the hook alone between the two modes, so the same key arriving now shows that
  // the mode decides what happens to it.
  Win32HeadlessKey(VK_LWIN, true);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  EXPECT_EQ(message.wParam, WPARAM(VK_LWIN));
  UnhookWindowsHookEx(g_hKeyboardHook);
}

namespace {
// Both globals start as the opposite of what the test expects, so a callback that never runs makes
// it fail.
bool g_lockFreeInside = true;
bool g_flagKeptInside = false;
void FrameTakingTheLockAgain() {
  AppLock();  // the frame holds it: nothing
  AppUnlock();
  // Read after the inner AppUnlock, which must not release the lock that the running frame still
  // holds.
  g_lockFreeInside = test::AppLockIsFree();
  g_flagKeptInside = g_bAppLockHeldByFrame;
}
}  // namespace

TEST_F(WinEntryTest, AppLockPairsWithAppUnlockAndStandsAsideForAFrame) {
  EXPECT_TRUE(test::AppLockIsFree());
  AppLock();
  EXPECT_FALSE(test::AppLockIsFree());
  EXPECT_TRUE(g_bAppLockHeldByFrame);
  AppLock();  // already taken: not taken twice
  // The lock does not count its takers: one AppUnlock frees it after two AppLock calls.
  AppUnlock();
  EXPECT_TRUE(test::AppLockIsFree());
  EXPECT_FALSE(g_bAppLockHeldByFrame);
  AppUnlock();  // not taken: nothing
  EXPECT_TRUE(test::AppLockIsFree());

  g_FrameCallbacks.Add(FrameTakingTheLockAgain);
  AppRunFrame(1.0);
  EXPECT_FALSE(g_lockFreeInside);
  EXPECT_TRUE(g_flagKeptInside);
  EXPECT_TRUE(test::AppLockIsFree());
  EXPECT_EQ(g_dFrameStartTime, 1.0);
}

TEST_F(WinEntryTest, ASecondStartBringsTheFirstToTheFrontAndDoesNothingElse) {
  HWND first = MakeMainWindow();
  // Another program is made active first, so that finding the first window active at the end
  // proves that WinMain brought it forward.
  Win32HeadlessActivateOtherProgram();
  EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<char*>("--frames 1"), SW_SHOWNORMAL), 0);
  EXPECT_EQ(g_hWnd, first);  // no second window, no hook, no start
  EXPECT_EQ(g_hKeyboardHook, nullptr);
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WinEntryTest, AParentWindowThatDoesNotExistEndsTheStartAsAFailure) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
  // matches the text against the child's error output.
  EXPECT_EXIT(WinMain(nullptr, nullptr, const_cast<char*>("--hwnd 7fff0000"), SW_SHOWNORMAL),
              testing::ExitedWithCode(1), "Application aborted!.*does not exist");
}

namespace {
struct Unfinished {
  Unfinished();
  virtual ~Unfinished() = default;
  virtual void Work() = 0;
};
struct Finished : Unfinished {
  void Work() override {}
};
// Calling through the object while its base is still being built reaches the pure slot.
[[gnu::noinline]] void CallWork(Unfinished* object) { object->Work(); }
// While this constructor runs the object is still an Unfinished, so the override in Finished is
// not chosen.
Unfinished::Unfinished() { CallWork(this); }
}  // namespace

TEST_F(WinEntryTest, APureVirtualCallIsFatal) {
  // The handler is installed inside the statement, so only the child process gets it.
  EXPECT_EXIT(
      {
        _set_purecall_handler(PureCallHandler);
        Finished object;
      },
      testing::ExitedWithCode(1), "Application aborted!.*pure virtual function call");
}
