// Win32Keyboard.cpp -- key events into key messages, the key state, and characters from keys.
#include <cstring>

#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Hook.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32SdlBackend.h"
#include "platform/win32/Win32Timer.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {
// One row per key of a 102-key keyboard with the US layout: its USB HID usage (the key's number
// in SDL's scancodes too), its virtual-key code (the side's own code for the modifiers) and its
// set-1 scan code with the extended flag, as Win32 puts them in a key message's lParam.
struct KeyRow_t {
  uint16_t m_uUsage;
  uint8_t m_uVirtualKey;
  uint8_t m_uScan;
  bool m_bExtended;
};

// Searches take the first match, so row order matters: the left modifiers come before the right
// ones, and the main Enter (40) before the keypad's (88).
constexpr KeyRow_t kKeys[] = {
    {4, 'A', 0x1E, false},           {5, 'B', 0x30, false},
    {6, 'C', 0x2E, false},           {7, 'D', 0x20, false},
    {8, 'E', 0x12, false},           {9, 'F', 0x21, false},
    {10, 'G', 0x22, false},          {11, 'H', 0x23, false},
    {12, 'I', 0x17, false},          {13, 'J', 0x24, false},
    {14, 'K', 0x25, false},          {15, 'L', 0x26, false},
    {16, 'M', 0x32, false},          {17, 'N', 0x31, false},
    {18, 'O', 0x18, false},          {19, 'P', 0x19, false},
    {20, 'Q', 0x10, false},          {21, 'R', 0x13, false},
    {22, 'S', 0x1F, false},          {23, 'T', 0x14, false},
    {24, 'U', 0x16, false},          {25, 'V', 0x2F, false},
    {26, 'W', 0x11, false},          {27, 'X', 0x2D, false},
    {28, 'Y', 0x15, false},          {29, 'Z', 0x2C, false},
    {30, '1', 0x02, false},          {31, '2', 0x03, false},
    {32, '3', 0x04, false},          {33, '4', 0x05, false},
    {34, '5', 0x06, false},          {35, '6', 0x07, false},
    {36, '7', 0x08, false},          {37, '8', 0x09, false},
    {38, '9', 0x0A, false},          {39, '0', 0x0B, false},
    {40, VK_RETURN, 0x1C, false},    {41, VK_ESCAPE, 0x01, false},
    {42, VK_BACK, 0x0E, false},      {43, VK_TAB, 0x0F, false},
    {44, VK_SPACE, 0x39, false},     {45, VK_OEM_MINUS, 0x0C, false},
    {46, VK_OEM_PLUS, 0x0D, false},  {47, VK_OEM_4, 0x1A, false},
    {48, VK_OEM_6, 0x1B, false},     {49, VK_OEM_5, 0x2B, false},
    {50, VK_OEM_5, 0x2B, false},     {51, VK_OEM_1, 0x27, false},
    {52, VK_OEM_7, 0x28, false},     {53, VK_OEM_3, 0x29, false},
    {54, VK_OEM_COMMA, 0x33, false}, {55, VK_OEM_PERIOD, 0x34, false},
    {56, VK_OEM_2, 0x35, false},     {57, VK_CAPITAL, 0x3A, false},
    {58, VK_F1, 0x3B, false},        {59, VK_F2, 0x3C, false},
    {60, VK_F3, 0x3D, false},        {61, VK_F4, 0x3E, false},
    {62, VK_F5, 0x3F, false},        {63, VK_F6, 0x40, false},
    {64, VK_F7, 0x41, false},        {65, VK_F8, 0x42, false},
    {66, VK_F9, 0x43, false},        {67, VK_F10, 0x44, false},
    {68, VK_F11, 0x57, false},       {69, VK_F12, 0x58, false},
    {70, VK_SNAPSHOT, 0x37, true},   {71, VK_SCROLL, 0x46, false},
    {72, VK_PAUSE, 0x45, false},     {73, VK_INSERT, 0x52, true},
    {74, VK_HOME, 0x47, true},       {75, VK_PRIOR, 0x49, true},
    {76, VK_DELETE, 0x53, true},     {77, VK_END, 0x4F, true},
    {78, VK_NEXT, 0x51, true},       {79, VK_RIGHT, 0x4D, true},
    {80, VK_LEFT, 0x4B, true},       {81, VK_DOWN, 0x50, true},
    {82, VK_UP, 0x48, true},         {83, VK_NUMLOCK, 0x45, true},
    {84, VK_DIVIDE, 0x35, true},     {85, VK_MULTIPLY, 0x37, false},
    {86, VK_SUBTRACT, 0x4A, false},  {87, VK_ADD, 0x4E, false},
    {88, VK_RETURN, 0x1C, true},     {89, VK_NUMPAD1, 0x4F, false},
    {90, VK_NUMPAD2, 0x50, false},   {91, VK_NUMPAD3, 0x51, false},
    {92, VK_NUMPAD4, 0x4B, false},   {93, VK_NUMPAD5, 0x4C, false},
    {94, VK_NUMPAD6, 0x4D, false},   {95, VK_NUMPAD7, 0x47, false},
    {96, VK_NUMPAD8, 0x48, false},   {97, VK_NUMPAD9, 0x49, false},
    {98, VK_NUMPAD0, 0x52, false},   {99, VK_DECIMAL, 0x53, false},
    {100, VK_OEM_102, 0x56, false},  {101, VK_APPS, 0x5D, true},
    {224, VK_LCONTROL, 0x1D, false}, {225, VK_LSHIFT, 0x2A, false},
    {226, VK_LMENU, 0x38, false},    {227, VK_LWIN, 0x5B, true},
    {228, VK_RCONTROL, 0x1D, true},  {229, VK_RSHIFT, 0x36, false},
    {230, VK_RMENU, 0x38, true},     {231, VK_RWIN, 0x5C, true},
};

