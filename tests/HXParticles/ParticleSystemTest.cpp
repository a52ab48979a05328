// ParticleSystemTest.cpp -- the pool, emission, steps, boxes, restarts and release of systems.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles_local.h"
#include "collision/ViewFrustum.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXParticles/ParticleTestSupport.h"

namespace {

using test::ParticleTest;

// Counts the system's particles after each of n steps.
std::vector<int> Counts(Emitter_t* system, int steps) {
  std::vector<int> counts;
  for (int i = 0; i < steps; ++i) {
    ParticleTest::Step();
    counts.push_back(system->m_iLiveCount);
  }
  return counts;
}

class ParticleSystemTest : public ParticleTest {};

TEST_F(ParticleSystemTest, EmissionDelayAndLimitByTable) {
  struct Case {
    const char* script;
    int steps;
    std::vector<int> counts;
  };
  const Case cases[] = {
      // Rate 0.25: the accumulator starts at 0.75, so the first step emits, then every fourth.
      {"particle_emissionrate 0.25", 9, {1, 1, 1, 1, 2, 2, 2, 2, 3}},
      // Delay 3: nothing for three steps.
      {"particle_emissionrate 1\nparticle_lifetime 0 3", 5, {0, 0, 0, 1, 2}},
      // The limit pauses emission without the accumulator growing.
      {"particle_emissionrate 2\nparticle_emissionlimit 3", 4, {1, 3, 3, 3}},
      // A lifetime of 2 steps of emission (ages 0..2).
      {"particle_emissionrate 1\nparticle_lifetime 2 0", 5, {1, 2, 3, 3, 3}},
      // No emission by rate with layer 0x1000.
      {"particle_emissionrate 5\nparticle_layer 4096", 3, {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    Effect_t* effect = Effect("e" + std::to_string(n++), c.script);
    Emitter_t* system = ParticleSystemCreate();
    ASSERT_TRUE(ParticleSystemSetEffect(system, effect));
    EXPECT_EQ(Counts(system, c.steps), c.counts) << c.script;
    ParticleSystemFree(system, true);
  }
}

// A file may hold any delay: the most negative one neither overflows when it is turned into the
// held-back age nor when the system ages past the largest age.
TEST_F(ParticleSystemTest, DelaysOfAnySizeGiveDefinedAges) {
  Effect_t* effect = Effect("delays", "particle_emissionrate 1");
  Emitter_t* system = ParticleSystemCreate();
  effect->m_iDelay = INT32_MIN;
  ASSERT_TRUE(ParticleSystemSetEffect(system, effect));
  EXPECT_EQ(system->m_iAge, INT32_MAX);
  Step();
  EXPECT_EQ(system->m_iAge, INT32_MAX);
  effect->m_iDelay = INT32_MAX;
  ASSERT_TRUE(ParticleSystemSetEffect(system, effect));
  EXPECT_EQ(system->m_iAge, -INT32_MAX);
  Step();
  EXPECT_EQ(system->m_iAge, -INT32_MAX + 1);
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, ParticleLivesSixtyStepsAndAStepIsAtMostOnePerCall) {
  Effect_t* effect = Effect("one", "particle_emissionrate 1\nparticle_emissionlimit 1");
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, effect);
  Step();
  Particle_t* p = system->m_pYoungest;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Age(), 1);
  for (int i = 0; i < 59; ++i) Step();
  EXPECT_EQ(p->Age(), 60);
  EXPECT_TRUE(p->m_uFlags & PARTICLE_ALIVE);
  Step();  // the age would pass 60: freed after this step's emission was held back by the limit
  EXPECT_EQ(system->m_iLiveCount, 0);
  Step();
  ASSERT_EQ(system->m_iLiveCount, 1);
  EXPECT_EQ(system->m_pYoungest->Age(), 1);

  // 0.1 s takes one step and drops the rest; two calls of 0.02 s take none, then one.
  ParticleManager_t& m = ParticleGetManager();
  m.m_dAccumulator = 0.0;
  int age = system->m_iAge;
  ParticleUpdateAll(true, 0.1, nullptr);
  EXPECT_EQ(system->m_iAge, age + 1);
  m.m_dAccumulator = 0.0;
  ParticleUpdateAll(true, 0.02, nullptr);
  EXPECT_EQ(system->m_iAge, age + 1);
  ParticleUpdateAll(true, 0.02, nullptr);
  EXPECT_EQ(system->m_iAge, age + 2);
  EXPECT_NEAR(m.m_dAccumulator, 0.04 - 1.0 / 30.0, 1e-9);
  // Switched off, no step is taken.
  ParticleEnableUpdate(false);
  ParticleUpdateAll(true, 0.1, nullptr);
  EXPECT_EQ(system->m_iAge, age + 2);
  ParticleEnableUpdate(true);
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, BoxHasTheMinimumWidthAndNegativeCoordinates) {
  Effect_t* effect = Effect(
      "box", "particle_emissionrate 1\nparticle_emissionlimit 1\nparticle_spawn_boxposition -3 0 0 0 0 0");
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, effect);
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._41 = -10.0f;
  ParticleSystemSetTransform(system, m);
  Step();
  // The particle at x = -13 (size 1: extent 1); the system itself at -10 is the box's right end.
  EXPECT_FLOAT_EQ(system->m_BoxMin.x, -14.0f);
  EXPECT_FLOAT_EQ(system->m_BoxMax.x, -10.0f);
  EXPECT_FLOAT_EQ(system->m_BoxMin.y, -1.0f);
  EXPECT_FLOAT_EQ(system->m_BoxMax.y, 1.0f);
  ParticleSystemFree(system, true);

