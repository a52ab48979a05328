// TesselActor.cpp -- placing, turning and scaling actors, and their stored form.
#include "scene/TesselActor.h"

#include <cmath>
#include <cstring>

#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/Serializer.h"

// Keeps an actor's position, facing, up vector and scale, and turns them into the matrix its mesh
// is drawn with. RebuildTransform is where these values meet. Immediate changes of position,
// direction or scale call it at once, while timed ones only record a start, a target and a
// duration. Update then moves the timed values along, but rebuilds the matrix first, so a step
// shows in the transform at the next rebuild. Serialize stores the running motions as well, so a
// loaded actor carries on in the middle of a turn.
extern SerializerInstance_c<TesselActor_c> g_TesselActorSerializer;

namespace {

// A distance in vector units; Set compares squares, so 0.02 becomes 0.0004.
constexpr float kBlendThreshold = 0.02f;
constexpr double kJumpTime = 0.001;
// Compared with a squared distance: directions less than 0.001 apart count as equal.
constexpr float kTurnDone = 1.0e-6f;
constexpr uint32_t kScaleRampVersion = 0x20006;

float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Includes w, so two vectors that differ only in w are still apart.
float DistanceSq(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z, w = a.w - b.w;
  return x * x + y * y + z * z + w * w;
}

D3DXVECTOR4 Lerp(const D3DXVECTOR4& a, const D3DXVECTOR4& b, float t) {
  return D3DXVECTOR4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t);
}

