// TesselActor.h -- actors: animated mesh objects placed by a position, a facing and an up vector
// that turn smoothly, and the vector blend that turns their up vector and secondary facing.
//
// The actor rebuilds its transform from position, facing, up and its uniform scale ramp after
// every change and once a frame; the class "actor" (TesselActorClass.h) draws it. Actors are
// made by the characters with a mesh instance and live in the current world like every mesh
// object. Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneMeshObject.h"

// A vector that moves from a start to a target over a time: along the arc between them when both
// have a length, else along the line.
struct SceneVectorBlend_t {
  D3DXVECTOR4 m_vCurrent{0, 1, 0, 1};
  D3DXVECTOR4 m_vStart{0, 1, 0, 1};
  D3DXVECTOR4 m_vTarget{0, 1, 0, 1};
  float m_fRate = 0.0f;  // 1 / blend time
  float m_fProgress = 1.0f;

  // Over the time (0 or less: at once); a target within 0.02 of the current target changes
  // nothing.
  void Set(double seconds, const D3DXVECTOR4& vector);
  void Update(double dt);
  // The 64 bytes of the stored form.
  void Transfer(class Serializeable_c& stream);
};

// A uniform scale moving linearly to a target.
struct SceneScaleRamp_t {
  float m_fCurrent = 1.0f;
  float m_fRate = 0.0f;  // per second
  float m_fTarget = 1.0f;
  double m_dTimeLeft = 0.0;
};

class TesselActor_c : public SceneAnimMesh_c {
 public:
  // Render flag 0x8; facing +z, up +y, no turn running, scale 1. The class "actor" unless given.
  TesselActor_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);

  Serializer_c* GetSerializer() override;
  void Update(double timeStep) override;
  // The update of an actor its class animates in view: the class runs it once a frame, before the
  // actor's update, for an actor that was drawn in view (flag 0x10). Nothing here; the characters'
  // walkers step their motion and their weapon trails there.
  virtual void AnimatedUpdate(double timeStep) {}
  virtual void SetPosition(const D3DXVECTOR4& position);

  const D3DXVECTOR4* GetPosition() const { return &m_vPosition; }
  // Jumps: no turn, every facing the normalised vector. A zero vector keeps the old facing.
  void SetDirection(const D3DXVECTOR4& direction);
  // A turn about the vertical axis over the time; under 0.001 s it jumps.
  void TurnTo(const D3DXVECTOR4& direction, double seconds);
  // The turn, and the up vector blended to the normalised up over the same time.
  void TurnAllTo(const D3DXVECTOR4& direction, const D3DXVECTOR4& up, double seconds);
  bool IsTurning() const;
  void GetDirection(D3DXVECTOR4* out) const;
  void GetTargetDirection(D3DXVECTOR4* out) const;
  // A uniform scale over the time (0: at once).
  void ScaleTo(float scale, double seconds);
  float GetScale() const { return m_ScaleRamp.m_fCurrent; }
  const SceneVectorBlend_t& GetUpBlend() const { return m_UpBlend; }

  // Rows right x s, up x s, -facing x s and the position; a facing along the up vector keeps the
  // last right axis.
  void RebuildTransform();

  // The stored TesselActor_c part, then the SceneAnimMesh_c part.
  static void Serialize(Serializeable_c& stream, TesselActor_c*& object);

  uint32_t m_uHighlightColour = 0;
  uint32_t m_uOverlayColour = 0;

 protected:
  D3DXVECTOR4 m_vPosition{0, 0, 0, 1};
  double m_dTurnDuration = 1.0;
  double m_dTurnElapsed = 1.0;
  D3DXVECTOR4 m_vDirection{0, 0, 1, 1};
  D3DXVECTOR4 m_vTargetDirection{0, 0, 1, 1};
  D3DXVECTOR4 m_vStartDirection{0, 0, 1, 1};
  SceneVectorBlend_t m_UpBlend;
  SceneScaleRamp_t m_ScaleRamp;
  D3DXVECTOR3 m_vLastRight{1, 0, 0};
};

// The vector divided (all four components) by the length of its x, y, z; false for a zero length.
bool ActorNormalize(const D3DXVECTOR4& in, D3DXVECTOR4* out);
