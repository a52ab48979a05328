// Win32InputTest.cpp -- key and mouse input into messages, the key state and low-level hooks.
#include <string>

#include "platform/win32/Win32Hook.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/platform/Win32TestWindow.h"

using test::TraceOf;

namespace {
// Feeds simulated keys and mouse events into a shown window and checks what arrives at three
// places: the recorded messages, the key state and the low-level hooks. Each test injects its
// events first and then calls Pump, which translates and dispatches them to the recording window
// procedure, so TraceOf has the key and mouse messages only after Pump. The hook procedures write
// to g_hookTrace instead, which shows the order of the hooks as well as the keys.
class Win32InputTest : public test::Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    m_hWindow = MakeWindow();
    ShowWindow(m_hWindow, SW_SHOW);
    // Creating and showing the window sends messages of its own; they would spoil the counts the
    // tests make.
    test::Trace().clear();
  }
  HWND m_hWindow = nullptr;
};

std::string g_hookTrace;
// Returns 1 for Q without calling CallNextHookEx, which both ends the hook chain and drops the
// key. Other keys are passed on, so the older hook sees them.
LRESULT SwallowingHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* event = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
  g_hookTrace += "s" + std::to_string(event->vkCode);
  if (event->vkCode == 'Q') return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
// Adds "u" or "d" for the direction, so W going down appends "o87d" and W coming up "o87u".
LRESULT OlderHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* event = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
  g_hookTrace += "o" + std::to_string(event->vkCode) + ((event->flags & LLKHF_UP) ? "u" : "d");
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

TEST_F(Win32InputTest, KeyMessagesCarryTheScanCodeAndTransitionBits) {
  Win32HeadlessKey(VK_LEFT, true);
  Win32HeadlessKey(VK_LEFT, true);  // auto-repeat
  Win32HeadlessKey(VK_LEFT, false);
  Pump();
  auto downs = TraceOf(WM_KEYDOWN);
  auto ups = TraceOf(WM_KEYUP);
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].wParam, WPARAM(VK_LEFT));
  // The low word is the repeat count 1, bits 16 to 23 hold the scan code and bit 24 marks an
  // extended key. The repeat below adds bit 30 (0x41), and the release has bits 30 and 31 (0xC1).
  EXPECT_EQ(downs[0].lParam, LPARAM(0x014B0001));  // scan 0x4B, extended, first press
  EXPECT_EQ(downs[1].lParam, LPARAM(0x414B0001));  // was already down
  EXPECT_EQ(static_cast<uint32_t>(ups[0].lParam), 0xC14B0001u);
  EXPECT_EQ(GetKeyState(VK_LEFT) & 0x8000, 0);
}

TEST_F(Win32InputTest, AltMakesSystemKeysAndModifiersHaveBothCodes) {
  Win32HeadlessKey(VK_MENU, true);
  EXPECT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_LMENU) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);  // until the thread takes the key message
  Win32HeadlessKey('X', true);
  Win32HeadlessKey('X', false);
  Win32HeadlessKey(VK_MENU, false);
  Win32HeadlessKey(VK_F10, true);
  Pump();
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  auto sys = TraceOf(WM_SYSKEYDOWN);
  ASSERT_EQ(sys.size(), 3u);
  EXPECT_EQ(sys[0].wParam, WPARAM(VK_MENU));  // messages carry the generic modifier code
  EXPECT_EQ(sys[1].wParam, WPARAM('X'));
  // Bit 29 is the context code, set because Alt was held when X went down.
  EXPECT_NE(sys[1].lParam & (LPARAM(1) << 29), 0);
  EXPECT_EQ(sys[2].wParam, WPARAM(VK_F10));  // F10 is a system key without Alt too
  EXPECT_EQ(TraceOf(WM_SYSCHAR).size(), 1u);
  // Lower case, since Shift was not held. Alt and F10 type no character, so X accounts for the
  // only WM_SYSCHAR.
  EXPECT_EQ(TraceOf(WM_SYSCHAR)[0].wParam, WPARAM('x'));
  EXPECT_TRUE(TraceOf(WM_KEYDOWN).empty());
}

