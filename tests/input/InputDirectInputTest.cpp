// InputDirectInputTest.cpp -- the DirectInput path: the device list, the cooperative levels, the
// keyboard's events and repeats, the mouse, the game controller, lost devices and failed starts.
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "input/InputDirectInput.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32Headless.h"
#include "tests/input/InputTestSupport.h"

using test::ButtonEvents;
using test::KeyEvents;

namespace {
class InputDirectInputTest : public test::InputTest {
 protected:
  InputDirectInputTest() : test::InputTest(false) {}
  static std::vector<uint16_t> Frame() {
    InputPollDevices();
    return KeyEvents(g_pKeyboard->GetKeyEvents());
  }
};

// Controllers of every device type the game-controller listing may give, in this order.
class InputDirectInputListTest : public InputDirectInputTest {
 protected:
  void BeforeStart() override {
    m_pPad = DInputHeadlessAddController(DI8DEVTYPE_GAMEPAD, "pad");
    m_pWheel = DInputHeadlessAddController(DI8DEVTYPE_DRIVING, "wheel");
    m_pExtraMouse = DInputHeadlessAddController(DI8DEVTYPE_MOUSE, "extra mouse");
    m_pStick = DInputHeadlessAddController(DI8DEVTYPE_JOYSTICK, "stick");
    m_pExtraKeyboard = DInputHeadlessAddController(DI8DEVTYPE_KEYBOARD, "extra keyboard");
  }
  DInputSource_t *m_pPad = nullptr, *m_pWheel = nullptr, *m_pExtraMouse = nullptr, *m_pStick = nullptr,
                 *m_pExtraKeyboard = nullptr;
};

// The joystick the input stand-in offers: X, Y, Rx, Ry, two sliders and 20 buttons.
class InputJoystickTest : public InputDirectInputTest {
 protected:
  void BeforeStart() override {
    m_pPad = DInputHeadlessAddController(DI8DEVTYPE_JOYSTICK, "stick");
    DInputHeadlessAddObject(m_pPad, GUID_XAxis, 0, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0), "X");
    DInputHeadlessAddObject(m_pPad, GUID_YAxis, 4, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1), "Y");
    DInputHeadlessAddObject(m_pPad, GUID_RxAxis, 12, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(2), "Rx");
    DInputHeadlessAddObject(m_pPad, GUID_RyAxis, 16, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(3), "Ry");
    DInputHeadlessAddObject(m_pPad, GUID_Slider, 24, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(4), "Slider 1");
    DInputHeadlessAddObject(m_pPad, GUID_Slider, 28, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(5), "Slider 2");
    for (DWORD b = 0; b < 20; ++b)
      DInputHeadlessAddObject(m_pPad, GUID_Button, 48 + b, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(b), "Button");
    DInputHeadlessAddEffect(m_pPad, GUID_XAxis, 0x26, 3, 5, "Sine");
    DInputHeadlessAddEffect(m_pPad, GUID_YAxis, 0x01, 1, 2, "Constant force");
  }
  DInputSource_t* m_pPad = nullptr;
};

class InputDirectInputStartTest : public test::InputTest {
 protected:
  InputDirectInputStartTest() : test::InputTest(false, false) {}
};
}  // namespace

