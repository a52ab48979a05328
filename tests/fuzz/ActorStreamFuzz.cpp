// ActorStreamFuzz.cpp -- fuzz target: stored actors and animated actors on any bytes.
//
// The input is a stream as tools/ActorFixtures.h writes it: after the header and the registry
// transfer, one owning pointer to a scene object, read into an animated actor of the fixtures'
// character kind (a stream naming a plain actor makes one). Whatever was read is then updated
// for a few frames, its states played and blended, and released. Every path must end in the
// stream's error or in a fatal error the readers are meant to give, and leave nothing behind.
#include <cstdint>
#include <cstring>

#include "core/MissingFile.h"
#include "core/Serializer.h"
#include "scene/SceneObject.h"
#include "scene/TesselAnimatedActor.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/ActorFixtures.h"

namespace {

TesselAnimStorage_c* g_pStorage = nullptr;

// A stored animation reference of another kind of name ends in the animation maker's fatal
// error, as in the mesh objects' target; the others are the stream readers'.
void ReturnFromFatal(const char* text) {
  static const char kAnimationName[] = "Unknown extension in animation name '";
  if (g_bFuzzStreamArmed && std::strncmp(text, kAnimationName, sizeof(kAnimationName) - 1) == 0) {
    // The loaders the jump leaves never close their scopes of who asks for files.
    MissingFileAskersClear();
    std::longjmp(g_FuzzStreamReturn, 1);
  }
  fuzzstream::ReturnFromFatal(text);
}

bool Setup() {
  FuzzStreamReadInstall();
  SetFatalErrorHook(ReturnFromFatal);
  ActorFixturesStart();
  g_pStorage = new TesselAnimStorage_c;
  ActorFixturesStorage(g_pStorage);
  return true;
}

void Exercise(SceneObject_c* object) {
  auto* actor = dynamic_cast<TesselActor_c*>(object);
  if (!actor) return;
  for (int i = 0; i < 4; ++i) actor->Update(0.05);
  auto* animated = dynamic_cast<TesselAnimatedActor_c*>(actor);
  if (!animated) return;
  animated->PlayAnimState(AnimCode("walk"), 0, 0);
  animated->PlayAnimState(AnimCode("wave"), 0, 1);
  for (int i = 0; i < 4; ++i) {
    animated->Update(0.05);
    animated->GetInstance().MarkDirty();
    animated->GetAnimation();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  auto* actor = new TesselAnimatedActor_c(nullptr, nullptr);
  actor->InitAnimations(g_pStorage, 1, 1, 1);
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, kActorFixtureVersion);
  SceneObject_c* object = actor;
  bool failed = true;
  // As a world's load: the owners the stream made that no holder took go at its end.
  SceneObjectLoadBegin();
  const bool whole = FuzzStreamReadCaught([&] {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      SerializerTransferObject(*stream, object);
      failed = stream->HasError();
    }
    g_bFuzzStreamArmed = false;
    SceneObjectLoadEnd();
  });
  if (!whole) object = nullptr;
  delete stream;
  delete file;
  SerializerReset();
  if (!failed) Exercise(object);
  if (object && object != actor) object->Release();
  actor->Release();
  return 0;
}
