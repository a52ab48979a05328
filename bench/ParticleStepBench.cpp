// ParticleStepBench.cpp -- one fixed step of a full particle pool against a plain loop.
//
// The pool is filled by 64 systems of 256 particles each, whose effect has four tick operators
// (size, rotation and colour speeds, a speed limit). Each iteration times one step of every system
// (ParticleUpdateAll) and then a structure-of-arrays loop doing the same arithmetic on as many
// particles (age, lifetime test, motion, the four operators, the box); the reported time is the
// step's, and the "ratio" counter is the plain loop's time over the step's (the aim: at least
// 0.67, the pool's blocks, chains and operator calls costing at most 1.5 times the bare
// arithmetic). Both take their minimum and maximum inline, not as library calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "core/MathUtil.h"
#include "core/ConsoleCommand.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSystems = 64;
constexpr int kPerSystem = 256;
constexpr int kCount = kSystems * kPerSystem;

const char* const kScript[] = {
    "particle_effect_declare bench",
    "particle_effect bench",
    "particle_emissionrate 256",
    "particle_emissionlimit 256",
    "particle_spawn_randomtime 30000 0",
    "particle_spawn_boxvelocity 0 0.01 0 0.01 0.01 0.01",
    "particle_exec_sizespeed 0.0001 0 30000",
    "particle_exec_rotationspeed 0.01 0 30000",
    "particle_exec_colorspeed 0 0 0 -0.00001 0 30000",
    "particle_exec_speedlimit -1 -1 -1 1 1 1",
};

// The same work on plain arrays.
struct Plain_t {
  std::vector<float> x, y, z, vx, vy, vz, r, g, b, a;
  std::vector<int16_t> age, life, size, sizeY;
  std::vector<uint16_t> rotation;
  explicit Plain_t(int n)
      : x(n),
        y(n),
        z(n),
        vx(n, 0.01f),
        vy(n, 0.01f),
        vz(n, 0.01f),
        r(n, 1),
        g(n, 1),
        b(n, 1),
        a(n, 1),
        age(n),
        life(n, 30000),
        size(n, 512),
        sizeY(n, 512),
        rotation(n) {}
  void Step(float* box) {
    const int n = static_cast<int>(x.size());
    const int sizeStep = static_cast<int>(0.0001f * 512.0f);
    const int turn = static_cast<int>(0.01f * 32768.0f / 3.1415927f);
    for (int i = 0; i < n; ++i) {
      if (++age[i] > life[i]) continue;
      x[i] += vx[i], y[i] += vy[i], z[i] += vz[i];
      const float t = age[i];
      if (t <= 30000.0f) {
        size[i] = static_cast<int16_t>(size[i] + sizeStep);
        sizeY[i] = static_cast<int16_t>(sizeY[i] + sizeStep);
        rotation[i] = static_cast<uint16_t>(rotation[i] + turn);
        a[i] += -0.00001f;
      }
      vx[i] = FloatMax(FloatMin(vx[i], 1.0f), -1.0f);
      vy[i] = FloatMax(FloatMin(vy[i], 1.0f), -1.0f);
      vz[i] = FloatMax(FloatMin(vz[i], 1.0f), -1.0f);
      box[0] = FloatMin(x[i], box[0]), box[1] = FloatMin(y[i], box[1]), box[2] = FloatMin(z[i], box[2]);
      box[3] = FloatMax(x[i], box[3]), box[4] = FloatMax(y[i], box[4]), box[5] = FloatMax(z[i], box[5]);
    }
  }
};

void BM_FullPoolStep(benchmark::State& state) {
  GetModuleParticles()->Init();
  for (const char* line : kScript) ConsoleExecuteLine(line);
  Effect_t* effect = ParticleEffectFind("bench");
  std::vector<Emitter_t*> systems;
  for (int i = 0; i < kSystems; ++i) {
    Emitter_t* system = ParticleSystemCreate();
    ParticleSystemSetEffect(system, effect);
    systems.push_back(system);
  }
  ParticleUpdateAll(true, kParticleStep + 1e-6, nullptr);  // fills the pool
  Plain_t plain(kCount);
  double stepSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ParticleUpdateAll(true, kParticleStep + 1e-6, nullptr);
    double step = std::chrono::duration<double>(Clock::now() - start).count();
    float box[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
    start = Clock::now();
    plain.Step(box);
    benchmark::DoNotOptimize(box);
    plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    stepSeconds += step;
    state.SetIterationTime(step);
  }
  state.counters["particles"] = ParticleGetManager().m_iLiveTotal;
  state.counters["ratio"] = stepSeconds > 0 ? plainSeconds / stepSeconds : 0;
  for (Emitter_t* system : systems) ParticleSystemFree(system, true);
  GetModuleParticles()->Shutdown();
}
BENCHMARK(BM_FullPoolStep)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
