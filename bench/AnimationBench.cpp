// AnimationBench.cpp -- a frame of a 60-bone packed animation: advance, sample every bone and skin
// the skeleton, against the same frame with every cursor rewound first, so that each stream's
// key is searched from its first key.
//
// BM_PackedAnimationFrame reports the incremental frames' time (32 frames an iteration). Each
// iteration then plays the same 32 frames on a second instance whose cursors are rewound before
// every frame (a frame set below every key, then the frame itself); the "ratio" counter is the
// rewound frames' time divided by the incremental ones' (the aim: at least 2), and "us_frame" one
// incremental frame in microseconds. The animation loops over 300 frames with a key every frame
// in each of its 120 streams (40-bit keys), as a character's mocap loop would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "scene/PackedAnimation.h"
#include "scene/Skeleton.h"
#include "tools/AnimationFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBones = 60;
constexpr int kFrames = 300;
constexpr int kFramesPerIteration = 32;

void BuildChain(Skeleton_c* skeleton) {
  std::vector<std::string> names;
  std::vector<SkeletonBoneEntry_t> bones;
  for (int i = 0; i < kBones; ++i) names.push_back("bone" + std::to_string(i));
  for (int i = 0; i < kBones; ++i)
    bones.push_back(
        {names[i].c_str(), static_cast<uint32_t>(i > 0 ? i - 1 : 0), D3DXVECTOR3(1.0f * i, 0, 0), 0});
  AnimationFilesBuildSkeleton(skeleton, bones);
}

void BM_PackedAnimationFrame(benchmark::State& state) {
  AnimInitializeUnpacker();
  AnimInstancePoolsInit(kAnimInstancePoolCount, kAnimInstancePoolGroups);
  Skeleton_c skeleton;
  BuildChain(&skeleton);
  AnimationData_i* data =
      AnimationFilesMakePacked(AnimationFilesWave(kBones, kFrames, 1), AnimKey40_t::kType, nullptr);
  Animation_c* incremental = data->CreateAnimation();
  Animation_c* rewound = data->CreateAnimation();
  for (Animation_c* animation : {incremental, rewound}) animation->SetPlaybackMode(ANIM_PLAY_LOOP);
  std::vector<D3DXMATRIX> matrices(kBones);
  const double dt = 1.0 / 30.0;
  double incrementalSeconds = 0.0, rewoundSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int f = 0; f < kFramesPerIteration; ++f) {
      incremental->Advance(dt);
      skeleton.ComputeBoneMatrices(incremental, matrices.data());
      benchmark::DoNotOptimize(matrices.data());
    }
    auto middle = Clock::now();
    for (int f = 0; f < kFramesPerIteration; ++f) {
      float next = rewound->GetFrame() + 1.0f;
      if (next >= static_cast<float>(kFrames)) next -= static_cast<float>(kFrames);
      rewound->SetFrame(-1.0f);  // below every key: each cursor goes back to its first key
      rewound->SetFrame(next);
      skeleton.ComputeBoneMatrices(rewound, matrices.data());
      benchmark::DoNotOptimize(matrices.data());
    }
    auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    incrementalSeconds += s;
    rewoundSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = incrementalSeconds > 0.0 ? rewoundSeconds / incrementalSeconds : 0.0;
  state.counters["us_frame"] =
      state.iterations() ? incrementalSeconds / (state.iterations() * kFramesPerIteration) * 1e6 : 0.0;
  incremental->Destroy();
  rewound->Destroy();
  data->Release();
  AnimInstancePoolsShutdown();
}

}  // namespace

BENCHMARK(BM_PackedAnimationFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
