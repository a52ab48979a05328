// AnimationMixFuzz.cpp -- fuzz target: the blender's and the gluer's stream bodies on any bytes.
//
// The first byte chooses the body (even: blender, odd: gluer); the rest is a stream file of
// version 1.x holding it. The animation references inside name files of a small media folder
// ("walk.bca", "walk.bsa") or others. Every input must end in the stream's error, in the fatal
// error of a name without an animation extension (turned into a return here), or in a blender or
// gluer that plays; whatever animations the body made are destroyed afterwards.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/AnimationBlender.h"
#include "scene/AnimationGluer.h"
#include "scene/RawAnimation.h"
#include "tests/fuzz/AnimationFuzz.h"
#include "tools/AnimationFiles.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;
std::string g_sMedia;

void ReturnFromFatal(const char* text) {
  const char kExpected[] = "Unknown extension in animation name '";
  if (!g_bArmed || std::strncmp(text, kExpected, sizeof(kExpected) - 1) != 0) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

void Quiet(const char*) {}
void RemoveMedia() { std::filesystem::remove_all(g_sMedia); }

bool Setup() {
  SetFatalErrorHook(ReturnFromFatal);
  g_WarningCallbacks.Add(Quiet);
  AnimInitializeUnpacker();
  g_sMedia =
      (std::filesystem::temp_directory_path() / ("morquist_mixfuzz_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(g_sMedia);
  std::atexit(RemoveMedia);
  const AnimationSource_t walk = AnimationFilesFigureWalk(20);
  AnimationData_i* packed = AnimationFilesMakePacked(walk, AnimKey56_t::kType, nullptr);
  RawAnimationData_c* raw = AnimationFilesMakeRaw(walk, nullptr);
  if (!AnimationFilesWrite(g_sMedia + "/walk.bca", kPackedAnimationVersion, packed) ||
      !AnimationFilesWrite(g_sMedia + "/walk.bsa", kRawAnimationVersion, raw) ||
      !AnimationFilesWrite(g_sMedia + "/run.bsa", kRawAnimationVersion, raw) ||
      !FileAddSearchPath(g_sMedia.c_str(), false, false))
    std::abort();
  packed->Release();
  raw->Release();
  return true;
}

void Play(Animation_c* animation) {
  animation->GetName();
  animation->SetFrame(1.5f);
  animation->GetFrame();
  animation->SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION);
  animation->GetBounds();
  for (int step = 0; step < 3; ++step) {
    animation->Advance(0.1);
    for (int bone = -1; bone <= animation->GetBoneCount() + 1 && bone < 300; ++bone) {
      AnimTransform_t key;
      animation->GetTransform(AnimTransformIdentity(&key), bone);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (size < 5) return 0;
  uint32_t version;
  std::memcpy(&version, data + 1, 4);
  if ((version >> 16) != 1) return 0;  // another major version is the stream layer's fatal error
  const bool gluing = data[0] & 1;
  FuzzInputFile_c* file = AnimationFuzzFile("fuzz.mix", data + 1, size - 1);
  auto* stream = new Readable_c(FileOpen("fuzz.mix"), 0x00010000);
  auto* blender = new AnimationBlender_c;
  auto* gluer = new AnimationGluer_c;
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && stream->Open()) {
    if (gluing)
      AnimationGluer_c::SerializeBody(*stream, gluer);
    else
      AnimationBlender_c::SerializeBody(*stream, blender);
    if (!stream->HasError()) {
      if (gluing)
        Play(gluer);
      else
        Play(blender);
    }
  }
  g_bArmed = false;
  delete stream;
  delete file;
  for (int i = 0; i < blender->GetCount(); ++i) blender->GetChannel(i).m_pAnimation->Destroy();
  delete blender;
  if (!gluer->Owns()) {
    if (Animation_c* top = gluer->GetTop()) top->Destroy();
    if (Animation_c* bottom = gluer->GetBottom()) bottom->Destroy();
  }
  delete gluer;
  SerializerReset();
  return 0;
}