// Bit 7 down, bit 0 toggled. The asynchronous state follows the keyboard; the state of
// GetKeyState follows the key messages as the thread takes them from its queue.
uint8_t g_asyncState[256];
uint8_t g_keyState[256];
// When false, TranslateMessage leaves plain printable keys alone because their text arrives
// through Win32DeliverText; control characters and Alt combinations are still made.
bool g_bTranslateMakesText = true;

// Key messages carry the code without a side, while hooks and kKeys use the sided one; this leads
// from the second to the first.
UINT GenericKey(UINT key) {
  switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return key;
  }
}

bool IsDown(const uint8_t* table, UINT key) { return (table[key & 0xFF] & 0x80) != 0; }
bool IsDown(UINT key) { return IsDown(g_keyState, key); }
bool IsDownNow(UINT key) { return IsDown(g_asyncState, key); }

void SetState(uint8_t* table, UINT key, bool down) {
  uint8_t& state = table[key & 0xFF];
  // The toggle flips only on a change from up to down, so auto-repeat leaves it alone. Caps Lock
  // goes 0x00, 0x81 when pressed, 0x01 when released, then 0x80 and 0x00 on the next press and
  // release.
  if (down && !(state & 0x80)) state ^= 0x01;
  state = static_cast<uint8_t>(down ? (state | 0x80) : (state & ~0x80));
}

// Modifiers are stored under both codes, since callers ask for VK_SHIFT as well as VK_LSHIFT.
void SetBoth(uint8_t* table, UINT key, bool down) {
  SetState(table, key, down);
  if (GenericKey(key) != key) SetState(table, GenericKey(key), down);
}

// The side's own code of a modifier in a key message, from its scan code and extended bit.
UINT SidedKey(UINT key, LPARAM lParam) {
  UINT scan = static_cast<UINT>((lParam >> 16) & 0xFF);
  bool extended = (lParam >> 24) & 1;
  switch (key) {
    case VK_SHIFT:
      // Neither Shift key has the extended flag, so the scan code tells them apart; the two
      // Control keys share a scan code, as do the two Alt keys, and differ only in the flag.
      return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return key;
  }
}

HWND KeyTarget() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