TEST_F(InputDirectInputListTest, DevicesComeFromTheListInOrderByKind) {
  // The current devices are the first of each kind: the system mouse and keyboard, the gamepad.
  ASSERT_NE(g_pMouse, nullptr);
  ASSERT_NE(g_pKeyboard, nullptr);
  ASSERT_NE(g_pJoystick, nullptr);
  EXPECT_EQ(GetMessageKeyboard(), nullptr);
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessMouse()), 1);
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessKeyboard()), 1);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pPad), 1);
  for (DInputSource_t* other : {m_pWheel, m_pExtraMouse, m_pStick, m_pExtraKeyboard})
    EXPECT_EQ(DInputHeadlessDeviceCount(other), 0);

  // Every device of the kinds asked, in list order: the system devices first.
  InputDevice_c* made[8] = {};
  ASSERT_EQ(InputCreateDevices(INPUT_DEVICE_MOUSE | INPUT_DEVICE_KEYBOARD, made, 8, nullptr), 4);
  EXPECT_EQ(made[0]->GetKind(), INPUT_DEVICE_MOUSE);
  EXPECT_EQ(made[1]->GetKind(), INPUT_DEVICE_KEYBOARD);
  EXPECT_EQ(made[2]->GetKind(), INPUT_DEVICE_MOUSE);
  EXPECT_EQ(made[3]->GetKind(), INPUT_DEVICE_KEYBOARD);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pExtraMouse), 1);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pExtraKeyboard), 1);
  for (InputDevice_c* device : made) delete device;
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pExtraMouse), 0) << "a deleted device releases its own";

  // The maximum, a device that cannot be made, and a factory that refuses.
  ASSERT_EQ(InputCreateDevices(INPUT_DEVICE_JOYSTICK, made, 1, nullptr), 1);
  delete made[0];
  DInputHeadlessFailCreateDevice(m_pPad, true);
  ASSERT_EQ(InputCreateDevices(INPUT_DEVICE_JOYSTICK, made, 8, nullptr), 1);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pStick), 1);
  delete made[0];
  EXPECT_EQ(InputCreateDevices(INPUT_DEVICE_JOYSTICK, made, 8,
                               [](int32_t, IDirectInputDevice8*) -> InputDevice_c* { return nullptr; }),
            0);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pStick), 0);
  // Kinds not asked are not made; the wheel is not listed at all.
  EXPECT_EQ(InputCreateDevices(0, made, 8, nullptr), 0);
  EXPECT_EQ(DInputHeadlessDeviceCount(m_pWheel), 0);
}

TEST_F(InputDirectInputListTest, CooperativeLevelsByKindAndDisplayMode) {
  EXPECT_EQ(DInputHeadlessCooperativeLevel(DInputHeadlessKeyboard()), 26u);
  EXPECT_EQ(DInputHeadlessCooperativeLevel(DInputHeadlessMouse()), 22u);
  EXPECT_EQ(DInputHeadlessCooperativeLevel(m_pPad), 22u);
  EXPECT_TRUE(DInputHeadlessIsAcquired(DInputHeadlessKeyboard()));
  EXPECT_EQ(DInputHeadlessBufferSize(DInputHeadlessKeyboard()), 1024u);
  EXPECT_EQ(DInputHeadlessBufferSize(DInputHeadlessMouse()), 1024u);
  // The mouse is acquired by its first read.
  EXPECT_FALSE(DInputHeadlessIsAcquired(DInputHeadlessMouse()));
  InputPollDevices();
  EXPECT_TRUE(DInputHeadlessIsAcquired(DInputHeadlessMouse()));

  struct Case {
    bool windowed;
    DWORD keyboard, mouse, controller;
  } const cases[] = {{false, 22, 22, 21}, {true, 26, 22, 22}, {false, 22, 22, 21}};
  for (const Case& c : cases) {
    g_VideoModeCallbacks.Run({c.windowed ? 1u : 0u, 800, 600});
    EXPECT_EQ(DInputHeadlessCooperativeLevel(DInputHeadlessKeyboard()), c.keyboard) << c.windowed;
    EXPECT_EQ(DInputHeadlessCooperativeLevel(DInputHeadlessMouse()), c.mouse) << c.windowed;
    EXPECT_EQ(DInputHeadlessCooperativeLevel(m_pPad), c.controller) << c.windowed;
    EXPECT_EQ(g_pKeyboard->IsExclusive(), !c.windowed);
    EXPECT_EQ(g_pJoystick->IsExclusive(), !c.windowed);
    // The level's change unacquired the devices; the next read acquires them again.
    EXPECT_FALSE(DInputHeadlessIsAcquired(DInputHeadlessKeyboard()));
    Frame();
    EXPECT_TRUE(DInputHeadlessIsAcquired(DInputHeadlessKeyboard()));
  }
}

