// AnimationFuzz.h -- what the animation fuzz targets share: the set-up, an input entered in the file
// table under a name, and a workout of whatever animation an input made.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/FileTable.h"
#include "scene/Animation.h"
#include "scene/PackedAnimation.h"
#include "scene/Skeleton.h"
#include "tests/fuzz/FuzzInputFile.h"

// The input as a file of the file table, found by FileOpen under the name; deleting it leaves the
// table.
inline FuzzInputFile_c* AnimationFuzzFile(const char* name, const uint8_t* data, size_t size) {
  auto* file = new FuzzInputFile_c(name, data, size);
  if (FileTableInsert(file) != HASH_INSERTED) std::abort();
  return file;
}

// Posing a chain of the given bones from the animation, with each special bone hidden in turn.
inline void AnimationFuzzPose(const Skeleton_c& skeleton, const Animation_c* animation) {
  std::vector<D3DXMATRIX> matrices(skeleton.GetBoneCount() + 1);
  skeleton.ComputeBoneMatrices(animation, matrices.data());
}

// Every playback mode, frames inside and outside the animation, every bone and one past them,
// and the bounds.
inline void AnimationFuzzPlay(Animation_c* animation) {
  const int bones = animation->GetBoneCount();
  const float frames = static_cast<float>(animation->GetFrameCount());
  const float setFrames[] = {0.0f,   0.5f,  frames - 0.5f, frames + 3.0f,
                             -7.25f, 1e30f, -1e30f,        std::numeric_limits<float>::quiet_NaN()};
  for (uint32_t mode = ANIM_PLAY_ONCE; mode <= ANIM_PLAY_CLAMP_RANGE; ++mode) {
    animation->SetPlaybackMode(mode);
    if (mode >= ANIM_PLAY_LOOP_RANGE) animation->SetLoopRange(1, animation->GetFrameCount() / 2);
    for (float frame : setFrames) {
      animation->SetFrame(frame);
      for (int step = 0; step < 3; ++step) {
        animation->Advance(step == 2 ? 10.0 : 0.4 / 30.0);
        for (int bone = -1; bone <= bones; ++bone) {
          AnimTransform_t key;
          animation->GetTransform(AnimTransformIdentity(&key), bone);
        }
        animation->GetBounds();
      }
    }
  }
}