// The character a key types with the US layout, or 0.
int CharacterOf(UINT key, bool shift, bool caps) {
  // Shift and Caps Lock cancel each other for letters; the other keys ignore Caps Lock.
  if (key >= 'A' && key <= 'Z')
    return (shift != caps) ? static_cast<int>(key) : static_cast<int>(key - 'A' + 'a');
  // The string is ordered by digit from 0, so Shift+2 picks index 2, '@'.
  if (key >= '0' && key <= '9') return shift ? ")!@#$%^&*("[key - '0'] : static_cast<int>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<int>('0' + key - VK_NUMPAD0);
  switch (key) {
    case VK_SPACE:
      return ' ';
    case VK_OEM_1:
      return shift ? ':' : ';';
    case VK_OEM_PLUS:
      return shift ? '+' : '=';
    case VK_OEM_COMMA:
      return shift ? '<' : ',';
    case VK_OEM_MINUS:
      return shift ? '_' : '-';
    case VK_OEM_PERIOD:
      return shift ? '>' : '.';
    case VK_OEM_2:
      return shift ? '?' : '/';
    case VK_OEM_3:
      return shift ? '~' : '`';
    case VK_OEM_4:
      return shift ? '{' : '[';
    case VK_OEM_5:
      return shift ? '|' : '\\';
    case VK_OEM_6:
      return shift ? '}' : ']';
    case VK_OEM_7:
      return shift ? '"' : '\'';
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    default:
      return 0;
  }
}

// These keys give the same character with or without Shift or Control, so callers ask here before
// anything else.
int ControlCharacterOf(UINT key) {
  switch (key) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}
}  // namespace

// The outputs are written only when the usage is found, so a caller must not read them after
// false.
bool Win32KeyFromUsbUsage(int usage, UINT* virtualKey, UINT* scanCode, bool* extended) {
  for (const KeyRow_t& row : kKeys) {
    if (row.m_uUsage != usage) continue;
    *virtualKey = row.m_uVirtualKey;
    *scanCode = row.m_uScan;
    *extended = row.m_bExtended;
    return true;
  }
  return false;
}

HKL GetKeyboardLayout(DWORD) {
  // The US layout's identifier (language 0x0409 in both halves).
  return reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04090409));
}

UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      // A code without a side matches the left key, as its row comes first: VK_CONTROL gives 0x1D.
      // The extended flag is not part of the result, so VK_RIGHT and VK_NUMPAD6 both give 0x4D.
      for (const KeyRow_t& row : kKeys)
        if (row.m_uVirtualKey == code || GenericKey(row.m_uVirtualKey) == code) return row.m_uScan;
      return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      // An 0xE0 prefix marks an extended key, as in 0xE01D for the right Control. Any other high
      // byte names no key.
      const bool extended = (code & 0xFF00) == 0xE000;
      if (code > 0xFF && !extended) return 0;
      const UINT scan = code & 0xFF;
      // Scan codes are make codes: bit 7 set is a break code, which names no key.
      if (scan & 0x80) return 0;
      // This must come before the table search, whose rows would give the VK_NUMPAD codes. Scan
      // 0x4B is index 4, VK_LEFT.
      if (!extended && scan >= 0x47 && scan <= 0x53) {
        // The keypad's keys read as their navigation keys.
        static constexpr UINT kKeypad[] = {VK_HOME,  VK_UP,     VK_PRIOR, VK_SUBTRACT, VK_LEFT,
                                           VK_CLEAR, VK_RIGHT,  VK_ADD,   VK_END,      VK_DOWN,
                                           VK_NEXT,  VK_INSERT, VK_DELETE};
        return kKeypad[scan - 0x47];
      }
      for (const KeyRow_t& row : kKeys) {
        // The flag has to match too, because scan codes are shared: 0x35 is VK_OEM_2 but 0xE035 is
        // VK_DIVIDE.
        if (row.m_uScan != scan || row.m_bExtended != extended) continue;
        return mapType == MAPVK_VSC_TO_VK ? GenericKey(row.m_uVirtualKey) : row.m_uVirtualKey;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Works only from the state array passed in, not from the module's own tables. It returns 1 with
// one character written, or 0 with the output untouched; bit 15 of scanCode marks a release, which
// types nothing.
int ToAscii(UINT key, UINT scanCode, const BYTE* keyState, WORD* character, UINT) {
  if (!keyState || !character || (scanCode & 0x8000)) return 0;
  const bool shift = (keyState[VK_SHIFT] & 0x80) != 0;
  const bool control = (keyState[VK_CONTROL] & 0x80) != 0;
  const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
  int typed = ControlCharacterOf(key);
  // Control with a letter gives its place in the alphabet, so Ctrl+C is 3. Control with other
  // keys, apart from those of ControlCharacterOf, gives nothing.
  if (!typed && control && key >= 'A' && key <= 'Z') typed = static_cast<int>(key - 'A' + 1);
  if (!typed && !control) typed = CharacterOf(key, shift, caps);
  if (!typed) return 0;
  *character = static_cast<WORD>(typed);
  return 1;
}

SHORT GetKeyState(int key) {
  uint8_t state = g_keyState[key & 0xFF];
  // Bit 7 moves up to the sign bit, so a key that is down reads as negative; the toggle stays in
  // bit 0.
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(state, g_keyState, sizeof(g_keyState));
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(g_keyState, state, sizeof(g_keyState));
  // Both tables take the new state, so the next key event already sees these modifiers.
  std::memcpy(g_asyncState, state, sizeof(g_asyncState));
  return TRUE;
}

// Only the down bit is reported; the low bit is always 0.
SHORT GetAsyncKeyState(int key) { return static_cast<SHORT>(IsDownNow(static_cast<UINT>(key)) ? 0x8000 : 0); }

// Changes both tables directly, without hooks or messages.
void Win32SetKeyDown(UINT key, bool down) {
  SetBoth(g_asyncState, key, down);
  SetBoth(g_keyState, key, down);
}

// Applies a key message to the GetKeyState table when the message leaves the queue. A program that
// is behind with its queue thus sees the modifiers as they were for the message it handles, not as
// the keyboard is now.
void Win32KeyMessageTaken(const MSG& message) {
  bool down;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      down = true;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      down = false;
      break;
    default:
      return;
  }
  SetBoth(g_keyState, SidedKey(static_cast<UINT>(message.wParam), message.lParam), down);
}

