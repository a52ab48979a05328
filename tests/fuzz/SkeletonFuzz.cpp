// SkeletonFuzz.cpp -- fuzz target: the skeleton reader on any bytes.
//
// The input is a skeleton file (a stream of version 4.8 holding a skeleton stream). Whatever is
// read, whole or in part, is posed by an animation with every hide mask bit and both root-motion
// flags, and gives a gluer its mask. Inputs of another major version, or whose label is neither
// skeleton label, are passed over: both are fatal errors the reader is meant to give.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/FileSystem.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/AnimationGluer.h"
#include "tests/fuzz/AnimationFuzz.h"

namespace {
void NoFatal(const char*) { std::abort(); }

// Every bone turned a little and moved one unit along x.
class TurnAnimation_c : public Animation_c {
 public:
  bool Advance(double) override { return true; }
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override {
    AnimTransformIdentity(out);
    out->m_qRotation = D3DXQUATERNION(0.0f, 0.1f * static_cast<float>(bone % 7), 0.0f, 1.0f);
    out->m_vTranslation.x = 1.0f;
    return out;
  }
  int GetFrameCount() const override { return 1; }
  int GetBoneCount() const override { return Skeleton_c::kMaxBones; }
  const char* GetName() const override { return ""; }
  Animation_c* Clone() const override { return nullptr; }
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }
};

bool Setup() {
  SetFatalErrorHook(NoFatal);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (size < 8) return 0;
  uint32_t version, label;
  std::memcpy(&version, data, 4);
  std::memcpy(&label, data + 4, 4);
  if ((version >> 16) != 4 || (label != LabelHash("Skeleton2") && label != LabelHash("Skeleton"))) return 0;
  FuzzInputFile_c* file = AnimationFuzzFile("fuzz.skl", data, size);
  {
    Skeleton_c skeleton;
    Readable_c stream(FileOpen("fuzz.skl"), 0x00040008);
    if (stream.Open()) {
      skeleton.Serialize(stream);
      for (int bone = 0; bone < skeleton.GetBoneCount(); ++bone)
        if (!std::memchr(skeleton.GetBone(bone).m_szName.Get(), 0, 32)) std::abort();
      TurnAnimation_c animation;
      for (uint32_t mask : {0u, 0x3Fu, 1u << SKELETON_HEAD, 1u << SKELETON_SPINE}) {
        animation.SetHideMask(0);
        animation.SetHideMask(mask);
        animation.SetMotionFlags(mask & 3);
        AnimationFuzzPose(skeleton, &animation);
      }
      AnimationGluer_c gluer;
      gluer.SetSkeletonMask(skeleton);
    }
  }
  delete file;
  return 0;
}
