// InputFakepad.cpp -- the virtual pads, the six kinds of binding and the "fakepad_bind" command.
#include "input/InputFakepad.h"

#include <cmath>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "core/StrNoCase.h"
#include "input/ModuleInput.h"

namespace {
// Lets a console command tie physical inputs to the controls of four virtual pads. The
// fakepad_bind command makes a binding for a source type, hands it to a pad and points it at one
// named control. On Update a binding reads the global keyboard, mouse or joystick object and
// passes the result to UpdateDigital or UpdateAnalog, which write straight into the pad's field.
// The pads must exist before the command has any effect, and deleting them frees the bindings too,
// so neither a binding nor a control pointer may be kept past InputFakepadsDelete.
constexpr int kPads = 4;
InputDeviceFakepad_c* g_pPads = nullptr;

// A bit of a mask; numbers past the mask's 32 bits read as up.
bool MaskBit(uint32_t mask, int32_t bit) { return bit >= 0 && bit < 32 && ((mask >> bit) & 1u); }

// Without a keyboard the control keeps its last value instead of being released.
class FakepadObjectKeyboardKey_c : public FakepadObject_c {
 public:
  void Update(double seconds) override {
    if (!g_pKeyboard) return;
    // The range test comes first, so IsKeyDown is asked only for codes 0 to 255; another number
    // reads as a key that is up.
    UpdateDigital(m_iSource >= 0 && m_iSource < 256 && g_pKeyboard->IsKeyDown(m_iSource), seconds);
  }
};

class FakepadObjectMouseButton_c : public FakepadObject_c {
 public:
  void Update(double seconds) override {
    if (g_pMouse) UpdateDigital(MaskBit(g_pMouse->GetButtonMask(), m_iSource), seconds);
  }
};

class FakepadObjectJoystickDigitalButton_c : public FakepadObject_c {
 public:
  void Update(double seconds) override {
    if (g_pJoystick) UpdateDigital(MaskBit(g_pJoystick->GetButtonMask(), m_iSource), seconds);
  }
};

// Axes 0 and 1 are the clamped cursor's offset from (320, 240): at x 500 the value is 180, which a
// scale of 2 turns into 360 in a float control. Axis 2 is the wheel's running sum, so it holds its
// value when the wheel stops.
class FakepadObjectMouseAxis_c : public FakepadObject_c {
 public:
  void Update(double) override {
    if (!g_pMouse) return;
    int32_t x, y;
    g_pMouse->GetCursorPos(&x, &y);
    float value = 0;
    if (m_iSource == 0)
      value = static_cast<float>(x - 320);
    else if (m_iSource == 1)
      value = static_cast<float>(y - 240);
    else if (m_iSource == 2)
      value = g_pMouse->GetWheel();
    UpdateAnalog(value);
  }
};

class FakepadObjectJoystickAxis_c : public FakepadObject_c {
 public:
  void Update(double) override {
    if (!g_pJoystick) return;
    const bool known = m_iSource >= 0 && m_iSource < InputDeviceJoystick_c::kMaxAxes;
    // A reading of 32768 counts as 0, so a reading of 0 gives -32768. An axis number out of range
    // gives 0 without asking the joystick.
    UpdateAnalog(known ? g_pJoystick->GetAxis(m_iSource) - 32768.0f : 0.0f);
  }
};

class FakepadObjectJoystickAnalogButton_c : public FakepadObject_c {
 public:
  void Update(double) override {
    if (!g_pJoystick) return;
    const bool known = m_iSource >= 0 && m_iSource < InputDeviceJoystick_c::kMaxAnalogs;
    UpdateAnalog(known ? g_pJoystick->GetAnalog(m_iSource) : 0.0f);
  }
};

// The caller owns the new binding, which has no control, source or scale yet; an unknown type
// gives null.
FakepadObject_c* MakeBinding(const char* type) {
  if (StrEqualNoCase(type, "KeyboardKey")) return new FakepadObjectKeyboardKey_c;
  if (StrEqualNoCase(type, "MouseButton")) return new FakepadObjectMouseButton_c;
  if (StrEqualNoCase(type, "JoystickDigitalButton")) return new FakepadObjectJoystickDigitalButton_c;
  if (StrEqualNoCase(type, "MouseAxis")) return new FakepadObjectMouseAxis_c;
  if (StrEqualNoCase(type, "JoystickAxis")) return new FakepadObjectJoystickAxis_c;
  if (StrEqualNoCase(type, "JoystickAnalogButton")) return new FakepadObjectJoystickAnalogButton_c;
  return nullptr;
}

// The DirectInput key names the command takes for a key code.
struct DikName_t {
  const char* m_pszName;
  uint8_t m_uCode;
};
constexpr DikName_t kDikNames[] = {
    {"DIK_ESCAPE", 0x01},
    {"DIK_1", 0x02},
    {"DIK_2", 0x03},
    {"DIK_3", 0x04},
    {"DIK_4", 0x05},
    {"DIK_5", 0x06},
    {"DIK_6", 0x07},
    {"DIK_7", 0x08},
    {"DIK_8", 0x09},
    {"DIK_9", 0x0A},
    {"DIK_0", 0x0B},
    {"DIK_MINUS", 0x0C},
    {"DIK_EQUALS", 0x0D},
    {"DIK_BACK", 0x0E},
    {"DIK_TAB", 0x0F},
    {"DIK_Q", 0x10},
    {"DIK_W", 0x11},
    {"DIK_E", 0x12},
    {"DIK_R", 0x13},
    {"DIK_T", 0x14},
    {"DIK_Y", 0x15},
    {"DIK_U", 0x16},
    {"DIK_I", 0x17},
    {"DIK_O", 0x18},
    {"DIK_P", 0x19},
    {"DIK_LBRACKET", 0x1A},
    {"DIK_RBRACKET", 0x1B},
    {"DIK_RETURN", 0x1C},
    {"DIK_LCONTROL", 0x1D},
    {"DIK_A", 0x1E},
    {"DIK_S", 0x1F},
    {"DIK_D", 0x20},
    {"DIK_F", 0x21},
    {"DIK_G", 0x22},
    {"DIK_H", 0x23},
    {"DIK_J", 0x24},
    {"DIK_K", 0x25},
    {"DIK_L", 0x26},
    {"DIK_SEMICOLON", 0x27},
    {"DIK_APOSTROPHE", 0x28},
    {"DIK_GRAVE", 0x29},
    {"DIK_LSHIFT", 0x2A},
    {"DIK_BACKSLASH", 0x2B},
    {"DIK_Z", 0x2C},
    {"DIK_X", 0x2D},
    {"DIK_C", 0x2E},
    {"DIK_V", 0x2F},
    {"DIK_B", 0x30},
    {"DIK_N", 0x31},
    {"DIK_M", 0x32},
    {"DIK_COMMA", 0x33},
    {"DIK_PERIOD", 0x34},
    {"DIK_SLASH", 0x35},
    {"DIK_RSHIFT", 0x36},
    {"DIK_MULTIPLY", 0x37},
    {"DIK_LMENU", 0x38},
    {"DIK_SPACE", 0x39},
    {"DIK_CAPITAL", 0x3A},
    {"DIK_F1", 0x3B},
    {"DIK_F2", 0x3C},
    {"DIK_F3", 0x3D},
    {"DIK_F4", 0x3E},
    {"DIK_F5", 0x3F},
    {"DIK_F6", 0x40},
    {"DIK_F7", 0x41},
    {"DIK_F8", 0x42},
    {"DIK_F9", 0x43},
    {"DIK_F10", 0x44},
    {"DIK_NUMLOCK", 0x45},
    {"DIK_SCROLL", 0x46},
    {"DIK_NUMPAD7", 0x47},
    {"DIK_NUMPAD8", 0x48},
    {"DIK_NUMPAD9", 0x49},
    {"DIK_SUBTRACT", 0x4A},
    {"DIK_NUMPAD4", 0x4B},
    {"DIK_NUMPAD5", 0x4C},
    {"DIK_NUMPAD6", 0x4D},
    {"DIK_ADD", 0x4E},
    {"DIK_NUMPAD1", 0x4F},
    {"DIK_NUMPAD2", 0x50},
    {"DIK_NUMPAD3", 0x51},
    {"DIK_NUMPAD0", 0x52},
    {"DIK_DECIMAL", 0x53},
    {"DIK_OEM_102", 0x56},
    {"DIK_F11", 0x57},
    {"DIK_F12", 0x58},
    {"DIK_F13", 0x64},
    {"DIK_F14", 0x65},
    {"DIK_F15", 0x66},
    {"DIK_KANA", 0x70},
    {"DIK_ABNT_C1", 0x73},
    {"DIK_CONVERT", 0x79},
    {"DIK_NOCONVERT", 0x7B},
    {"DIK_YEN", 0x7D},
    {"DIK_ABNT_C2", 0x7E},
    {"DIK_NUMPADEQUALS", 0x8D},
    {"DIK_PREVTRACK", 0x90},
    {"DIK_AT", 0x91},
    {"DIK_COLON", 0x92},
    {"DIK_UNDERLINE", 0x93},
    {"DIK_KANJI", 0x94},
    {"DIK_STOP", 0x95},
    {"DIK_AX", 0x96},
    {"DIK_UNLABELED", 0x97},
    {"DIK_NEXTTRACK", 0x99},
    {"DIK_NUMPADENTER", 0x9C},
    {"DIK_RCONTROL", 0x9D},
    {"DIK_MUTE", 0xA0},
    {"DIK_CALCULATOR", 0xA1},
    {"DIK_PLAYPAUSE", 0xA2},
    {"DIK_MEDIASTOP", 0xA4},
    {"DIK_VOLUMEDOWN", 0xAE},
    {"DIK_VOLUMEUP", 0xB0},
    {"DIK_WEBHOME", 0xB2},
    {"DIK_NUMPADCOMMA", 0xB3},
    {"DIK_DIVIDE", 0xB5},
    {"DIK_SYSRQ", 0xB7},
    {"DIK_RMENU", 0xB8},
    {"DIK_PAUSE", 0xC5},
    {"DIK_HOME", 0xC7},
    {"DIK_UP", 0xC8},
    {"DIK_PRIOR", 0xC9},
    {"DIK_LEFT", 0xCB},
    {"DIK_RIGHT", 0xCD},
    {"DIK_END", 0xCF},
    {"DIK_DOWN", 0xD0},
    {"DIK_NEXT", 0xD1},
    {"DIK_INSERT", 0xD2},
    {"DIK_DELETE", 0xD3},
    {"DIK_LWIN", 0xDB},
    {"DIK_RWIN", 0xDC},
    {"DIK_APPS", 0xDD},
    {"DIK_POWER", 0xDE},
    {"DIK_SLEEP", 0xDF},
    {"DIK_WAKE", 0xE3},
    {"DIK_WEBSEARCH", 0xE5},
    {"DIK_WEBFAVORITES", 0xE6},
    {"DIK_WEBREFRESH", 0xE7},
    {"DIK_WEBSTOP", 0xE8},
    {"DIK_WEBFORWARD", 0xE9},
    {"DIK_WEBBACK", 0xEA},
    {"DIK_MYCOMPUTER", 0xEB},
    {"DIK_MAIL", 0xEC},
    {"DIK_MEDIASELECT", 0xED},
};
static_assert(sizeof(kDikNames) / sizeof(kDikNames[0]) == 144);

// The code of a key name (compared upper-cased, so without regard to case), else the number the
// text begins with (0 without leading digits).
int32_t SourceNumber(const char* text) {
  // Names are tried before digits: "DIK_1" gives code 2, while plain "1" gives the number 1.
  for (const DikName_t& key : kDikNames)
    if (StrEqualNoCase(key.m_pszName, text)) return key.m_uCode;
  int64_t number = 0;
  // Once the number passes INT32_MAX it stops growing, so the 64-bit value cannot overflow however
  // many digits follow; "99999999999" ends as 2147483647.
  for (; *text >= '0' && *text <= '9'; ++text)
    if (number <= INT32_MAX) number = number * 10 + (*text - '0');
  return number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
}

class ConCmd_fakepad_bind_c : public ConsoleCommand_c {
 public:
  ConCmd_fakepad_bind_c() : ConsoleCommand_c("fakepad_bind", "sssnn") {
    m_pHelp =
        "fakepad_bind /// <fakepad object> <bind object type> <bind object number> <scale> <fakepad number>";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!g_pPads) return;
    const float number = args.GetFloat(4);
    // A number that is not finite becomes -1 and fails the range test below, so FloatToInt never
    // sees it.
    const int32_t pad = std::isfinite(number) ? FloatToInt(number) : -1;
    if (pad < 0 || pad >= kPads) return;
    // The pad is checked before anything is allocated, so the early returns leave nothing to free.
    FakepadObject_c* binding = MakeBinding(args.GetString(1));
    if (!binding) return;
    InputDeviceFakepad_c* target = &g_pPads[pad];
    binding->m_pPad = target;
    // From here the pad owns the binding, even when the control name below matches nothing and all
    // three control pointers stay null.
    target->AddBinding(binding);
    binding->m_fScale = args.GetFloat(3);
    binding->m_iSource = SourceNumber(args.GetString(2));
    const char* control = args.GetString(0);
    if (float* value = target->FindFloatControl(control)) {
      // The fader starts at the control's present value with no time left, so UpdateDigital's
      // first step is measured from there and binding alone moves nothing.
      binding->m_pFloatControl = value;
      binding->m_Fader.m_fValue = *value;
      binding->m_Fader.m_fTarget = *value;
      binding->m_Fader.m_dTimeLeft = 0.0;
    } else if (int32_t* digit = target->FindIntControl(control)) {
      binding->m_pIntControl = digit;
    } else if (uint8_t* flag = target->FindByteControl(control)) {
      binding->m_pByteControl = flag;
    }
  }
};
ConCmd_fakepad_bind_c g_ConCmdFakepadBind;
}  // namespace

