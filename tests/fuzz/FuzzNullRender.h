// FuzzNullRender.h -- the render layer on the null device behind a headless window, for fuzz
// targets whose code draws; started once, stopped at the end of the run.
#pragma once
#include <cstdlib>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

inline LRESULT FuzzNullRenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

inline void FuzzStartNullRender() {
  GetModuleQrnConfig()->Init();  // the settings at their defaults
  Win32HeadlessReset();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = FuzzNullRenderWindowProc;
  windowClass.lpszClassName = "fuzz_Wnd";
  if (!RegisterClassA(&windowClass)) std::abort();
  g_hWnd = CreateWindowExA(0, "fuzz_Wnd", "fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                           nullptr, nullptr);
  if (!g_hWnd || !RenderInit()) std::abort();
  DrawInit();
  std::atexit([] {
    DrawShutdown();
    RenderShutdown();
  });
}
