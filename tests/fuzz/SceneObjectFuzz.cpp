// SceneObjectFuzz.cpp -- fuzz target: stored scene objects on any bytes.
//
// The input is a scene-object stream as tools/SceneFixtures.h writes it: after the header and the
// registry transfer, a count (up to 64) of owning pointers to scene objects. Each object is read
// through the light body: its 48 bytes, the spotlit part with its own-light record (the 464-byte
// state or a reference), its owner and the SceneObject_c part. Only the light factory is listed, so
// every object the stream makes is a light; after the input every light there is is destroyed.
// Every path must end in the stream's error or in a fatal error the readers are meant to give.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Report.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/SceneFixtures.h"

namespace {

jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {
      "Label '",
      "Serializeable_c: archive '",
      "Serializer_c: Can't fixup pointer",
  };
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  std::longjmp(g_Return, 1);
}

void ReadObjects(Readable_c& stream) {
  SerializerTransferRegistry(stream, false);
  uint32_t count = 0;
  if (!stream.TransferValue(count) || count > 64) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    SceneObject_c* object = nullptr;
    SerializerTransferObject(stream, object);
  }
}

// Every light the input made: the references between lights are dropped first, then each light
// is destroyed once.
void DestroyAllLights() {
  for (SceneLight_c* light = SceneLightNextLive(nullptr); light; light = SceneLightNextLive(light)) {
    light->m_pOwnLight = nullptr;
    light->m_pOwner = nullptr;
  }
  while (SceneLight_c* light = SceneLightNextLive(nullptr)) light->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    SetFatalErrorHook(ReturnFromFatal);
    SerializerListClear();
    static SerializerInstance_c<SceneLight_c> s_Lights("SceneLight_c", SceneLight_c::Serialize);
    static SceneObjectClass_Light_c s_LightClass(0, &g_SceneObjectClasses);
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, kSceneFixtureVersion);
  g_bArmed = true;
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) ReadObjects(*stream);
  }
  g_bArmed = false;
  delete stream;  // gives the file's reference back
  delete file;
  SerializerReset();
  DestroyAllLights();
  return 0;
}
