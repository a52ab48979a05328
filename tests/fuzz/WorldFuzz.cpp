// WorldFuzz.cpp -- fuzz target: the level world reader on any bytes.
//
// The input is a world file as tools/WorldFixtures.h writes it: the header, the registry transfer
// and the world as an owning pointer, whose body holds the land grid, the landscape with its
// texture objects, the tiles and the class lists of patches and lights. Every path must end in a
// world that works (queried, then released) or in the stream's error with no world left, or in a
// fatal error the readers are meant to give: a wrong label, another major version, a pointer to
// an object the stream never carried. A read that a fatal error cuts short would have ended with
// the process: it runs with leak detection off, and only an input that ends without a fatal error
// is read a second time with leak detection on. The classes are lit and lights, so light links
// are read, made and undone too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "collision/BoundingVolumes.h"
#include "core/CallbackLists.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "tests/fuzz/FuzzStoredLevel.h"
#include "tools/WorldFixtures.h"

namespace {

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

// One read of the input; true when a fatal error cut it short. A cut-short read leaves lights
// outside every world.
bool ReadOnce(const uint8_t* data, size_t size) {
  return FuzzStoredLevelRead(data, size, Use, FuzzDestroyLiveLights);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStoredWorldInstall();
    g_WarningCallbacks.Add(fuzzstream::Quiet);
    WorldFixtureRegisterClasses();
    // Every class is lit and the light class lights, as the scene module's start sets them from
    // the classes' flags, so the read lights and patches are linked to each other and clearing
    // the world unlinks them.
    ModuleScene_c* scene = GetModuleScene();
    scene->m_uLitClassMask = scene->m_uLightClassMask = 0;
    for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
      const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
      if (!objectClass) continue;
      scene->m_uLitClassMask |= objectClass->m_uMask;
      if (objectClass->m_uFlags & SCENE_CLASS_LIGHT) scene->m_uLightClassMask |= objectClass->m_uMask;
    }
    return true;
  }();
  (void)once;
  FuzzStoredWorldReadTwice(ReadOnce, data, size);
  return 0;
}
