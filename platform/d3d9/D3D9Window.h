// D3D9Window.h -- what the GL backend asks of the window layer: the SDL window, its place, the display modes.
#pragma once
#include <vector>

#include "platform/d3d9/D3D9Types.h"

struct SDL_Window;

// The SDL window behind a handle (null: the main window), or null without a window layer.
SDL_Window* D3D9ResolveWindow(HWND window);
// The screen position of the window's client area; (0, 0) without a window.
void D3D9WindowClientOrigin(HWND window, POINT* origin);
// Tells the window layer that the device paints the window from now on.
void D3D9MarkWindowDrawn(HWND window);
// A full-screen device's window covers the display it takes: at the screen's origin, its client
// area the back buffer's size (the window layer's windows have no frame).
void D3D9CoverDisplay(HWND window, UINT width, UINT height);
// The desktop mode and the full-screen modes SDL offers; false when SDL has no video.
bool D3D9SDLDisplayModes(D3DDISPLAYMODE* desktop, std::vector<D3DDISPLAYMODE>* modes);
