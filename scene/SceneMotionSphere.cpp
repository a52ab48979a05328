// SceneMotionSphere.cpp -- sphere bodies: a target swept, bounced and rolled as a sphere until it
// has bounced enough or slowed down.
#include <cmath>

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneBounce.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneMotion_local.h"

namespace {

// The target instance's world box; a point at the target's place for a target without one.
BoundingBox_t WorldBox(SceneObject_c* target) {
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(target);
  if (mesh && mesh->GetInstance()) return mesh->GetInstance()->GetBounds();
  const D3DXMATRIX& t = target->GetTransform();
  const D3DXVECTOR4 at(t._41, t._42, t._43, 1.0f);
  return BoundingBox_t(at, at);
}

D3DXVECTOR4 Centre(const BoundingBox_t& box) {
  D3DXVECTOR4 c = (box.min + box.max) * 0.5f;
  c.w = 1.0f;
  return c;
}

}  // namespace

SceneMotionSphere_c::SceneMotionSphere_c(SceneObject_c* target, const D3DXVECTOR4& velocity)
    : SceneMotion_c(target), m_vVelocity(velocity) {
  const BoundingBox_t box = WorldBox(target);
  const D3DXVECTOR4 half = (box.max - box.min) * 0.5f;
  m_Sphere = BoundingSphere_t(Centre(box), (half.x + half.y + half.z) / 3.0f);
}

void SceneMotionSphere_c::UpdateInList(double timeStep) {
  if (!m_pTarget || (m_pTarget->m_uFlags & SCENE_OBJECT_REMOVED) ||
      !(m_pTarget->m_uFlags & SCENE_MOTION_SIMULATED) || m_iHitCount > 30 ||
      (m_iHitCount != 0 && Length3(m_vVelocity) < 0.001f)) {
    End();
    return;
  }
  const uint8_t was = SetCollisionDisabled(m_pTarget, 1);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = SceneMotionSphereClassMask();
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);

  const float dt = static_cast<float>(timeStep);
  const D3DXVECTOR4 startVelocity = m_vVelocity;
  float timeLeft = dt;
  D3DXVECTOR4 v = m_vVelocity;
  D3DXVECTOR4 step = v * dt;
  for (int i = 0; i < 4; ++i) {
    if (Length3(step) < 0.001f) break;
    ColHit_t hit;
    if (!ColSweepSphere(world, &hit, &filter, &m_Sphere, &step)) {
      m_Sphere.centre += step;
      break;
    }
    ++m_iHitCount;
    const float skin = std::fmin(Length3(step), 0.01f);
    D3DXVECTOR4 centre = hit.point + hit.normal * (m_Sphere.radius + skin);
    centre.w = 1.0f;
    const D3DXVECTOR4 d = centre - m_Sphere.centre;
    m_Sphere.centre = centre;
    const float speed = Length3(v);
    if (speed != 0.0f) {
      const float left = timeLeft - Length3(d) / speed;
      timeLeft = left > 0.0f ? left : 0.0f;
      v = SceneBounceVelocity(v, hit.normal, m_fBounce);
    }
    step = v * timeLeft;
  }
  SetCollisionDisabled(m_pTarget, was);

  // The target's box centre goes where the sphere is, as a gravity object's sphere centre does;
  // its origin keeps its place relative to the box.
  m_pTarget->Translate(m_Sphere.centre - Centre(WorldBox(m_pTarget)));
  D3DXMATRIX roll;
  if (SceneRollRotation(&roll, startVelocity, m_fSpin)) {
    D3DXMATRIX turned;
    D3DXMatrixMultiply(&turned, &roll, &m_pTarget->GetTransform());
    m_pTarget->SetTransform(turned);
  }
  m_vVelocity = v + D3DXVECTOR4(0.0f, -9.8f * dt, 0.0f, 0.0f);
  SetTransform(m_pTarget->GetTransform());
  WorldUpdateObject(this);
  WorldUpdateObject(m_pTarget);
}
