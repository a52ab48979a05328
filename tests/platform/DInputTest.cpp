// DInputTest.cpp -- the DirectInput stand-in: creation, listing, and the rules of a device's
// format, level, acquisition, state and buffer.
#include <string>
#include <utility>
#include <vector>

#include "platform/dinput/DInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "tests/platform/Win32TestWindow.h"

namespace {
class DInputTest : public test::Win32Test {
 protected:
  void SetUp() override {
    test::Win32Test::SetUp();
    DInputHeadlessReset();
    m_hWindow = MakeWindow();
    // Foreground devices can only be acquired while their window is active, and SW_SHOW activates
    // it. The controller test relies on this, since it acquires without calling SetActiveWindow.
    ShowWindow(m_hWindow, SW_SHOW);
    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), DI_OK);
    m_pInput = static_cast<IDirectInput8*>(object);
  }
  void TearDown() override {
    // googletest runs TearDown even after a fatal failure in SetUp, so the pointer may still be
    // null here.
    if (m_pInput) m_pInput->Release();
    DInputHeadlessReset();
    test::Win32Test::TearDown();
  }
  // The caller owns the returned reference and must Release it. The check is an EXPECT because
  // googletest's ASSERT macros need a function returning void; a failed creation is therefore
  // reported but does not stop the test.
  IDirectInputDevice8* Make(const GUID& instance) {
    IDirectInputDevice8* device = nullptr;
    EXPECT_EQ(m_pInput->CreateDevice(instance, &device, nullptr), DI_OK);
    return device;
  }
  // The size counts events, not bytes. DIPH_DEVICE addresses the device as a whole, which is why
  // the object field is 0. Call it before Acquire, as an acquired device refuses the change.
  static void SetBuffer(IDirectInputDevice8* device, DWORD size) {
    DIPROPDWORD buffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, size};
    EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph), DI_OK);
  }
  // The buffered events taken: {offset, data} each.
  static std::vector<std::pair<DWORD, DWORD>> Take(IDirectInputDevice8* device, DWORD most = 64,
                                                   HRESULT* result = nullptr) {
    DIDEVICEOBJECTDATA items[64];
    // On the way in this is the room in the array, so it must not exceed 64; on return it is the
    // number of events delivered. The flags value 0 removes those events from the buffer, so a
    // later Take continues after them.
    DWORD count = most;
    HRESULT got = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), items, &count, 0);
    if (result) *result = got;
    std::vector<std::pair<DWORD, DWORD>> taken;
    // DI_BUFFEROVERFLOW is a success code, so events delivered along with it are kept. After a
    // failure the count is not used and the list stays empty.
    for (DWORD i = 0; SUCCEEDED(got) && i < count; ++i) taken.emplace_back(items[i].dwOfs, items[i].dwData);
    return taken;
  }
  using Items = std::vector<std::pair<DWORD, DWORD>>;
  HWND m_hWindow = nullptr;
  IDirectInput8* m_pInput = nullptr;
};

// Global because the enumeration's context pointer already carries the stop count. It must be
// cleared before an enumeration whose result is compared.
std::vector<std::string> g_Listed;
BOOL List(const DIDEVICEINSTANCEA* instance, void* stopAfter) {
  g_Listed.push_back(instance->tszInstanceName);
  // The size is at least 1 after the push, so a stopAfter of 0 never matches and the listing runs
  // to its end. With 2, the second name ends it.
  return g_Listed.size() == reinterpret_cast<uintptr_t>(stopAfter) ? DIENUM_STOP : DIENUM_CONTINUE;
}
}  // namespace

TEST_F(DInputTest, TheObjectIsMadeForVersion8AndItsInterfaceOnly) {
  // Starts non-null so that the check below proves a failed creation clears the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &object, nullptr),
            DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &object, nullptr),
            DIERR_BETADIRECTINPUTVERSION);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &object, nullptr),
            DIERR_NOINTERFACE);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, nullptr, nullptr),
            DIERR_INVALIDPARAM);
  DInputHeadlessFailDirectInput(true);
  EXPECT_TRUE(FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr)));
  IDirectInputDevice8* device = nullptr;
  // The object from SetUp was made before creation was set to fail, so it still answers.
  // GUID_XAxis names a kind of object, not a device, and so is not found.
  EXPECT_EQ(m_pInput->CreateDevice(GUID_XAxis, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
}

TEST_F(DInputTest, DevicesAreListedByClassInOrder) {
  DInputHeadlessAddController(DI8DEVTYPE_GAMEPAD, "pad");
  // A controller of mouse type belongs to two classes: "pen" is expected under both the pointers
  // and the game controllers.
  DInputHeadlessAddController(DI8DEVTYPE_MOUSE, "pen");
  DInputHeadlessAddController(DI8DEVTYPE_FLIGHT, "stick");
  struct Case {
    DWORD deviceClass;
    uintptr_t stopAfter;
    std::vector<std::string> listed;
  } const cases[] = {
      {DI8DEVCLASS_ALL, 0, {"Mouse", "Keyboard", "pad", "pen", "stick"}},
      {DI8DEVCLASS_POINTER, 0, {"Mouse", "pen"}},
      {DI8DEVCLASS_KEYBOARD, 0, {"Keyboard"}},
      {DI8DEVCLASS_GAMECTRL, 0, {"pad", "pen", "stick"}},
      {DI8DEVCLASS_GAMECTRL, 2, {"pad", "pen"}},
  };
  for (const Case& c : cases) {
    g_Listed.clear();
    EXPECT_EQ(
        m_pInput->EnumDevices(c.deviceClass, List, reinterpret_cast<void*>(c.stopAfter), DIEDFL_ATTACHEDONLY),
        DI_OK);
    EXPECT_EQ(g_Listed, c.listed) << c.deviceClass;
  }
  DInputHeadlessFailEnumeration(true);
  EXPECT_TRUE(FAILED(m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, List, nullptr, 0)));
}