TEST_F(InputDirectInputTest, KeysComeFromTheBufferAndTheStateFromTheDevice) {
  DInputHeadlessKey(0x2A, true);
  DInputHeadlessKey(0x1E, true);
  DInputHeadlessKey(0x1E, false);
  DInputHeadlessKey(0x9C, true);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x802A, 0x801E, 0x001E, 0x809C}));
  EXPECT_EQ(std::string(g_pKeyboard->GetTypedChars()), "A");
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x2A));
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x9C));
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x1E));
  EXPECT_EQ(g_pKeyboard->m_bShift, 1);
  // Items that name no key code are passed over: past 255, and 0, which would end the lists.
  DInputHeadlessDeliver(DInputHeadlessKeyboard(), 0x1FF, 0x80);
  DInputHeadlessDeliver(DInputHeadlessKeyboard(), 0, 0x80);
  DInputHeadlessKey(0x2A, false);
  g_pKeyboard->SetRepeatEnabled(false);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x002A}));
  EXPECT_EQ(g_pKeyboard->m_bShift, 0);
}

TEST_F(InputDirectInputTest, AHeldKeyRepeatsHalfASecondAndOneIntervalAfterItsPress) {
  g_pKeyboard->SetRepeatInterval(0.05);
  DInputHeadlessKey(0x1E, true);
  int downs = 0, repeats = 0;
  std::string typed;
  // One second of frames of 5 ms.
  for (int frame = 0; frame < 200; ++frame) {
    Frame();
    downs += static_cast<int>(KeyEvents(g_pKeyboard->GetKeyEvents()).size());
    repeats += static_cast<int>(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()).size());
    typed += g_pKeyboard->GetTypedChars();
    Win32HeadlessAdvanceClock(5);
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(repeats, 1 + 9);  // the press, then at 0.555 s and every 0.055 s after
  EXPECT_EQ(typed, std::string(10, 'a'));
  DInputHeadlessKey(0x1E, false);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x001E}));
  EXPECT_EQ(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()), (std::vector<uint16_t>{0x001E}));

  // At most one repeat a frame, each frame's list ending in its 1024 places; repeat off: none.
  for (int code = 1; code < 256; ++code) DInputHeadlessKey(static_cast<BYTE>(code), true);
  Frame();
  EXPECT_EQ(KeyEvents(g_pKeyboard->GetKeyEvents()).size(), 255u);
  Win32HeadlessAdvanceClock(2000);
  Frame();
  EXPECT_TRUE(KeyEvents(g_pKeyboard->GetKeyEvents()).empty());
  EXPECT_EQ(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()).size(), 255u);
  g_pKeyboard->SetRepeatEnabled(false);
  Win32HeadlessAdvanceClock(2000);
  Frame();
  EXPECT_TRUE(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()).empty());
}

TEST_F(InputDirectInputTest, ALostDeviceIsAcquiredAgainAndGivesAnEmptyFrame) {
  InputPollDevices();  // the mouse's first read acquires it
  DInputHeadlessKey(0x10, true);
  DInputHeadlessMouseButton(0, true);
  DInputHeadlessMouseMove(7, 7);
  DInputHeadlessLoseAcquisition(DInputHeadlessKeyboard());
  DInputHeadlessLoseAcquisition(DInputHeadlessMouse());
  EXPECT_TRUE(Frame().empty());
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x10));
  EXPECT_TRUE(ButtonEvents(g_pMouse->GetButtonEvents()).empty());
  EXPECT_EQ(g_pMouse->GetButtonMask(), 0u);
  float dx, dy;
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(dx, 0.0f);
  // From the next frame on the devices read again.
  EXPECT_TRUE(DInputHeadlessIsAcquired(DInputHeadlessKeyboard()));
  DInputHeadlessKey(0x10, false);
  DInputHeadlessMouseMove(3, 0);
  EXPECT_EQ(Frame(), (std::vector<uint16_t>{0x0010}));
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(dx, 3.0f);
  // A window that is no longer active loses the foreground devices too.
  Win32HeadlessActivateOtherProgram();
  DInputHeadlessMouseMove(9, 0);
  InputPollDevices();
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(dx, 0.0f);
}

