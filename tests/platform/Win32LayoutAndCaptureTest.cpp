// Win32LayoutAndCaptureTest.cpp -- the keyboard layout's scan codes and characters, the pointer's
// screen position and the mouse capture.
#include "platform/win32/Win32Metrics.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/platform/Win32TestWindow.h"

namespace {
using Win32LayoutAndCaptureTest = test::Win32Test;
}  // namespace

// Checks the keyboard tables in both directions, the characters that keys type under a given key
// state, and the pointer and capture calls. The two keyboard tests are tables of cases passed
// straight to MapVirtualKeyExA and ToAscii, so they need no window or message loop. The last test
// creates two windows, since the pointer is reported relative to the screen and the capture passes
// from one window to another.
TEST_F(Win32LayoutAndCaptureTest, ScanCodesMapToTheUsLayoutsKeys) {
  HKL layout = GetKeyboardLayout(0);
  // An extended key carries its prefix in the high byte: 0x1D is Ctrl and 0xE01D the right Ctrl.
  // The plain mapping gives VK_SHIFT for both 0x2A and 0x36, and only the EX mapping tells left
  // from right. A break code is the make code plus 0x80, so 0xC8 is the release of 0x48 and names
  // no key. In 0x1E1E the high byte is not a prefix, and 7 is not a mapping type; both give 0.
  struct Case {
    UINT code, mapType, expected;
  } const cases[] = {
      {0x1E, MAPVK_VSC_TO_VK, 'A'},
      {0x0B, MAPVK_VSC_TO_VK, '0'},
      {0x1C, MAPVK_VSC_TO_VK, VK_RETURN},
      {0x39, MAPVK_VSC_TO_VK, VK_SPACE},
      {0x2A, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT},
      {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
      {0x1D, MAPVK_VSC_TO_VK, VK_CONTROL},
      {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
      {0x38, MAPVK_VSC_TO_VK, VK_MENU},
      {0x33, MAPVK_VSC_TO_VK, VK_OEM_COMMA},
      {0x37, MAPVK_VSC_TO_VK, VK_MULTIPLY},
      {0xE037, MAPVK_VSC_TO_VK, VK_SNAPSHOT},
      // The keypad reads as the navigation keys; the extended keys need their prefix.
      {0x47, MAPVK_VSC_TO_VK, VK_HOME},
      {0x4C, MAPVK_VSC_TO_VK, VK_CLEAR},
      {0x4E, MAPVK_VSC_TO_VK, VK_ADD},
      {0x53, MAPVK_VSC_TO_VK, VK_DELETE},
      {0xE048, MAPVK_VSC_TO_VK, VK_UP},
      {0xE035, MAPVK_VSC_TO_VK, VK_DIVIDE},
      // Break codes, unknown codes and prefixes name no key.
      {0xC8, MAPVK_VSC_TO_VK, 0},
      {0x9C, MAPVK_VSC_TO_VK, 0},
      {0x00, MAPVK_VSC_TO_VK, 0},
      {0x7F, MAPVK_VSC_TO_VK, 0},
      {0x1E1E, MAPVK_VSC_TO_VK, 0},
      {0x1E, 7, 0},
      {'A', MAPVK_VK_TO_VSC, 0x1E},
      {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
      {VK_F12, MAPVK_VK_TO_VSC, 0x58},
      {0xE8, MAPVK_VK_TO_VSC, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapVirtualKeyExA(c.code, c.mapType, layout), c.expected)
        << std::hex << c.code << " " << c.mapType;
}

TEST_F(Win32LayoutAndCaptureTest, KeysTypeByShiftCapsLockAndCtrl) {
  // Each array is a whole keyboard state with one byte per virtual key. The high bit 0x80 means
  // held and the low bit 0x01 means toggled on, which is why Caps Lock is set with 0x01. Shift and
  // Caps Lock cancel out for letters, so Q types 'q' under both, while Caps Lock alone leaves 5 as
  // it is.
  BYTE none[256] = {}, shift[256] = {}, caps[256] = {}, both[256] = {}, control[256] = {};
  shift[VK_SHIFT] = 0x80;
  caps[VK_CAPITAL] = 0x01;
  both[VK_SHIFT] = 0x80;
  both[VK_CAPITAL] = 0x01;
  control[VK_CONTROL] = 0x80;
  struct Case {
    UINT key;
    const BYTE* state;
    int typed;  // 0: nothing
  } const cases[] = {
      {'Q', none, 'q'},        {'Q', shift, 'Q'},       {'Q', caps, 'Q'},       {'Q', both, 'q'},
      {'5', shift, '%'},       {'5', caps, '5'},        {VK_OEM_7, shift, '"'}, {VK_NUMPAD3, shift, '3'},
      {VK_DECIMAL, none, '.'}, {VK_RETURN, none, '\r'}, {VK_ESCAPE, shift, 27}, {'C', control, 3},
      {'1', control, 0},       {VK_F5, none, 0},        {VK_UP, none, 0},
  };
  for (const Case& c : cases) {
    // No case expects 0xFFFF, so a call that returns 1 without storing a character fails the
    // comparison below.
    WORD character = 0xFFFF;
    EXPECT_EQ(ToAscii(c.key, 0x10, c.state, &character, 0), c.typed ? 1 : 0) << c.key;
    if (c.typed) {
      EXPECT_EQ(character, c.typed) << c.key;
    }
  }
  // A key coming up (bit 15 of the scan code) types nothing.
  WORD character = 0;
  // 0x8010 is the scan code 0x10 of Q with bit 15 set.
  EXPECT_EQ(ToAscii('Q', 0x8010, none, &character, 0), 0);
  EXPECT_EQ(ToAscii('Q', 0x10, nullptr, &character, 0), 0);
}

TEST_F(Win32LayoutAndCaptureTest, ThePointerAndTheCapture) {
  HWND window = MakeWindow("pointer", WS_OVERLAPPEDWINDOW, nullptr, 320, 200);
  HWND other = MakeWindow("other", WS_OVERLAPPEDWINDOW, nullptr, 320, 200);
  // The zero width and height are ignored because of SWP_NOSIZE. With the window at 30, 40, the
  // client point 10, -5 becomes 40, 35 on the screen, although it lies above the window.
  SetWindowPos(window, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Win32HeadlessMouseMove(window, 10, -5);
  POINT pointer{};
  ASSERT_TRUE(GetCursorPos(&pointer));
  EXPECT_EQ(pointer.x, 40);
  EXPECT_EQ(pointer.y, 35);
  // A button event moves the pointer too, here to 30 + 300 and 40 + 250, below the client area.
  Win32HeadlessMouseButton(window, 0, true, 300, 250);
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer.x, 330);
  EXPECT_EQ(pointer.y, 290);
  EXPECT_FALSE(GetCursorPos(nullptr));

  EXPECT_EQ(GetCapture(), nullptr);
  // SetCapture returns the previous holder: none here, and the first window when the second one
  // takes over.
  EXPECT_EQ(SetCapture(window), nullptr);
  EXPECT_EQ(GetCapture(), window);
  EXPECT_EQ(SetCapture(other), window);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // A destroyed window loses it.
  SetCapture(other);
  DestroyWindow(other);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CMOUSEBUTTONS), 5);
}
