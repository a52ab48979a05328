// WorldRenderBench.cpp -- the world view's frame over a 32 x 32-tile landscape (1024 tiles), seen
// whole from above: with the tile vertex cache warm against the same frame with the cache
// invalidated before it, so every patch's vertices are built again.
//
// Each iteration draws one warm frame and one cold frame; the reported time is the warm frame's,
// and the "ratio" counter is the cold frames' time over the warm ones' (how much the cache saves).
// BM_WorldFrameNull runs on the null device (the processor's cost of the frame); BM_WorldFrameGL
// on the OpenGL device at 1024 x 768 (off-screen on Mesa without a display), in milliseconds a
// frame, with "fps" the warm frames a second; BM_DemoWorldFrameGL the same for a world of the demo
// landscape's 8 x 8 tiles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "HXRender/rmode.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "core/LandGrid.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "scene/SceneFrame.h"

namespace {

using Clock = std::chrono::steady_clock;

LRESULT BenchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A headless main window, the render and world modules on the backend, and a landscape of
// tiles x tiles seen whole from above.
bool Start(D3D9Backend_e backend, int width, int height, int tiles) {
  Win32HeadlessReset();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = BenchProc;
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
  s.m_iClSleep = -1;
  s.m_fRFsaaHSample = s.m_fRFsaaVSample = 1.5f;
  std::snprintf(s.m_szRPath, sizeof(s.m_szRPath), "ps20");
  RenderSetPresetMode({width, height, 1});
  if (!GetModuleRender()->Init() || !GetModuleTessel()->Init()) return false;

  auto* world = new TesselWorld_c(tiles, tiles);
  SetCurrentTesselWorld(world, false);
  world->Release();
  for (int cz = 0; cz < 16 * tiles; ++cz)
    for (int cx = 0; cx < 16 * tiles; ++cx) {
      LandCell_t* cell = LandGridCell(cx, cz);
      cell->m_iHeight =
          static_cast<int16_t>(16.0f * (100.0f + 6.0f * std::sin(cx * 0.05f) * std::cos(cz * 0.04f)));
      cell->m_aWeights[0] = 255;
    }
  world->RefreshLandObjects();
  world->FinishLoad();
  LandTileCacheInvalidate();

  const float centre = 8.0f * tiles;
  const D3DXVECTOR3 eye(centre, 100.0f + 22.0f * tiles, centre - 1.0f), at(centre, 100, centre), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.8f, static_cast<float>(width) / height, 1.0f, 2000.0f);
  WorldViewReset();
  WorldViewSetProjection(projection);
  WorldViewSetView(view);
  return true;
}

void Stop() {
  SetCurrentTesselWorld(nullptr, false);
  DeferredReleaseFlush();
  GetModuleTessel()->Shutdown();
  GetModuleRender()->Shutdown();
  g_hWnd = nullptr;
  Win32HeadlessReset();
}

double Frame(bool cold) {
  if (cold) LandTileCacheInvalidate();
  const auto start = Clock::now();
  RenderBeginFrame();
  g_aVisibleObjects.Empty();
  WorldRender(WORLD_NO_PARTICLES, kWorldGameClearColour, nullptr, nullptr);
  RenderPresent(nullptr);
  WorldFrameEnd();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void WorldFrames(benchmark::State& state, D3D9Backend_e backend, int tiles) {
  if (!Start(backend, 1024, 768, tiles)) {
    state.SkipWithError("no device");
    return;
  }
  Frame(false);  // fills the cache
  double warm = 0.0, cold = 0.0;
  for (auto _ : state) {
    const double w = Frame(false);
    cold += Frame(true);
    warm += w;
    state.SetIterationTime(w);
  }
  state.counters["ratio"] = warm > 0.0 ? cold / warm : 0.0;
  state.counters["fps"] = warm > 0.0 ? static_cast<double>(state.iterations()) / warm : 0.0;
  Stop();
}

void BM_WorldFrameNull(benchmark::State& state) { WorldFrames(state, D3D9_BACKEND_NULL, 32); }
BENCHMARK(BM_WorldFrameNull)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WorldFrameGL(benchmark::State& state) { WorldFrames(state, D3D9_BACKEND_GL, 32); }
BENCHMARK(BM_WorldFrameGL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The demo landscape's size, 8 x 8 tiles.
void BM_DemoWorldFrameGL(benchmark::State& state) { WorldFrames(state, D3D9_BACKEND_GL, 8); }
BENCHMARK(BM_DemoWorldFrameGL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