TEST_F(DInputTest, AKeyboardIsReadOnlyWithAFormatWhileAcquired) {
  IDirectInputDevice8* keyboard = Make(GUID_SysKeyboard);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  // Levels need one sharing and one focus flag.
  EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWindow, DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWindow, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY),
            DI_OK);
  // 26 is 2 (nonexclusive) + 8 (background) + 16 (no Windows key).
  EXPECT_EQ(DInputHeadlessCooperativeLevel(DInputHeadlessKeyboard()), 26u);
  // Room for two events, so the third key event below overflows it.
  SetBuffer(keyboard, 2);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), S_FALSE);
  // While acquired the format, level and buffer stay as they are.
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DIERR_ACQUIRED);
  DIPROPDWORD buffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph), DIERR_ACQUIRED);
  // The buffer belongs to the whole device, so addressing it by offset is invalid. This error is
  // expected even though the device is still acquired, so it takes precedence over DIERR_ACQUIRED.
  buffer.diph.dwHow = 1;
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph), DIERR_INVALIDPARAM);

  // A full buffer drops the newest events and says so once.
  DInputHeadlessKey(0x1E, true);
  DInputHeadlessKey(0x30, true);
  // This release is the event dropped, yet the state below shows 0x1E up: key state is kept apart
  // from the buffer and stays right when events are lost.
  DInputHeadlessKey(0x1E, false);
  // The size must match the data format's 256 bytes.
  EXPECT_EQ(keyboard->GetDeviceState(100, keys), DIERR_INVALIDPARAM);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(keys[0x1E], 0);
  EXPECT_EQ(keys[0x30], 0x80);
  HRESULT result;
  EXPECT_EQ(Take(keyboard, 1, &result), (Items{{0x1E, 0x80}}));
  EXPECT_EQ(result, DI_BUFFEROVERFLOW);
  EXPECT_EQ(Take(keyboard, 64, &result), (Items{{0x30, 0x80}}));
  EXPECT_EQ(result, DI_OK);

  // Lost, the device fails until acquired again, which empties its buffer.
  DInputHeadlessKey(0x20, true);
  DInputHeadlessLoseAcquisition(DInputHeadlessKeyboard());
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
  Take(keyboard, 64, &result);
  EXPECT_EQ(result, DIERR_INPUTLOST);
  // Pressed while the device is lost. The empty buffer after Acquire shows that neither this key
  // nor 0x20, buffered before the loss, survives.
  DInputHeadlessKey(0x21, true);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_TRUE(Take(keyboard).empty());
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Poll(), DIERR_NOTACQUIRED);
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessKeyboard()), 1);
  keyboard->Release();
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessKeyboard()), 0);
}