TEST_F(InputDirectInputTest, TheMouseSumsItsMovementAndReportsEightButtons) {
  InputPollDevices();  // acquires the mouse
  EXPECT_EQ(g_pMouse->GetButtonCount(), 8);
  DInputHeadlessMouseMove(5, -3);
  DInputHeadlessMouseMove(1, 1);
  DInputHeadlessMouseWheel(120);
  for (int b = 0; b < 8; ++b) DInputHeadlessMouseButton(b, true);
  InputPollDevices();
  float x, y, dx, dy;
  g_pMouse->GetPosition(&x, &y);
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(y, -2.0f);
  EXPECT_EQ(dx, 6.0f);
  EXPECT_EQ(g_pMouse->GetWheel(), 120.0f);
  EXPECT_EQ(g_pMouse->GetWheelDelta(), 120.0f);
  EXPECT_EQ(ButtonEvents(g_pMouse->GetButtonEvents()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g_pMouse->GetButtonMask(), 0xFFu);
  for (int b = 0; b < 8; ++b) DInputHeadlessMouseButton(b, false);
  InputPollDevices();
  EXPECT_EQ(ButtonEvents(g_pMouse->GetButtonEvents()),
            (std::vector<uint32_t>{9, 10, 11, 12, 13, 14, 15, 16}));

  // Not exclusive, the cursor is the pointer in the window; exclusive, it moves by the movement.
  Win32HeadlessMouseMove(g_hWnd, 200, 100);
  InputPollDevices();
  int32_t cursorX, cursorY;
  g_pMouse->GetCursorPos(&cursorX, &cursorY);
  EXPECT_EQ(cursorX, 200);
  EXPECT_EQ(cursorY, 100);
  g_VideoModeCallbacks.Run({0u, 640, 480});
  InputPollDevices();  // acquires again
  DInputHeadlessMouseMove(-50, 1000);
  InputPollDevices();
  g_pMouse->GetCursorPos(&cursorX, &cursorY);
  EXPECT_EQ(cursorX, 150);
  EXPECT_EQ(cursorY, 479);
  EXPECT_TRUE(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_BOTTOM));
}

TEST_F(InputJoystickTest, TheControllerTakesThreeAxesTwoAnalogsAndSixteenButtons) {
  ASSERT_NE(g_pJoystick, nullptr);
  EXPECT_EQ(g_pJoystick->GetAxisCount(), 3);
  EXPECT_EQ(g_pJoystick->GetAnalogCount(), 2);
  EXPECT_EQ(g_pJoystick->GetButtonCount(), 16);
  DIJOYSTATE2 state{};
  state.lX = 100;
  state.lY = 65535;
  state.lRx = 500;
  state.lRy = 600;
  state.rglSlider[0] = 300;
  state.rglSlider[1] = 400;
  for (int b : {0, 3, 15, 16, 19}) state.rgbButtons[b] = 0x80;
  DInputHeadlessSetJoystickState(m_pPad, state);
  // The first reads acquire the controller.
  g_pJoystick->GetAxis(0);
  EXPECT_EQ(g_pJoystick->GetAxis(0), 100.0f);
  EXPECT_EQ(g_pJoystick->GetAxis(1), 65535.0f);
  EXPECT_EQ(g_pJoystick->GetAxis(2), 300.0f);  // the first slider
  EXPECT_EQ(g_pJoystick->GetAxis(3), 0.0f);
  EXPECT_EQ(g_pJoystick->GetAnalog(0), 500.0f);
  EXPECT_EQ(g_pJoystick->GetAnalog(1), 600.0f);
  EXPECT_EQ(g_pJoystick->GetAnalog(2), 0.0f);
  EXPECT_EQ(g_pJoystick->GetButtonMask(), (1u << 0) | (1u << 3) | (1u << 15));
  for (int index : {-1, 8, 1000}) EXPECT_EQ(g_pJoystick->GetAxis(index), 0.0f) << index;
  for (int index : {-1, 16}) EXPECT_EQ(g_pJoystick->GetAnalog(index), 0.0f) << index;
  ASSERT_EQ(g_pJoystick->GetEffectCount(), 2);
  EXPECT_STREQ(g_pJoystick->GetEffect(0).m_szName, "Sine");
  EXPECT_EQ(g_pJoystick->GetEffect(0).m_uType, 0x26u);
  EXPECT_EQ(g_pJoystick->GetEffect(1).m_uDynamicParams, 2u);

  // A lost controller reads 0 once, acquires itself again and reads on.
  DInputHeadlessLoseAcquisition(m_pPad);
  EXPECT_EQ(g_pJoystick->GetAxis(0), 0.0f);
  EXPECT_EQ(g_pJoystick->GetButtonMask(), (1u << 0) | (1u << 3) | (1u << 15));
  // The controller is not polled with the keyboard and mouse: each query reads it.
  state.lX = 7;
  DInputHeadlessSetJoystickState(m_pPad, state);
  EXPECT_EQ(g_pJoystick->GetAxis(0), 7.0f);
}

