// SceneWorld.h -- the scene world: every object of the current map, listed by class.
#pragma once
#include "core/Memory.h"
#include "scene/SceneObjectClass.h"

class SceneWorld_c : public ComObject_c {
 public:
  static constexpr int kClassCount = 32;
  SceneObjectList_t m_ClassObjects[kClassCount];
};

// The current scene world, or null.
extern SceneWorld_c* g_pSceneWorld;
