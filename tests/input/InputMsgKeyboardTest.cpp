// InputMsgKeyboardTest.cpp -- the message keyboard: virtual keys into key codes, the sides of the
// modifiers, repeats, typed characters, and what clears it.
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32Window.h"
#include "tests/input/InputTestSupport.h"

using test::KeyEvents;

namespace {
class InputMsgKeyboardTest : public test::InputTest {
 protected:
  static std::vector<uint16_t> Frame() {
    InputPollDevices();
    return KeyEvents(g_pKeyboard->GetKeyEvents());
  }
  static std::string Typed() { return g_pKeyboard->GetTypedChars(); }
};
}  // namespace

TEST_F(InputMsgKeyboardTest, TheKeyboardIsTheMessageKeyboard) {
  ASSERT_NE(GetMessageKeyboard(), nullptr);
  EXPECT_EQ(g_pKeyboard, GetMessageKeyboard());
  EXPECT_EQ(g_pMouse, GetMessageMouse());
  EXPECT_EQ(g_pJoystick, nullptr);
}

TEST_F(InputMsgKeyboardTest, VirtualKeysBecomeTheTablesCodes) {
  struct Case {
    UINT key;
    uint8_t code;
  } const cases[] = {
      {'A', 0x1E},        {'Z', 0x2C},         {'0', 0x0B},        {'9', 0x0A},        {VK_ESCAPE, 0x01},
      {VK_RETURN, 0x1C},  {VK_SPACE, 0x39},    {VK_BACK, 0x0E},    {VK_TAB, 0x0F},     {VK_UP, 0xC8},
      {VK_LEFT, 0xCB},    {VK_PRIOR, 0xC9},    {VK_DELETE, 0xD3},  {VK_F1, 0x3B},      {VK_F11, 0x57},
      {VK_NUMPAD0, 0x52}, {VK_NUMPAD7, 0x47},  {VK_DECIMAL, 0x53}, {VK_DIVIDE, 0xB5},  {VK_MULTIPLY, 0x37},
      {VK_OEM_1, 0x27},   {VK_OEM_PLUS, 0x0D}, {VK_OEM_3, 0x29},   {VK_OEM_102, 0x56}, {VK_PAUSE, 0xC5},
      {VK_NUMLOCK, 0x45}, {VK_SNAPSHOT, 0xB7}, {VK_CAPITAL, 0x3A}, {VK_APPS, 0xDD},    {VK_LWIN, 0xDB},
  };
  for (const Case& c : cases) {
    Key(c.key, true);
    Key(c.key, false);
    EXPECT_EQ(Frame(), (std::vector<uint16_t>{static_cast<uint16_t>(0x8000 | c.code), c.code})) << c.key;
    if (c.key == VK_CAPITAL) Key(VK_CAPITAL, true), Key(VK_CAPITAL, false), Frame();  // Caps Lock off again
  }
  // A few of the table's other entries, and keys it gives no code: those are dropped, since their
  // events would be 0x8000 and 0.
  EXPECT_EQ(InputDeviceMsgKeyboard_c::KeyCodeOf(0xA6), 0xEA);
  EXPECT_EQ(InputDeviceMsgKeyboard_c::KeyCodeOf(0xE2), 0x56);
  EXPECT_EQ(InputDeviceMsgKeyboard_c::KeyCodeOf(0x7E), 0x66);
  for (UINT key : {0x10u, 0x11u, 0x12u, 0x0Au, 0x6Cu, 0xFFu, 0x100u})
    EXPECT_EQ(InputDeviceMsgKeyboard_c::KeyCodeOf(key), 0) << key;
  g_KeyMessageCallbacks.Run({WM_KEYDOWN, 0x0A, 0});
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputMsgKeyboardTest, KeypadEnterIsEnter) {
  Win32HeadlessKeyByUsage(88, true);  // the keypad's Enter
  Pump();
  Win32HeadlessKeyByUsage(88, false);
  Pump();
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x801C, 0x001C}));
}

