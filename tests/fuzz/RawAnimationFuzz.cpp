// RawAnimationFuzz.cpp -- fuzz target: the ".bsa" reader on any bytes.
//
// The input is a ".bsa" file. Whatever loads is played in every mode and sampled at every bone,
// and clones of it too. Inputs of another major version, or whose labels are not where the reader
// looks for them, are passed over: those are the stream layer's fatal errors, not the reader's.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/RawAnimation.h"
#include "tests/fuzz/AnimationFuzz.h"

namespace {
void NoFatal(const char*) { std::abort(); }

bool Setup() {
  SetFatalErrorHook(NoFatal);
  return true;
}

uint32_t U32At(const uint8_t* data, size_t at) {
  uint32_t value;
  std::memcpy(&value, data + at, 4);
  return value;
}

// The header's label at 4, then each frame's label, 4 + 28 bytes a bone apart, as far as the
// input reaches.
bool LabelsInPlace(const uint8_t* data, size_t size) {
  if (size >= 4 && (U32At(data, 0) >> 16) != 2) return false;
  if (size >= 8 && U32At(data, 4) != LabelHash("AnimationHeader")) return false;
  if (size < 20) return true;
  const uint64_t frames = U32At(data, 8), frameBytes = 4 + 28ull * U32At(data, 12);
  for (uint64_t f = 0, at = 20; f < frames && at + 4 <= size; ++f, at += frameBytes)
    if (U32At(data, at) != LabelHash("AnimationFrame")) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (!LabelsInPlace(data, size)) return 0;
  FuzzInputFile_c* file = AnimationFuzzFile("fuzz.bsa", data, size);
  if (RawAnimationData_c* loaded = RawAnimationDataLock("fuzz.bsa")) {
    Animation_c* animation = loaded->CreateAnimation();
    AnimationFuzzPlay(animation);
    Animation_c* clone = animation->Clone();
    AnimationFuzzPlay(clone);
    clone->Destroy();
    animation->Destroy();
    if (loaded->GetRefCount() != 1) std::abort();
    loaded->Release();
  }
  delete file;
  return 0;
}
