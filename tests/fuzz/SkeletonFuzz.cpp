// SkeletonFuzz.cpp -- fuzz target: the skeleton reader on any bytes.
//
// The input is a skeleton file (a stream of version 4.8 holding a skeleton stream). Every input
// must end in a skeleton read whole or in part, or in one of the two fatal errors the reader is
// meant to give (another major version, a label that is neither skeleton label), which are
// turned into returns here: both come before the reader allocates anything. Whatever is read is
// posed by an animation with hide masks and root-motion flags, and gives a gluer its mask.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/AnimationGluer.h"
#include "tests/fuzz/AnimationFuzz.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {
      "Skeleton_c::Serialize(): no known label found.",
      "Serializeable_c: archive '",
  };
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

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

void Pose(const Skeleton_c& skeleton) {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    SetFatalErrorHook(ReturnFromFatal);
    return true;
  }();
  (void)s_ready;
  FuzzInputFile_c* file = AnimationFuzzFile("fuzz.skl", data, size);
  auto* skeleton = new Skeleton_c;
  auto* stream = new Readable_c(FileOpen("fuzz.skl"), 0x00040008);
  g_bArmed = true;
  volatile bool read = false;  // set between setjmp and a jump back
  if (setjmp(g_Return) == 0 && stream->Open()) {
    skeleton->Serialize(*stream);
    read = true;
  }
  g_bArmed = false;
  if (read) Pose(*skeleton);
  delete stream;
  delete skeleton;
  delete file;
  SerializerReset();
  return 0;
}
