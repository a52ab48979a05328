// FuzzStoredLevel.h -- for the fuzz targets that read a whole level world: the read of the input
// as the game's load reads it, and what each ending must leave. Header only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/WorldFixtures.h"

// Reads the input as a world file (the registry, then the world as an owning pointer). A world
// that was read is current: it is handed to use(world), then made no longer current and released.
// When a fatal error cut the read short, the world its body made current (holding the reader's
// reference and the current one) is released and strays() destroys what else the read left
// outside every world. Any other ending that leaves a current world, a land grid in use or a live
// light is a finding. True when a fatal error cut the read short.
template <typename Use_t, typename Strays_t>
bool FuzzStoredLevelRead(const uint8_t* data, size_t size, Use_t&& use, Strays_t&& strays) {
  TesselWorld_c* world = nullptr;
  if (FuzzStoredWorldRead("world.bin", data, size, kWorldStreamVersion, [&world](Readable_c& stream) {
        SerializerTransferRegistry(stream, false);
        SerializerTransferObject(stream, world);
      })) {
    if (TesselWorld_c* current = g_pTesselWorld) {
      SetCurrentTesselWorld(nullptr, false);
      current->Release();
    }
    strays();
    return true;
  }
  if (world) {
    if (g_pTesselWorld != world) std::abort();
    use(world);
    SetCurrentTesselWorld(nullptr, false);
    world->Release();
  }
  if (g_pTesselWorld || LandGridUseCount() != 0 || SceneLightNextLive(nullptr)) std::abort();
  return false;
}
