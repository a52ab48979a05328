// InputFakepadTest.cpp -- the virtual pads: "fakepad_bind", digital and analog bindings, and the
// numbers the command refuses.
#include <cmath>
#include <string>

#include "core/ConsoleCommand.h"
#include "input/InputFakepad.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/input/InputTestSupport.h"

namespace {
// The console types a token by its first character, so a key code as the bind object number
// (a string argument) is written in quotes.
class InputFakepadTest : public test::InputTest {
 protected:
  static bool Bind(const std::string& arguments) {
    return ConsoleExecuteLine(("fakepad_bind " + arguments).c_str());
  }
  static int Bindings(int pad) {
    int count = 0;
    for (auto* node = InputGetFakepad(pad)->GetBindings(); node; node = node->m_pNext) ++count;
    return count;
  }
  // Every binding of the pad, as a game component would run them once a frame.
  static void Update(int pad, double seconds) {
    InputPollDevices();
    for (auto* node = InputGetFakepad(pad)->GetBindings(); node; node = node->m_pNext)
      node->m_pBinding->Update(seconds);
  }
};
}  // namespace

TEST_F(InputFakepadTest, TwoKeysDriveAStickTowardsFullDeflectionWithALag) {
  ASSERT_TRUE(Bind("fAnalog1X KeyboardKey DIK_RIGHT 0.25 0"));
  ASSERT_TRUE(Bind("fAnalog1X KeyboardKey DIK_LEFT -0.25 0"));
  InputDeviceFakepad_c* pad = InputGetFakepad(0);
  ASSERT_EQ(Bindings(0), 2);
  // Each update of 0.05 s moves the stick by 0.05 / 0.25 of the way left.
  Key(VK_RIGHT, true);
  double expected = 0;
  for (int i = 0; i < 20; ++i) {
    Update(0, 0.05);
    expected += (32767 - expected) * 0.2;
    EXPECT_NEAR(pad->m_fAnalog1X, expected, 0.05) << i;
  }
  EXPECT_GT(pad->m_fAnalog1X, 32000);
  Key(VK_RIGHT, false);
  for (int i = 0; i < 20; ++i) {
    Update(0, 0.05);
    expected -= expected * 0.2;
    EXPECT_NEAR(pad->m_fAnalog1X, expected, 0.05) << i;
  }
  Key(VK_LEFT, true);
  for (int i = 0; i < 80; ++i) Update(0, 0.05);
  EXPECT_NEAR(pad->m_fAnalog1X, -32768, 2);
  EXPECT_EQ(pad->m_fAnalog1Y, 0.0f);
}

TEST_F(InputFakepadTest, AScaleOfZeroJumpsAndCountsAsNegative) {
  ASSERT_TRUE(Bind("fB MouseButton \"1\" 0 1"));
  InputDeviceFakepad_c* pad = InputGetFakepad(1);
  MouseButton(1, true, 5, 5);
  Update(1, 0.01);
  EXPECT_EQ(pad->m_fB, -32768.0f);
  MouseButton(1, false, 5, 5);
  Update(1, 0.01);
  EXPECT_EQ(pad->m_fB, 0.0f);
}

TEST_F(InputFakepadTest, DigitalSourcesSetIntAndByteControls) {
  ASSERT_TRUE(Bind("idigitx KeyboardKey dik_a 2 3"));    // names in any case
  ASSERT_TRUE(Bind("iDigitY KeyboardKey \"30\" -1 3"));  // the decimal code of the same key
  ASSERT_TRUE(Bind("bStart MouseButton \"0\" 1 3"));
  InputDeviceFakepad_c* pad = InputGetFakepad(3);
  Key('A', true);
  MouseButton(0, true, 5, 5);
  Update(3, 0.1);
  EXPECT_EQ(pad->m_iDigitX, 1);
  EXPECT_EQ(pad->m_iDigitY, -1);
  EXPECT_EQ(pad->m_bStart, 1);
  Key('A', false);
  MouseButton(0, false, 5, 5);
  Update(3, 0.1);
  EXPECT_EQ(pad->m_iDigitX, 0);
  EXPECT_EQ(pad->m_iDigitY, 0);
  EXPECT_EQ(pad->m_bStart, 0);
}

