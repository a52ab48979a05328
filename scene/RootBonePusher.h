// RootBonePusher.h -- the root-bone pusher: the motion of an animation's root bone turned into
// movement of its whole object through the collision world.
//
// Each update the pusher takes the root bone's position in animation space, turns its change
// since the last update into a world-space move through the object's rotation, and sweeps a
// sphere of radius 1.0 at the root's world position by it (collide and slide), so the object
// walks over the ground and stops at walls and at the world's edge. Scatters, characters and
// cut-scene meshes carry one. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class Animation_c;
class SceneSpotlitObject_c;
class Serializeable_c;
class Serializer_c;

class RootBone_Pusher_c {
 public:
  // Enabled while the count is above 0; the next update only records the root.
  explicit RootBone_Pusher_c(int32_t enableCount = 1);
  virtual ~RootBone_Pusher_c() = default;

  // Sweeps the root's sphere by the world delta and moves the object by where it ends, clamped
  // to the current world's extent. The object and its proxy are left out of the queries.
  virtual void Push(SceneSpotlitObject_c* object);
  virtual Serializer_c* GetSerializer();

  void Enable(bool enable) { m_iEnableCount += enable ? 1 : -1; }
  bool IsEnabled() const { return m_iEnableCount > 0; }
  void SetLastRoot(const D3DXVECTOR4& root) { m_vLastRoot = root; }
  const D3DXVECTOR4& GetLastRoot() const { return m_vLastRoot; }
  const D3DXVECTOR4& GetWorldDelta() const { return m_vWorldDelta; }

  // Nothing without an animation, while disabled or for a time of 0. With a ground test, a move
  // whose end has no land object within the test's height above or below it is not made.
  void Update(double timeStep, SceneSpotlitObject_c* object, const Animation_c* animation);

  // The three stored fields after the label "RootBone_Pusher_c".
  static void Serialize(Serializeable_c& stream, RootBone_Pusher_c*& pusher);
  void TransferFields(Serializeable_c& stream);

  static void* operator new(size_t size);
  static void operator delete(void* block);

  alignas(16) D3DXVECTOR4 m_vLastRoot{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t m_iEnableCount;
  int32_t m_iReset = 1;
  float m_fGroundTest = 0.0f;
  alignas(16) D3DXVECTOR4 m_vWorldDelta{0.0f, 0.0f, 0.0f, 0.0f};

 private:
  // The root's world position: the last root through the object's transform.
  D3DXVECTOR4 RootPosition(const SceneSpotlitObject_c* object) const;
};