TEST_F(InputMsgKeyboardTest, ModifiersAreSplitIntoTheirSides) {
  struct Case {
    UINT left, right;
    uint8_t leftCode, rightCode;
    uint8_t InputDeviceKeyboard_c::*flag;
  } const cases[] = {
      {VK_LSHIFT, VK_RSHIFT, 0x2A, 0x36, &InputDeviceKeyboard_c::m_bShift},
      {VK_LCONTROL, VK_RCONTROL, 0x1D, 0x9D, &InputDeviceKeyboard_c::m_bCtrl},
      {VK_LMENU, VK_RMENU, 0x38, 0xB8, &InputDeviceKeyboard_c::m_bAlt},
  };
  for (const Case& c : cases) {
    Key(c.left, true);
    Key(c.right, true);
    Key(c.left, true);  // the held side repeats: no new event for it
    EXPECT_EQ(Frame(), (std::vector<uint16_t>{static_cast<uint16_t>(0x8000 | c.leftCode),
                                              static_cast<uint16_t>(0x8000 | c.rightCode)}))
        << c.leftCode;
    EXPECT_TRUE(g_pKeyboard->IsKeyDown(c.leftCode));
    EXPECT_TRUE(g_pKeyboard->IsKeyDown(c.rightCode));
    EXPECT_EQ(g_pKeyboard->*c.flag, 1);
    // The first release of either side clears the flag, though the other side is still down.
    Key(c.right, false);
    EXPECT_EQ(Frame(), (std::vector<uint16_t>{c.rightCode}));
    EXPECT_EQ(g_pKeyboard->*c.flag, 0);
    EXPECT_TRUE(g_pKeyboard->IsKeyDown(c.leftCode));
    Key(c.left, false);
    EXPECT_EQ(Frame(), (std::vector<uint16_t>{c.leftCode}));
  }
}

TEST_F(InputMsgKeyboardTest, HeldKeysRepeatOnlyWithRepeatOn) {
  // Windows' own auto-repeat sends further presses.
  for (bool repeat : {true, false}) {
    g_pKeyboard->SetRepeatEnabled(repeat);
    Key('W', true);
    Key('W', true);
    Key('W', true);
    std::vector<uint16_t> expected =
        repeat ? std::vector<uint16_t>{0x8011, 0x8011, 0x8011} : std::vector<uint16_t>{0x8011};
    EXPECT_EQ(Frame(), expected) << repeat;
    // The key is still down from the last frame: with repeat off its presses count no more.
    Key('W', true);
    EXPECT_EQ(Frame().size(), repeat ? 1u : 0u) << repeat;
    Key('W', false);
    EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x0011})) << repeat;
    // On this path both lists are the same.
    EXPECT_EQ(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()), KeyEvents(g_pKeyboard->GetKeyEvents()));
  }
}

TEST_F(InputMsgKeyboardTest, APressTakenOnlyWhileTheKeyIsDownAndAReleaseWhileItIsUp) {
  // Down and up before the frame's messages are read: the press arrives when the key is up again.
  Win32HeadlessKey('Q', true);
  Win32HeadlessKey('Q', false);
  Pump();
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x0010}));
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x10));
}

TEST_F(InputMsgKeyboardTest, TypedCharactersFollowShiftCapsLockAndTheKeypad) {
  struct Step {
    UINT key;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* typed;
  } const cases[] = {
      {"letters and digits", {{'A', true}, {'A', false}, {'1', true}, {VK_SPACE, true}}, "a1 "},
      {"with Shift",
       {{VK_LSHIFT, true}, {'A', true}, {'1', true}, {VK_OEM_2, true}, {VK_LSHIFT, false}, {'B', true}},
       "A!?b"},
      {"with right Shift", {{VK_RSHIFT, true}, {VK_OEM_MINUS, true}, {VK_RSHIFT, false}}, "_"},
      {"control keys", {{VK_RETURN, true}, {VK_BACK, true}, {VK_TAB, true}, {VK_ESCAPE, true}}, "\r\b\t\x1b"},
      {"keypad digits and signs",
       {{VK_NUMPAD7, true}, {VK_NUMPAD0, true}, {VK_ADD, true}, {VK_MULTIPLY, true}},
       "70+*"},
      {"keys that type nothing", {{VK_UP, true}, {VK_F1, true}, {VK_DIVIDE, true}, {VK_LCONTROL, true}}, ""},
      // Ctrl and Alt take no part.
      {"with Ctrl and Alt", {{VK_LCONTROL, true}, {'C', true}, {VK_LMENU, true}, {'D', true}}, "cd"},
  };
  for (const Case& c : cases) {
    for (const Step& step : c.steps) Key(step.key, step.down);
    Frame();
    EXPECT_EQ(Typed(), c.typed) << c.what;
    for (const Step& step : c.steps) Key(step.key, false);
    Frame();
    EXPECT_EQ(Typed(), "") << c.what;
  }
  // Caps Lock toggles the letters, and Shift toggles them back; other keys keep their case.
  Key(VK_CAPITAL, true);
  Key(VK_CAPITAL, false);
  Key('E', true);
  Key(VK_LSHIFT, true);
  Key('E', true);
  Key('2', true);
  Frame();
  EXPECT_EQ(Typed(), "Ee@");
}