TEST_F(InputDirectInputStartTest, ObjectsOutsideTheStateOrBeyondThePlacesAreNotTaken) {
  DInputSource_t* pad = DInputHeadlessAddController(DI8DEVTYPE_GAMEPAD, "pad");
  for (int i = 0; i < 10; ++i) DInputHeadlessAddObject(pad, GUID_ZAxis, 8, DIDFT_ABSAXIS, "Z");
  for (int i = 0; i < 20; ++i) DInputHeadlessAddObject(pad, GUID_RxAxis, 12, DIDFT_ABSAXIS, "Rx");
  // Buttons whose byte would lie past the 272-byte state, then one at its last byte.
  DInputHeadlessAddObject(pad, GUID_Button, 0, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(300), "far");
  DInputHeadlessAddObject(pad, GUID_Button, 0, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(224), "past");
  DInputHeadlessAddObject(pad, GUID_Button, 0, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(223), "last");
  ASSERT_TRUE(GetModuleInput()->Init());
  ASSERT_NE(g_pJoystick, nullptr);
  EXPECT_EQ(g_pJoystick->GetAxisCount(), 8);
  EXPECT_EQ(g_pJoystick->GetAnalogCount(), 16);
  ASSERT_EQ(g_pJoystick->GetButtonCount(), 1);
  DIJOYSTATE2 state{};
  state.lZ = 42;
  reinterpret_cast<uint8_t*>(&state)[271] = 0x80;
  DInputHeadlessSetJoystickState(pad, state);
  g_pJoystick->GetAxis(0);  // acquires
  for (int axis = 0; axis < 8; ++axis) EXPECT_EQ(g_pJoystick->GetAxis(axis), 42.0f) << axis;
  EXPECT_EQ(g_pJoystick->GetButtonMask(), 1u);
}

TEST_F(InputDirectInputStartTest, WithoutDirectInputTheStartIsFatal) {
  DInputHeadlessFailDirectInput(true);
  EXPECT_EXIT(GetModuleInput()->Init(), testing::ExitedWithCode(1), "Interface IDirectInput8 not available");
}

TEST_F(InputDirectInputStartTest, AFailedListingOfTheControllersFailsTheStart) {
  DInputHeadlessFailEnumeration(true);
  EXPECT_FALSE(GetModuleInput()->Init());
  EXPECT_FALSE(GetModuleInput()->IsStarted());
  EXPECT_EQ(g_pKeyboard, nullptr);
  EXPECT_EQ(g_pMouse, nullptr);
  // Nothing was left behind: a later start works.
  DInputHeadlessFailEnumeration(false);
  EXPECT_TRUE(GetModuleInput()->Init());
  EXPECT_NE(g_pKeyboard, nullptr);
}
