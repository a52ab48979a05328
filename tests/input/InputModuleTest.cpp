// InputModuleTest.cpp -- the input module: its devices on each path, the cursor bounds and the
// display mode, the poll, the key names and the shadow-map accessor.
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "input/InputKeyNames.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Window.h"
#include "tests/input/InputTestSupport.h"

namespace {
// One log shared by the three recording devices, so the order of its entries is the order of calls
// across devices, not just within one. SetUp empties it, and a test that checks several steps must
// clear it between them.
std::vector<std::string> g_Calls;

// A device that writes down the calls the module makes of it.
template <typename Base_t>
class Recording_T : public Base_t {
 public:
  explicit Recording_T(const char* name) : Base_t(nullptr), m_pName(name) {}
  // Only logs and reports success; the base class's own switch is not run, so no real device
  // changes mode.
  bool SetExclusive(bool exclusive) override {
    g_Calls.push_back(std::string(m_pName) + (exclusive ? ":exclusive" : ":shared"));
    return true;
  }
  void Poll() override { g_Calls.push_back(std::string(m_pName) + ":poll"); }
  const char* m_pName;
};

// Packs a display mode the way the video mode callbacks receive it: Mode(false, 1024, 768) becomes
// {0, 1024, 768}, the flag in the message field and the size in the two parameters.
MessageData_s Mode(bool windowed, int width, int height) {
  return {windowed ? 1u : 0u, static_cast<WPARAM>(width), static_cast<LPARAM>(height)};
}

class InputModuleTest : public test::InputTest {
 protected:
  // The base SetUp runs first, because the pointers saved here are the ones it leaves in the
  // globals.
  void SetUp() override {
    test::InputTest::SetUp();
    g_Calls.clear();
    m_pKeyboard = g_pKeyboard;
    m_pMouse = g_pMouse;
  }
  // The recording devices are members of the fixture, not heap objects, so the globals must point
  // at the module's own devices again before the base teardown runs.
  void TearDown() override {
    g_pKeyboard = m_pKeyboard;
    g_pMouse = m_pMouse;
    g_pJoystick = nullptr;
    test::InputTest::TearDown();
  }
  void UseRecordingDevices(bool joystick) {
    g_pKeyboard = &m_Keyboard;
    g_pMouse = &m_Mouse;
    g_pJoystick = joystick ? &m_Joystick : nullptr;
  }
  InputDeviceKeyboard_c* m_pKeyboard = nullptr;
  InputDeviceMouse_c* m_pMouse = nullptr;
  Recording_T<InputDeviceKeyboard_c> m_Keyboard{"keyboard"};
  Recording_T<InputDeviceJoystick_c> m_Joystick{"joystick"};
  Recording_T<InputDeviceMouse_c> m_Mouse{"mouse"};
};
}  // namespace

TEST_F(InputModuleTest, NameDependencyAndPollOrder) {
  EXPECT_STREQ(GetModuleInput()->GetName(), "ModuleInput_c");
  Module_c** dependencies = GetModuleInput()->GetDependencies();
  ASSERT_NE(dependencies[0], nullptr);
  EXPECT_STREQ(dependencies[0]->GetName(), "ModuleTimer_c");
  EXPECT_EQ(dependencies[1], nullptr);
  // The joystick is installed too, so its absence from the expected list shows that this poll does
  // not reach it.
  UseRecordingDevices(true);
  InputPollDevices();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"mouse:poll", "keyboard:poll"}));
}

TEST_F(InputModuleTest, DevicesFollowOnlyAChangeOfTheWindowedFlag) {
  // The start took the window's rectangle: right and bottom edges on the screen.
  EXPECT_EQ(g_iInputAreaWidth, 640);
  EXPECT_EQ(g_iInputAreaHeight, 480);
  EXPECT_EQ(g_bInputWindowed, 1);
  UseRecordingDevices(true);
  // Still windowed, as at the start: only the bounds change and no device is called.
  g_VideoModeCallbacks.Run(Mode(true, 800, 600));
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_EQ(g_iInputAreaWidth, 800);
  EXPECT_EQ(g_iInputAreaHeight, 600);
  // The flag goes from 1 to 0, so each device is asked for exclusive use, the joystick between the
  // keyboard and the mouse.
  g_VideoModeCallbacks.Run(Mode(false, 1024, 768));
  EXPECT_EQ(g_Calls,
            (std::vector<std::string>{"keyboard:exclusive", "joystick:exclusive", "mouse:exclusive"}));
  EXPECT_EQ(g_bInputWindowed, 0);
  EXPECT_EQ(g_iInputAreaWidth, 1024);
  g_Calls.clear();
  g_VideoModeCallbacks.Run(Mode(false, 1280, 1024));  // a new size, full screen as before
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_EQ(g_iInputAreaHeight, 1024);
  // An absent device is passed over.
  UseRecordingDevices(false);
  g_VideoModeCallbacks.Run(Mode(true, 640, 480));
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"keyboard:shared", "mouse:shared"}));
}