  // Every box is at least 0.1 wide: a particle of size 0 on the system, or 0.05 beside it.
  struct Narrow {
    const char* position;
    float minX, maxX;
  };
  const Narrow narrow[] = {{"0 0 0 0 0 0", 5.0f, 5.1f},
                           {"0.05 0 0 0 0 0", 5.0f, 5.1f},
                           {"-0.05 0 0 0 0 0", 4.95f, 5.05f},
                           {"0.5 0 0 0 0 0", 5.0f, 5.5f}};
  int n = 0;
  for (const Narrow& c : narrow) {
    Effect_t* point = Effect("point" + std::to_string(n++),
                             std::string("particle_emissionrate 1\nparticle_emissionlimit 1\n") +
                                 "particle_spawn_randomsize 0 0\nparticle_spawn_boxposition " + c.position);
    Emitter_t* dot = ParticleSystemCreate();
    ParticleSystemSetEffect(dot, point);
    D3DXMATRIX at;
    ParticleSystemSetTransform(dot, *D3DXMatrixTranslation(&at, 5.0f, 2.0f, -3.0f));
    Step();
    ASSERT_EQ(dot->m_iLiveCount, 1) << c.position;
    EXPECT_FLOAT_EQ(dot->m_BoxMin.x, c.minX) << c.position;
    EXPECT_FLOAT_EQ(dot->m_BoxMax.x, c.maxX) << c.position;
    EXPECT_FLOAT_EQ(dot->m_BoxMin.y, 2.0f) << c.position;
    EXPECT_FLOAT_EQ(dot->m_BoxMax.y, 2.1f) << c.position;
    EXPECT_NEAR(dot->m_BoxMax.z - dot->m_BoxMin.z, 0.1f, 1e-6f) << c.position;
    ParticleSystemFree(dot, true);
  }

  // A system that never had particles keeps the empty box it was made with.
  Emitter_t* empty = ParticleSystemCreate();
  ParticleSystemSetEffect(empty, Effect("quiet", "particle_layer 4096"));
  Step();
  EXPECT_EQ(empty->m_BoxMax.x, FLT_MAX * -1) << "a system without particles keeps its box";
  ParticleSystemFree(empty, true);
}