TEST_F(Win32InputTest, TranslateMessageTypesCharacters) {
  Win32HeadlessKey('A', true);
  Win32HeadlessKey('A', false);
  Win32HeadlessKey(VK_SHIFT, true);
  Win32HeadlessKey('1', true);
  Win32HeadlessKey(VK_SHIFT, false);
  Win32HeadlessKey(VK_RETURN, true);
  Win32HeadlessKey(VK_CONTROL, true);
  Win32HeadlessKey('C', true);
  Win32HeadlessKey(VK_CONTROL, false);
  Win32HeadlessKey(VK_LEFT, true);  // types nothing
  Pump();
  std::string typed;
  for (const auto& r : TraceOf(WM_CHAR)) typed += static_cast<char>(r.wParam);
  // A without Shift gives 'a', 1 with Shift gives '!', Return gives '\r' and Ctrl+C gives the
  // control code 3. Shift and Ctrl are released between the steps so that each affects one key
  // only.
  EXPECT_EQ(typed, std::string("a!\r\x03"));
}

TEST_F(Win32InputTest, HooksRunNewestFirstAndASwallowedKeyNeverArrives) {
  g_hookTrace.clear();
  HHOOK older = SetWindowsHookExA(WH_KEYBOARD_LL, OlderHook, nullptr, 0);
  HHOOK newer = SetWindowsHookExA(WH_KEYBOARD_LL, SwallowingHook, nullptr, 0);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(SetWindowsHookExA(2, OlderHook, nullptr, 0), nullptr);  // only low-level keyboard hooks

  Win32HeadlessKey('Q', true);
  Win32HeadlessKey('W', true);
  Win32HeadlessKey('W', false);
  Pump();
  // Q is 81 and W is 87. Q stops at the newer hook and leaves "s81"; W down adds "s87o87d" and W
  // up "s87o87u".
  EXPECT_EQ(g_hookTrace, "s81s87o87ds87o87u");
  ASSERT_EQ(TraceOf(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(TraceOf(WM_KEYDOWN)[0].wParam, WPARAM('W'));
  EXPECT_EQ(GetKeyState('Q') & 0x8000, 0);  // a swallowed key does not change the key state

  EXPECT_TRUE(UnhookWindowsHookEx(newer));
  EXPECT_FALSE(UnhookWindowsHookEx(newer));
  Win32HeadlessKey('Q', true);
  Pump();
  // The trace was not cleared, so this counts the earlier W and the Q that now gets through.
  EXPECT_EQ(TraceOf(WM_KEYDOWN).size(), 2u);
  UnhookWindowsHookEx(older);
}

TEST_F(Win32InputTest, MouseMessagesAskForTheCursorAndCarryButtons) {
  Win32HeadlessMouseMove(m_hWindow, 5, 6);
  Win32HeadlessMouseButton(m_hWindow, 0, true, 5, 6);
  Win32HeadlessMouseButton(m_hWindow, 4, true, 5, 6);
  Win32HeadlessMouseWheel(m_hWindow, -WHEEL_DELTA, 5, 6);
  Pump();
  // The move and the two button presses each ask for the cursor; the wheel does not.
  ASSERT_EQ(TraceOf(WM_SETCURSOR).size(), 3u);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(TraceOf(WM_SETCURSOR)[0].lParam)), HTCLIENT);
  EXPECT_EQ(TraceOf(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(5, 6));
  EXPECT_EQ(TraceOf(WM_LBUTTONDOWN)[0].wParam, WPARAM(MK_LBUTTON));
  auto x = TraceOf(WM_XBUTTONDOWN);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(HIWORD(x[0].wParam), XBUTTON2);
  auto wheel = TraceOf(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(wheel[0].wParam)), -WHEEL_DELTA);
  // MakeWindow places the window at 10, 20. The move message above carries the client position 5,
  // 6 unchanged, while the wheel message adds the window's origin.
  EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), 10 + 5);  // screen coordinates
  EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), 20 + 6);
}
