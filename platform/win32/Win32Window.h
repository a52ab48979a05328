// Win32Window.h -- windows, window classes and the thread's message queue of the Win32 stand-in.
#pragma once
#include "platform/win32/Win32Types.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

BOOL ShowWindow(HWND window, int command);
