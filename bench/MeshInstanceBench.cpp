// MeshInstanceBench.cpp -- mesh instances made and released through their pools against the same
// with an instance count of 0 (the general allocator).
//
// Each iteration times one batch with the pools and one batch without, back to back: a window of
// live instances of the skinned figure (five bone matrices and the instance itself per instance)
// is renewed one instance at a time. The reported time is the pools'; "ratio" is the general
// allocator's time divided by the pools' (above 1: the pools are faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/rmode.h"
#include "core/FileSystem.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "tools/MeshFiles.h"

namespace {

constexpr int kWindow = 64;
constexpr int kBatch = 1024;
constexpr int32_t kGameGroups[] = {64,   24576, 128,  2048, 256,  6144, 512,  256, 768, 8192,
                                   1024, 32,    1536, 64,   2048, 512,  3072, 16,  0};

using Clock = std::chrono::steady_clock;

double TimeBatch(MeshInstance_c** live) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) {
    MeshInstance_c*& slot = live[i % kWindow];
    RenderObjectRelease(slot);
    slot = MeshInstanceCreate("figure.msh", 0);
    benchmark::DoNotOptimize(slot);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A window of instances made under the configuration, timed, and released again.
double TimeWith(int32_t count) {
  RenderSetMeshInstancePoolConfig({count, count ? kGameGroups : nullptr});
  MeshInstancePoolsInit();
  MeshInstance_c* live[kWindow] = {};
  for (MeshInstance_c*& slot : live) slot = MeshInstanceCreate("figure.msh", 0);
  double seconds = TimeBatch(live);
  for (MeshInstance_c* slot : live) RenderObjectRelease(slot);
  MeshInstancePoolsShutdown();
  return seconds;
}

void BM_InstancePoolsVsAllocator(benchmark::State& state) {
  const std::string folder = "/tmp/mesh_instance_bench_" + std::to_string(getpid());
  vfmtInit();
  MeshPartTableLoad();
  // The kind names the shader tables would enter, so the figure's material reads without a device.
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    if (const FXKindInfo_t* info = FXGetKindInfo(kind)) FXMaterialNameRegister(info->name, kind);
  if (!MeshFilesWrite(folder + "/figure.msh", kMeshFileVersion, MeshFilesFigure("figure", "")) ||
      !FileAddSearchPath(folder.c_str(), false, false)) {
    state.SkipWithError("cannot write the figure");
    return;
  }
  // The cache holds the mesh while this reference lives: every instance finds it there.
  Mesh_c* mesh = MeshLock("figure.msh", 0);
  if (!mesh) {
    state.SkipWithError("the figure does not load");
    return;
  }
  double poolSeconds = 0, allocatorSeconds = 0;
  for (auto _ : state) {
    double pools = TimeWith(16384);
    allocatorSeconds += TimeWith(0);
    poolSeconds += pools;
    state.SetIterationTime(pools);
  }
  RenderObjectRelease(mesh);
  std::remove((folder + "/figure.msh").c_str());
  rmdir(folder.c_str());
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["pool_ns"] = poolSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["allocator_ns"] =
      allocatorSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["ratio"] = poolSeconds > 0 ? allocatorSeconds / poolSeconds : 0;
}

}  // namespace

BENCHMARK(BM_InstancePoolsVsAllocator)->UseManualTime();

BENCHMARK_MAIN();
