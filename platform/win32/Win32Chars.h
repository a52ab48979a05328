// Win32Chars.h -- the character classes of the Windows stand-in.
#pragma once
#include "platform/win32/Win32Types.h"

// TRUE for the ASCII letters and digits only (the classic locale), whatever the program's locale.
BOOL IsCharAlphaNumericA(char c);