TEST_F(InputFakepadTest, TheMouseAxisIsTheCursorFromTheScreensMiddle) {
  ASSERT_TRUE(Bind("iDigitY MouseAxis \"1\" 1 2"));
  ASSERT_TRUE(Bind("fAnalog2X MouseAxis \"0\" 0.5 2"));
  ASSERT_TRUE(Bind("bStop MouseAxis \"2\" 1 2"));
  InputDeviceFakepad_c* pad = InputGetFakepad(2);
  struct Case {
    int x, y;
    int digitY;
    float analogX;
  } const cases[] = {
      {320, 240, 0, 0}, {100, 341, 1, -110}, {600, 139, -1, 140}, {320, 340, 0, 0}, {0, 140, 0, -160}};
  for (const Case& c : cases) {
    MouseMove(c.x, c.y);
    Update(2, 0.1);
    EXPECT_EQ(pad->m_iDigitY, c.digitY) << c.y;
    EXPECT_EQ(pad->m_fAnalog2X, c.analogX) << c.x;
  }
  EXPECT_EQ(pad->m_bStop, 0);
  Wheel(240, 5, 5);
  Update(2, 0.1);
  EXPECT_EQ(pad->m_bStop, 1);
}

TEST_F(InputFakepadTest, UnknownTypesBindNothingAndUnknownControlsDoNothing) {
  ASSERT_TRUE(Bind("fA Trackball \"1\" 1 0"));
  EXPECT_EQ(Bindings(0), 0);
  ASSERT_TRUE(Bind("fW KeyboardKey DIK_A 1 0"));
  EXPECT_EQ(Bindings(0), 1);
  Key('A', true);
  Update(0, 0.1);
  InputDeviceFakepad_c* pad = InputGetFakepad(0);
  EXPECT_EQ(pad->m_fA, 0.0f);
  EXPECT_EQ(pad->m_iDigitX, 0);
  EXPECT_EQ(pad->m_bStart, 0);
  // The message path has no controller: its bindings do nothing.
  ASSERT_TRUE(Bind("fA JoystickAxis \"0\" 1 0"));
  ASSERT_TRUE(Bind("fB JoystickAnalogButton \"0\" 1 0"));
  ASSERT_TRUE(Bind("fC JoystickDigitalButton \"0\" 1 0"));
  Update(0, 0.1);
  EXPECT_EQ(pad->m_fA, 0.0f);
  EXPECT_EQ(pad->m_fB, 0.0f);
  EXPECT_EQ(pad->m_fC, 0.0f);
}

TEST_F(InputFakepadTest, NumbersOutOfRangeReadAsNothing) {
  // Pads that do not exist bind nothing.
  for (const char* pad : {"4", "-1", "1e30", "-2147483649"}) {
    ASSERT_TRUE(Bind(std::string("fA KeyboardKey DIK_A 1 ") + pad));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bindings(i), 0) << pad;
  }
  // A number is truncated towards 0.
  ASSERT_TRUE(Bind("fA KeyboardKey DIK_A 1 -0.5"));
  ASSERT_TRUE(Bind("fA KeyboardKey DIK_A 1 3.9"));
  EXPECT_EQ(Bindings(0), 1);
  EXPECT_EQ(Bindings(3), 1);
  // Sources past what their device has read as up or 0.
  ASSERT_TRUE(Bind("bStart KeyboardKey \"300\" 1 1"));
  ASSERT_TRUE(Bind("bStop MouseButton \"40\" 1 1"));
  ASSERT_TRUE(Bind("iDigitX MouseButton \"99999999999\" 1 1"));
  InputDeviceFakepad_c* pad = InputGetFakepad(1);
  for (int b = 0; b < 5; ++b) MouseButton(b, true, 5, 5);
  Key('Z', true);  // 300 & 0xFF is Z's code, which must not count
  Update(1, 0.1);
  EXPECT_EQ(pad->m_bStart, 0);
  EXPECT_EQ(pad->m_bStop, 0);
  EXPECT_EQ(pad->m_iDigitX, 0);
}

