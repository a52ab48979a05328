// SceneScatters.h -- scatters: animated meshes of the class "scatter" that their animation's root
// bone walks about through the collision world.
#pragma once
#include "scene/RootBonePusher.h"
#include "scene/SceneMeshObject.h"

class SceneScatters_c : public SceneAnimMesh_c, public RootBone_Pusher_c {
 public:
  // The class "scatter", a pusher enabled once whose last root is the negated root-bone position
  // of the mesh's bind pose.
  SceneScatters_c(MeshInstance_c* instance, float groundTest);

  using SceneAnimMesh_c::operator new;
  using SceneAnimMesh_c::operator delete;

  Serializer_c* GetSerializer() override;
  // A collision proxy of the collision mesh (or the instance's spheres) once, in the current
  // collision world.
  void AddCollision() override;
  // The pusher's update, then the animated mesh's.
  void Update(double timeStep) override;

  // The stored form; reading with a null object makes it from the stored mesh name, and a mesh
  // that cannot be made is the stream's error (no object).
  static void Serialize(Serializeable_c& stream, SceneScatters_c*& object);
  // The part after the mesh name, into an object that exists: what a class built on this one
  // stores after its own label and name.
  static void SerializeBody(Serializeable_c& stream, SceneScatters_c* object);

  float m_fLastTimeStep = 0.0f;
};

// "scatter": the mesh classes' drawing, flags 0x2, entered in the mesh-class mask.
class SceneObjectClass_Scatter_c : public SceneObjectClass_Mesh_c {
 public:
  SceneObjectClass_Scatter_c(int index, ObjectClassRegistrator_c* registry);
};

// A scatter of a new instance of the named mesh, or null when the instance cannot be made.
SceneScatters_c* SceneScattersCreate(const char* meshName, float groundTest, uint32_t instanceFlags);
