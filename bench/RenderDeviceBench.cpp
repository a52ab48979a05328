// RenderDeviceBench.cpp -- the render-state cache against direct device calls, and clear-and-present frames.
//
// BM_StateCache sets the states of a run of draws through the cache on the null device and, in
// the same iteration, the same states straight on the device; the reported time is the cache's,
// and the "ratio" counter is the direct calls' time divided by the cache's (above 1: the cache
// is cheaper than sending everything). Each draw sets twelve render states and four stage states,
// most of them to the value the previous draw left, as materials do. BM_GLClearPresent counts the
// frames per second of a clear and a present at 1024 x 768 on the OpenGL device (off-screen on
// Mesa when there is no display); BM_NullClearPresent is the same loop on the null device, its
// baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "bench/BenchNullDevice.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDraws = 256;

void StopDevice() {
  RenderShutdown();
  g_hWnd = nullptr;
  Win32HeadlessReset();
}

struct DrawStates_t {
  D3DRENDERSTATETYPE m_eState;
  DWORD m_uValue;
};

// The states of draw i: most keep their value from draw to draw, a few alternate.
void StatesOfDraw(int i, DrawStates_t* states) {
  const DrawStates_t fixed[12] = {
      {D3DRS_ZENABLE, 1},
      {D3DRS_ZWRITEENABLE, 1},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_CULLMODE, static_cast<DWORD>(i % 4 == 0 ? D3DCULL_NONE : D3DCULL_CCW)},
      {D3DRS_ALPHABLENDENABLE, static_cast<DWORD>(i % 8 == 0)},
      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHATESTENABLE, static_cast<DWORD>(i % 3 == 0)},
      {D3DRS_ALPHAREF, 128},
      {D3DRS_FOGENABLE, 1},
      {D3DRS_LIGHTING, 0},
      {D3DRS_COLORWRITEENABLE, 15}};
  for (int k = 0; k < 12; ++k) states[k] = fixed[k];
}

void SetThroughCache(int draw) {
  DrawStates_t states[12];
  StatesOfDraw(draw, states);
  for (const DrawStates_t& s : states) RenderSetRenderState(s.m_eState, s.m_uValue);
  for (DWORD stage = 0; stage < 2; ++stage) {
    RenderSetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    RenderSetTextureStageState(stage, D3DTSS_ALPHAOP, draw % 5 == 0 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
  }
}

void SetDirect(int draw) {
  DrawStates_t states[12];
  StatesOfDraw(draw, states);
  for (const DrawStates_t& s : states) g_pD3DDevice->SetRenderState(s.m_eState, s.m_uValue);
  for (DWORD stage = 0; stage < 2; ++stage) {
    g_pD3DDevice->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    g_pD3DDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                       draw % 5 == 0 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
  }
}

void BM_StateCache(benchmark::State& state) {
  if (!BenchStartDevice(D3D9_BACKEND_NULL, 640, 480)) {
    state.SkipWithError("no null device");
    return;
  }
  double cached = 0.0, direct = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    RenderBeginScene();
    for (int i = 0; i < kDraws; ++i) SetThroughCache(i);
    RenderEndScene();
    auto middle = Clock::now();
    g_pD3DDevice->BeginScene();
    for (int i = 0; i < kDraws; ++i) SetDirect(i);
    g_pD3DDevice->EndScene();
    auto end = Clock::now();
    const double c = std::chrono::duration<double>(middle - start).count();
    cached += c;
    direct += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(c);
  }
  state.SetItemsProcessed(state.iterations() * kDraws * 16);
  state.counters["ratio"] = cached > 0.0 ? direct / cached : 0.0;
  StopDevice();
}
BENCHMARK(BM_StateCache)->UseManualTime();

void ClearPresentFrames(benchmark::State& state, D3D9Backend_e backend) {
  if (!BenchStartDevice(backend, 1024, 768)) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203050, 1.0f, 0);
    RenderEndScene();
    RenderPresent(nullptr);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  StopDevice();
}

void BM_GLClearPresent(benchmark::State& state) { ClearPresentFrames(state, D3D9_BACKEND_GL); }
BENCHMARK(BM_GLClearPresent)->Unit(benchmark::kMillisecond);

void BM_NullClearPresent(benchmark::State& state) { ClearPresentFrames(state, D3D9_BACKEND_NULL); }
BENCHMARK(BM_NullClearPresent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
