// ClientAreaSpellBench.cpp -- the client's instant area Apply with 128 actors in reach against the
// bare sphere query it makes.
//
// The map is a level world of 4 x 4 tiles with the world's and the game's object classes and 128
// walking characters within 3 units of the caster, each with role-playing data (every other one
// an enemy of the caster, a tenth of them dead) and a bounding sphere of its own. Every iteration
// applies a sun burst of radius 4 (touch effects with no templates behind their names, so what is
// measured is the area's own work: the search, the hostility and health tests and the effect
// lookups) at a target outside the reach. The baseline runs the same FindObjectsInSphere query
// alone. "ratio" is the Apply's time over the query's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <random>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "objects/hxObjectClasses.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgVocabulary.h"
#include "scene/ModuleScene.h"
#include "spells/hxCast.h"
#include "spells/hxSpellAreas.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kTiles = 4;
constexpr int kActors = 128;
constexpr float kRadius = 4.0f;

class AreaMap_c {
 public:
  AreaMap_c() {
    g_SceneObjectClasses.Clear();
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    ResetObjectIdTables();
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    std::mt19937 random(74);
    std::uniform_real_distribution<float> offset(-2.0f, 2.0f);
    m_pCaster = Character(RPG_ALIGNMENT_GOOD, D3DXVECTOR4(30.0f, 1.0f, 30.0f, 1.0f), 50.0f);
    m_pTarget = Character(RPG_ALIGNMENT_EVIL, D3DXVECTOR4(50.0f, 1.0f, 30.0f, 1.0f), 50.0f);
    for (int i = 0; i < kActors - 1; ++i)
      Character(i % 2 ? RPG_ALIGNMENT_EVIL : RPG_ALIGNMENT_NEUTRAL,
                D3DXVECTOR4(30.0f + offset(random), 1.0f, 30.0f + offset(random), 1.0f),
                i % 10 ? 50.0f : 0.0f);
    m_pSpell =
        new hxSpell_AreaInstantDamage_c<rpgSpellInfo_fire_sun_burst_c>(new rpgSpellInfo_fire_sun_burst_c);
    m_pSpell->m_pInfo->m_Record.m_Radius = {kRadius, kRadius};
    m_pSpell->m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH].Push(String256_c("no_such_effect"));
    m_pCast = new hxCast_c(false);
    CastSetSpell(m_pCast, m_pCaster, m_pSpell, -1);
    m_pCast->m_fFirst = 1.0f;
  }
  ~AreaMap_c() {
    m_pCast->Release();
    delete m_pSpell;
    for (NPC_c* character : m_Characters) {
      m_pWorld->RemoveObject(character);
      character->Release();
    }
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    ResetObjectIdTables();
    g_SceneObjectClasses.Clear();
  }
  void Apply() { m_pSpell->Apply(m_pCast, m_pTarget, D3DXVECTOR4(0, 0, 0, 1)); }
  int32_t Query() const {
    SceneObject_c* found[kAreaActorsMost];
    const uint32_t actors = 1u << g_SceneObjectClasses.GetClass("actor")->m_iIndex;
    return m_pWorld->FindObjectsInSphere(BoundingSphere_t(m_pCaster->GetScenePosition(), kRadius), found,
                                         kAreaActorsMost, actors);
  }

 private:
  NPC_Walker_c* Character(int32_t alignment, const D3DXVECTOR4& at, float health) {
    const auto id = static_cast<uint32_t>(m_Characters.size() + 1);
    auto* walker = new NPC_Walker_c(id, "walker");
    auto* rpg = new rpgCharacterInfo_c;
    rpg->m_iAlignment = alignment, rpg->m_uNetworkId = id, rpg->m_fHealth = health;
    walker->m_pRpgData = rpg;
    walker->PlaceAt(at);
    m_Spheres.emplace_back(at, 0.5f);
    walker->m_pSphere = &m_Spheres.back();
    walker->m_pBox = nullptr;
    walker->AddRef();
    walker->EnterWorld();
    m_Characters.push_back(walker);
    return walker;
  }

  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Characters;
  std::deque<BoundingSphere_t> m_Spheres;
  NPC_Walker_c* m_pCaster = nullptr;
  NPC_Walker_c* m_pTarget = nullptr;
  hxSpell_c* m_pSpell = nullptr;
  hxCast_c* m_pCast = nullptr;
};

void BM_ClientAreaApply(benchmark::State& state) {
  AreaMap_c map;
  double applies = 0.0, queries = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    map.Apply();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(map.Query());
    const auto t2 = Clock::now();
    applies += std::chrono::duration<double>(t1 - t0).count();
    queries += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = queries > 0.0 ? applies / queries : 0.0;
}
BENCHMARK(BM_ClientAreaApply)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