TEST_F(DInputTest, AForegroundMouseNeedsTheActiveWindowAndMovesByWhatHappenedSinceTheLastRead) {
  IDirectInputDevice8* mouse = Make(GUID_SysMouse);
  mouse->SetDataFormat(&c_dfDIMouse2);
  mouse->SetCooperativeLevel(m_hWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  SetBuffer(mouse, 16);
  Win32HeadlessActivateOtherProgram();
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  SetActiveWindow(m_hWindow);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  DInputHeadlessMouseMove(4, -2);
  // Movements add up in the state, 4 + 1 = 5 on X, but stay separate in the buffer. The zero Y
  // movement makes no event, so five events are expected in all.
  DInputHeadlessMouseMove(1, 0);
  DInputHeadlessMouseWheel(-120);
  DInputHeadlessMouseButton(7, true);
  DInputHeadlessMouseButton(8, true);  // no such button
  DIMOUSESTATE2 state{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 5);
  EXPECT_EQ(state.lY, -2);
  EXPECT_EQ(state.lZ, -120);
  EXPECT_EQ(state.rgbButtons[7], 0x80);
  // Reading the state restarts the axes at zero, while a held button stays down. Neither read
  // consumes buffered events, which Take still finds afterwards.
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.rgbButtons[7], 0x80);
  // Every movement and button is buffered, with the object's offset.
  EXPECT_EQ(Take(mouse), (Items{{DIMOFS_X, 4u},
                                {DIMOFS_Y, static_cast<DWORD>(-2)},
                                {DIMOFS_X, 1u},
                                {DIMOFS_Z, static_cast<DWORD>(-120)},
                                {DIMOFS_BUTTON0 + 7, 0x80u}}));
  // An inactive window loses it.
  Win32HeadlessActivateOtherProgram();
  EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
  // Eight buttons and three axes.
  int buttons = 0, axes = 0;
  struct Count {
    int *buttons, *axes;
  } count{&buttons, &axes};
  mouse->EnumObjects(
      [](const DIDEVICEOBJECTINSTANCEA* object, void* context) -> BOOL {
        auto* c = static_cast<Count*>(context);
        // DIDFT_BUTTON covers push and toggle buttons; any other object counts as an axis.
        ++*(DIDFT_GETTYPE(object->dwType) & DIDFT_BUTTON ? c->buttons : c->axes);
        return DIENUM_CONTINUE;
      },
      &count, DIDFT_ALL);
  EXPECT_EQ(buttons, 8);
  EXPECT_EQ(axes, 3);
  mouse->Release();
}

TEST_F(DInputTest, AControllerReadsItsStateAndObjectsAndGoesWhenDetached) {
  DInputSource_t* pad = DInputHeadlessAddController(DI8DEVTYPE_GAMEPAD, "pad");
  DInputHeadlessAddObject(pad, GUID_XAxis, 0, DIDFT_ABSAXIS, "X");
  // Offset 48 is rgbButtons[0] in DIJOYSTATE2: six axes (24 bytes), two sliders (8) and four hats
  // (16) come before it.
  DInputHeadlessAddObject(pad, GUID_Button, 48, DIDFT_PSHBUTTON, "A");
  DInputHeadlessAddEffect(pad, GUID_XAxis, 1, 2, 3, "rumble");
  IDirectInputDevice8* device = nullptr;
  GUID instance{};
  // A controller has no predefined instance GUID like the system mouse's, so it is taken from the
  // enumeration. The callback captures nothing, as a plain function pointer requires, and gets its
  // target through the context.
  struct Find {
    GUID* instance;
  } find{&instance};
  m_pInput->EnumDevices(
      DI8DEVCLASS_GAMECTRL,
      [](const DIDEVICEINSTANCEA* listed, void* context) -> BOOL {
        *static_cast<Find*>(context)->instance = listed->guidInstance;
        return DIENUM_STOP;
      },
      &find, DIEDFL_ATTACHEDONLY);
  ASSERT_EQ(m_pInput->CreateDevice(instance, &device, nullptr), DI_OK);
  ASSERT_EQ(device->SetDataFormat(&c_dfDIJoystick2), DI_OK);
  device->SetCooperativeLevel(m_hWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  ASSERT_EQ(device->Acquire(), DI_OK);
  DIJOYSTATE2 state{};
  state.lX = 1234;
  state.rgbButtons[0] = 0x80;
  DInputHeadlessSetJoystickState(pad, state);
  EXPECT_EQ(device->Poll(), DI_NOEFFECT);  // nothing to refresh on the headless controller
  DIJOYSTATE2 read{};
  ASSERT_EQ(device->GetDeviceState(sizeof(read), &read), DI_OK);
  EXPECT_EQ(read.lX, 1234);
  EXPECT_EQ(read.rgbButtons[0], 0x80);
  int objects = 0, buttons = 0, effects = 0;
  device->EnumObjects(
      [](const DIDEVICEOBJECTINSTANCEA*, void* count) -> BOOL {
        ++*static_cast<int*>(count);
        return DIENUM_CONTINUE;
      },
      &objects, DIDFT_ALL);
  device->EnumObjects(
      [](const DIDEVICEOBJECTINSTANCEA*, void* count) -> BOOL {
        ++*static_cast<int*>(count);
        return DIENUM_CONTINUE;
      },
      &buttons, DIDFT_BUTTON);
  device->EnumEffects(
      [](const DIEFFECTINFOA* effect, void* count) -> BOOL {
        EXPECT_STREQ(effect->tszName, "rumble");
        ++*static_cast<int*>(count);
        return DIENUM_CONTINUE;
      },
      &effects, DIEFT_ALL);
  EXPECT_EQ(objects, 2);
  // The filter leaves out the absolute axis, so only "A" is counted.
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(effects, 1);
  // Unplugged: the device stays valid but reads nothing.
  DInputHeadlessReset();
  // The test's own reference keeps the device object alive after the reset, so it can still be
  // called and must still be released.
  EXPECT_EQ(device->GetDeviceState(sizeof(read), &read), DIERR_INPUTLOST);
  EXPECT_EQ(device->Acquire(), DIERR_INPUTLOST);
  device->Release();
}
