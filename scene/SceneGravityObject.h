// SceneGravityObject.h -- gravity objects: static meshes that fall, bounce off the collision world,
// roll and come to rest, and their sphere bodies in the collision world.
//
// Design: a SceneGravityObject_c is a static mesh of the class "gravitymesh" that the class's
// UpdateArray moves once a frame while it is in view (an object off screen does not fall). Its
// collision body is a ColGravityObject_c of the paired collision class, held as the object's
// collision proxy, whose sphere is the mesh instance's world bounding sphere, so the body follows
// the mesh without copying. Objects and bodies come from the pools "gravityobjects" and
// "colgravityobjects" (one group of 1536 each), which the scene module makes at its start and
// deletes at its shutdown. A resting object is never woken. Main thread only.
#pragma once
#include <cstdint>

#include "scene/ColWorld.h"
#include "scene/SceneMeshObject.h"

struct ColHit_t;
class SceneGravityObject_c;

// What a gravity object calls at each contact; true consumes the hit: the object keeps its place
// and velocity of the frame's start.
class SceneGravityHitHook_i {
 public:
  virtual ~SceneGravityHitHook_i() = default;
  virtual bool OnHit(const ColHit_t* hit, SceneGravityObject_c* object) = 0;
};

// The collision body of a gravity object: a sphere that is not its own.
class ColGravityObject_c : public ColObject_c {
 public:
  ColGravityObject_c(SceneObject_c* source, uint32_t flags, const BoundingSphere_t* sphere);
  // The destructor, then the memory back to "colgravityobjects".
  void Destroy() override;
  void OnTransformChanged() override {}
};

class SceneGravityObject_c : public SceneStaticMesh_c {
 public:
  static constexpr int32_t kHitLimit = 500;

  // Takes over the instance; the class "gravitymesh".
  SceneGravityObject_c(MeshInstance_c* instance, bool frozen);
  // Releases the ignored object and clears the hit hook.
  ~SceneGravityObject_c() override;
  // The destructor, then the memory back to "gravityobjects".
  void Destroy() override;

  Serializer_c* GetSerializer() override;
  // Makes the sphere body once and files it in the current collision world.
  void AddCollision() override;
  void Update(double timeStep) override;

  // Releases the ignored object and clears it and the hit hook.
  void ReleaseLinks();

  void SetVelocity(const D3DXVECTOR4& velocity) { m_vVelocity = velocity; }
  const D3DXVECTOR4& GetVelocity() const { return m_vVelocity; }
  static float GetDefaultBounce() { return 0.35f; }
  static float GetDefaultSpin() { return 0.3f; }
  // The body's sphere: the mesh instance's world bounding sphere (null without an instance).
  const BoundingSphere_t* GetCollisionSphere() const;
  // Holds the object; its collision is switched off during this object's sweeps.
  void SetIgnoredObject(SceneObject_c* object);
  void SetHitHook(SceneGravityHitHook_i* hook) { m_pHitHook = hook; }

  // The stored form; reading with a null object makes it from the stored mesh name and frozen
  // byte, and a mesh that cannot be made is the stream's error (no object).
  static void Serialize(Serializeable_c& stream, SceneGravityObject_c*& object);

  alignas(16) D3DXVECTOR4 m_vVelocity{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fBounce = 0.35f;
  uint8_t m_bDisabledMotion = 0;
  uint8_t m_bFrozen;
  uint8_t m_bAtRest = 0;
  int32_t m_iHitCount = 0;
  int32_t m_iHitLimit = kHitLimit;
  float m_fSpin = 0.3f;
  alignas(16) D3DXVECTOR4 m_vGravity{0.0f, -29.4f, 0.0f, 1.0f};
  SceneGravityHitHook_i* m_pHitHook = nullptr;
  SceneObject_c* m_pIgnored = nullptr;
  uint32_t m_uFilterWord = 0xFFFFFF9Fu;
  uint32_t m_uClassMask = 0xFFFFFFFFu;

 private:
  // The sweeps of one frame; false when the hook consumed a hit.
  bool Sweep(BoundingSphere_t& sphere, D3DXVECTOR4& v, float timeLeft);
};

// "gravitymesh": the mesh classes' drawing, the spotlit classes' updates, flags 0x4A.
class SceneObjectClass_Gravity_c : public SceneObjectClass_Mesh_c {
 public:
  SceneObjectClass_Gravity_c(int index, ObjectClassRegistrator_c* registry);
};

// A gravity object of a new instance of the named mesh (instance flags 0), or null when the
// instance cannot be made or the scene's object pools do not exist.
SceneGravityObject_c* SceneGravityObjectCreate(const char* meshName, bool frozen);

// The two pools, made by the scene module's start and deleted by its shutdown.
void SceneGravityObjectsCreate();
void SceneGravityObjectsFree();
