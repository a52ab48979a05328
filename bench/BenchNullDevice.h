// BenchNullDevice.h -- the render layer for the benchmarks that draw: a headless main window, a
// windowed device on the backend asked for, the render settings at their defaults and no call log.
#pragma once
#include <cstdio>

#include "HXRender/rmode.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

inline LRESULT BenchNullDeviceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// False when the render layer does not start.
inline bool BenchStartDevice(D3D9Backend_e backend, int width, int height, int filter = 0) {
  Win32HeadlessReset();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = BenchNullDeviceProc;
  windowClass.lpszClassName = "bench_Wnd";
  RegisterClassA(&windowClass);
  g_hWnd = CreateWindowExA(0, "bench_Wnd", "bench", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
  D3D9SetBackend(backend);
  D3D9NullResetConfig();
  D3D9NullConfig().bRecordCalls = false;
  EngineSettings_t& s = g_EngineSettings;
  s = {};
  s.m_fRGamma = 1.0f;
  s.m_iRScreenResolution = -1;
  s.m_fRFsaaHSample = s.m_fRFsaaVSample = 1.5f;
  s.m_iRFilter = filter;
  std::snprintf(s.m_szRPath, sizeof(s.m_szRPath), "auto");
  RenderSetPresetMode({width, height, 1});
  return RenderInit();
}

// The null device with texture filter 1.
inline bool BenchStartNullDevice(int width = 640, int height = 480) {
  return BenchStartDevice(D3D9_BACKEND_NULL, width, height, 1);
}