// A turned, scaled and moved system: its box holds every particle's place in the world, is tight
// along the axis it is turned about, takes no particle without a place, and comes out the same
// from whole blocks and particle by particle (a ground kill that never strikes has no block form).
TEST_F(ParticleSystemTest, TurnedSystemsBoxHoldsEveryParticle) {
  const std::string script =
      "particle_emissionrate 6\nparticle_emissionlimit 90\nparticle_spawn_randomsize 0 0\n"
      "particle_spawn_boxposition -2 -1 -3 2 1 3\nparticle_spawn_boxvelocity -0.2 -0.2 -0.2 0.2 0.2 0.2\n"
      "particle_exec_speedlimit -0.1 -0.1 -0.1 0.1 0.1 0.1";
  std::vector<float> boxes[2];
  for (int run = 0; run < 2; ++run) {
    GetModuleParticles()->Shutdown();
    ASSERT_TRUE(GetModuleParticles()->Init());
    crt::srand(3);
    Emitter_t* system = ParticleSystemCreate();
    ASSERT_TRUE(ParticleSystemSetEffect(
        system, Effect("turned", script + (run ? "\nparticle_exec_groundkill -1e30" : ""))));
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.6f);
    turn._41 = 5.0f, turn._42 = 20.0f, turn._43 = -7.0f;
    ParticleSystemSetTransform(system, turn);
    ParticleSystemSetScale(system, 2.0f);
    const D3DXMATRIX& m = system->m_ScaledWorld;
    for (int step = 0; step < 12; ++step) {
      // From the seventh step on one particle has lost its place: it never enters the box.
      if (step == 6)
        for (int a = 0; a < 3; ++a) system->m_pYoungest->Position(a) = std::nanf("");
      Step();
      float lowY = FLT_MAX, highY = -FLT_MAX;
      int seen = 0;
      for (int c = 0; c < 3; ++c)
        ASSERT_FALSE(std::isnan((&system->m_BoxMin.x)[c]) || std::isnan((&system->m_BoxMax.x)[c])) << step;
      for (Particle_t* p = system->m_pYoungest; p; p = ParticleAt(p->Previous()), ++seen) {
        const float q[3] = {p->Position(0), p->Position(1), p->Position(2)};
        if (std::isnan(q[0])) continue;
        for (int c = 0; c < 3; ++c) {
          const float w = q[0] * m.m[0][c] + q[1] * m.m[1][c] + q[2] * m.m[2][c] + m.m[3][c];
          EXPECT_LE((&system->m_BoxMin.x)[c], w) << "step " << step << " axis " << c;
          EXPECT_GE((&system->m_BoxMax.x)[c], w) << "step " << step << " axis " << c;
          if (c == 1) lowY = std::min(lowY, w), highY = std::max(highY, w);
        }
      }
      ASSERT_EQ(seen, system->m_iLiveCount);
      EXPECT_FLOAT_EQ(system->m_BoxMin.y, std::min(lowY, 20.0f)) << "step " << step;
      EXPECT_FLOAT_EQ(system->m_BoxMax.y, std::max(highY, 20.0f)) << "step " << step;
      boxes[run].insert(boxes[run].end(), {system->m_BoxMin.x, system->m_BoxMin.y, system->m_BoxMin.z,
                                           system->m_BoxMax.x, system->m_BoxMax.y, system->m_BoxMax.z});
    }
    EXPECT_GT(system->m_iLiveCount, 40) << "the effect fills more than a block";
    ParticleSystemFree(system, true);
  }
  EXPECT_EQ(boxes[0], boxes[1]);
}

