// WinEntry.cpp -- WinMain, the main window and the message loop.
#include "core/WinEntry.h"

HWND g_hWnd = nullptr;
HINSTANCE g_hInstance = nullptr;

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  g_hInstance = instance;
  return 0;
}
