// SceneObject.h -- the reference-counted root of every object placed in a scene world.
#pragma once
#include <cstdint>

#include "core/Memory.h"

// Flag bits of SceneObject_c::m_uFlags that the scene update reads and writes.
enum SceneObjectFlag_t : uint32_t {
  SCENE_OBJECT_TRANSIENT_MARK = 2,    // set and cleared within one update
  SCENE_OBJECT_VISIBLE = 4,           // the object has been told it is in view
  SCENE_OBJECT_NOT_COLLECTED = 8,     // never collected, held or told
  SCENE_OBJECT_NOTIFY_NOW = 16,       // a notification was requested in this tick
  SCENE_OBJECT_NOTIFY_PREVIOUS = 32,  // a notification was requested in the previous tick
  SCENE_OBJECT_DELETED = 64,          // flagged for deletion by the world
};

class SceneObject_c : public ComObject_c {
 public:
  // Told when the object comes into view (true) or leaves it (false); most classes ignore it.
  virtual void OnVisibilityChanged(bool visible) {}
  // The object's own step before it leaves the world's lists; most classes have none.
  virtual void Detach() {}

  uint32_t m_uFlags = 0;
  uint32_t m_uUpdateStamp = 0;  // the stamp of the last update that collected the object
  int m_iClassIndex = -1;       // the object's class (0..31), or -1 before it has one
};