// Systems of many effects stepped in one pass, their effects interleaved: every particle grows by
// its own effect's step, also after the effect's step has changed between two passes.
TEST_F(ParticleSystemTest, SystemsOfManyEffectsEachTakeTheirOwnTicks) {
  constexpr int kEffects = 7;
  Effect_t* effects[kEffects];
  for (int k = 0; k < kEffects; ++k)
    effects[k] = Effect("grow" + std::to_string(k),
                        "particle_emissionrate 9\nparticle_emissionlimit 40\nparticle_spawn_randomsize 1 0\n"
                        "particle_exec_sizespeed 0.0" +
                            std::to_string(k + 1) + " 0 1000");
  std::vector<Emitter_t*> systems;
  for (int i = 0; i < 3 * kEffects; ++i) {
    systems.push_back(ParticleSystemCreate());
    ParticleSystemSetEffect(systems.back(), effects[(i * 3) % kEffects]);
  }
  auto check = [&](const char* when) {
    for (Emitter_t* system : systems) {
      const Effect_t* effect = system->m_pEffect;
      const int step = FloatToInt(effect->m_aTick[0].m_afParam[0] * 512.0f);
      int seen = 0;
      for (Particle_t* p = system->m_pYoungest; p; p = ParticleAt(p->Previous()), ++seen)
        ASSERT_EQ(p->Size(), 512 + p->Age() * step) << effect->m_szName << " " << when;
      EXPECT_GT(seen, 0) << effect->m_szName;
    }
  };
  for (int i = 0; i < 4; ++i) Step();
  check("in the first passes");
  // The systems of one effect alone for a pass, then a new step for that effect: its particles
  // grow by the new step from their present size in the pass after it.
  std::vector<Emitter_t*> kept;
  for (Emitter_t* system : systems)
    if (system->m_pEffect == effects[2])
      kept.push_back(system);
    else
      ParticleSystemFree(system, true);
  systems = kept;
  Step();
  check("alone");
  for (Emitter_t* system : systems)
    for (Particle_t* p = system->m_pYoungest; p; p = ParticleAt(p->Previous()))
      p->Size() = 512 - p->Age() * 2;
  effects[2]->m_aTick[0].m_afParam[0] = -2.0f / 512.0f;
  Step();
  check("after the change");
  for (Emitter_t* system : systems) ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, TransformLosesItsScaleAndTheSystemScaleComesFirst) {
  Emitter_t* system = ParticleSystemCreate();
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, 2.0f, 2.0f, 2.0f);
  m._41 = 10.0f, m._42 = 4.0f;
  ParticleSystemSetTransform(system, m);
  EXPECT_FLOAT_EQ(system->m_World._11, 1.0f);
  EXPECT_FLOAT_EQ(system->m_World._41, 10.0f);
  EXPECT_FLOAT_EQ(system->m_PrevPosition.y, 4.0f);
  ParticleSystemSetScale(system, 3.0f);
  EXPECT_FLOAT_EQ(system->m_ScaledWorld._22, 3.0f);
  EXPECT_FLOAT_EQ(system->m_ScaledWorld._41, 10.0f);
  // A particle in system space lands at scale x position + translation when moved into the world.
  Effect_t* effect = Effect("world", "particle_layer 5\nparticle_spawn_boxposition 1 0 0 0 0 0");
  Particle_t* p = ParticleSpawn(system, effect);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->m_uFlags & PARTICLE_WORLD);
  EXPECT_FLOAT_EQ(p->Position(0), 13.0f);
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, RestartAfterTheLastParticleDies) {
  Effect_t* effect = Effect("restart",
                            "particle_emissionrate 1\nparticle_lifetime 1 0\nparticle_restarttime 5\n"
                            "particle_spawn_randomtime 2 0");
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, effect);
  std::vector<int> counts = Counts(system, 12);
  // Emits in steps 1-2, each particle dies in its third step; when the last has gone the age
  // jumps to -5, and emission resumes five steps later.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 1}));
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, LingeringAndClear) {
  Effect_t* lingering = Effect("linger", "particle_emissionrate 1");
  Effect_t* dying = Effect("dies", "particle_emissionrate 1\nparticle_layer 33");
  dying->m_iIndex = 1;
  EXPECT_TRUE(ParticleEffectOutlivesStop(lingering));
  EXPECT_FALSE(ParticleEffectOutlivesStop(dying));

  // A plain clear of a visible system keeps lingering particles, drops those dying with it.
  Emitter_t* a = ParticleSystemCreate();
  ParticleSystemSetEffect(a, dying);
  Emitter_t* b = ParticleSystemCreate();
  ParticleSystemSetEffect(b, lingering);
  Step();
  Step();
  ParticleSystemClear(a, false);
  ParticleSystemClear(b, false);
  EXPECT_EQ(a->m_iLiveCount, 0);
  EXPECT_EQ(b->m_iLiveCount, 2);
  // A culled system loses everything.
  b->m_uFlags |= PSYS_CULLED;
  ParticleSystemClear(b, false);
  EXPECT_EQ(b->m_iLiveCount, 0);
  EXPECT_EQ(ParticleGetManager().m_iLiveTotal, 0);
  ParticleSystemFree(a, true);

  // Released, a lingering system keeps moving and frees itself in the step its last one dies.
  b->m_uFlags &= ~PSYS_CULLED;
  Step();
  const int systems = ParticleGetManager().m_iSystems;
  ParticleSystemFree(b, false);
  EXPECT_EQ(ParticleGetManager().m_iSystems, systems);
  for (int i = 0; i < 59; ++i) Step();
  EXPECT_EQ(ParticleGetManager().m_iSystems, systems);
  Step();
  EXPECT_EQ(ParticleGetManager().m_iSystems, systems - 1);
}

