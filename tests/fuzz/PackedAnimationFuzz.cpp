// PackedAnimationFuzz.cpp -- fuzz target: the ".bca" reader on any bytes.
//
// The input is a ".bca" file. Whatever loads is played in every mode, sampled at every track and
// posed on a skeleton of as many bones; its boxes are computed again over a small figure whose
// vertices name bones past the skeleton too. Inputs
// of another major version or another label are passed over: both are the stream layer's fatal
// errors, not the reader's.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Report.h"
#include "core/Serialize.h"
#include "tests/fuzz/AnimationFuzz.h"

namespace {
void NoFatal(const char*) { std::abort(); }

bool Setup() {
  SetFatalErrorHook(NoFatal);
  AnimInitializeUnpacker();
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  uint32_t version = 0, label = 0;
  if (size >= 4) std::memcpy(&version, data, 4);
  if (size >= 9) std::memcpy(&label, data + 5, 4);
  if (size >= 4 && (version >> 16) != 2) return 0;
  if (size >= 9 && label != LabelHash("PackedAnimation")) return 0;
  FuzzInputFile_c* file = AnimationFuzzFile("fuzz.bca", data, size);
  if (AnimationData_i* loaded = PackedAnimationLoad("fuzz.bca")) {
    Animation_c* animation = loaded->CreateAnimation();
    AnimationFuzzPlay(animation);
    Skeleton_c skeleton;
    skeleton.Allocate(animation->GetBoneCount() + 1);
    for (int bone = 1; bone < skeleton.GetBoneCount(); ++bone) skeleton.GetBone(bone).m_uParent = bone - 1;
    animation->SetHideMask(0x3F);
    AnimationFuzzPose(skeleton, animation);
    AnimSkinVertex_t vertices[3] = {};
    for (AnimSkinVertex_t& vertex : vertices) {
      vertex.m_auBones[0] = 1;
      vertex.m_afWeights[0] = 255.0f;
      vertex.m_auBones[1] = 9999;
    }
    // Boxes walk every frame: only for inputs of a size a test runs through quickly.
    if (animation->GetFrameCount() <= 1000) loaded->CalcBoxes(AnimSkinSource_t{&skeleton, vertices, 3});
    animation->Destroy();
    if (loaded->GetRefCount() != 1) std::abort();
    loaded->Release();
  }
  delete file;
  return 0;
}
