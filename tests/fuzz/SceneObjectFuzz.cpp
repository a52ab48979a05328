// SceneObjectFuzz.cpp -- fuzz target: stored scene objects on any bytes.
//
// The input is a scene-object stream as tools/SceneFixtures.h writes it: after the header and the
// registry transfer, a count (up to 64) of owning pointers to scene objects. Each object is read
// through the light body: its 48 bytes, the spotlit part with its own-light record (the 464-byte
// state or a reference), its owner and the SceneObject_c part. Only the light factory is listed, so
// every object the stream makes is a light; after the input every light there is is destroyed.
// Every path must end in the stream's error or in a fatal error the readers are meant to give.
#include <cstdint>
#include <cstdlib>

#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/SceneFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStoredWorldInstall();
    SerializerListClear();
    static SerializerInstance_c<SceneLight_c> s_Lights("SceneLight_c", SceneLight_c::Serialize);
    static SceneObjectClass_Light_c s_LightClass(0, &g_SceneObjectClasses);
    return true;
  }();
  (void)once;
  FuzzStoredWorldRead("fuzz.bin", data, size, kSceneFixtureVersion, FuzzStoredObjectsRead<64>);
  // Every light the input made.
  FuzzDestroyLiveLights();
  return 0;
}
