// WorldTestSupport.h -- the level world's test fixture: the land patches' class, test object
// classes and objects, and a way to write land heights.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "collision/BoundingVolumes.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

namespace worldtest {

// An object with a box of its own that counts what its world asks of it.
class BoxObject_c : public SceneSpotlitObject_c {
 public:
  explicit BoxObject_c(SceneObjectClass_c* objectClass, int* destroyed = nullptr)
      : SceneSpotlitObject_c(objectClass), m_pDestroyed(destroyed) {
    m_pBox = &m_Box;
  }
  ~BoxObject_c() override {
    if (m_pDestroyed) ++*m_pDestroyed;
  }
  void AddCollision() override { ++m_iCollisionAdds; }
  void RemoveCollision() override { ++m_iCollisionRemovals; }
  void OnDelete() override { ++m_iDeletes; }
  void SetBox(float x0, float y0, float z0, float x1, float y1, float z1) {
    m_Box = BoundingBox_t(D3DXVECTOR4(x0, y0, z0, 1), D3DXVECTOR4(x1, y1, z1, 1));
  }

  BoundingBox_t m_Box;
  int* m_pDestroyed;
  int m_iCollisionAdds = 0;
  int m_iCollisionRemovals = 0;
  int m_iDeletes = 0;
};

// Collects warnings while it lives.
class Warnings {
 public:
  Warnings();
  ~Warnings();
  const std::vector<std::string>& Texts() const;
};

class WorldTest : public testing::Test {
 protected:
  void TearDown() override { SetCurrentTesselWorld(nullptr, false); }

  // Writes the raw height of a land cell.
  static void SetRaw(int32_t cx, int32_t cz, int16_t raw) { LandGridCell(cx, cz)->m_iHeight = raw; }

  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  SceneSpotlitClass_c m_BoxClass{"box", 5, &g_SceneObjectClasses};
};

}  // namespace worldtest

// Vectors in test messages.
inline void PrintTo(const D3DXVECTOR4& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