// A partial clear of a system of both kinds frees the dying effect's blocks; the survivors'
// chain is relinked around the freed slots, which another system may take at once.
TEST_F(ParticleSystemTest, APartialClearRelinksTheSurvivors) {
  Effect_t* lingering = Effect("linger2");
  Effect_t* dying = Effect("dies2", "particle_layer 33");
  dying->m_iIndex = 1;
  Emitter_t* system = ParticleSystemCreate();
  // Interleaved: linger, dies, linger, dies, linger (the youngest dies last but one).
  std::vector<Particle_t*> survivors;
  for (int i = 0; i < 5; ++i) {
    Particle_t* p = ParticleAlloc(system, i % 2 ? dying : lingering);
    ASSERT_NE(p, nullptr);
    if (!(i % 2)) survivors.push_back(p);
  }
  Particle_t* youngestDying = ParticleAlloc(system, dying);
  ASSERT_NE(youngestDying, nullptr);
  ParticleSystemClear(system, false);
  ASSERT_EQ(system->m_iLiveCount, 3);
  // From the young end back, exactly the survivors, each linked both ways.
  std::vector<Particle_t*> chain;
  for (Particle_t* p = system->m_pYoungest; p; p = ParticleAt(p->Previous())) {
    ASSERT_TRUE(p->m_uFlags & PARTICLE_ALIVE);
    if (Particle_t* next = ParticleAt(p->Next())) {
      EXPECT_EQ(ParticleAt(next->Previous()), p);
    }
    chain.insert(chain.begin(), p);
    ASSERT_LE(chain.size(), 3u);
  }
  EXPECT_EQ(chain, survivors);
  EXPECT_EQ(survivors.back()->Next(), kParticleNone);
  // Another system takes the freed slots; freeing the survivors touches none of its particles.
  Emitter_t* other = ParticleSystemCreate();
  std::vector<Particle_t*> others;
  for (int i = 0; i < 3; ++i) others.push_back(ParticleAlloc(other, dying));
  for (Particle_t* p : survivors) ParticleFree(p);
  EXPECT_EQ(other->m_iLiveCount, 3);
  EXPECT_EQ(other->m_pYoungest, others.back());
  for (size_t i = 1; i < others.size(); ++i) EXPECT_EQ(ParticleAt(others[i]->Previous()), others[i - 1]);
  ParticleSystemFree(other, true);
  ParticleSystemFree(system, true);
}

