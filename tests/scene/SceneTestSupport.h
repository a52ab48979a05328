// SceneTestSupport.h -- test objects, emitters and worlds that record what the scene layer asks of
// them.
#pragma once
#include <functional>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "collision/BoundingVolumes.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneLight.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

namespace scenetest {

// A drawable object with a box of its own; counts its calls and destructions.
class TestObject_c : public SceneSpotlitObject_c {
 public:
  explicit TestObject_c(SceneObjectClass_c* objectClass, int* destroyed = nullptr)
      : SceneSpotlitObject_c(objectClass), m_pDestroyed(destroyed) {}
  ~TestObject_c() override {
    if (m_pDestroyed) ++*m_pDestroyed;
  }
  void OnTransformChanged() override {
    ++m_iTransformChanges;
    SceneSpotlitObject_c::OnTransformChanged();
  }
  void Update(double timeStep) override { m_Updates.push_back(timeStep); }
  void UpdateInList(double timeStep) override {
    ++m_iListUpdates;
    if (m_OnListUpdate) m_OnListUpdate(this);
  }
  void OnVisibilityChanged(bool visible) override { m_Visibility.push_back(visible); }
  void RemoveCollision() override { ++m_iCollisionRemovals; }
  void OnDelete() override { ++m_iDeletes; }

  // Gives the object a box and points its box pointer at it.
  void SetBox(const BoundingBox_t& box) {
    m_Box = box;
    m_pBox = &m_Box;
  }

  BoundingBox_t m_Box;
  int* m_pDestroyed;
  int m_iTransformChanges = 0;
  int m_iListUpdates = 0;
  int m_iCollisionRemovals = 0;
  int m_iDeletes = 0;
  std::vector<double> m_Updates;
  std::vector<bool> m_Visibility;
  std::function<void(TestObject_c*)> m_OnListUpdate;
};

// An emitter with settable switches.
class TestEmitter_c : public SceneEmitter_c {
 public:
  explicit TestEmitter_c(SceneObjectClass_c* objectClass) : SceneEmitter_c(objectClass) {}
  void OnTransformChanged() override { ++m_iPlacements; }
  bool IsFixed() const override { return m_bFixed; }
  const D3DXVECTOR4* GetBoxOffset() const override { return m_bBoxRelative ? &m_vOffset : nullptr; }

  bool m_bFixed = false;
  bool m_bBoxRelative = false;
  D3DXVECTOR4 m_vOffset{0, 0, 0, 0};
  int m_iPlacements = 0;
};

// A current world that records which objects it was asked to add, move and delete.
class RecordingWorld_c : public TesselWorld_c {
 public:
  RecordingWorld_c(int32_t nx, int32_t nz) : TesselWorld_c(nx, nz) {}
  void AddObject(SceneObject_c* object) override {
    m_Added.push_back(object);
    TesselWorld_c::AddObject(object);
  }
  void MoveObject(SceneObject_c* object) override {
    m_Moved.push_back(object);
    TesselWorld_c::MoveObject(object);
  }
  bool DeleteObject(SceneObject_c* object) override {
    m_Deleted.push_back(object);
    return TesselWorld_c::DeleteObject(object);
  }
  int Count(const std::vector<SceneObject_c*>& calls, const SceneObject_c* object) const {
    int n = 0;
    for (const SceneObject_c* call : calls) n += call == object;
    return n;
  }

  std::vector<SceneObject_c*> m_Added, m_Moved, m_Deleted;
};

// A plain world of heap tiles whose DeleteObject removes the object.
class TestWorld_c : public SceneWorld_c {
 public:
  TestWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t capacity = 4096)
      : SceneWorld_c(tileX, tileY, tileZ, capacity) {}
  ~TestWorld_c() override { FreeTiles(); }
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override { return new SceneTile_c(x, y, z); }
  void DeleteTile(SceneTile_c* tile) override { delete tile; }
  bool DeleteObject(SceneObject_c* object) override {
    RemoveObject(object);
    return true;
  }
};

// A collision world that records the proxies moved in it and removed from it.
class RecordingColWorld_c : public TestWorld_c {
 public:
  RecordingColWorld_c() : TestWorld_c(8, 8, 8) {}
  void MoveObject(SceneObject_c* object) override { m_Moved.push_back(object); }
  void RemoveObject(SceneObject_c* object) override { m_Removed.push_back(object); }
  std::vector<SceneObject_c*> m_Moved, m_Removed;
};

// A proxy that counts the transforms it is given.
class TestProxy_c : public SceneObject_c {
 public:
  TestProxy_c() : SceneObject_c(nullptr) {}
  void OnTransformChanged() override { ++m_iTransformChanges; }
  int m_iTransformChanges = 0;
};

inline D3DXMATRIX Translation(float x, float y, float z) {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

}  // namespace scenetest
