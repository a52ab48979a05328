// Win32SdlBackend.h -- the SDL2 windows behind top-level windows, for the other stand-in layers.
#pragma once
#include "platform/win32/Win32Types.h"

struct SDL_Window;

// The SDL window of a top-level window (created with SDL_WINDOW_OPENGL), or null on the
// headless backend and for child windows.
SDL_Window* Win32SdlGetWindow(HWND window);

// Until a renderer draws a window, the window system fills it with its class's background
// (black for the stock black brush) whenever it is shown, exposed or resized. The render layer
// sets this once it presents frames into the window.
void Win32SdlSetDrawnByRenderer(HWND window, bool drawn);

// The key of an SDL scancode (a USB usage) on the US layout: its virtual key, set-1 scan code and
// extended flag; false for a key the layout does not have.
bool Win32KeyFromUsbUsage(int usage, UINT* virtualKey, UINT* scanCode, bool* extended);
// The mouse button of an SDL button number: 0 left, 1 right, 2 middle, 3 and 4 the extra ones;
// -1 for any other.
int Win32SdlButtonIndex(int sdlButton);
