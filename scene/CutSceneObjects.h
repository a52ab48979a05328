// CutSceneObjects.h -- the objects a running cut scene puts into the world: locators moved along
// a camera track and animated meshes that may walk by their root bone, and their classes
// "locator" and "cutmesh".
//
// Both are placed under the cut-scene root (the centre of the current world) and stored by their
// scene-object part only. The scene that made them holds one reference on each. Main thread only.
#pragma once
#include "scene/CameraTrack.h"
#include "scene/RootBonePusher.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneSpotlitObject.h"
#include "scene/TesselMeshClasses.h"

constexpr uint32_t kLocatorClassFlags = 0x100;
constexpr uint32_t kCutMeshClassFlags = 0x20;

class SceneLocator_c : public SceneSpotlitObject_c, public CameraTrack_c {
 public:
  // The class "locator" unless given.
  explicit SceneLocator_c(SceneObjectClass_c* objectClass = nullptr);
  // Release is the object's reference; the track is let go with the object
  // (CameraTrack_c::Release).
  using ComObject_c::Release;

  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  // The track advances by dt; its pose under the cut-scene root becomes the transform.
  void Update(double timeStep) override;

  static void Serialize(Serializeable_c& stream, SceneLocator_c*& object);

  BoundingSphere_t m_Sphere;
};

class SceneCutMesh_c : public SceneAnimMesh_c {
 public:
  // The class "cutmesh" unless given; the root-bone pusher on or off.
  SceneCutMesh_c(MeshInstance_c* instance, bool rootBone, SceneObjectClass_c* objectClass = nullptr);

  Serializer_c* GetSerializer() override;
  // The pusher, then the animated mesh's update as if in view, then the refiling.
  void Update(double timeStep) override;

  static void Serialize(Serializeable_c& stream, SceneCutMesh_c*& object);

  RootBone_Pusher_c m_Pusher;
};

// "locator": flags 0x100; its objects are updated every frame they are collected.
class SceneObjectClass_Locator_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Locator_c(int index, ObjectClassRegistrator_c* registry);
};

// "cutmesh": flags 0x20, in the mesh-class mask.
class SceneObjectClass_CutMesh_c : public TesselObjectClass_Mesh_c {
 public:
  SceneObjectClass_CutMesh_c(int index, ObjectClassRegistrator_c* registry);
};