// A fresh child (not a copy of its parent) starts as an emitted particle of its effect does: with
// the system's motion when the effect inherits it (layer bit 0x800), at rest otherwise.
TEST_F(ParticleSystemTest, FreshChildrenTakeTheSystemsMotionAsEmittedOnesDo) {
  Emitter_t* system = ParticleSystemCreate();
  system->m_Motion = D3DXVECTOR4(1.0f, 2.0f, 3.0f, 0.0f);
  for (const auto& [layer, moves] : {std::pair{2048u, true}, std::pair{0u, false}}) {
    SCOPED_TRACE(layer);
    Effect_t* effect = Effect("child" + std::to_string(layer), "particle_layer " + std::to_string(layer));
    Particle_t* parent = ParticleAlloc(system, effect);
    ASSERT_NE(parent, nullptr);
    Particle_t* emitted = ParticleSpawn(system, effect);
    Particle_t* child = ParticleSpawnChild(system, effect, parent, false);
    ASSERT_NE(emitted, nullptr);
    ASSERT_NE(child, nullptr);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(child->Velocity(a), emitted->Velocity(a)) << a;
      EXPECT_EQ(child->Velocity(a), moves ? (&system->m_Motion.x)[a] : 0.0f) << a;
    }
  }
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, EndedEmissionFreesOnlyAReleasedSystem) {
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, Effect("ended", "particle_emissionrate 1"));
  // As a stream might hand it over: the flag alone does not free the owner's system.
  system->m_uFlags |= PSYS_EMISSION_ENDED;
  const int systems = ParticleGetManager().m_iSystems;
  Step();
  Step();
  EXPECT_EQ(ParticleGetManager().m_iSystems, systems);
  ParticleSystemFree(system, true);
  EXPECT_EQ(ParticleGetManager().m_iSystems, systems - 1);
}

TEST_F(ParticleSystemTest, AllocationRefusesBadIndexesAndKeepsBlocksToTheirEffect) {
  Effect_t* first = Effect("first");
  Effect_t* second = Effect("second");
  Emitter_t* system = ParticleSystemCreate();
  // Both effects have index 0: each gets its own block.
  Particle_t* a = ParticleAlloc(system, first);
  Particle_t* b = ParticleAlloc(system, second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ParticleGetEffect(a), first);
  EXPECT_EQ(ParticleGetEffect(b), second);
  EXPECT_NE(ParticleIndex(a) / 32, ParticleIndex(b) / 32);
  EXPECT_EQ(a->Next(), ParticleIndex(b));
  EXPECT_EQ(b->Previous(), ParticleIndex(a));

  second->m_iIndex = 16;
  EXPECT_EQ(ParticleAlloc(system, second), nullptr);
  second->m_iIndex = -1;
  EXPECT_EQ(ParticleAlloc(system, second), nullptr);
  second->m_iIndex = 0;

  ParticleFree(a);
  EXPECT_EQ(system->m_iLiveCount, 1);
  ParticleFree(a);  // a clear slot: nothing changes
  EXPECT_EQ(system->m_iLiveCount, 1);
  EXPECT_EQ(first->m_iLiveCount, 0);
  EXPECT_EQ(first->m_pBlocks, nullptr) << "an emptied block goes back";
  EXPECT_EQ(system->m_pYoungest, b);
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, PoolCapacityFollowsPicmipAndRunsOut) {
  EXPECT_EQ(ParticleGetManager().m_iCapacity, 16384);
  Effect_t* effect = Effect("fill");
  Emitter_t* system = ParticleSystemCreate();
  ParticleAlloc(system, effect);
  g_EngineSettings.m_iRPicmip = 1;
  ParticleFreeAll();
  ParticleRenderInit();
  g_EngineSettings.m_iRPicmip = 0;
  EXPECT_EQ(ParticleGetManager().m_iCapacity, 8192);
  EXPECT_EQ(system->m_iLiveCount, 0);
  for (int i = 0; i < 8192; ++i) ASSERT_NE(ParticleAlloc(system, effect), nullptr);
  EXPECT_EQ(ParticleAlloc(system, effect), nullptr);
  ParticleGatherStats();
  EXPECT_EQ(ParticleGetManager().m_iFullBlocks, 256);
  ParticleSystemFree(system, true);
  EXPECT_EQ(ParticleGetManager().m_iLiveTotal, 0);
}

