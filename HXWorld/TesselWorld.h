// TesselWorld.h -- the world of the current map, as far as the core's forwarding functions reach it.
#pragma once
#include "HXWorld/TileSlotPool.h"
#include "scene/SceneWorld.h"

class SceneObject_c;

class TesselWorld_c : public SceneWorld_c {
 public:
  // Tiles of 16 x 2047 x 16 units, 180000 tile entries.
  TesselWorld_c();
  ~TesselWorld_c() override;

  // A tile in a slot of the pool; null when all 2048 are in use.
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override;
  void DeleteTile(SceneTile_c* tile) override;
  // Marks the object removed (once) and takes it out of the world; false for null or an object
  // already removed.
  bool DeleteObject(SceneObject_c* object) override;

 private:
  TileSlotPool m_TilePool;
};

// The current world that the world module keeps, or null.
extern TesselWorld_c* g_pTesselWorld;
