// Win32Window.cpp -- windows and messages (headless backend).
#include "platform/win32/Win32Window.h"

BOOL ShowWindow(HWND window, int command) { return window ? TRUE : FALSE; }