TEST_F(InputFakepadTest, TheCommandDoesNothingWithoutThePads) {
  GetModuleInput()->Shutdown();
  EXPECT_EQ(InputGetFakepad(0), nullptr);
  EXPECT_TRUE(Bind("fA KeyboardKey DIK_A 1 0"));
  ConsoleCommand_c* command = ConsoleFindCommand("fakepad_bind");
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(
      command->GetHelp(),
      "fakepad_bind /// <fakepad object> <bind object type> <bind object number> <scale> <fakepad number>");
}

namespace {
// The DirectInput path, with a controller of four axes and four buttons.
class InputFakepadControllerTest : public InputFakepadTest {
 protected:
  InputFakepadControllerTest() { m_bMessagePath = false; }
  void BeforeStart() override {
    m_pPad = DInputHeadlessAddController(DI8DEVTYPE_GAMEPAD, "pad");
    for (const GUID* axis : {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RzAxis})
      DInputHeadlessAddObject(m_pPad, *axis, 0, DIDFT_ABSAXIS, "axis");
    DInputHeadlessAddObject(m_pPad, GUID_RxAxis, 12, DIDFT_ABSAXIS, "Rx");
    for (DWORD b = 0; b < 4; ++b)
      DInputHeadlessAddObject(m_pPad, GUID_Button, 48 + b, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(b), "button");
  }
  DInputSource_t* m_pPad = nullptr;
};
}  // namespace

TEST_F(InputFakepadControllerTest, ControllerSourcesAndNumbersPastTheControllersPlaces) {
  ASSERT_NE(g_pJoystick, nullptr);
  DIJOYSTATE2 state{};
  state.lX = 40000;
  state.lY = 32768 - 101;
  state.lRz = 32768 + 100;
  state.lRx = -150;
  state.rgbButtons[3] = 0x80;
  DInputHeadlessSetJoystickState(m_pPad, state);
  g_pJoystick->GetAxis(0);  // acquires the controller
  ASSERT_TRUE(Bind("fAnalog1X JoystickAxis \"0\" 0.5 0"));
  ASSERT_TRUE(Bind("iDigitY JoystickAxis \"1\" 1 0"));
  ASSERT_TRUE(Bind("bStart JoystickAxis \"3\" 1 0"));
  ASSERT_TRUE(Bind("fA JoystickAnalogButton \"0\" 2 0"));
  ASSERT_TRUE(Bind("bStop JoystickDigitalButton \"3\" 1 0"));
  ASSERT_TRUE(Bind("iDigitX JoystickDigitalButton \"2\" 1 0"));
  // Places the controller does not have, or that no mask or table holds.
  ASSERT_TRUE(Bind("fB JoystickAxis \"9\" 1 1"));
  ASSERT_TRUE(Bind("fC JoystickAnalogButton \"20\" 1 1"));
  ASSERT_TRUE(Bind("bStart JoystickDigitalButton \"35\" 1 1"));
  ASSERT_TRUE(Bind("fX JoystickAxis \"5\" 1 1"));
  Update(0, 0.1);
  Update(1, 0.1);
  InputDeviceFakepad_c* pad = InputGetFakepad(0);
  EXPECT_EQ(pad->m_fAnalog1X, 0.5f * (40000 - 32768));
  EXPECT_EQ(pad->m_iDigitY, -1);
  EXPECT_EQ(pad->m_bStart, 0);  // exactly 100 from the centre
  EXPECT_EQ(pad->m_fA, -300.0f);
  EXPECT_EQ(pad->m_bStop, 1);
  EXPECT_EQ(pad->m_iDigitX, 0);
  InputDeviceFakepad_c* other = InputGetFakepad(1);
  EXPECT_EQ(other->m_fB, 0.0f);
  EXPECT_EQ(other->m_fC, 0.0f);
  EXPECT_EQ(other->m_bStart, 0);
  // An axis place the controller has not assigned reads 0, so 0 - 32768.
  EXPECT_EQ(other->m_fX, -32768.0f);
}