void Win32ResetKeyboard() {
  std::memset(g_asyncState, 0, sizeof(g_asyncState));
  std::memset(g_keyState, 0, sizeof(g_keyState));
  g_bTranslateMakesText = true;
}

void Win32SetTranslateMakesText(bool makesText) { g_bTranslateMakesText = makesText; }

// Takes one key event from the window system to the queue: choose the message, offer it to the
// hooks, update g_asyncState, then post to the focus window. key is the sided code. g_keyState is
// left alone here and follows later in Win32KeyMessageTaken.
void Win32DeliverKeyEvent(UINT key, UINT scan, bool extended, bool down) {
  const UINT generic = GenericKey(key);
  // Read before SetBoth changes the table, since it becomes the previous-state bit of the message.
  const bool wasDown = IsDownNow(key);
  // The table does not yet hold this event, so a press of Alt itself has to be counted here.
  const bool alt = IsDownNow(VK_MENU) || generic == VK_MENU;
  const bool control = IsDownNow(VK_CONTROL) || generic == VK_CONTROL;
  UINT message;
  // F10 and keys with Alt go out as system keys. Alt together with Control, which is how AltGr
  // appears, stays an ordinary key.
  if (generic == VK_F10 || (alt && !control))
    message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  else
    message = down ? WM_KEYDOWN : WM_KEYUP;

  KBDLLHOOKSTRUCT event = {key, scan, 0, static_cast<DWORD>(Win32QueueNowMs()), 0};
  if (extended) event.flags |= LLKHF_EXTENDED;
  if (alt && down) event.flags |= LLKHF_ALTDOWN;
  if (!down) event.flags |= LLKHF_UP;
  // A swallowed event ends here, before the state changes and before anything is posted.
  if (Win32RunKeyboardHooks(message, &event)) return;

  // The state is kept even when no window can take the message.
  SetBoth(g_asyncState, key, down);
  HWND target = KeyTarget();
  if (!target) return;
  // Bits 0 to 15 hold the repeat count, 16 to 23 the scan code, 24 extended, 29 Alt, 30 was down,
  // 31 released. Releasing the right arrow (scan 0x4D, extended) gives 0xC14D0001.
  LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  if (extended) lParam |= LPARAM(1) << 24;
  if (alt && message != WM_KEYDOWN && message != WM_KEYUP) lParam |= LPARAM(1) << 29;
  if (wasDown) lParam |= LPARAM(1) << 30;
  if (!down) lParam |= LPARAM(1) << 31;
  // The generic code is posted; SidedKey can recover the side from the scan code and flag in
  // lParam.
  PostMessageA(target, message, generic, static_cast<LPARAM>(static_cast<uint32_t>(lParam)));
}

