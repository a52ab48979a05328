// SceneMeshObject.h -- mesh objects: a mesh instance placed in the scene, with its collision mesh,
// its fades, its scale motion, the objects held at its attach points and, for animated meshes, the
// animation that poses it.
//
// Design: a SceneStaticMesh_c owns one MeshInstance_c and keeps its own box equal to the
// instance's world bounds after every move. Its collision mesh is a counted reference; while a
// collision world is current the object may hold a collision proxy there for it. The nine attached
// objects are counted references too; an attachment that would make an object hold itself, at
// any depth, is refused, so the updates that walk the attachments end. A SceneAnimMesh_c owns its
// Animation_c, advances it every frame and poses the instance from it while in view. Both are
// made by SceneMeshCreate and stored through their factories; their class objects draw them.
// Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>

#include "collision/BoundingVolumes.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class Animation_c;
class ColMesh_t;
class MeshInstance_c;

// Render flags set at construction.
constexpr uint32_t SCENE_MESH_RENDER_STATIC = 0x1;
constexpr uint32_t SCENE_MESH_RENDER_ANIMATED = 0x2;
constexpr uint32_t SCENE_MESH_RENDER_UNLISTED = 0x400;  // the mesh is not in "meshes.sub"
constexpr uint32_t SCENE_MESH_RENDER_FADED = 0x800;     // faded because it hides a tracked object

class SceneAnimated_i {
 public:
  virtual ~SceneAnimated_i() = default;
  // The object's current animation, or null.
  virtual Animation_c* GetAnimation() = 0;
};

// A timed linear motion of a scale: the current value moves towards the target at the velocity
// until the time runs out, then is the target.
struct SceneScaleMotion_t {
  D3DXVECTOR4 m_vCurrent{1, 1, 1, 1};
  D3DXVECTOR4 m_vVelocity{0, 0, 0, 0};
  D3DXVECTOR4 m_vTarget{1, 1, 1, 1};
  double m_dTimeLeft = 0.0;
};

class SceneStaticMesh_c : public SceneSpotlitObject_c, public SceneAnimated_i {
 public:
  static constexpr int kAttachSlots = 9;

  // Takes over the instance (null for "staticmesh"'s class): the box starts as the mesh's local
  // box, render flag 0x1 (and 0x400 for a mesh "meshes.sub" does not list).
  SceneStaticMesh_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);
  // The attached objects dropped, the instance released, the collision mesh dropped, the proxy
  // taken out of the current collision world.
  ~SceneStaticMesh_c() override;

  bool ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) override;
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  void AddCollision() override;
  void RemoveCollision() override;
  Animation_c* GetAnimation() override { return nullptr; }

  // The centre of the box and half its diagonal.
  virtual void GetCenter(D3DXVECTOR4* out) const;
  virtual float GetRadius() const;
  // The object's collision mesh into layer 4 (or 8) of the navigation grid, or through its
  // building when asked and it has one; false when nothing was added.
  virtual bool AddToNavGridLayer4(bool viaBuilding);
  virtual bool AddToNavGridLayer8(bool viaBuilding);
  // Called when a body carrying the object settles; nothing for plain meshes.
  virtual void OnSettled() {}

  // False for a slot outside 0-8, a taken slot, an attach point without a bone, or an object that
  // is this one or holds it among its attachments.
  bool AttachObject(int point, SceneObject_c* object);
  SceneObject_c* GetAttached(int point) const;
  // The first slot holding the object is cleared; false when none does.
  bool DetachObject(SceneObject_c* object);
  // Every attached object takes its attach point's world transform and is refiled.
  void UpdateAttached();
  // Whether the object sits in a slot of this one or of the meshes attached to it, at any depth.
  bool HoldsAttached(const SceneObject_c* object) const;

  void FadeTo(float opacity, double seconds);
  void FadeBetween(float from, float to, double seconds);
  // Steps the fade and the attached meshes' fades; true while this one runs.
  bool UpdateFade(double dt);

  // The named collision mesh replaces the current one when it loads; with re-register the proxy
  // is made again.
  void SetCollisionMesh(const char* name, bool reregister);
  void ClearCollisionMesh();
  // The mesh's default collision mesh, when its file marks one.
  void BindDefaultCollisionMesh(bool reregister);

  MeshInstance_c* GetInstance() const { return m_pInstance; }
  ColMesh_t* GetCollisionMesh() const { return m_pColMesh; }
  const BoundingBox_t& GetBox() const { return m_Box; }
  // The box becomes the exact world box of the instance's vertices (until the object next moves),
  // and the object is told as after a move, without the instance's own box recomputed.
  void FitBoxToVertices();
  // A scale motion to the target over the time (object flag 0x800 marks it running).
  void StartScaleMotion(const D3DXVECTOR4& target, double seconds);
  const SceneScaleMotion_t& GetScaleMotion() const { return m_ScaleMotion; }

  // Whether the stored part carries the mesh name: always (the object's own factory), never (the
  // part of an animated mesh stored by its own factory, whose own part carries the name), or for
  // an object of the class "staticmesh" only (the body of a class built on this one). Both sides
  // decide alike, so a reader never takes another field for the name.
  enum StoredName_e { STORED_NAME_ALWAYS, STORED_NAME_NEVER, STORED_NAME_BY_CLASS };
  // The stored SceneStaticMesh_c part, then the spotlit part; reading with a null object makes it
  // from the name.
  static void Serialize(Serializeable_c& stream, SceneStaticMesh_c*& object, StoredName_e name);

  SceneObject_c* m_apAttached[kAttachSlots] = {};
  uint8_t m_bGrowWithOpacity = 0;

 protected:
  // The world matrix the instance is given: the grow scale or the scale motion applied.
  D3DXMATRIX InstanceTransform() const;
  void StepScaleMotion(double dt);

  MeshInstance_c* m_pInstance;
  BoundingBox_t m_Box;
  ColMesh_t* m_pColMesh = nullptr;
  SceneScaleMotion_t m_ScaleMotion;

 private:
  bool AddToNavGrid(bool viaBuilding, int mode, uint32_t layer, float halfSizeBase);
  void Reregister();
};

