// Win32Module.h -- module handles and functions looked up by name, as the entry uses them.
#pragma once
#include "platform/win32/Win32Types.h"

// Null names the program itself. "user32.dll" and "kernel32.dll" are known; other names fail.
HMODULE GetModuleHandleA(LPCSTR moduleName);
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
// The functions of the stand-in that callers look up at run time ("SwitchToThisWindow").
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