// Decodes UTF-8 and posts one WM_CHAR for each UTF-16 unit, with a repeat count of 1.
void Win32DeliverText(const char* utf8) {
  HWND target = KeyTarget();
  if (!target || !utf8 || IsDownNow(VK_MENU)) return;  // with Alt held, TranslateMessage makes WM_SYSCHAR
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t code;
    int extra;
    if (*p < 0x80)
      code = *p, extra = 0;
    else if ((*p & 0xE0) == 0xC0)
      code = *p & 0x1F, extra = 1;
    else if ((*p & 0xF0) == 0xE0)
      code = *p & 0x0F, extra = 2;
    else if ((*p & 0xF8) == 0xF0)
      code = *p & 0x07, extra = 3;
    else {
      // A stray continuation byte or an impossible lead byte is skipped alone, and decoding goes
      // on with the next byte.
      ++p;
      continue;
    }
    ++p;
    bool broken = false;
    for (int i = 0; i < extra; ++i) {
      // The offending byte is not consumed: C3 41 drops the C3 and then posts 'A'. The terminating
      // zero fails this test too, so a cut-off sequence does not read past the end.
      if ((*p & 0xC0) != 0x80) {
        broken = true;
        break;
      }
      code = (code << 6) | (*p++ & 0x3F);
    }
    if (broken || code > 0x10FFFF) continue;
    if (code >= 0x10000) {
      // Characters above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D
      // and 0xDE00.
      code -= 0x10000;
      PostMessageA(target, WM_CHAR, 0xD800 + (code >> 10), 1);
      PostMessageA(target, WM_CHAR, 0xDC00 + (code & 0x3FF), 1);
    } else {
      PostMessageA(target, WM_CHAR, code, 1);
    }
  }
}

BOOL TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
    return message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
  }
  const UINT key = static_cast<UINT>(message->wParam);
  // Alt is taken from the message itself, while Control and Shift come from g_keyState, which must
  // already reflect this message.
  const bool alt = (message->lParam & (LPARAM(1) << 29)) != 0;
  const bool control = IsDown(VK_CONTROL) && !alt;
  int character = ControlCharacterOf(key);
  if (!character && control && key >= 'A' && key <= 'Z') character = static_cast<int>(key - 'A' + 1);
  // When text comes from the window system, making it here as well would type each character
  // twice. Alt is the exception, because Win32DeliverText drops text while Alt is held.
  if (!character && (g_bTranslateMakesText || alt) && !control)
    character = CharacterOf(key, IsDown(VK_SHIFT), (GetKeyState(VK_CAPITAL) & 1) != 0);
  // F10 alone arrives as WM_SYSKEYDOWN without the Alt bit, and such a message makes no character.
  // The character is posted rather than sent, so it is handled after the key message.
  if (character && (message->message == WM_KEYDOWN || alt))
    PostMessageA(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                 static_cast<WPARAM>(character), message->lParam);
  return TRUE;
}

void Win32HeadlessKey(UINT key, bool down) {
  // kKeys holds only sided modifier codes, so a plain one is taken as the left key; otherwise no
  // row would match and the scan code would stay 0.
  if (key == VK_SHIFT) key = VK_LSHIFT;
  if (key == VK_CONTROL) key = VK_LCONTROL;
  if (key == VK_MENU) key = VK_LMENU;
  UINT scan = 0;
  bool extended = false;
  for (const KeyRow_t& row : kKeys) {
    if (row.m_uVirtualKey != key) continue;
    scan = row.m_uScan;
    extended = row.m_bExtended;
    // The first row wins, so VK_RETURN means the main Enter key here. A key without a row is still
    // delivered, with scan code 0.
    break;
  }
  Win32DeliverKeyEvent(key, scan, extended, down);
}

void Win32HeadlessKeyByUsage(int usage, bool down) {
  UINT key, scan;
  bool extended;
  // A usage without a row is ignored, and the variables above stay unread.
  if (Win32KeyFromUsbUsage(usage, &key, &scan, &extended)) Win32DeliverKeyEvent(key, scan, extended, down);
}
