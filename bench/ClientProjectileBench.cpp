// ClientProjectileBench.cpp -- a frame of 200 client projectiles over a land map against the 200
// sweeps their frame asks of the collision world, issued alone.
//
// The map is a level world of 4 x 4 tiles of flat land at y = 1 with its collision, with the
// world's and the game's object classes. Every iteration launches 200 projectiles 2 to 10 units
// above the land in random directions at 6 units a second, none with a caster and no game client
// to report to, and runs their class update for one frame of 1/30 s. The baseline sweeps the same
// 200 spheres along the same steps (ColSweepSphere with the projectiles' class mask). The
// reported time is the frame's; "ratio" is the frame's time over the sweeps' (what a projectile's
// frame costs beyond its sweep: the move, the world's re-filing, the life and its reports).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "objects/hxObjectClasses.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "spells/hxProjectile.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kTiles = 4;
constexpr int kProjectiles = 200;
constexpr double kFrame = 1.0 / 30.0;
constexpr float kSpeed = 6.0f;

struct Shot_t {
  D3DXVECTOR4 at;
  D3DXVECTOR4 direction;
};

std::vector<Shot_t> Shots() {
  std::mt19937 random(73);
  std::uniform_real_distribution<float> xz(2.0f, 62.0f), y(3.0f, 11.0f), d(-1.0f, 1.0f);
  std::vector<Shot_t> shots;
  for (int i = 0; i < kProjectiles; ++i)
    shots.push_back({D3DXVECTOR4(xz(random), y(random), xz(random), 1.0f),
                     D3DXVECTOR4(d(random), d(random) - 0.5f, d(random), 0.0f)});
  return shots;
}

class ProjectileMap_c {
 public:
  ProjectileMap_c() {
    g_SceneObjectClasses.Clear();
    g_ColObjectClasses.Clear();
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    ResetObjectIdTables();
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    for (int z = 0; z < kTiles * 16; ++z)
      for (int x = 0; x < kTiles * 16; ++x) LandGridCell(x, z)->m_iHeight = 16;
    m_pWorld->RefreshLandObjects();
    auto* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        for (int piece = 0; patch && piece < 4; ++piece)
          collision->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        if (patch) m_pWorld->ReleaseLandObject(patch, false);
      }
  }
  ~ProjectileMap_c() {
    m_pWorld->RemoveCollisionEntries();
    g_pCurrentColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    ResetObjectIdTables();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
  }
  void Launch(const std::vector<Shot_t>& shots) {
    for (const Shot_t& shot : shots) {
      auto* projectile = new hxProjectile_Damage_c(nullptr);
      projectile->m_fSpeed = kSpeed;
      WorldAddObject(projectile);
      projectile->Launch(shot.at, shot.direction);
      m_Flying.push_back(projectile);
    }
  }
  void Frame() {
    for (hxProjectile_c* projectile : m_Flying) projectile->UpdateInList(kFrame);
  }
  void Clear() {
    for (hxProjectile_c* projectile : m_Flying) WorldDeleteObject(projectile);
    m_Flying.clear();
    ResetObjectIdTables();
  }
  int Sweeps(const std::vector<Shot_t>& shots) const {
    ColFilter_t filter;
    QueryFilterInit(&filter);
    filter.classMask = hxProjectile_c::SweepClassMask();
    int hits = 0;
    for (const Shot_t& shot : shots) {
      const float length =
          std::sqrt(shot.direction.x * shot.direction.x + shot.direction.y * shot.direction.y +
                    shot.direction.z * shot.direction.z);
      const float scale = static_cast<float>(kSpeed * kFrame) / length;
      const D3DXVECTOR4 motion(shot.direction.x * scale, shot.direction.y * scale, shot.direction.z * scale,
                               0.0f);
      const BoundingSphere_t sphere(shot.at, 0.15f);
      ColHit_t hit = {};
      hits += ColSweepSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &sphere, &motion);
    }
    return hits;
  }

 private:
  TesselWorld_c* m_pWorld = nullptr;
  std::vector<hxProjectile_c*> m_Flying;
};

void BM_ClientProjectileFrame(benchmark::State& state) {
  const std::vector<Shot_t> shots = Shots();
  ProjectileMap_c map;
  double frames = 0.0, sweeps = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    map.Launch(shots);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    map.Frame();
    const auto t1 = Clock::now();
    state.PauseTiming();
    map.Clear();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(map.Sweeps(shots));
    const auto t3 = Clock::now();
    frames += std::chrono::duration<double>(t1 - t0).count();
    sweeps += std::chrono::duration<double>(t3 - t2).count();
    state.ResumeTiming();
  }
  state.counters["ratio"] = sweeps > 0.0 ? frames / sweeps : 0.0;
}
BENCHMARK(BM_ClientProjectileFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
