// Win32Gdi.h -- the display device context of the Win32 stand-in and its size capabilities.
//
// The screen's device context reports the display's size in pixels and in millimetres. With the
// SDL video system running the sizes are those of the first display (millimetres from its dots
// per inch); otherwise (headless) the display is 1024 by 768 pixels at 96 dots per inch.
#pragma once
#include "platform/win32/Win32Types.h"

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// The screen's device context for a null window (the only one the stand-in has).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);