TEST_F(ParticleSystemTest, CullingByFrustumPlanes) {
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, Effect("cull", "particle_emissionrate 1"));
  ViewFrustum_t frustum{};
  frustum.m_iPlaneCount = 1;
  // x + 5 >= 0 is inside; the box around the origin is inside.
  frustum.m_aPlanes[0][0] = 1.0f, frustum.m_aPlanes[0][3] = 5.0f;
  ParticleUpdateAll(true, kParticleStep + 1e-9, &frustum);
  EXPECT_FALSE(system->m_uFlags & PSYS_CULLED);
  frustum.m_aPlanes[0][3] = -5.0f;
  ParticleUpdateAll(true, kParticleStep + 1e-9, &frustum);
  EXPECT_TRUE(system->m_uFlags & PSYS_CULLED);
  system->m_uFlags |= PSYS_NEVER_CULLED;
  ParticleUpdateAll(true, kParticleStep + 1e-9, &frustum);
  EXPECT_FALSE(system->m_uFlags & PSYS_CULLED);
  ParticleSystemFree(system, true);
}

TEST_F(ParticleSystemTest, RandomRangeAndGroundEmission) {
  ParticleRandomSeed(0);
  EXPECT_EQ(ParticleRandomRange(3.0f, 3.0f), 3.0f);
  float first = ParticleRandomRange(0.0f, 1.0f);
  ParticleRandomSeed(0);
  EXPECT_EQ(ParticleRandomRange(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(ParticleRandomRange(0.0f, 1.0f), first) << "equal bounds do not advance the seed";

  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(
      system, Effect("ground", "particle_emissionrate 1\nparticle_layer 129\nparticle_emission_radius 2"));
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._41 = 10.0f, m._42 = 50.0f;
  ParticleSystemSetTransform(system, m);
  Step();
  Particle_t* p = system->m_pYoungest;
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->m_uFlags & PARTICLE_WORLD);
  EXPECT_EQ(p->Position(1), 0.0f) << "no ground function: height 0";
  EXPECT_LE(std::hypot(p->Position(0) - 10.0f, p->Position(2)), 2.0f + 1e-4f);
  ParticleSetGroundCallback([](float, float) { return 7.0f; });
  Step();
  EXPECT_EQ(system->m_pYoungest->Position(1), 7.0f);
  ParticleSetGroundCallback(nullptr);
  ParticleSystemFree(system, true);
}

// Systems, their list nodes, effects and their nodes come from the module's pools and go back.
TEST_F(ParticleSystemTest, RecordsComeFromTheModulesPools) {
  const ParticlePool_e pools[] = {PARTICLE_POOL_SYSTEMS, PARTICLE_POOL_SYSTEM_NODES, PARTICLE_POOL_EFFECTS,
                                  PARTICLE_POOL_EFFECT_NODES};
  int before[4];
  for (int i = 0; i < 4; ++i) before[i] = ParticlePoolCount(pools[i]);
  Effect_t* effect = Effect("pooled");
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemSetEffect(system, effect);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ParticlePoolCount(pools[i]), before[i] + 1) << i;
  ParticleSystemFree(system, true);
  ParticleEffectFree(effect);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ParticlePoolCount(pools[i]), before[i]) << i;
}

