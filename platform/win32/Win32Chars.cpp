// Win32Chars.cpp -- the character classes of the Windows stand-in.
#include "platform/win32/Win32Chars.h"

BOOL IsCharAlphaNumericA(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? TRUE : FALSE;
}
