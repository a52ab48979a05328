// hxBuildingDecorations.h -- the client's decorations that belong to a building: animated meshes,
// scatters and particle systems that fade or stop with the building's roof.
//
// A building script makes them for its building-managed animations and emitters and gives each
// the building info as its building (m_pBuilding, not counted: a building and its objects leave
// the world together). Each frame, after the base class's update, an object of a building
// follows the roof's fade: while the roof's target is shown (0.9 or more) the meshes come back at
// the roof's opacity, full from 0.9, and the particle system emits; while it is hidden the meshes
// fade with the roof until they are gone from view at 0, and the particle system stops emitting
// (its particles in flight finish). An object of no building behaves as its base class. They live
// in the scene world like the rest (reference counted, deleted with the world); main thread only.
#pragma once
#include "HXParticles/SceneParticleSystem.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneScatters.h"

class MeshInstance_c;

// An animated mesh (class "mesh") of a building.
class hxAnimMesh_c : public SceneAnimMesh_c {
 public:
  // Takes over the instance (null: none yet, as a reader makes it); visible, opacity 1.
  explicit hxAnimMesh_c(MeshInstance_c* instance);
  // Null for a null instance.
  static hxAnimMesh_c* Create(MeshInstance_c* instance);

  Serializer_c* GetSerializer() override;
  // The animated mesh's update, then the building's fade.
  void Update(double timeStep) override;

  // The label, the animated-mesh part (with the mesh name), the static part, the opacity and the
  // visible flag. Reading with a null object makes it from the stored name; a mesh that cannot be
  // had is the stream's error. A read object is visible.
  static void Serialize(Serializeable_c& stream, hxAnimMesh_c*& object);

  bool m_bVisible = true;
};

// A scatter (class "scatter") of a building.
class hxScatter_c : public SceneScatters_c {
 public:
  // Takes over the instance (null: none yet, as a reader makes it); visible, opacity 1, no
  // ground test.
  explicit hxScatter_c(MeshInstance_c* instance);
  // Null for a null instance.
  static hxScatter_c* Create(MeshInstance_c* instance);

  Serializer_c* GetSerializer() override;
  // The scatter's update, then the building's fade.
  void Update(double timeStep) override;

  // The label, the mesh name, the scatter's part, the opacity and the visible flag. Reading with a
  // null object makes it from the name; a mesh that cannot be had is the stream's error. A read
  // object is visible.
  static void Serialize(Serializeable_c& stream, hxScatter_c*& object);

  bool m_bVisible = true;
};

// A particle system (class "particles", from the particle objects' pool) of a building.
class hxParticleSystem_c : public SceneParticleSystem_c {
 public:
  hxParticleSystem_c(SceneObjectClass_c* objectClass, ParticleFileRecord_t* record);
  // The description loaded or found; null when it cannot be, or without the class "particles".
  // The caller owns its reference.
  static hxParticleSystem_c* Create(const char* name);

  Serializer_c* GetSerializer() override;
  // The building's switch of the emission, then the particle object's update.
  void Update(double timeStep) override;

  // The label, the description's name, the particle object's part and the running flag. Reading
  // with a null object loads the description by name: one that does not load is fatal ("Can't
  // load %s particle system").
  static void Serialize(Serializeable_c& stream, hxParticleSystem_c*& object);

  bool m_bRunning = true;
};

// What a mesh of a building does each frame with the roof's fade (nothing without a building):
// shown again at the roof's opacity (full from 0.9) while the roof's target is shown and the mesh
// is not at full opacity; faded with the roof while hidden and visible, invisible at 0.
void BuildingDecorationFade(SceneStaticMesh_c& mesh, bool& visible);
