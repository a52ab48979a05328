// SceneMotion.h -- rigid bodies: scene objects of the class "motionobject" that make another
// object (their target, in practice a dropped item) fall, tumble, bounce and come to rest.
//
// Design: a body holds a counted reference on its target and writes only its target's transform;
// it draws nothing. The class's UpdateList steps every body each frame. A box body
// (SceneMotionBox_c) is a rigid body with mass and inertia integrated in fixed sub-steps of
// 1/30 s and collided through rays cast from its box's corners and edge points, with impulses at
// the contacts; a sphere body (SceneMotionSphere_c) sweeps, bounces and rolls like a gravity
// object. Three bits of the target's flags steer a body: 0x1 (removed), 0x100 (simulated: the
// body ends when it is cleared) and 0x200 (settled). Box bodies come from the pool
// "rigidbodypool" and their point arrays from "rigidbodyverts", made by the scene module's start
// and deleted at its shutdown; sphere bodies from the general allocator. The current scene world's
// AddObject, UpdateObject and RemoveObject are the only ways a body enters, moves in and leaves
// the world. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/LinkedList.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class StaticMemoryPool_c;

constexpr uint32_t SCENE_MOTION_SIMULATED = 0x100;  // in the target's flags: the target wants a body
constexpr uint32_t SCENE_MOTION_SETTLED = 0x200;    // in the target's flags: the body came to rest

class SceneMotion_c : public SceneSpotlitObject_c {
 public:
  // The class "motionobject"; a reference on the target, whose box the body is filed by.
  explicit SceneMotion_c(SceneObject_c* target);
  ~SceneMotion_c() override;

  virtual void ResetState() {}

  SceneObject_c* GetTarget() const { return m_pTarget; }

 protected:
  // Releases the target and, unless the body was removed already, takes the body out of the
  // current world (which may drop its last reference: the caller holds one).
  void End();

  SceneObject_c* m_pTarget;
  uint8_t m_bStarted = 0;
  alignas(16) D3DXVECTOR4 m_vStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

// One of a box body's two states.
struct alignas(16) SceneMotionState_t {
  D3DXVECTOR4 position;
  D3DXMATRIX orientation;  // fourth row (0, 0, 0, 1)
  D3DXVECTOR4 velocity;
  D3DXVECTOR4 force;
  D3DXVECTOR4 angularVelocity;
  D3DXVECTOR4 angularMomentum;
  D3DXVECTOR4 torque;
  D3DXMATRIX inverseInertia;  // in world space
  D3DXMATRIX world;           // the orientation followed by the translation to the position
};

class SceneMotionBox_c : public SceneMotion_c, public QLink_T<9> {
 public:
  static constexpr int kMaxPoints = 68;  // 8 corners and at most 5 points on each of 12 edges

  // The corners of the target's local box, its edge points and the point arrays; linked at the
  // head of the box list.
  explicit SceneMotionBox_c(SceneObject_c* target);
  // The point arrays back to "rigidbodyverts", out of the box list.
  ~SceneMotionBox_c() override;
  // The destructor, then the memory back to "rigidbodypool".
  void Destroy() override;

  Serializer_c* GetSerializer() override;
  // The frame: cut to 0.1 s, in sub-steps of 1/30 s and one of the rest.
  void UpdateInList(double timeStep) override;
  void ResetState() override;

  // Null stores the identity.
  void SetStartOrientation(const D3DXMATRIX* orientation);
  // From the target's place, pushed out of what its sphere overlaps; then ResetState.
  void Start();

  SceneMotionState_t& Current() { return m_aStates[m_iCurrent]; }
  SceneMotionState_t& Next() { return m_aStates[m_iNext]; }
  int GetEdgeCount(int axis) const { return m_aiEdgeCounts[axis]; }
  float GetEdgeSpacing(int axis) const { return m_afEdgeSpacing[axis]; }
  int GetEdgeTotal() const { return m_iEdgeTotal; }
  const D3DXVECTOR4* GetEdgePoints() const { return m_pEdgePoints; }
  const D3DXVECTOR4& GetCorner(int i) const { return m_avCorners[i]; }
  float GetInverseMass() const { return m_fInverseMass; }
  int GetBlockedSteps() const { return m_iBlockedSteps; }

  // The stored form: its label and a placeholder word; reading gives no body.
  static void Serialize(Serializeable_c& stream, SceneMotionBox_c*& object);

  // The newest live box body and the count of live ones.
  static SceneMotionBox_c* First();
  SceneMotionBox_c* NextBox() const { return static_cast<SceneMotionBox_c*>(QLink_T<9>::m_pNext); }
  static int LiveCount();

 private:
  void SubStep(float dt);
  // The contacts of the move from the current to the next state: true when one was resolved and
  // the body must not move; false without contact or when the body settled.
  bool Contacts();
  static void UpdateWorld(SceneMotionState_t& state);

  alignas(16) D3DXVECTOR4 m_avCorners[8];
  SceneMotionState_t m_aStates[2];
  int32_t m_iCurrent = 0;
  int32_t m_iNext = 1;
  float m_fInverseMass = 0.0f;
  alignas(16) D3DXMATRIX m_BodyInverseInertia;
  float m_fRestitution = 0.8f;
  int32_t m_iBlockedSteps = 0;
  uint8_t m_bSettling = 0;  // the contacts settled the body: its target's hook runs at the sub-step's end
  alignas(16) D3DXMATRIX m_StartOrientation;
  int32_t m_aiEdgeCounts[3] = {};
  int32_t m_iEdgeTotal = 0;
  float m_afEdgeSpacing[3] = {};
  D3DXVECTOR4* m_pEdgePoints = nullptr;
  D3DXVECTOR4* m_pCurrentPoints = nullptr;
  D3DXVECTOR4* m_pNextPoints = nullptr;
};

class SceneMotionSphere_c : public SceneMotion_c {
 public:
  // Centre: the centre of the target instance's world box; radius: the mean of its half extents.
  SceneMotionSphere_c(SceneObject_c* target, const D3DXVECTOR4& velocity);

  Serializer_c* GetSerializer() override;
  void UpdateInList(double timeStep) override;

  // The stored form: its label and a placeholder word; reading gives no body.
  static void Serialize(Serializeable_c& stream, SceneMotionSphere_c*& object);

  BoundingSphere_t m_Sphere;
  alignas(16) D3DXVECTOR4 m_vVelocity;
  float m_fBounce = 0.3f;
  float m_fSpin = 0.3f;
  int32_t m_iHitCount = 0;
};

// "motionobject": flags 0x108, draws nothing; its UpdateList steps every body.
class SceneObjectClass_Motion_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Motion_c(int index, ObjectClassRegistrator_c* registry);
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override {}
};

// Over 384 live boxes, up to 257 settled ones from the newest lose their target's simulated bit
// first. The body is added to the current world, given the start orientation (null: identity),
// started, and its current state takes the velocity and angular momentum. Null without a target
// or before the pools exist.
SceneMotionBox_c* CreateMotionBox(SceneObject_c* target, const D3DXMATRIX* orientation,
                                  const D3DXVECTOR4& velocity, const D3DXVECTOR4& angularMomentum);
// A sphere body added to the current world. Null without a target.
SceneMotionSphere_c* CreateMotionSphere(SceneObject_c* target, const D3DXVECTOR4& velocity);

// The two pools, made by the scene module's start and deleted by its shutdown.
void SceneRigidBodiesCreate();
void SceneRigidBodiesFree();
// The point arrays' pool, while it exists.
StaticMemoryPool_c* SceneRigidBodyVertexPool();
