// TesselWorld.h -- the world of the current map, as far as the core's forwarding functions reach it.
#pragma once
#include "scene/SceneWorld.h"

class SceneObject_c;

class TesselWorld_c : public SceneWorld_c {
 public:
  // Tiles of 16 x 2047 x 16 units.
  TesselWorld_c();
  // Marks the object removed (once) and takes it out of the world; false for null or an object
  // already removed.
  virtual bool DeleteObject(SceneObject_c* object);
};

// The current world that the world module keeps, or null.
extern TesselWorld_c* g_pTesselWorld;
