// InputKeyNames.cpp -- the 107 named keys: DirectInput code, name and English display name.
#include "input/InputKeyNames.h"

#include <cstdint>

#include "core/StrNoCase.h"

namespace {
// Translates between DirectInput key codes, the names that identify keys and the text shown for
// them. One constant table serves both directions: the two code lookups go through FindCode, and
// InputKeyFromName scans the names itself. Nothing here changes at run time and the returned
// strings are literals, so callers may keep the pointers but must not free them.
struct KeyName_t {
  uint8_t m_uCode;
  const char* m_pszName;
  const char* m_pszDisplayName;
};

// The searches run from the top and need no sorting, which is why 0x56 can stand last. Codes and
// names must each stay unique, as a later duplicate would never be found.
constexpr KeyName_t kKeyNames[] = {
    {0x01, "escape", "ESC"},
    {0x02, "1", "1"},
    {0x03, "2", "2"},
    {0x04, "3", "3"},
    {0x05, "4", "4"},
    {0x06, "5", "5"},
    {0x07, "6", "6"},
    {0x08, "7", "7"},
    {0x09, "8", "8"},
    {0x0A, "9", "9"},
    {0x0B, "0", "0"},
    {0x0C, "minus", "MINUS"},
    {0x0D, "equals", "EQUALS"},
    {0x0E, "back", "BACKSPACE"},
    {0x0F, "tab", "TAB"},
    {0x10, "q", "Q"},
    {0x11, "w", "W"},
    {0x12, "e", "E"},
    {0x13, "r", "R"},
    {0x14, "t", "T"},
    {0x15, "y", "Y"},
    {0x16, "u", "U"},
    {0x17, "i", "I"},
    {0x18, "o", "O"},
    {0x19, "p", "P"},
    {0x1A, "lbracket", "["},
    {0x1B, "rbracket", "]"},
    {0x1C, "return", "ENTER"},
    {0x1D, "lcontrol", "LEFT CTRL"},
    {0x1E, "a", "A"},
    {0x1F, "s", "S"},
    {0x20, "d", "D"},
    {0x21, "f", "F"},
    {0x22, "g", "G"},
    {0x23, "h", "H"},
    {0x24, "j", "J"},
    {0x25, "k", "K"},
    {0x26, "l", "L"},
    {0x27, "semicolon", "SEMICOLON"},
    {0x28, "apostrophe", "APOSTROPHE"},
    {0x29, "grave", "GRAVE ACCENT"},
    {0x2A, "lshift", "LEFT SHIFT"},
    {0x2B, "backslash", "BACKSLASH"},
    {0x2C, "z", "Z"},
    {0x2D, "x", "X"},
    {0x2E, "c", "C"},
    {0x2F, "v", "V"},
    {0x30, "b", "B"},
    {0x31, "n", "N"},
    {0x32, "m", "M"},
    {0x33, "comma", "COMMA"},
    {0x34, "period", "PERIOD"},
    {0x35, "slash", "/"},
    {0x36, "rshift", "RIGHT SHIFT"},
    {0x37, "multiply", "NUMPAD *"},
    {0x38, "lmenu", "LEFT ALT"},
    {0x39, "space", "SPACEBAR"},
    {0x3A, "capital", "CAPS LOCK"},
    {0x3B, "f1", "F1"},
    {0x3C, "f2", "F2"},
    {0x3D, "f3", "F3"},
    {0x3E, "f4", "F4"},
    {0x3F, "f5", "F5"},
    {0x40, "f6", "F6"},
    {0x41, "f7", "F7"},
    {0x42, "f8", "F8"},
    {0x43, "f9", "F9"},
    {0x44, "f10", "F10"},
    {0x45, "numlock", "NUM LOCK"},
    {0x46, "scroll", "SCROLL LOCK"},
    {0x47, "numpad7", "NUMPAD 7"},
    {0x48, "numpad8", "NUMPAD 8"},
    {0x49, "numpad9", "NUMPAD 9"},
    {0x4A, "subtract", "NUMPAD -"},
    {0x4B, "numpad4", "NUMPAD 4"},
    {0x4C, "numpad5", "NUMPAD 5"},
    {0x4D, "numpad6", "NUMPAD 6"},
    {0x4E, "add", "NUMPAD +"},
    {0x4F, "numpad1", "NUMPAD 1"},
    {0x50, "numpad2", "NUMPAD 2"},
    {0x51, "numpad3", "NUMPAD 3"},
    {0x52, "numpad0", "NUMPAD 0"},
    {0x53, "decimal", "NUMPAD ."},
    {0x57, "f11", "F11"},
    {0x58, "f12", "F12"},
    {0x9C, "numpadenter", "NUMPAD ENTER"},
    {0x9D, "rcontrol", "RIGHT CTRL"},
    {0xB5, "divide", "NUMPAD /"},
    {0xB7, "sysrq", "PRINT SCREEN"},
    {0xB8, "rmenu", "RIGHT ALT"},
    {0xC5, "pause", "PAUSE"},
    {0xC7, "home", "HOME"},
    {0xC8, "up", "UP ARROW"},
    {0xC9, "prior", "PAGE UP"},
    {0xCB, "left", "LEFT ARROW"},
    {0xCD, "right", "RIGHT ARROW"},
    {0xCF, "end", "END"},
    {0xD0, "down", "DOWN ARROW"},
    {0xD1, "next", "PAGE DOWN"},
    {0xD2, "insert", "INS"},
    {0xD3, "delete", "DEL"},
    {0xDB, "lwin", "LEFT WIN"},
    {0xDC, "rwin", "RIGHT WIN"},
    {0xDD, "apps", "APP MENU"},
    {0xDE, "power", "POWER"},
    {0xDF, "sleep", "SLEEP"},
    {0x56, "lbackslash", "LEFT \\"},
};
// Adding or removing a key stops the build until this count is changed too.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 107);

// The code is compared as an int, so -1 or 0x101 matches nothing instead of wrapping round to 0xFF
// or 0x01.
const KeyName_t* FindCode(int code) {
  for (const KeyName_t& key : kKeyNames)
    if (key.m_uCode == code) return &key;
  return nullptr;
}
}  // namespace

const char* InputKeyName(int code) {
  const KeyName_t* key = FindCode(code);
  // The fallback is a string, never null, so the result can be used without a null test.
  return key ? key->m_pszName : "";
}

// Code 0x1C gives "ENTER" here, where InputKeyName gives "return"; only the latter can be turned
// back into the code by InputKeyFromName.
const char* InputKeyDisplayName(int code) {
  const KeyName_t* key = FindCode(code);
  return key ? key->m_pszDisplayName : "???";
}

int InputKeyFromName(const char* name) {
  if (!name) return -1;
  // Only m_pszName is compared, not the display name: "Escape" gives 0x01 but "ESC" gives -1.
  // Digits are names too, so "1" gives code 0x02.
  for (const KeyName_t& key : kKeyNames)
    if (StrEqualNoCase(key.m_pszName, name)) return key.m_uCode;
  // Codes are bytes from 0 to 255, so -1 cannot be mistaken for a key.
  return -1;
}
