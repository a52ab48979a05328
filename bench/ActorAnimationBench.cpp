// ActorAnimationBench.cpp -- a frame of 200 animated actors, each playing three animation states
// (a whole-body walk, an idle fading out under it, an upper-body wave): the actors' Update and
// GetAnimation, then every bone of the blend sampled, against the same three animations of each
// actor advanced and mixed straight through a blender and a gluer and sampled alike.
//
// BM_ActorAnimationFrame reports the actors' frame time. Each iteration then runs the plain frame
// on the same animations; the "ratio" counter is the actors' time divided by the plain one (the
// cost of the states, their fades, sound triggers and placement over the bare blend), and
// "us_actor" one actor's frame in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "scene/AnimationBlender.h"
#include "scene/AnimationGluer.h"
#include "scene/PackedAnimation.h"
#include "scene/Skeleton.h"
#include "scene/TesselAnimatedActor.h"
#include "tools/ActorFixtures.h"
#include "tools/AnimationFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kActors = 200;

struct Plain_t {
  Animation_c* m_apAnimations[3];
  AnimationBlender_c m_Bottom, m_Top;
  AnimationGluer_c m_Gluer;
};

void BM_ActorAnimationFrame(benchmark::State& state) {
  ActorFixturesStart();
  AnimInstancePoolsInit(kAnimInstancePoolCount, kAnimInstancePoolGroups);
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  TesselAnimStorage_c storage;
  ActorFixturesStorage(&storage);
  // Three states that keep playing: the idle fades out under the walk for a long time.
  for (const char* code : {"walk", "idle", "wave"})
    storage.Get(AnimStateFromString(code))->SetFlag(ANIM_STATE_LOOPING, true);
  storage.Get(AnimCode("idle"))->SetFlag(ANIM_STATE_FADE_OUT, true);
  storage.Get(AnimCode("idle"))->m_dFadeOut = 1000.0;
  const int bones = figure.m_Skeleton.GetBoneCount();
  std::vector<TesselAnimatedActor_c*> actors;
  std::vector<Plain_t*> plain;
  for (int i = 0; i < kActors; ++i) {
    auto* actor = new TesselAnimatedActor_c(nullptr, nullptr);
    actor->InitAnimations(&storage, 1, 1, 1);
    actor->GetInstance().SetSkeleton(&figure.m_Skeleton);
    actor->PlayAnimState(AnimCode("idle"), 0, 0);
    actor->PlayAnimState(AnimCode("walk"), 0, 0);
    actor->PlayAnimState(AnimCode("wave"), 0, 1);
    actor->Update(0.01 * (i % 7));
    actors.push_back(actor);
    auto* p = new Plain_t;
    TesselAnimInstance_c& instance = actor->GetInstance();
    p->m_apAnimations[0] = instance.Get(AnimCode("walk"))->GetCurrentAnimation()->Clone();
    p->m_apAnimations[1] = instance.Get(AnimCode("idle"))->GetCurrentAnimation()->Clone();
    p->m_apAnimations[2] = instance.Get(AnimCode("wave"))->GetCurrentAnimation()->Clone();
    p->m_Gluer.SetSkeletonMask(figure.m_Skeleton);
    plain.push_back(p);
  }
  AnimTransform_t pose;
  const double dt = 1.0 / 30.0;
  double actorSeconds = 0.0, plainSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (TesselAnimatedActor_c* actor : actors) {
      actor->Update(dt);
      actor->GetInstance().MarkDirty();
      Animation_c* blend = actor->GetAnimation();
      for (int b = 0; b < bones && blend; ++b) benchmark::DoNotOptimize(blend->GetTransform(&pose, b));
    }
    auto middle = Clock::now();
    for (Plain_t* p : plain) {
      for (Animation_c* animation : p->m_apAnimations) animation->Advance(dt);
      p->m_Bottom.Clear();
      p->m_Top.Clear();
      p->m_Bottom.Add(p->m_apAnimations[0], 0.7f);
      p->m_Bottom.Add(p->m_apAnimations[1], 0.3f);
      p->m_Top.Add(p->m_apAnimations[2], 1.0f);
      p->m_Gluer.SetBottom(&p->m_Bottom);
      p->m_Gluer.SetTop(&p->m_Top);
      for (int b = 0; b < bones; ++b) benchmark::DoNotOptimize(p->m_Gluer.GetTransform(&pose, b));
    }
    auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    actorSeconds += s;
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = plainSeconds > 0.0 ? actorSeconds / plainSeconds : 0.0;
  state.counters["us_actor"] = state.iterations() ? actorSeconds / (state.iterations() * kActors) * 1e6 : 0.0;
  for (TesselAnimatedActor_c* actor : actors) actor->Release();
  for (Plain_t* p : plain) {
    p->m_Gluer.SetTop(nullptr);
    p->m_Gluer.SetBottom(nullptr);
    for (Animation_c* animation : p->m_apAnimations) animation->Destroy();
    delete p;
  }
  storage.Clear();
  AnimInstancePoolsShutdown();
}

}  // namespace

BENCHMARK(BM_ActorAnimationFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