TEST_F(InputMsgKeyboardTest, ADisabledKeyboardTakesNothingAndKeepsItsState) {
  Key('S', true);
  Frame();
  g_pKeyboard->Disable();
  EXPECT_TRUE(g_pKeyboard->IsDisabled());
  EXPECT_TRUE(KeyEvents(g_pKeyboard->GetKeyEvents()).empty());
  Key('S', false);
  Key('D', true);
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x1F));
  EXPECT_EQ(Typed(), "");
  g_pKeyboard->Enable();
  Key('D', false);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x0020}));
  // The release of S came while disabled and is lost.
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x1F));
}

TEST_F(InputMsgKeyboardTest, QueriesOfTheFramesEvents) {
  Key('A', true);
  Key('B', true);
  Key('B', false);
  Frame();
  EXPECT_TRUE(g_pKeyboard->WasKeyPressed(0x1E));
  EXPECT_TRUE(g_pKeyboard->WasKeyPressed(0x30));
  EXPECT_FALSE(g_pKeyboard->WasKeyPressed(0x2E));
  EXPECT_TRUE(g_pKeyboard->HasKeyEvent(0x0030));
  EXPECT_FALSE(g_pKeyboard->HasKeyEvent(0x001E));
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x1E));
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x30));
  g_pKeyboard->ClearState();
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x1E));
  EXPECT_TRUE(KeyEvents(g_pKeyboard->GetKeyEvents()).empty());
  EXPECT_TRUE(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()).empty());
}

TEST_F(InputMsgKeyboardTest, ActivationAndResizingClearWhatIsPending) {
  struct Case {
    const char* what;
    void (*change)();
  } const cases[] = {
      {"another program", [] { Win32HeadlessActivateOtherProgram(); }},
      {"resized",
       [] {
         SetWindowPos(g_hWnd, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
         Pump();
       }},
  };
  for (const Case& c : cases) {
    Key(VK_LSHIFT, true);
    Key('K', true);
    Frame();
    EXPECT_EQ(g_pKeyboard->m_bShift, 1) << c.what;
    Key('J', true);
    c.change();
    EXPECT_EQ(g_pKeyboard->m_bShift, 0) << c.what;
    EXPECT_TRUE(Frame().empty()) << c.what;
    EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x25)) << c.what;
    // The side flags went too: the next Shift press counts again.
    SetActiveWindow(g_hWnd);
    SetFocus(g_hWnd);
    Pump();
    Key(VK_LSHIFT, false);
    Key('K', false);
    Key('J', false);
    Frame();
  }
}

TEST_F(InputMsgKeyboardTest, TheFocusIsTakenBackWhileAKeyIsPendingDown) {
  WNDCLASSA other = {};
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = "other_Wnd";
  RegisterClassA(&other);
  HWND child = CreateWindowExA(0, "other_Wnd", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, g_hWnd, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  for (bool refocus : {true, false}) {
    InputSetRefocus(refocus);
    SetFocus(g_hWnd);
    Pump();
    Key('L', true);  // pending down
    SetFocus(child);
    Pump();
    EXPECT_EQ(GetFocus(), refocus ? g_hWnd : child) << refocus;
    SetFocus(g_hWnd);
    Key('L', false);
    Frame();
  }
  // Nothing pending down: the focus goes.
  InputSetRefocus(true);
  SetFocus(child);
  Pump();
  EXPECT_EQ(GetFocus(), child);
  // Leaving a menu clears the keyboard only when the main window has one (it has none here).
  SetFocus(g_hWnd);
  Key('M', true);
  SendMessageA(g_hWnd, WM_EXITMENULOOP, 0, 0);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x8032}));
}

TEST_F(InputMsgKeyboardTest, AFrameHoldsAtMost1024EventsAndTheListEndsAtItsLastPlace) {
  // 1030 key messages in one frame, all presses of held keys with repeat on.
  for (int i = 0; i < 1030; ++i) Win32HeadlessKey(i % 2 ? 'A' : 'B', true);
  Pump();
  std::vector<uint16_t> events = Frame();
  ASSERT_EQ(events.size(), 1024u);
  EXPECT_EQ(InputDeviceKeyboard_c::CountEvents(g_pKeyboard->GetKeyEvents()), 1024);
  EXPECT_EQ(g_pKeyboard->GetKeyEvents()[1024], 0) << "the place past the list";
  EXPECT_EQ(g_pKeyboard->GetRepeatKeyEvents()[1024], 0);
  EXPECT_EQ(events[1023], 0x801E);
  // Every event typed a character.
  EXPECT_EQ(Typed().size(), 1024u);
  Key('A', false);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x001E}));
}
