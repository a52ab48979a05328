// ColWorldTestSupport.h -- scene classes paired with collision classes, collision objects with a
// box of their own, and a collision world made current, for the tests of the collision world and
// its classes.
#pragma once
#include <memory>
#include <vector>

#include "scene/ColWorld.h"

namespace coltest {

inline D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
inline D3DXVECTOR4 D(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 0.0f); }

inline BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(P(x0, y0, z0), P(x1, y1, z1));
}

// A scene object of a scene class, standing for what collision objects are made for.
class SourceObject_c : public SceneObject_c {
 public:
  explicit SourceObject_c(SceneObjectClass_c* objectClass) : SceneObject_c(objectClass) {}
  void OnTransformChanged() override {}
};

// A collision object with a box of its own, filed by it.
class BoxColObject_c : public ColObject_c {
 public:
  BoxColObject_c(SceneObject_c* source, const BoundingBox_t& box, uint32_t flags = 1)
      : ColObject_c(source, flags) {
    m_Box = box;
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// A collision world of 8-unit tiles made current for the test's life; its objects are created
// with a source of the scene class and added to it.
class CurrentColWorld_c {
 public:
  explicit CurrentColWorld_c(int32_t gridX = 16, int32_t gridY = 4, int32_t gridZ = 16)
      : m_pWorld(new ColWorld_c(8, 8, 8, 65536)) {
    m_pWorld->Init(gridX, gridY, gridZ);
    m_pPrevious = g_pCurrentColWorld;
    g_pCurrentColWorld = m_pWorld;
  }
  ~CurrentColWorld_c() {
    m_pWorld->RemoveAllObjects();
    g_pCurrentColWorld = m_pPrevious;
    m_pWorld->Release();
  }
  ColWorld_c* operator->() { return m_pWorld; }
  ColWorld_c* Get() { return m_pWorld; }

 private:
  ColWorld_c* m_pWorld;
  SceneWorld_c* m_pPrevious;
};

}  // namespace coltest