InputDeviceFakepad_c::~InputDeviceFakepad_c() {
  for (Node_t* node = m_pBindings; node;) {
    // The link is read before its node is deleted.
    Node_t* next = node->m_pNext;
    delete node->m_pBinding;
    delete node;
    node = next;
  }
  m_pBindings = nullptr;
}

void InputDeviceFakepad_c::AddBinding(FakepadObject_c* binding) {
  auto* node = new Node_t{binding, m_pBindings, nullptr};
  // Only the old head needs a back link; the new node's own m_pPrev is null. Walking from the head
  // therefore meets the newest binding first.
  if (m_pBindings) m_pBindings->m_pPrev = node;
  m_pBindings = node;
}

float* InputDeviceFakepad_c::FindFloatControl(const char* name) {
  // The table is built at each call because it holds addresses inside this pad; a pointer returned
  // here is good only while the pad lives.
  struct {
    const char* m_pszName;
    float* m_pValue;
  } const controls[] = {
      {"fAnalog1X", &m_fAnalog1X},
      {"fAnalog1Y", &m_fAnalog1Y},
      {"fAnalog2X", &m_fAnalog2X},
      {"fAnalog2Y", &m_fAnalog2Y},
      {"fA", &m_fA},
      {"fB", &m_fB},
      {"fC", &m_fC},
      {"fX", &m_fX},
      {"fY", &m_fY},
      {"fZ", &m_fZ},
  };
  for (const auto& control : controls)
    if (StrEqualNoCase(control.m_pszName, name)) return control.m_pValue;
  return nullptr;
}

