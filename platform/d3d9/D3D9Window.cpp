// D3D9Window.cpp -- the window layer's SDL windows and the display modes, as the GL backend sees them.
#include "platform/d3d9/D3D9Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/d3d9/D3D9Control.h"

namespace {
D3D9WindowResolver_t g_pResolver = nullptr;
}

void D3D9SetWindowResolver(D3D9WindowResolver_t resolver) { g_pResolver = resolver; }

SDL_Window* D3D9ResolveWindow(HWND window) { return g_pResolver ? g_pResolver(window) : nullptr; }

void D3D9WindowClientOrigin(HWND window, POINT* origin) {
  *origin = {0, 0};
  SDL_Window* sdl = D3D9ResolveWindow(window);
  if (!sdl) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  *origin = {x, y};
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
