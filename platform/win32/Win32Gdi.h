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

// The screen's device context; a window's device context is the screen's too (the stand-in has
// one display and does not draw through device contexts).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);

// The display's gamma ramp: three tables of 256 16-bit values (red, green, blue), as both the
// device context and the Direct3D device take them. The stand-in keeps the ramp (linear at start)
// for whoever reads it back; it does not change the desktop's colours.
BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp);
BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp);

// Bitmaps.
#define BI_RGB 0

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
