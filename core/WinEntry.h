// WinEntry.h -- the process entry, the main window, the message loop and the application lock.
#pragma once
#include "platform/win32/Win32Types.h"

extern HWND g_hWnd;
extern HINSTANCE g_hInstance;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The application lock: held around every run of the frame and idle lists; FatalError takes it.
void AppLock();
void AppUnlock();
void AppLockInit();
void AppLockDelete();