bool IsZero(const D3DXVECTOR4& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

// Divides w by the xyz length too: (0, 0, 2, 1) becomes (0, 0, 1, 0.5). A zero, infinite or NaN
// length returns false and leaves the output untouched, which the callers' fallbacks rely on.
bool ActorNormalize(const D3DXVECTOR4& in, D3DXVECTOR4* out) {
  const float length = Length3(in);
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  *out = D3DXVECTOR4(in.x / length, in.y / length, in.z / length, in.w / length);
  return true;
}

void SceneVectorBlend_t::Set(double seconds, const D3DXVECTOR4& vector) {
  if (seconds > 0.0) {
    // A timed request close to the present target is ignored, so asking for the same vector every
    // frame does not restart the blend.
    if (DistanceSq(vector, m_vTarget) <= kBlendThreshold * kBlendThreshold) return;
    // Starts from the current value, not the old target, so a change of target midway causes no
    // jump.
    m_vStart = m_vCurrent;
    m_fRate = static_cast<float>(1.0 / seconds);
    m_fProgress = 0.0f;
    m_vTarget = vector;
    return;
  }
  m_fProgress = 1.0f;
  m_fRate = 0.0f;
  m_vCurrent = m_vStart = m_vTarget = vector;
}

void SceneVectorBlend_t::Update(double dt) {
  if (m_fProgress >= 1.0f) {
    m_fProgress = 1.0f;
    m_vCurrent = m_vStart = m_vTarget;
    return;
  }
  float progress = static_cast<float>(m_fProgress + m_fRate * dt);
  m_fProgress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
  D3DXVECTOR4 start, target;
  // A zero vector has no direction to turn, so the blend is a straight line in that case.
  if (IsZero(m_vStart) || IsZero(m_vTarget) || !ActorNormalize(m_vStart, &start) ||
      !ActorNormalize(m_vTarget, &target)) {
    m_vCurrent = Lerp(m_vStart, m_vTarget, m_fProgress);
    return;
  }
  float dot = start.x * target.x + start.y * target.y + start.z * target.z;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos would give
  // NaN.
  dot = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
  const float angle = std::acos(dot);
  const float sine = std::sin(angle);
  D3DXVECTOR4 direction = start;
  // For parallel or opposite vectors the sine is near 0 and cannot be divided by; the start's
  // direction then stands and only the length blends. At 90 degrees and half progress both weights
  // are 0.707, which gives the unit vector halfway between.
  if (std::fabs(sine) >= 0.0001f) {
    const float a = std::sin((1.0f - m_fProgress) * angle) / sine;
    const float b = std::sin(m_fProgress * angle) / sine;
    direction = D3DXVECTOR4(start.x * a + target.x * b, start.y * a + target.y * b,
                            start.z * a + target.z * b, start.w + (target.w - start.w) * m_fProgress);
  }
  // Direction and length blend separately: from length 1 to 3, half progress gives 2.
  const float length = Length3(m_vStart) + (Length3(m_vTarget) - Length3(m_vStart)) * m_fProgress;
  m_vCurrent = D3DXVECTOR4(direction.x * length, direction.y * length, direction.z * length, direction.w);
}

void SceneVectorBlend_t::Transfer(Serializeable_c& stream) {
  // The order of these calls is the stored layout, shared by reading and writing.
  stream.TransferValue(m_vCurrent);
  stream.TransferValue(m_vStart);
  stream.TransferValue(m_vTarget);
  stream.TransferValue(m_fRate);
  stream.TransferValue(m_fProgress);
  stream.Transfer(nullptr, 8);
}

TesselActor_c::TesselActor_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : SceneAnimMesh_c(instance, objectClass ? objectClass : g_SceneObjectClasses.GetClass("actor")) {
  // Of the flags the base constructor set, only SCENE_MESH_RENDER_UNLISTED survives.
  m_uRenderFlags = (m_uRenderFlags & SCENE_MESH_RENDER_UNLISTED) | 0x8;
}

Serializer_c* TesselActor_c::GetSerializer() { return &g_TesselActorSerializer; }

void TesselActor_c::RebuildTransform() {
  D3DXVECTOR4 facing, up;
  if (!ActorNormalize(m_vDirection, &facing)) facing = D3DXVECTOR4(0, 0, 1, 1);
  if (!ActorNormalize(m_UpBlend.m_vCurrent, &up)) up = D3DXVECTOR4(0, 1, 0, 1);
  // The third row of the matrix is the facing negated. For facing (0, 0, 1) and up (0, 1, 0), f is
  // (0, 0, -1), r is (-1, 0, 0) and v is (0, 1, 0).
  const D3DXVECTOR3 f(-facing.x, -facing.y, -facing.z);
  const D3DXVECTOR3 u(up.x, up.y, up.z);
  D3DXVECTOR3 r;
  D3DXVec3Cross(&r, &u, &f);
  const float length = D3DXVec3Length(&r);
  // With facing and up parallel the cross product vanishes, so the last good right vector is used
  // again.
  if (length > 1.0e-6f && std::isfinite(length)) m_vLastRight = r * (1.0f / length);
  r = m_vLastRight;
  D3DXVECTOR3 v;
  // The up vector need not be perpendicular to the facing; this one, made from f and r, takes its
  // place in the matrix.
  D3DXVec3Cross(&v, &f, &r);
  const float s = m_ScaleRamp.m_fCurrent;
  D3DXMATRIX m;
  m._11 = r.x * s, m._12 = r.y * s, m._13 = r.z * s, m._14 = 0.0f;
  m._21 = v.x * s, m._22 = v.y * s, m._23 = v.z * s, m._24 = 0.0f;
  m._31 = f.x * s, m._32 = f.y * s, m._33 = f.z * s, m._34 = 0.0f;
  m._41 = m_vPosition.x, m._42 = m_vPosition.y, m._43 = m_vPosition.z, m._44 = 1.0f;
  SetTransform(m);
}

void TesselActor_c::SetPosition(const D3DXVECTOR4& position) {
  m_vPosition = position;
  RebuildTransform();
}

void TesselActor_c::SetDirection(const D3DXVECTOR4& direction) {
  D3DXVECTOR4 unit;
  if (!ActorNormalize(direction, &unit)) return;
  // Start, current and target all become the same vector, which also ends a turn in progress.
  m_dTurnDuration = m_dTurnElapsed = 0.0;
  m_vDirection = m_vTargetDirection = m_vStartDirection = unit;
  RebuildTransform();
}

void TesselActor_c::TurnTo(const D3DXVECTOR4& direction, double seconds) {
  D3DXVECTOR4 unit;
  if (!ActorNormalize(direction, &unit)) return;
  if (seconds < kJumpTime) {
    m_dTurnDuration = m_dTurnElapsed = 0.0;
    m_vDirection = m_vTargetDirection = m_vStartDirection = unit;
    RebuildTransform();
    return;
  }
  // A new turn begins at the present facing, even in the middle of another one.
  m_vStartDirection = m_vDirection;
  m_dTurnDuration = seconds;
  m_dTurnElapsed = 0.0;
  m_vTargetDirection = unit;
}

// The two turns are independent: an unusable up vector still lets the facing turn. TurnTo comes
// first, so a matrix it rebuilds at once still has the old up vector.
void TesselActor_c::TurnAllTo(const D3DXVECTOR4& direction, const D3DXVECTOR4& up, double seconds) {
  TurnTo(direction, seconds);
  D3DXVECTOR4 unit;
  if (ActorNormalize(up, &unit)) m_UpBlend.Set(seconds, unit);
}

bool TesselActor_c::IsTurning() const { return DistanceSq(m_vDirection, m_vTargetDirection) > kTurnDone; }

void TesselActor_c::GetDirection(D3DXVECTOR4* out) const {
  if (!ActorNormalize(m_vDirection, out)) *out = m_vDirection;
}

void TesselActor_c::GetTargetDirection(D3DXVECTOR4* out) const {
  if (!ActorNormalize(m_vTargetDirection, out)) *out = m_vTargetDirection;
}

void TesselActor_c::ScaleTo(float scale, double seconds) {
  SceneScaleRamp_t& ramp = m_ScaleRamp;
  ramp.m_fTarget = scale;
  // Written as a negation so that NaN takes the immediate branch as well.
  if (!(seconds > 0.0)) {
    ramp.m_fCurrent = scale;
    ramp.m_dTimeLeft = 0.0;
    ramp.m_fRate = 0.0f;
    RebuildTransform();
    return;
  }
  ramp.m_dTimeLeft = seconds;
  // From scale 1 to 3 in 0.5 seconds the rate is 4 per second.
  ramp.m_fRate = static_cast<float>((scale - ramp.m_fCurrent) / seconds);
}

void TesselActor_c::Update(double timeStep) {
  RebuildTransform();
  // Comes after the rebuild, so the world is handed the object with its current transform.
  WorldUpdateObject(this);
  if (DistanceSq(m_vDirection, m_vTargetDirection) > kTurnDone) {
    // Without a duration there is nothing to divide by, so a remaining difference is closed in one
    // step.
    if (m_dTurnDuration == 0.0) {
      m_vDirection = m_vTargetDirection;
    } else if (m_dTurnDuration > m_dTurnElapsed) {
      double elapsed = m_dTurnElapsed + timeStep;
      m_dTurnElapsed = elapsed < 0.0 ? 0.0 : (elapsed > m_dTurnDuration ? m_dTurnDuration : elapsed);
      const D3DXVECTOR4& s = m_vStartDirection;
      const D3DXVECTOR4& t = m_vTargetDirection;
      // The angle that turns the start onto the target about +y, in the rotation's own sense.
      const float angle = std::atan2(s.z * t.x - s.x * t.z, s.x * t.x + s.z * t.z);
      // Each step turns the start vector by a share of the whole angle instead of turning the last
      // result further, so rounding does not build up. From +z to +x the angle is 90 degrees; 1
      // second into a 2 second turn gives 45.
      const double share = m_dTurnElapsed / m_dTurnDuration;
      if (share >= 1.0) {
        // The rotation about y leaves the height of the start vector as it was; copying the target
        // at the end brings in its y and w too.
        m_vDirection = m_vTargetDirection;
      } else {
        D3DXMATRIX rotation;
        const D3DXVECTOR3 axis(0, 1, 0);
        D3DXMatrixRotationAxis(&rotation, &axis, static_cast<float>(share * angle));
        D3DXVECTOR4 turned;
        D3DXVec4Transform(&turned, &s, &rotation);
        m_vDirection = turned;
      }
    }
  }
  m_UpBlend.Update(timeStep);
  SceneScaleRamp_t& ramp = m_ScaleRamp;
  if (ramp.m_dTimeLeft > 0.0) {
    if (timeStep >= ramp.m_dTimeLeft) {
      ramp.m_dTimeLeft = 0.0;
      // The last step takes the target itself, so rounding in the sums does not remain in the
      // scale.
      ramp.m_fCurrent = ramp.m_fTarget;
    } else {
      ramp.m_dTimeLeft -= timeStep;
      ramp.m_fCurrent = static_cast<float>(ramp.m_fCurrent + ramp.m_fRate * timeStep);
    }
  }
  // The mesh's own steps: its animation, when it has one, its fade and its scale motion.
  SceneAnimMesh_c::Update(timeStep);
}

void TesselActor_c::Serialize(Serializeable_c& stream, TesselActor_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("TesselActor_c");
  if (reading && !object) {
    // The mesh instance comes with the animated-mesh part, from its name.
    SceneObjectClass_c* actorClass = g_SceneObjectClasses.FindClass("actor");
    if (!actorClass) {
      stream.SetError();
      return;
    }
    // The new actor reaches the caller through the reference, also when a later part of the read
    // fails.
    object = new TesselActor_c(nullptr, actorClass);
  }
  if (!object) return;
  object->m_UpBlend.Transfer(stream);
  stream.TransferValue(object->m_vDirection);
  stream.TransferValue(object->m_vTargetDirection);
  stream.TransferValue(object->m_vStartDirection);
  stream.TransferValue(object->m_dTurnElapsed);
  stream.TransferValue(object->m_dTurnDuration);
  stream.TransferValue(object->m_vPosition);
  SceneScaleRamp_t& ramp = object->m_ScaleRamp;
  // Streams of older versions (the level's world files among them) carry the current scale only,
  // written as they are read.
  if (stream.GetVersion() >= kScaleRampVersion) {
    stream.TransferValue(ramp.m_fCurrent);
    stream.TransferValue(ramp.m_fRate);
    stream.TransferValue(ramp.m_fTarget);
    stream.Transfer(nullptr, 4);
    stream.TransferValue(ramp.m_dTimeLeft);
  } else {
    stream.TransferValue(ramp.m_fCurrent);
    // With only the current scale stored, the ramp is set at rest: 1.5 read gives target 1.5, rate
    // 0 and no time left.
    ramp.m_fTarget = ramp.m_fCurrent;
    ramp.m_fRate = 0.0f;
    ramp.m_dTimeLeft = 0.0;
  }
  SerializerTransferRegistered(stream, &object->m_Box);
  if (stream.HasError()) return;
  // Stored values that are no numbers would poison every later transform.
  if (reading && !(std::isfinite(object->m_dTurnElapsed) && std::isfinite(object->m_dTurnDuration) &&
                   std::isfinite(ramp.m_dTimeLeft) && std::isfinite(ramp.m_fRate))) {
    // The durations are cleared before the error is set, so the actor, which the caller still
    // holds, has no turn or ramp running on bad times.
    object->m_dTurnElapsed = object->m_dTurnDuration = 0.0;
    ramp.m_dTimeLeft = 0.0;
    stream.SetError();
    return;
  }
  // The base takes a reference to a pointer of its own type, so it gets a local one; object itself
  // keeps its value.
  SceneAnimMesh_c* base = object;
  SceneAnimMesh_c::Serialize(stream, base, true);
}
