// D3D9Window.cpp -- the window layer's SDL windows and the display modes, as the GL backend sees them.
#include "platform/d3d9/D3D9Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32SdlBackend.h"
#include "platform/win32/Win32Window.h"

namespace {

// The window layer's own answer: the SDL window of a top-level window; without a handle, the
// active (else the foreground) window, which is the game's main window when the device starts.
SDL_Window* Win32Resolver(HWND window) {
  if (!window) window = GetActiveWindow();
  if (!window) window = GetForegroundWindow();
  return window ? Win32SdlGetWindow(window) : nullptr;
}

D3D9WindowResolver_t g_pResolver = Win32Resolver;

}  // namespace

void D3D9SetWindowResolver(D3D9WindowResolver_t resolver) {
  g_pResolver = resolver ? resolver : Win32Resolver;
}

SDL_Window* D3D9ResolveWindow(HWND window) { return g_pResolver(window); }

void D3D9WindowClientOrigin(HWND window, POINT* origin) {
  *origin = {0, 0};
  if (window) ClientToScreen(window, origin);
}

void D3D9MarkWindowDrawn(HWND window) {
  if (window) Win32SdlSetDrawnByRenderer(window, true);
}

void D3D9CoverDisplay(HWND window, UINT width, UINT height) {
  if (window)
    SetWindowPos(window, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool D3D9SDLDisplayModes(D3DDISPLAYMODE* desktop, std::vector<D3DDISPLAYMODE>* modes) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetNumVideoDisplays() < 1) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *desktop = {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(mode.refresh_rate),
              D3DFMT_X8R8G8B8};
  modes->clear();
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (SDL_BITSPERPIXEL(mode.format) < 24) continue;
    D3DDISPLAYMODE m = {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                        static_cast<UINT>(mode.refresh_rate), D3DFMT_X8R8G8B8};
    modes->push_back(m);
  }
  if (modes->empty()) modes->push_back(*desktop);
  return true;
}
