// SceneInstancedMesh.h -- many copies of one mesh as one scene object: each copy is one matrix of
// a single instanced mesh instance, so the set is culled, lit and drawn as one object of the class
// "instancedmesh"; and the "attractor" class, which draws nothing.
//
// The object owns the instance, made by the first copy from its mesh name; copies past the
// instance's twelve matrices are not added. The object's box holds every copy. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/Serializer.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class MeshInstance_c;

class SceneInstancedMesh_c : public SceneSpotlitObject_c {
 public:
  // The class "instancedmesh" (fatal when it is not registered), no copies.
  SceneInstancedMesh_c();
  // Drops the instance.
  ~SceneInstancedMesh_c() override;

  // The box around every copy's mesh box; nothing changes without copies.
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;

  // A copy at the matrix (with on ground, its translation's y put on the terrain under its x and
  // z); the first copy makes the instance from the name, later names are not read. Nothing is
  // added without an instance or past the instance's matrices.
  void AddInstance(const char* meshName, const D3DXMATRIX& matrix, bool onGround);

  MeshInstance_c* GetInstance() const { return m_pInstance; }
  int GetCount() const { return m_iCount; }

  static void Serialize(Serializeable_c& stream, SceneInstancedMesh_c*& object);

  BoundingBox_t m_Bounds;
  MeshInstance_c* m_pInstance = nullptr;
  int32_t m_iCount = 0;
};

// A new object of the class "instancedmesh" without copies; the caller owns its reference.
SceneInstancedMesh_c* SceneInstancedMeshCreate();

// Flags 0x8000: drawn in the mesh pass though it carries no mesh list of its own.
class SceneObjectClass_InstancedMesh_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_InstancedMesh_c(int index, ObjectClassRegistrator_c* registry);
  // Each object not hidden gathers its lights and queues its instance.
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

// Flags 0x501; draws nothing.
class SceneObjectClass_AttractorSystem_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_AttractorSystem_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override {}
};

// The factory "SceneAttractor_c": its transfer does nothing and makes nothing.
class SceneAttractorSerializer_c : public Serializer_c {
 public:
  SceneAttractorSerializer_c() : Serializer_c("SceneAttractor_c") {}
  void Transfer(Serializeable_c& stream, void*& object) override {}
  const SerializerClass_t* GetClass() const override { return &kSerializerClassOf<SceneObject_c>; }
};
