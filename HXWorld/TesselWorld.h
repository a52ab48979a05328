// TesselWorld.h -- the world of the current map, as far as the core's forwarding functions reach it.
#pragma once
#include "scene/SceneWorld.h"

class SceneObject_c;

class TesselWorld_c : public SceneWorld_c {
 public:
  // Enters a world object into the world's lists (the list of its class).
  virtual void AddObject(SceneObject_c* object);
  // Runs the object's own detach step, then takes it out of the world's lists.
  virtual void RemoveObject(SceneObject_c* object);
  // Re-enters a moved object into the world's light and shadow lists.
  virtual void ReindexObject(SceneObject_c* object);
  // Flags the object for deletion, detaches it and removes it.
  virtual void DeleteObject(SceneObject_c* object);
};

// The current world that the world module keeps, or null.
extern TesselWorld_c* g_pTesselWorld;
