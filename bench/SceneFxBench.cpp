// SceneFxBench.cpp -- a frame of 1,000 started scene effects riding on moving meshes against the
// same frame with the meshes alone.
//
// The map is an empty level world of 4 x 4 tiles. 1,000 animated crates move along circles; each
// carries an effect of one template (a light with its two envelopes and a crate mesh of its own
// that fades and scales), started before the timing. A frame moves every crate and refiles it in
// the world, then updates every effect once (its envelopes, its light, its mesh and the follow of
// its crate); the baseline frame moves and refiles the crates alone. "ratio" is the frame's time
// over the baseline's: what the effects add to the objects they follow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/CurrentWorld.h"
#include "scene/SceneMeshObject.h"
#include "tools/MeshObjectFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTiles = 4;
constexpr int kEffects = 1000;
constexpr int kFrames = 20;
constexpr double kFrame = 1.0 / 30.0;

bool Start() {
  ConsoleRegisterCoreCommands();
  if (!MeshObjectFixturesStart((std::filesystem::temp_directory_path() / "bench_scenefx_media").string()))
    return false;
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  new TesselObjectClass_LandObject_c(registry->NextIndex(), registry);
  new hxObjectClass_SceneFxTemplate_c(registry->NextIndex(), registry);
  SceneFxInit();
  for (const char* line :
       {"fx_new \"bench\"", "fx_light_color 1 0.8 0.5 0.1 0.1 0", "fx_light_brightness 1 0.8 0.5 0.5 1000 1",
        "fx_light_range 6 5 0.5 0.5 1000 1", "fx_animmesh \"crate.msh\" \"\" 30",
        "fx_anim_fade 1 0.8 0.5 0.5 1000 1", "fx_anim_scale 1.2 1 0.5 0.5 1000 1", "fx_offset 0 1 0"})
    if (!ConsoleExecuteLine(line)) return false;
  return true;
}

class EffectMap_c {
 public:
  EffectMap_c() {
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    SceneObjectClass_c* meshes = g_SceneObjectClasses.GetClass("mesh");
    for (int i = 0; i < kEffects; ++i) {
      SceneAnimMesh_c* crate = SceneAnimMeshCreate("crate.msh", 0, meshes);
      crate->AddRef();
      WorldAddObject(crate);
      m_Crates.push_back(crate);
    }
    Move(0.0);
  }
  ~EffectMap_c() {
    RemoveEffects();
    for (SceneAnimMesh_c* crate : m_Crates) crate->Release();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
  }

  void AddEffects() {
    for (SceneAnimMesh_c* crate : m_Crates) {
      SceneFx_c* fx = SceneFxNewAttached("bench", crate, 0.0, nullptr, 0);
      fx->AddRef();
      fx->Start();
      m_Effects.push_back(fx);
    }
  }
  void RemoveEffects() {
    for (SceneFx_c* fx : m_Effects) {
      WorldDeleteObject(fx);
      fx->Release();
    }
    m_Effects.clear();
  }
  // Every crate on its circle at the time, refiled.
  void Move(double time) {
    D3DXMATRIX m;
    for (size_t i = 0; i < m_Crates.size(); ++i) {
      const float a = static_cast<float>(time) + 0.01f * static_cast<float>(i);
      const float x = 8.0f + 48.0f * static_cast<float>(i % 32) / 32.0f,
                  z = 8.0f + 1.5f * static_cast<float>(i / 32);
      m_Crates[i]->SetTransform(
          *D3DXMatrixTranslation(&m, x + 2.0f * std::cos(a), 1000.0f, z + 2.0f * std::sin(a)));
      WorldUpdateObject(m_Crates[i]);
    }
  }
  void Frame(double time) {
    Move(time);
    for (SceneFx_c* fx : m_Effects) fx->Update(kFrame);
  }

 private:
  TesselWorld_c* m_pWorld;
  std::vector<SceneAnimMesh_c*> m_Crates;
  std::vector<SceneFx_c*> m_Effects;
};

void BM_SceneFxFrame(benchmark::State& state) {
  static const bool started = Start();
  if (!started) {
    state.SkipWithError("cannot start the effects");
    return;
  }
  EffectMap_c map;
  double withEffects = 0.0, alone = 0.0, time = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    map.AddEffects();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) map.Frame(time += kFrame);
    const auto t1 = Clock::now();
    state.PauseTiming();
    map.RemoveEffects();
    const auto t2 = Clock::now();
    for (int i = 0; i < kFrames; ++i) map.Move(time += kFrame);
    const auto t3 = Clock::now();
    withEffects += std::chrono::duration<double>(t1 - t0).count();
    alone += std::chrono::duration<double>(t3 - t2).count();
    state.ResumeTiming();
  }
  state.counters["ratio"] = alone > 0.0 ? withEffects / alone : 0.0;
  state.counters["frame_ms"] = withEffects * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
}
BENCHMARK(BM_SceneFxFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
