// Win32Resource.h -- the program's string table and the system's icons, cursors and stock objects.
#pragma once
#include "platform/win32/Win32Types.h"

// Copies string resource `id` into the buffer (cut to size - 1 characters, always terminated) and
// returns its length; 0 and an empty buffer when there is no such string.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

#define IDI_APPLICATION (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(32512)))
#define IDC_ARROW (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(32512)))
#define BLACK_BRUSH 4

HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);
