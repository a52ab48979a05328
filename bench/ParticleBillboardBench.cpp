// ParticleBillboardBench.cpp -- the billboard vertices of a full particle pool on the null device
// against copying the same vertices.
//
// The pool is filled by 64 systems of 256 turned, coloured particles of one billboard effect. Each
// iteration times one particle pass (ParticleRenderAll: view-space centres, corners, colours,
// texture cells, chunks of 4096 vertices locked, drawn and saved) and then the copy of the same
// 65,536 vertices, read back from the first pass, into the same kind of dynamic buffer in chunks
// of 4096; the reported time is the pass's, and the "ratio" counter is the copy's time over the
// pass's (1 would be a pass as cheap as moving its bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleRender.h"
#include "bench/BenchNullDevice.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "core/ConsoleCommand.h"
#include "core/ModuleQrnConfig.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"
#include "platform/d3d9/D3D9Control.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSystems = 64;
constexpr int kPerSystem = 256;
constexpr int kVertices = 4 * kSystems * kPerSystem;

float Unit() { return static_cast<float>(crt::rand()) / static_cast<float>(CRT_RAND_MAX); }

void Pass(const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  ParticleRequestViewUpdate(true);
  ParticleRenderBegin();
  ParticleSetRenderPass(1);
  ParticleSetViewMatrix(&view);
  ParticleSetProjMatrix(&projection);
  ParticleSetFog(nullptr);
  ParticleRenderAll(1);
  ParticleRenderEnd();
}

std::vector<DrawVertex_t> g_Copied;

void BM_FullPoolBillboards(benchmark::State& state) {
  if (!BenchStartNullDevice()) {
    state.SkipWithError("no device");
    return;
  }
  DrawInit();
  SinCosTableInit();
  GetModuleParticles()->Init();
  crt::srand(1);
  ConsoleExecuteLine("particle_effect_declare bench");
  ConsoleExecuteLine("particle_effect bench");
  ConsoleExecuteLine("particle_blend 1 5 6");
  ConsoleExecuteLine("particle_emissionlimit 256");
  Effect_t* effect = ParticleEffectFind("bench");
  std::vector<Emitter_t*> systems;
  for (int i = 0; i < kSystems; ++i) {
    Emitter_t* system = ParticleSystemCreate();
    ParticleSystemSetEffect(system, effect);
    ParticleSystemSetDrawMask(system, 1);
    D3DXMATRIX at;
    ParticleSystemSetTransform(system, *D3DXMatrixTranslation(&at, Unit() * 20 - 10, 0, Unit() * 20 + 5));
    for (int k = 0; k < kPerSystem; ++k) {
      Particle_t* p = ParticleAlloc(system, effect);
      if (!p) break;
      for (int a = 0; a < 3; ++a) p->Position(a) = Unit() * 4 - 2;
      p->Age() = 0;
      p->Size() = p->SizeY() = static_cast<int16_t>(256 + crt::rand() % 512);
      p->Rotation() = static_cast<uint16_t>(crt::rand() * 2);
      for (int c = 0; c < 4; ++c) p->Color(c) = Unit();
      p->Frame() = 0;
    }
    systems.push_back(system);
  }
  D3DXMATRIX view, projection;
  D3DXMatrixIdentity(&view);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 0.5f, 100.0f);
  // The first pass's vertices, read back from the buffer as each chunk is drawn.
  g_Copied.clear();
  D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& record) {
    void* bits = nullptr;
    const UINT first = static_cast<UINT>(record.iBaseVertex) * sizeof(DrawVertex_t);
    if (!record.pStream0 || record.pStream0->Lock(first, record.uNumVertices * sizeof(DrawVertex_t), &bits,
                                                  D3DLOCK_READONLY) != D3D_OK)
      return;
    const auto* v = static_cast<const DrawVertex_t*>(bits);
    g_Copied.insert(g_Copied.end(), v, v + record.uNumVertices);
    record.pStream0->Unlock();
  });
  Pass(view, projection);
  D3D9SetDrawObserver(g_pD3DDevice, nullptr);
  RenderVertexBuffer_c* target =
      RenderCreateVertexBuffer(kVertices, sizeof(DrawVertex_t), DRAW_FVF, true, false);
  double passSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    Pass(view, projection);
    const double pass = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (size_t at = 0; at < g_Copied.size(); at += kParticleChunkVertices) {
      const int count = static_cast<int>(std::min<size_t>(kParticleChunkVertices, g_Copied.size() - at));
      void* bits = target->Lock(static_cast<int>(at), count, 0);
      if (bits) std::memcpy(bits, g_Copied.data() + at, sizeof(DrawVertex_t) * static_cast<size_t>(count));
      target->Unlock();
    }
    copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
    passSeconds += pass;
    state.SetIterationTime(pass);
  }
  state.counters["vertices"] = static_cast<double>(g_Copied.size());
  state.counters["ratio"] = passSeconds > 0 ? copySeconds / passSeconds : 0;
  RenderObjectRelease(target);
  for (Emitter_t* system : systems) ParticleSystemFree(system, true);
  GetModuleParticles()->Shutdown();
  DrawShutdown();
  RenderShutdown();
}
BENCHMARK(BM_FullPoolBillboards)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
