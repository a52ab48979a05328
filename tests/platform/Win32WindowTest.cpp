// Win32WindowTest.cpp -- classes, creation, show states, activation, geometry and the default procedure.
#include <cstring>

#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Resource.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/platform/Win32TestWindow.h"

using test::Trace;
using test::TraceMessages;
using test::TraceOf;

namespace {
// Checks the window calls by what they send and what they leave behind. The base fixture gives
// each test a fresh headless window system, RecordingProc files each message in the trace, and the
// tests compare that trace with the expected sequence. Many tests clear the trace after their
// setup, so that just the messages of the call under test remain. Windows are created hidden and
// inactive unless a test asks otherwise, so activation has to be brought about by showing them.
class Win32WindowTest : public test::Win32Test {};

int g_createAnswer = 0;
// Answers WM_CREATE with g_createAnswer, which a test sets before creating a window: -1 makes the
// creation fail, 0 lets it go on. It records nothing in the trace.
LRESULT RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return g_createAnswer;
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST_F(Win32WindowTest, AClassIsRegisteredOnceAndNeedsItsProcedure) {
  WNDCLASSA again = {};
  again.lpfnWndProc = test::RecordingProc;
  again.lpszClassName = "TEST_wnd";  // class names ignore case
  // The fixture has already registered "test_Wnd", so this spelling names the same class and is
  // turned down with 0.
  EXPECT_EQ(RegisterClassA(&again), 0);
  WNDCLASSA noProcedure = {};
  noProcedure.lpszClassName = "other";
  EXPECT_EQ(RegisterClassA(&noProcedure), 0);
  EXPECT_EQ(CreateWindowExA(0, "unknown", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Win32WindowTest, CreationSendsItsMessagesInOrderAndKeepsTheWindowHidden) {
  HWND window = MakeWindow("caption");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TraceMessages(), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
  // WM_SIZE packs the width into the low word of lParam and the height into the high word.
  EXPECT_EQ(TraceOf(WM_SIZE)[0].lParam, MAKELPARAM(320, 200));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetActiveWindow(), nullptr);

  char caption[4];
  // Four bytes hold three characters and the terminator, and the count returned leaves the
  // terminator out.
  EXPECT_EQ(GetWindowTextA(window, caption, sizeof(caption)), 3);  // cut to the buffer
  EXPECT_STREQ(caption, "cap");
  RECT client, outer;
  ASSERT_TRUE(GetClientRect(window, &client));
  ASSERT_TRUE(GetWindowRect(window, &outer));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, 20);
  EXPECT_EQ(outer.right - outer.left, 320);  // no frame: the window is as large as its client area
}

TEST_F(Win32WindowTest, AnswersOfCreationCanRefuseTheWindow) {
  WNDCLASSA refusing = {};
  refusing.lpfnWndProc = RefusingProc;
  refusing.lpszClassName = "refusing";
  ASSERT_NE(RegisterClassA(&refusing), 0);
  // The same class is used for both attempts, so the answer to WM_CREATE alone decides the
  // outcome.
  g_createAnswer = -1;
  EXPECT_EQ(CreateWindowExA(0, "refusing", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  g_createAnswer = 0;
  HWND window = CreateWindowExA(0, "refusing", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32WindowTest, ChildrenNeedALiveParentAndMoveWithIt) {
  // The parent is a handle value that belongs to no window, so the child is not created.
  EXPECT_EQ(MakeWindow("child", WS_CHILD, reinterpret_cast<HWND>(uintptr_t{0x7FFF0000})), nullptr);
  HWND parent = MakeWindow("parent");
  HWND child = CreateWindowExA(0, "test_Wnd", "child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  POINT point = {1, 2};
  ASSERT_TRUE(ClientToScreen(child, &point));
  // The parent's client area starts at (10, 20) and the child sits at (5, 6) in it, so the child's
  // point (1, 2) becomes (16, 28) on the screen.
  EXPECT_EQ(point.x, 10 + 5 + 1);
  EXPECT_EQ(point.y, 20 + 6 + 2);
  ASSERT_TRUE(ScreenToClient(child, &point));
  EXPECT_EQ(point.x, 1);

  Trace().clear();
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
  std::vector<UINT> order;
  std::vector<HWND> windows;
  // The window is collected beside the message, since both windows get the same two messages and
  // only the handles show whose turn it was.
  for (const auto& r : Trace()) order.push_back(r.message), windows.push_back(r.window);
  // WM_DESTROY goes from the parent down to the child, while the parent still has its child.
  // WM_NCDESTROY goes the other way, so the parent's is the last message of all.
  EXPECT_EQ(order, (std::vector<UINT>{WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));
  EXPECT_EQ(windows, (std::vector<HWND>{parent, child, child, parent}));
}

TEST_F(Win32WindowTest, ShowingATopLevelWindowActivatesIt) {
  HWND window = MakeWindow();
  Trace().clear();
  // ShowWindow answers whether the window was visible before the call, not whether it succeeded:
  // false here, true for the repeated call below.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(TraceMessages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(TraceOf(WM_ACTIVATEAPP)[0].wParam, WPARAM(TRUE));
  // The activation state is in the low word of wParam; the high word tells whether the window is
  // minimised.
  EXPECT_EQ(LOWORD(TraceOf(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));  // already visible and active: nothing more
  EXPECT_EQ(TraceOf(WM_ACTIVATE).size(), 1u);
}

TEST_F(Win32WindowTest, ShowingWithoutActivationOrAChildActivatesNothing) {
  HWND window = MakeWindow();
  // The parent has to be visible, or the child below would not count as visible despite its
  // WS_VISIBLE.
  ShowWindow(window, SW_SHOWNA);
  HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, window);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(TraceOf(WM_ACTIVATE).empty());
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Win32WindowTest, MinimisingDeactivatesAndRestoringWithoutActivationKeepsItInactive) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  Trace().clear();
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window));
  // The size message comes before the deactivation. With no other window of the program to take
  // over, the whole program goes inactive too, hence WM_ACTIVATEAPP with FALSE.
  EXPECT_EQ(TraceMessages(), (std::vector<UINT>{WM_SIZE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(TraceOf(WM_SIZE)[0].wParam, WPARAM(SIZE_MINIMIZED));
  EXPECT_EQ(LOWORD(TraceOf(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
  EXPECT_EQ(TraceOf(WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));

  Trace().clear();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  EXPECT_FALSE(IsIconic(window));
  // A minimised window still counts as shown, so restoring it sends no WM_SHOWWINDOW, just the new
  // size.
  EXPECT_EQ(TraceMessages(), (std::vector<UINT>{WM_SIZE}));
  EXPECT_EQ(TraceOf(WM_SIZE)[0].wParam, WPARAM(SIZE_RESTORED));
  EXPECT_EQ(GetActiveWindow(), nullptr);

  SetForegroundWindow(window);
  EXPECT_EQ(GetActiveWindow(), window);
}

TEST_F(Win32WindowTest, AnotherProgramTakingTheForegroundDeactivates) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOW);
  Trace().clear();
  // Same three messages as for minimising, but without WM_SIZE, as the window keeps its size.
  Win32HeadlessActivateOtherProgram();
  EXPECT_EQ(TraceMessages(), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  SwitchToThisWindow(window, TRUE);
  EXPECT_EQ(GetActiveWindow(), window);
}

TEST_F(Win32WindowTest, DestroyingTheActiveWindowDeactivatesItFirst) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOW);
  Trace().clear();
  DestroyWindow(window);
  // The window still exists while it is told of losing activation and focus; its destruction
  // starts after that.
  EXPECT_EQ(TraceMessages(),
            (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // The handle is dead by now, so a second destruction fails.
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(Win32WindowTest, SizeAndStyleChangesSendTheirMessages) {
  HWND window = MakeWindow();
  Trace().clear();
  // SWP_NOMOVE makes the call ignore the position 0, 0 and use just the size.
  SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(TraceOf(WM_SIZE).size(), 1u);
  EXPECT_EQ(TraceOf(WM_SIZE)[0].lParam, MAKELPARAM(800, 600));
  SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(TraceOf(WM_SIZE).size(), 1u);  // same size: nothing
  // The size is unchanged, so this call is a pure move.
  MoveWindow(window, 3, 4, 800, 600, FALSE);
  EXPECT_EQ(TraceOf(WM_MOVE).back().lParam, MAKELPARAM(3, 4));

  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  EXPECT_EQ(style, WS_OVERLAPPEDWINDOW);
  // Replaces the whole style, so the overlapped bits go and WS_VISIBLE alone makes the window
  // visible.
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  EXPECT_TRUE(TraceOf(WM_ACTIVATE).empty());  // a style change shows without activating
  SetWindowLongPtrA(window, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 1234);
}

TEST_F(Win32WindowTest, FindsTopLevelWindowsByClassAndCaption) {
  HWND first = MakeWindow("one");
  // Shares its caption with the top-level window made after it, so a search that also looked at
  // children could return the wrong one.
  HWND child = MakeWindow("two", WS_CHILD, first);
  HWND second = MakeWindow("two");
  EXPECT_EQ(FindWindowA("test_Wnd", "one"), first);
  EXPECT_EQ(FindWindowA(nullptr, "two"), second);
  EXPECT_NE(FindWindowA(nullptr, "two"), child);
  EXPECT_EQ(FindWindowA("other_Wnd", "one"), nullptr);
  // A null caption matches any caption. Both top-level windows fit, and the one created first is
  // returned.
  EXPECT_EQ(FindWindowA("test_Wnd", nullptr), first);
}

TEST_F(Win32WindowTest, TheDefaultProcedureClosesAndEntersTheSystemMenuAsWindowsDoes) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOW);
  // F10 alone, Alt alone and Alt+Enter each enter the system menu when nothing keeps them.
  for (UINT key : {UINT(VK_F10), UINT(VK_MENU)}) {
    Win32HeadlessKey(key, true);
    Win32HeadlessKey(key, false);
  }
  Win32HeadlessKey(VK_MENU, true);
  Win32HeadlessKey(VK_RETURN, true);
  Win32HeadlessKey(VK_RETURN, false);
  Win32HeadlessKey(VK_MENU, false);
  // The window procedure sees the key messages when they are dispatched here, so the counts are
  // read after this call.
  Pump();
  EXPECT_EQ(Win32HeadlessSystemMenuEntries(), 4);
  // Of the keys pressed, Enter alone yields a character. With Alt held it arrives as WM_SYSCHAR
  // carrying 13, the carriage return.
  ASSERT_EQ(TraceOf(WM_SYSCHAR).size(), 1u);
  EXPECT_EQ(TraceOf(WM_SYSCHAR)[0].wParam, WPARAM(13));

  // Alt+F4 closes.
  Win32HeadlessKey(VK_MENU, true);
  // Alt is still down, so F4 arrives as a system key. The default procedure turns it into a close
  // command, which sends WM_CLOSE, and its answer to that destroys the window.
  Win32HeadlessKey(VK_F4, true);
  Pump();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(TraceOf(WM_CLOSE).size(), 1u);
}

TEST_F(Win32WindowTest, ResourcesAndModules) {
  char title[256];
  EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 201, title, sizeof(title)), 8);
  EXPECT_STREQ(title, "Morquist");
  // Filled beforehand so that the result shows what was written: three characters and a
  // terminator.
  char small[4] = "xyz";
  EXPECT_EQ(LoadStringA(nullptr, 201, small, sizeof(small)), 3);
  EXPECT_STREQ(small, "Mor");
  // An unknown number also empties the buffer, which held "Morquist" until now.
  EXPECT_EQ(LoadStringA(nullptr, 9999, title, sizeof(title)), 0);
  EXPECT_STREQ(title, "");

  HMODULE user32 = GetModuleHandleA("user32.dll");
  ASSERT_NE(user32, nullptr);
  EXPECT_NE(GetProcAddress(user32, "SwitchToThisWindow"), nullptr);
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetModuleHandleA("nosuch.dll"), nullptr);
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
}