int32_t* InputDeviceFakepad_c::FindIntControl(const char* name) {
  if (StrEqualNoCase(name, "iDigitX")) return &m_iDigitX;
  if (StrEqualNoCase(name, "iDigitY")) return &m_iDigitY;
  return nullptr;
}

uint8_t* InputDeviceFakepad_c::FindByteControl(const char* name) {
  if (StrEqualNoCase(name, "bStart")) return &m_bStart;
  if (StrEqualNoCase(name, "bStop")) return &m_bStop;
  return nullptr;
}

void FakepadObject_c::UpdateDigital(bool pressed, double seconds) {
  if (m_pByteControl) *m_pByteControl = pressed ? 1 : 0;
  if (m_pIntControl) *m_pIntControl = pressed ? (m_fScale > 0 ? 1 : -1) : 0;
  if (!m_pFloatControl) return;
  // The scale's sign picks the direction and its size the lag: -0.5 heads for -32768 with a lag of
  // 0.5 seconds.
  const float target = pressed ? (m_fScale > 0 ? 32767.0f : -32768.0f) : 0.0f;
  // Kept so that only the change is added to the control: a fader going from 100 to 300 adds 200
  // and leaves in place what other bindings added.
  const float before = m_Fader.m_fValue;
  // A lag of 0 (or one that is not a number) reaches the target at once.
  FadeValueStart(&m_Fader, target, std::fabs(m_fScale));
  FadeValueStep(&m_Fader, seconds);
  *m_pFloatControl += m_Fader.m_fValue - before;
}

void FakepadObject_c::UpdateAnalog(float value) {
  // The thresholds look at the raw value, before the scale: 150 with a scale of -2 gives 1 in an
  // int control and -300 in a float one. These are assignments, so of several analog bindings on
  // one control the last one updated decides.
  if (m_pIntControl) *m_pIntControl = value > 100 ? 1 : (value < -100 ? -1 : 0);
  if (m_pFloatControl) *m_pFloatControl = m_fScale * value;
  if (m_pByteControl) *m_pByteControl = (value > 100 || value < -100) ? 1 : 0;
}

InputDeviceFakepad_c* InputGetFakepad(int number) {
  return g_pPads && number >= 0 && number < kPads ? &g_pPads[number] : nullptr;
}

void InputFakepadsCreate() {
  // Pads from an earlier call go first, bindings included, so a second call does not leak them and
  // starts with unbound pads.
  InputFakepadsDelete();
  g_pPads = new InputDeviceFakepad_c[kPads];
  ConsoleCommand_c::Register(&g_ConCmdFakepadBind, true);
}

void InputFakepadsDelete() {
  // The array delete runs each pad's destructor, which frees its bindings, and does nothing on
  // null, so this can be called with no pads made.
  delete[] g_pPads;
  g_pPads = nullptr;
}
