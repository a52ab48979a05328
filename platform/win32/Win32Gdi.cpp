// Win32Gdi.cpp -- the screen device context: display sizes from SDL, or a fixed headless display.
#include "platform/win32/Win32Gdi.h"

#include <SDL.h>

#include <cstring>

namespace {
// Answers device context queries without any real drawing surface. The address of this variable
// serves as the one screen context, and calls that take a context compare against it. Sizes are
// asked from SDL anew on each GetDeviceCaps call, while the gamma ramp is only stored and read
// back.
char g_screenTag;
HDC ScreenDc() { return reinterpret_cast<HDC>(&g_screenTag); }

struct DisplaySize_t {
  int m_iWidth = 1024;
  int m_iHeight = 768;
  float m_fDpiX = 96.0f;
  float m_fDpiY = 96.0f;
};

DisplaySize_t QueryDisplay() {
  DisplaySize_t size;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return size;
  SDL_Rect bounds;
  // Bounds and dots per inch are taken over separately, so if one query fails only its own
  // defaults remain.
  if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
    size.m_iWidth = bounds.w;
    size.m_iHeight = bounds.h;
  }
  float diagonal = 0, dpiX = 0, dpiY = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, &dpiX, &dpiY) == 0 && dpiX > 0 && dpiY > 0) {
    size.m_fDpiX = dpiX;
    size.m_fDpiY = dpiY;
  }
  return size;
}

// An inch is 25.4 mm, and adding 0.5 rounds to nearest: 1024 pixels at 96 dpi are 270.93 mm,
// giving 271.
int Millimetres(int pixels, float dpi) { return static_cast<int>(pixels * 25.4f / dpi + 0.5f); }
}  // namespace

HDC GetDC(HWND) { return ScreenDc(); }

int ReleaseDC(HWND, HDC dc) { return dc == ScreenDc() ? 1 : 0; }

int GetDeviceCaps(HDC dc, int index) {
  if (dc != ScreenDc()) return 0;
  DisplaySize_t size = QueryDisplay();
  switch (index) {
    case HORZSIZE:
      return Millimetres(size.m_iWidth, size.m_fDpiX);
    case VERTSIZE:
      return Millimetres(size.m_iHeight, size.m_fDpiY);
    case HORZRES:
      return size.m_iWidth;
    case VERTRES:
      return size.m_iHeight;
    case LOGPIXELSX:
      return static_cast<int>(size.m_fDpiX + 0.5f);
    case LOGPIXELSY:
      return static_cast<int>(size.m_fDpiY + 0.5f);
    default:
      return 0;
  }
}

namespace {
struct GammaRamp_t {
  WORD m_aRamp[3][256];
  GammaRamp_t() {
    // 257 is 0x101, so the factor repeats the byte in both halves: 128 becomes 0x8080 and 255
    // becomes 65535, the full 16-bit range.
    for (int i = 0; i < 256; ++i) m_aRamp[0][i] = m_aRamp[1][i] = m_aRamp[2][i] = static_cast<WORD>(i * 257);
  }
};
GammaRamp_t g_GammaRamp;
}  // namespace

BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp) {
  if (dc != ScreenDc() || !ramp) return FALSE;
  // The caller's buffer must hold all three tables, 3 * 256 * 2 = 1536 bytes.
  std::memcpy(g_GammaRamp.m_aRamp, ramp, sizeof(g_GammaRamp.m_aRamp));
  return TRUE;
}

BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp) {
  if (dc != ScreenDc() || !ramp) return FALSE;
  std::memcpy(ramp, g_GammaRamp.m_aRamp, sizeof(g_GammaRamp.m_aRamp));
  return TRUE;
}