class SceneAnimMesh_c : public SceneStaticMesh_c {
 public:
  // As SceneStaticMesh_c for the class "mesh", with render flag 0x2 in place of 0x1.
  SceneAnimMesh_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);
  // The animation is destroyed first.
  ~SceneAnimMesh_c() override;

  Serializer_c* GetSerializer() override;
  Animation_c* GetAnimation() override { return m_pAnimation; }
  // Advances the animation (posing the instance while in view), the fade of a fading object and
  // the scale motion.
  void Update(double timeStep) override;

  // Takes over the animation: a different current one is destroyed first; one of another bone
  // count than the mesh's is destroyed and refused. Unless keep, it loops at the speed.
  bool SetAnimation(Animation_c* animation, float fps, bool keep);

  // The stored SceneAnimMesh_c part, then the SceneStaticMesh_c part. The mesh name is stored by
  // the object's own factory, and by the body of a class built on this one for an object of the
  // class "mesh" only; reading with a null object makes it from the name.
  static void Serialize(Serializeable_c& stream, SceneAnimMesh_c*& object, bool ownFactory);

  uint32_t m_auActorArea[32] = {};  // for the actors built on animated meshes
  // The scene effect in each effect slot (not counted: an effect clears its entry when it ends).
  static constexpr int kEffectSlots = 32;
  SceneSpotlitObject_c* m_apEffectSlots[kEffectSlots] = {};

 protected:
  Animation_c* m_pAnimation = nullptr;
};

// The class of mesh objects: flags 0x260, named "mesh" unless another name is given.
class SceneObjectClass_Mesh_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Mesh_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  // Each object not hidden is lit and queued for drawing.
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

// An animated mesh object when the mesh has bones (object flag 0x10000, class "mesh" unless
// given), else a static one (class "staticmesh" unless given); null when the mesh cannot be had.
SceneStaticMesh_c* SceneMeshCreate(const char* meshName, uint32_t instanceFlags,
                                   SceneObjectClass_c* objectClass);
// Always an animated mesh object; flag 0x10000 when the mesh has bones.
SceneAnimMesh_c* SceneAnimMeshCreate(const char* meshName, uint32_t instanceFlags,
                                     SceneObjectClass_c* objectClass);
