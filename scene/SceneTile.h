// SceneTile.h -- a tile of the scene world: per-class lists of the objects placed in it.
#pragma once
#include "scene/SceneObject.h"

struct SceneTileEntry_t {
  SceneObject_c* m_pObject;
  SceneTileEntry_t* m_pNext;
};

class SceneTile_c {
 public:
  static constexpr int kClassCount = 32;
  // The head of each class's entry list, or null.
  SceneTileEntry_t* m_pEntries[kClassCount] = {};
};
