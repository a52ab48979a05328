// InputWindowMessagesTest.cpp -- window messages into DirectInput-coded key events and the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "input/InputWindowMessages.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32Messages.h"

namespace {
// Hands made-up key and mouse messages straight to the message callbacks, without a window, and
// reads the keyboard and mouse after a poll. Messages only collect until InputPollDevices turns
// them into the frame's events, so each test runs callbacks first and polls next.
LPARAM KeyLParam(uint8_t scan, bool extended, bool repeat = false) {
  // The scan code lies in bits 16 to 23, the extended flag in bit 24, the key's previous state in
  // bit 30, and the repeat count is 1: scan 0x1E gives 0x001E0001, as a repeat 0x401E0001.
  return static_cast<LPARAM>((static_cast<uintptr_t>(scan) << 16) | (extended ? (1u << 24) : 0) |
                             (repeat ? (1u << 30) : 0) | 1);
}
// The casts to 16 bits keep a negative x out of the y half: -5 becomes 0xFFFB.
LPARAM Point(int x, int y) {
  return static_cast<LPARAM>((static_cast<uintptr_t>(static_cast<uint16_t>(y)) << 16) |
                             static_cast<uint16_t>(x));
}
std::vector<uint16_t> Keys() {
  std::vector<uint16_t> keys;
  for (const uint16_t* key = GetModuleInput()->GetCurrentKeyboard()->GetKeyEvents(); *key; ++key)
    keys.push_back(*key);
  return keys;
}

class InputWindowMessagesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GetModuleInput()->Init()); }
  void TearDown() override { GetModuleInput()->Shutdown(); }
};
}  // namespace

// The extended flag parts keys that share a scan code: 0x1C is Return or the numpad's Enter. 0x45
// runs the other way round from the rest, as Num Lock is the extended one and Pause the plain one.
TEST(DInputKeysTest, CodesFromKeyMessages) {
  struct Case {
    uint8_t scan;
    bool extended;
    uint8_t code;
  } cases[] = {
      {0x01, false, DIK_ESCAPE},     {0x1C, false, DIK_RETURN},   {0x39, false, DIK_SPACE},
      {0x1C, true, DIK_NUMPADENTER}, {0x1D, true, DIK_RCONTROL},  {0x48, true, DIK_UP},
      {0x37, true, DIK_SYSRQ},       {0x37, false, DIK_MULTIPLY}, {0x45, true, DIK_NUMLOCK},
      {0x45, false, DIK_PAUSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DInputKeyFromKeyMessage(KeyLParam(c.scan, c.extended)), c.code) << int(c.scan);
}

TEST_F(InputWindowMessagesTest, KeyMessagesBecomeTheNextFramesEvents) {
  g_KeyMessageCallbacks.Run({WM_KEYDOWN, 'A', KeyLParam(0x1E, false)});
  g_KeyMessageCallbacks.Run({WM_KEYDOWN, 'A', KeyLParam(0x1E, false, true)});  // auto-repeat: no event
  g_KeyMessageCallbacks.Run({WM_SYSKEYDOWN, 0, KeyLParam(0x38, true)});
  g_KeyMessageCallbacks.Run({WM_KEYUP, 'A', KeyLParam(0x1E, false)});
  EXPECT_TRUE(Keys().empty());
  InputPollDevices();
  // A press carries 0x8000 over the key code, a release the bare code. The right Alt comes with
  // virtual key 0, so its code is taken from the scan code and the extended flag.
  EXPECT_EQ(Keys(), (std::vector<uint16_t>{0x801E, 0x8000 | DIK_RMENU, 0x001E}));
  EXPECT_TRUE(GetModuleInput()->IsRealKeyDown(DIK_RMENU));
  EXPECT_FALSE(GetModuleInput()->IsRealKeyDown(0x1E));
  InputPollDevices();
  EXPECT_TRUE(Keys().empty());
}

TEST_F(InputWindowMessagesTest, MouseMessagesFeedTheMouse) {
  g_MouseMessageCallbacks.Run({WM_MOUSEMOVE, 0, Point(30, 40)});
  g_MouseMessageCallbacks.Run({WM_LBUTTONDOWN, 1, Point(31, 41)});
  // The wheel's turn is the signed high word: -120 goes in as 0xFF88.
  g_MouseMessageCallbacks.Run(
      {WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, Point(31, 41)});
  InputPollDevices();
  InputDeviceMouse_c* mouse = GetModuleInput()->GetCurrentMouse();
  uint32_t x, y;
  mouse->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 31u);
  EXPECT_EQ(y, 41u);
  EXPECT_EQ(mouse->GetButtonMask(), 1u);
  EXPECT_EQ(mouse->GetAxisZ(), -120.0f);
  EXPECT_EQ(mouse->GetButtonEvents()[0], 0x8000 | 12);
  g_MouseMessageCallbacks.Run({WM_XBUTTONDOWN, static_cast<WPARAM>(2) << 16, Point(-5, 41)});
  g_MouseMessageCallbacks.Run({WM_LBUTTONUP, 0, Point(-5, 41)});
  InputPollDevices();
  float ax, ay;
  mouse->GetAxesXY(&ax, &ay);
  // Motion since the last poll, not clamped to the window: -5 - 31 = -36, and 41 - 41 = 0.
  EXPECT_EQ(ax, -36.0f);
  EXPECT_EQ(ay, 0.0f);
  // The left button's bit is gone and the second extra button holds bit 4.
  EXPECT_EQ(mouse->GetButtonMask(), 1u << 4);
}
