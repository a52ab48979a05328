// Win32Metrics.cpp -- system metrics from the screen's device context.
#include "platform/win32/Win32Metrics.h"

#include "platform/win32/Win32Gdi.h"

int GetSystemMetrics(int index) {
  if (index == SM_CMOUSEBUTTONS) return 5;
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  HDC screen = GetDC(nullptr);
  int size = GetDeviceCaps(screen, index == SM_CXSCREEN ? HORZRES : VERTRES);
  ReleaseDC(nullptr, screen);
  return size;
}