// A block whose tick operators all have a block form is stepped whole, an operator at a time;
// one with any other operator particle by particle. Both must leave every particle, chain link,
// free slot and box the same: here the same effect steps once whole and once with a ground kill
// that never strikes (it has no block form), each in a fresh module from the same draws, while
// particles shrink to death, age out, wait out delays, spin both ways and move.
TEST_F(ParticleSystemTest, BlocksSteppedWholeMatchTheParticleByParticleStep) {
  const std::string script =
      "particle_emissionrate 3\nparticle_emissionlimit 70\n"
      "particle_spawn_randomtime 20 12\nparticle_spawn_delaytime -1 2\nparticle_spawn_randomspin\n"
      "particle_spawn_randomsize 0.06 0.05\nparticle_spawn_boxvelocity 0 0 0 0.5 0.5 0.5\n"
      "particle_exec_sizespeed -0.003 0 100\nparticle_exec_rotationspeed 0.3 0 5\n"
      "particle_exec_colorspeed 0 0 0 -0.01 2 9\nparticle_exec_speedlimit -0.2 -0.2 -0.2 0.2 0.2 0.2\n"
      "particle_exec_sizespeedxy 0.002 -0.004 3 30 1 40";
  struct Run_t {
    std::vector<std::vector<int>> particles;  // per step: slot, age, sizes, rotation, links
    std::vector<std::vector<float>> places;   // per step: position, velocity, colour; then the box
  };
  auto run = [&](const std::string& extra) {
    GetModuleParticles()->Shutdown();
    EXPECT_TRUE(GetModuleParticles()->Init());
    crt::srand(7);
    Emitter_t* system = ParticleSystemCreate();
    EXPECT_TRUE(ParticleSystemSetEffect(system, Effect("mix", script + extra)));
    D3DXMATRIX at;
    ParticleSystemSetTransform(system, *D3DXMatrixTranslation(&at, 1.0f, -2.0f, 3.0f));
    Run_t out;
    ParticleManager_t& manager = ParticleGetManager();
    for (int step = 0; step < 45; ++step) {
      Step();
      std::vector<int> ints;
      std::vector<float> floats;
      for (int i = 0; i < manager.m_iCapacity; ++i) {
        const Particle_t& p = manager.m_pParticles[i];
        if (!(p.m_uFlags & PARTICLE_ALIVE)) continue;
        ints.insert(ints.end(), {i, p.Age(), p.Size(), p.SizeY(), p.Rotation(), p.Previous(), p.Next()});
        floats.insert(floats.end(), {p.Position(0), p.Position(1), p.Position(2)});
        floats.insert(floats.end(), {p.Velocity(0), p.Velocity(1), p.Velocity(2)});
        floats.insert(floats.end(), {p.Color(0), p.Color(1), p.Color(2), p.Color(3)});
      }
      floats.insert(floats.end(), {system->m_BoxMin.x, system->m_BoxMin.y, system->m_BoxMin.z,
                                   system->m_BoxMax.x, system->m_BoxMax.y, system->m_BoxMax.z});
      out.particles.push_back(ints);
      out.places.push_back(floats);
    }
    ParticleSystemFree(system, true);
    return out;
  };
  // Particles placed through the system's transform, particles in the world with a drawn alpha,
  // and a second speed limit with bounds of zero (signed zeros tell the minimum's rules apart).
  for (const char* layer : {"", "\nparticle_layer 4\nparticle_random_alpha 0.2 0.9",
                            "\nparticle_exec_speedlimit 0 -0.1 -0.05 0 0.1 0"}) {
    Run_t whole = run(layer);
    Run_t single = run(std::string(layer) + "\nparticle_exec_groundkill -1e30");
    ASSERT_EQ(whole.particles.size(), single.particles.size());
    size_t most = 0;
    for (size_t step = 0; step < whole.particles.size(); ++step) {
      EXPECT_EQ(whole.particles[step], single.particles[step]) << layer << " step " << step;
      EXPECT_EQ(whole.places[step], single.places[step]) << layer << " step " << step;
      most = std::max(most, whole.particles[step].size() / 7);
    }
    EXPECT_GT(most, 20u) << "the effect fills more than a block";
    EXPECT_LT(whole.particles.back().size() / 7, 70u) << "particles die on the way";
  }
}

// The step's inline minimum and maximum keep the library's rule: a NaN on either side gives the
// other value, so a NaN position never spoils a box and a NaN speed limit leaves the speed.
TEST(ParticleMinMax, FollowTheLibraryForNaN) {
  const float nan = std::nanf("");
  const float cases[][2] = {{1, 2}, {2, 1}, {-3, -3}, {nan, 4}, {4, nan}, {-FLT_MAX, FLT_MAX}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParticleMin(c[0], c[1]), std::fmin(c[0], c[1])) << c[0] << " " << c[1];
    EXPECT_EQ(ParticleMax(c[0], c[1]), std::fmax(c[0], c[1])) << c[0] << " " << c[1];
  }
  EXPECT_TRUE(std::isnan(ParticleMin(nan, nan)) && std::isnan(ParticleMax(nan, nan)));
}

}  // namespace
