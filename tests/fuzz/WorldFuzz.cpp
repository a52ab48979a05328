// WorldFuzz.cpp -- fuzz target: the level world reader on any bytes.
//
// The input is a world file as tools/WorldFixtures.h writes it: the header, the registry transfer
// and the world as an owning pointer, whose body holds the land grid, the landscape with its
// texture objects, the tiles and the class lists of patches and lights. Every path must end in a
// world that works (queried, then released) or in the stream's error with no world left, or in a
// fatal error the readers are meant to give: a wrong label, another major version, a pointer to
// an object the stream never carried. A read that a fatal error cuts short would have ended with
// the process: it runs with leak detection off, and only an input that ends without a fatal error
// is read a second time with leak detection on.
#include <sanitizer/lsan_interface.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "collision/BoundingVolumes.h"
#include "core/CallbackLists.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/WorldFixtures.h"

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

void Quiet(const char*) {}

// What a world that was read must bear.
void Use(TesselWorld_c* world) {
  const int32_t cellsX = world->m_aiGridSize[0] * TesselWorld_c::kTileSize;
  for (float x : {-1.0f, 0.5f, float(cellsX) - 0.5f, 1e9f}) LandGetHeight(x, x * 0.5f);
  SceneObject_c* found[16];
  world->FindObjectsInSphere(BoundingSphere_t(D3DXVECTOR4(8, 1024, 8, 1), 40), found, 16, ~0u);
  world->AcquireAllTiles();
  if (FILE* sink = std::fopen("/dev/null", "w")) {
    world->ExportVRML(sink, nullptr, false);
    std::fclose(sink);
  }
}

// Lights a cut-short read made and left outside every world.
void DestroyStrayLights() {
  for (SceneLight_c* light = SceneLightNextLive(nullptr); light; light = SceneLightNextLive(light)) {
    light->m_pOwnLight = nullptr;
    light->m_pOwner = nullptr;
  }
  while (SceneLight_c* light = SceneLightNextLive(nullptr)) light->Destroy();
}

// One read of the input; true when a fatal error cut it short.
bool ReadOnce(const uint8_t* data, size_t size) {
  auto* file = new FuzzInputFile_c("world.bin", data, size);
  auto* stream = new Readable_c(file, kWorldStreamVersion);
  TesselWorld_c* world = nullptr;
  bool fatal = false;
  g_bArmed = true;
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      SerializerTransferObject(*stream, world);
    }
  } else {
    fatal = true;
  }
  g_bArmed = false;
  delete stream;  // gives the file's reference back
  delete file;
  SerializerReset();
  if (fatal) {
    // The world the body made and made current holds the reader's reference and the current one.
    if (TesselWorld_c* current = g_pTesselWorld) {
      SetCurrentTesselWorld(nullptr, false);
      current->Release();
    }
    DestroyStrayLights();
    return true;
  }
  if (world) {
    if (g_pTesselWorld != world) std::abort();
    Use(world);
    SetCurrentTesselWorld(nullptr, false);
    world->Release();
  }
  if (g_pTesselWorld || LandGridUseCount() != 0 || SceneLightNextLive(nullptr)) std::abort();
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    SetFatalErrorHook(ReturnFromFatal);
    g_WarningCallbacks.Add(Quiet);
    WorldFixtureRegisterClasses();
    return true;
  }();
  (void)once;
  __lsan_disable();
  const bool fatal = ReadOnce(data, size);
  __lsan_enable();
  if (!fatal) ReadOnce(data, size);
  return 0;
}
