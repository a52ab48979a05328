// Win32Environment.h -- environment variables and the working folder of the Win32 stand-in.
#pragma once
#include "platform/win32/Win32Types.h"

// The variable's length without its terminator when it fits size bytes; otherwise the size it
// needs with the terminator (the buffer is left alone). 0 with ERROR_ENVVAR_NOT_FOUND when unset.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(const char* name, const char* value);

// The working folder in the program's form (backslashes), with the return rules of the above.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL SetCurrentDirectoryA(const char* path);
