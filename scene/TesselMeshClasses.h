// TesselMeshClasses.h -- the world's mesh classes "mesh" and "staticmesh": they draw their objects
// in view, update them once a frame, and fade the meshes that stand between the camera and a
// tracked object (the player's characters) down to "r_tree_blend" until they hide nobody.
//
// Each class keeps the objects it faded in a list, one reference each; an object leaves it once
// it is back above 0.99 opacity. The world module registers both classes; the game's world-object
// classes reuse their updates under their own names. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "scene/SceneMeshObject.h"

class TesselObjectClass_Mesh_c : public SceneObjectClass_Mesh_c {
 public:
  // Without a name: "mesh", entered in the mesh-class mask, flags OR 30. With a name, neither.
  TesselObjectClass_Mesh_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  // The faded objects are released.
  ~TesselObjectClass_Mesh_c() override;

  // In pass 2 each object's lights are chosen before it is queued.
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
  // Each object once a frame (at dt 0 only those updated even then); with occluder fading on and
  // class flag 0x200, a mesh that hides a tracked object starts fading.
  void UpdateArray(double timeStep, SceneObject_c** objects, int count) override;
  // The faded objects: restored at once while fading is off, else brought back to full opacity
  // once they hide nobody, and let go when they are.
  void UpdateList(double timeStep, QLink_T<0>* first) override;

  // Releases every faded object without restoring its opacity.
  void ClearFaded();
  int GetFadedCount() const { return m_Faded.Count(); }
  SceneStaticMesh_c* GetFaded(int i) const { return m_Faded[i]; }

  // Whether any collision sphere of the object's instance hides a tracked object from the camera.
  static bool HidesTrackedObject(SceneStaticMesh_c* object);

 private:
  GrowArray_T<SceneStaticMesh_c*, 16> m_Faded;
};

class TesselObjectClass_StaticMesh_c : public TesselObjectClass_Mesh_c {
 public:
  // Without a name: "staticmesh", entered in the mesh-class mask, flags exactly 96. With a name,
  // neither.
  TesselObjectClass_StaticMesh_c(const char* name, int index, ObjectClassRegistrator_c* registry);
};

// Switches the fading of hiding meshes (on at the start); returns the previous setting.
bool SetOccluderFading(bool on);
// Empties the faded lists of the classes "mesh" and "staticmesh" (when registered).
void MeshClassesClearFaded();
