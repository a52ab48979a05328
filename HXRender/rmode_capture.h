// rmode_capture.h -- screenshots from the front buffer and scaled copies of the back buffer.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Gdi.h"

// Writes the visible picture as a 24-bit BMP file. With repaint the frame list runs first so the
// picture is fresh; a request made while a screenshot is being taken returns true at once.
bool RenderSaveScreenshot(const char* path, bool repaint);
// The visible picture (a window's client area cut to the display, or the whole display) as a
// bottom-up 24-bit bitmap: rows padded to 4 bytes, a new buffer the caller frees with MemFree.
// False without a device, or when nothing of the window is on the display.
bool RenderCaptureFrontBuffer(BITMAPINFOHEADER* header, uint8_t** pixels);
// The back buffer scaled to width x height, as X8R8G8B8 rows into a buffer of width x height x 4.
bool RenderCopyBackBuffer(void* buffer, int width, int height);