TEST_F(InputModuleTest, TheClientSizeBecomesTheCursorBoundsEvenWhenEmpty) {
  SetWindowPos(g_hWnd, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(g_iInputAreaWidth, 800);
  EXPECT_EQ(g_iInputAreaHeight, 600);
  // The cursor may now range over 0..799.
  MouseMove(790, 590);
  // 790 and 590 both lie outside the 640 by 480 of the start, so reading them back unchanged shows
  // that the new bounds are in force.
  InputPollDevices();
  int32_t x, y;
  g_pMouse->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 790);
  EXPECT_EQ(y, 590);
  SetWindowPos(g_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  // Run by hand instead of pumping messages, so the empty size is taken over at once.
  g_ResizeCallbacks.Run();
  EXPECT_EQ(g_iInputAreaWidth, 0);
  EXPECT_EQ(g_iInputAreaHeight, 0);
  // An empty client area holds the cursor at 0.
  InputPollDevices();
  // The mouse has not moved since 790, 590; the poll alone pulls the cursor in. A width of 0 would
  // make the last place -1, yet the result stays at 0.
  g_pMouse->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(g_bInputWindowed, 1);
}

TEST_F(InputModuleTest, ShutdownDeletesTheDevicesAndTheirCallbacks) {
  GetModuleInput()->Shutdown();
  EXPECT_EQ(g_pKeyboard, nullptr);
  EXPECT_EQ(g_pMouse, nullptr);
  EXPECT_EQ(GetMessageKeyboard(), nullptr);
  EXPECT_EQ(GetMessageMouse(), nullptr);
  // Messages reach nothing now.
  Key('A', true);
  MouseButton(0, true, 1, 1);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_TRUE(GetModuleInput()->Init());
  // Shutdown deleted the devices saved in SetUp. Without fresh pointers TearDown would put
  // dangling ones back into the globals.
  m_pKeyboard = g_pKeyboard;
  m_pMouse = g_pMouse;
}

TEST_F(InputModuleTest, TheShadowMapIsTheMaterialShadersOne) {
  // Only the texture's identity passes: two stand-in addresses (never read through), then none.
  RenderTextureObject_c* const before = FXGetShadowMap();
  alignas(16) static unsigned char s_Maps[2][16];
  for (unsigned char* map : {s_Maps[0], s_Maps[1]}) {
    auto* texture = reinterpret_cast<RenderTextureObject_c*>(map);
    FXSetShadowMap(texture, nullptr);
    EXPECT_EQ(GetShadowMapTexture(), texture);
  }
  FXSetShadowMap(nullptr, nullptr);
  EXPECT_EQ(GetShadowMapTexture(), nullptr);
  // The shadow map is global state that outlives this test, so the earlier one is put back.
  FXSetShadowMap(before, nullptr);
}

TEST(InputKeyNamesTest, NamesBothWaysWithoutRegardToCase) {
  struct Case {
    int code;
    const char* name;
    const char* display;
  } const cases[] = {
      {0x01, "escape", "ESC"},
      {0x02, "1", "1"},
      {0x0B, "0", "0"},
      {0x0E, "back", "BACKSPACE"},
      {0x10, "q", "Q"},
      {0x1A, "lbracket", "["},
      {0x1C, "return", "ENTER"},
      {0x1D, "lcontrol", "LEFT CTRL"},
      {0x29, "grave", "GRAVE ACCENT"},
      {0x2A, "lshift", "LEFT SHIFT"},
      {0x35, "slash", "/"},
      {0x37, "multiply", "NUMPAD *"},
      {0x39, "space", "SPACEBAR"},
      {0x3B, "f1", "F1"},
      {0x44, "f10", "F10"},
      {0x47, "numpad7", "NUMPAD 7"},
      {0x52, "numpad0", "NUMPAD 0"},
      {0x53, "decimal", "NUMPAD ."},
      {0x57, "f11", "F11"},
      {0x9C, "numpadenter", "NUMPAD ENTER"},
      {0xB7, "sysrq", "PRINT SCREEN"},
      {0xC9, "prior", "PAGE UP"},
      {0xD2, "insert", "INS"},
      {0xDD, "apps", "APP MENU"},
      {0xDF, "sleep", "SLEEP"},
      {0x56, "lbackslash", "LEFT \\"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(InputKeyName(c.code), c.name) << c.code;
    EXPECT_STREQ(InputKeyDisplayName(c.code), c.display) << c.code;
    EXPECT_EQ(InputKeyFromName(c.name), c.code) << c.name;
  }
  EXPECT_EQ(InputKeyFromName("LSHIFT"), 0x2A);
  EXPECT_EQ(InputKeyFromName("NumPadEnter"), 0x9C);
  // Codes and names the table does not have.
  for (int code : {0x00, 0x54, 0x64, 0x70, 0xE3, 0xFF, 300, -1}) {
    // 300 must not wrap to its low byte: 300 & 0xFF is 0x2C, a code other tests use for Z.
    EXPECT_STREQ(InputKeyName(code), "") << code;
    EXPECT_STREQ(InputKeyDisplayName(code), "???") << code;
  }
  // The whole name has to match: one letter short, one letter over or a DIK_ prefix all give -1.
  for (const char* name : {"", "lshif", "lshiftx", "DIK_LSHIFT", "f13"})
    EXPECT_EQ(InputKeyFromName(name), -1) << name;
  EXPECT_EQ(InputKeyFromName(nullptr), -1);
  // Every code of the table names itself.
  int named = 0;
  // If two codes shared a name, the lookup by name could return only one of them and the other
  // would fail here.
  for (int code = 0; code < 256; ++code) {
    if (!*InputKeyName(code)) continue;
    ++named;
    EXPECT_EQ(InputKeyFromName(InputKeyName(code)), code) << code;
  }
  // Pins the number of named codes, so an entry added to the table or dropped from it has to be
  // matched here.
  EXPECT_EQ(named, 107);
}
