// AppSplash.h -- the splash window shown while the engine starts.
//
// The window exists only when the program carries the "splashscreen" bitmap: a bare popup of the
// bitmap's size, centred on the screen, repainted each time the render device applies a video mode
// during the start. Main thread only.
#pragma once
#include "platform/win32/Win32Types.h"

// Opens the window when the bitmap exists; nothing otherwise.
void AppSplashOpen();
// Closes it and forgets its bitmap; nothing without a window.
void AppSplashClose();
// The open splash window, or null.
HWND AppSplashWindow();
