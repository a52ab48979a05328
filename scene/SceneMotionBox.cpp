// SceneMotionBox.cpp -- box bodies: their points, mass and inertia, fixed sub-steps, ray contacts
// and impulses.
#include <cfloat>
#include <cmath>
#include <new>

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "core/FloatToInt.h"
#include "core/MemoryPool.h"
#include "scene/ColWorld.h"
#include "scene/CollideAndSlide.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneMotion_local.h"
#include "scene/ScenePool.h"

namespace {

// Simulates a falling box and copies its pose to the target object. Construction samples the
// target's local box into corners and edge points, Start chooses the place, and ResetState derives
// mass and inertia and clears the motion, so velocities have to be set after Start. A sub-step
// integrates the current state into the next, lets Contacts alter that next state, swaps the two
// indices and writes the pose out. Contacts casts rays along the paths of the points and turns the
// hits into impulses, or settles the body and leaves m_bSettling for SubStep to act on.
constexpr double kSubStep = 0.0333333333;
// Extents below this count as this, so a flat or empty box still has a finite mass and inertia.
constexpr float kMinExtent = 0.01f;

QLink_T<9>* g_pBoxes = nullptr;

const D3DXVECTOR4 kZero(0.0f, 0.0f, 0.0f, 0.0f);

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  return *D3DXMatrixIdentity(&m);
}

// The vector cut to the length when it is that long or longer.
D3DXVECTOR4 Clamp(const D3DXVECTOR4& v, float most) {
  const float length = Length3(v);
  // With a positive limit a zero vector is returned before the division. A vector (6, 8, 0) cut to
  // 5 becomes (3, 4, 0).
  return length >= most ? v * (most / length) : v;
}

// A row vector times the matrix's upper 3 x 3 (w = 0).
D3DXVECTOR4 TimesMatrix(const D3DXVECTOR4& v, const D3DXMATRIX& m) {
  return D3DXVECTOR4(v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
                     v.x * m._13 + v.y * m._23 + v.z * m._33, 0.0f);
}

D3DXVECTOR4 TransformPoint(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  // The fourth component is forced to 1, so the matrix's translation applies whatever w the
  // caller's point carries.
  D3DXVECTOR4 in(p.x, p.y, p.z, 1.0f), out;
  D3DXVec4Transform(&out, &in, &m);
  out.w = 1.0f;
  return out;
}

// The box the target's mesh instance gives its body; an empty box for a target without one.
BoundingBox_t LocalBox(SceneObject_c* target) {
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(target);
  if (mesh && mesh->GetInstance()) return mesh->GetInstance()->GetLocalBounds();
  return BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(0, 0, 0, 1));
}

D3DXVECTOR4* TakePoints(int count) {
  return static_cast<D3DXVECTOR4*>(
      SceneMotionPointPool()->Alloc(count * static_cast<int>(sizeof(D3DXVECTOR4))));
}

// Takes the pointer by reference and nulls it, so an array that was never taken, or was already
// given back, is skipped.
void GivePoints(D3DXVECTOR4*& points) {
  if (points) ScenePoolFree(SceneMotionPointPool(), points);
  points = nullptr;
}

}  // namespace

SceneMotionBox_c* SceneMotionBox_c::First() { return static_cast<SceneMotionBox_c*>(g_pBoxes); }

int SceneMotionBox_c::LiveCount() { return g_iSceneMotionBoxCount; }

// ---- Life ----------------------------------------------------------------------------------------

SceneMotionBox_c::SceneMotionBox_c(SceneObject_c* target) : SceneMotion_c(target) {
  QLink_T<9>::PushFront(g_pBoxes);
  ++g_iSceneMotionBoxCount;
  m_StartOrientation = Identity();
  m_BodyInverseInertia = Identity();

  const BoundingBox_t box = LocalBox(target);
  // Bit 0 of the index picks x, bit 1 picks z and bit 2 picks y, so corner 0 is the minimum and
  // corner 7 the maximum. The extents and the edge table below depend on this order.
  for (int i = 0; i < 8; ++i)
    m_avCorners[i] = D3DXVECTOR4((i & 1) ? box.max.x : box.min.x, (i & 4) ? box.max.y : box.min.y,
                                 (i & 2) ? box.max.z : box.min.z, 1.0f);

  for (int j = 0; j < 3; ++j) {
    const float length = Lane(m_avCorners[7], j) - Lane(m_avCorners[0], j);
    float spacing = length / 6.0f;
    if (spacing < 0.2f) spacing = 0.2f;
    int count = 0;
    // The ratio is taken of the spacing as stored, in double: a spacing rounded up makes it fall
    // just below a whole number, and the count one less.
    if (std::isfinite(length) && length > 0.0f)
      count = DoubleToInt(static_cast<double>(length) / spacing) - 1;
    if (count < 0) count = 0;
    // Spreads the points evenly between the two corners. A length of 0.5 starts with a spacing of
    // 0.2, the ratio 2.5 gives a count of 1, and the spacing becomes 0.25, which puts the one
    // point in the middle.
    if (count != 0) spacing = length / static_cast<float>(count + 1);
    m_aiEdgeCounts[j] = count;
    m_afEdgeSpacing[j] = spacing;
  }
  m_iEdgeTotal = 4 * (m_aiEdgeCounts[0] + m_aiEdgeCounts[1] + m_aiEdgeCounts[2]);
  // Corners take the first 8 places and edge points follow, in the same order in both arrays, so
  // one index names the same point before and after a move.
  m_pCurrentPoints = TakePoints(8 + m_iEdgeTotal);
  m_pNextPoints = TakePoints(8 + m_iEdgeTotal);
  if (m_iEdgeTotal) m_pEdgePoints = TakePoints(m_iEdgeTotal);

  // Pairs of corner indices that differ in a single bit: four edges around the bottom, four around
  // the top, then the four upright ones.
  static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
  int n = 0;
  for (const auto& edge : kEdges) {
    const D3DXVECTOR4& a = m_avCorners[edge[0]];
    const D3DXVECTOR4& b = m_avCorners[edge[1]];
    int axis = -1;
    for (int j = 0; j < 3 && axis < 0; ++j)
      if (std::fabs(Lane(a, j) - Lane(b, j)) > 0.0001f) axis = j;
    if (axis < 0) continue;
    // Counting starts at the lower end because the offsets added below are positive; from the
    // upper end the points would lie outside the box.
    const D3DXVECTOR4& low = Lane(a, axis) < Lane(b, axis) ? a : b;
    for (int k = 1; k <= m_aiEdgeCounts[axis] && n < m_iEdgeTotal; ++k) {
      D3DXVECTOR4 point = low;
      Lane(point, axis) += static_cast<float>(k) * m_afEdgeSpacing[axis];
      m_pEdgePoints[n++] = point;
    }
  }
  // Edges without extent leave their share unused: the arrays hold what was made.
  m_iEdgeTotal = n;
}

SceneMotionBox_c::~SceneMotionBox_c() {
  GivePoints(m_pEdgePoints);
  GivePoints(m_pCurrentPoints);
  GivePoints(m_pNextPoints);
  QLink_T<9>::Unlink();
  --g_iSceneMotionBoxCount;
}

void SceneMotionBox_c::Destroy() {
  // The memory came from a pool, so the destructor is called by hand and the block is returned
  // separately. No member may be touched after this.
  this->~SceneMotionBox_c();
  ScenePoolFree(SceneMotionBoxPool(), this);
}

// Only stores the matrix. The states take it up at the next ResetState, so it has to be set before
// Start.
void SceneMotionBox_c::SetStartOrientation(const D3DXMATRIX* orientation) {
  m_StartOrientation = orientation ? *orientation : Identity();
}

void SceneMotionBox_c::Start() {
  const D3DXMATRIX& t = m_pTarget->GetTransform();
  m_vStartPosition = D3DXVECTOR4(t._41, t._42, t._43, 1.0f);
  m_bStarted = 1;
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(m_pTarget);
  if (mesh && mesh->GetInstance()) {
    ColFilter_t filter;
    QueryFilterInit(&filter);
    D3DXVECTOR4 out;
    if (PushOutSphere(mesh->GetInstance()->GetBoundingSphere(), &kZero, &filter, 1.0f, &out, 4))
      m_vStartPosition += D3DXVECTOR4(out.x, out.y, out.z, 0.0f);
  }
  // Comes last because ResetState copies the start position, including any push, into both states.
  ResetState();
}

void SceneMotionBox_c::UpdateWorld(SceneMotionState_t& state) {
  state.world = state.orientation;
  state.world._41 = state.position.x;
  state.world._42 = state.position.y;
  state.world._43 = state.position.z;
  state.world._44 = 1.0f;
}

void SceneMotionBox_c::ResetState() {
  m_iCurrent = 0;
  m_iNext = 1;
  D3DXMATRIX orientation = m_StartOrientation;
  // Drops any translation in the start matrix, so the position alone decides where the body
  // stands.
  orientation._41 = orientation._42 = orientation._43 = 0.0f;
  orientation._44 = 1.0f;
  for (SceneMotionState_t& state : m_aStates) {
    state = SceneMotionState_t{};
    state.position = m_vStartPosition;
    state.orientation = orientation;
    state.inverseInertia = Identity();
    UpdateWorld(state);
  }
  const D3DXVECTOR4 d = m_avCorners[7] - m_avCorners[0];
  const float dx = std::fmax(std::fabs(d.x), kMinExtent);
  const float dy = std::fmax(std::fabs(d.y), kMinExtent);
  const float dz = std::fmax(std::fabs(d.z), kMinExtent);
  // Volume times a density of 200. A cube with sides of 0.5 gets a mass of 25, an inverse mass of
  // 0.04 and 3 / (25 * 0.5) = 0.24 on the inverse inertia's diagonal.
  const float mass = dx * dy * dz * 200.0f;
  m_fInverseMass = 1.0f / mass;
  m_BodyInverseInertia = Identity();
  m_BodyInverseInertia._11 = 3.0f / (mass * (dy * dy + dz * dz));
  m_BodyInverseInertia._22 = 3.0f / (mass * (dx * dx + dz * dz));
  m_BodyInverseInertia._33 = 3.0f / (mass * (dx * dx + dy * dy));
  m_fRestitution = 0.8f;
  m_iBlockedSteps = 0;
}

// ---- Stepping ------------------------------------------------------------------------------------

void SceneMotionBox_c::UpdateInList(double timeStep) {
  if (timeStep < 0.0) return;
  // Caps a long frame, so a stall slows the fall instead of causing many sub-steps. A frame of
  // 0.05 s gives one full sub-step and one of about 0.0167 s.
  double dt = timeStep > 0.1 ? 0.1 : timeStep;
  while (dt > kSubStep) {
    SubStep(static_cast<float>(kSubStep));
    dt -= kSubStep;
  }
  if (dt > FLT_MIN) SubStep(static_cast<float>(dt));
}

void SceneMotionBox_c::SubStep(float dt) {
  if (!m_pTarget || (m_pTarget->m_uFlags & SCENE_OBJECT_REMOVED) ||
      !(m_pTarget->m_uFlags & SCENE_MOTION_SIMULATED)) {
    End();
    return;
  }
  // A settled body whose target is still marked simulated stays in place without being stepped.
  // The count is cleared so that it can move again if the settled bit is taken away.
  if (m_pTarget->m_uFlags & SCENE_MOTION_SETTLED) {
    m_iBlockedSteps = 0;
    return;
  }
  SceneMotionState_t& current = Current();
  SceneMotionState_t& next = Next();
  // The 51 blocked sub-steps needed here, about 1.7 s at full length, need not be consecutive, as
  // a free move does not reset the count. The simulated bit stays set, so the body rests but does
  // not end.
  if (m_iBlockedSteps > 50) {
    m_pTarget->m_uFlags |= SCENE_MOTION_SETTLED;
    current.velocity = current.force = current.angularVelocity = current.angularMomentum = current.torque =
        kZero;
    next.velocity = next.force = next.angularVelocity = next.angularMomentum = next.torque = kZero;
    return;
  }

  // Dividing by the inverse mass gives the weight, which cancels when the velocity is updated, so
  // gravity acts alike on light and heavy boxes. The second term is a slight drag.
  current.force = D3DXVECTOR4(0.0f, -9.8f, 0.0f, 0.0f) / m_fInverseMass + current.velocity * -0.002f;
  current.torque = current.angularMomentum * -0.001f;

  next = current;
  next.position = current.position + current.velocity * dt;
  next.position.w = 1.0f;
  const float spin = Length3(current.angularVelocity);
  // Without spin there is no axis to turn about, and the orientation copied from the current state
  // stands.
  if (spin > 0.0f) {
    const D3DXVECTOR3 axis(current.angularVelocity.x, current.angularVelocity.y, current.angularVelocity.z);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, dt * spin);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &q);
    D3DXMatrixMultiply(&next.orientation, &current.orientation, &turn);
  }
  next.velocity = Clamp(current.velocity + current.force * (m_fInverseMass * dt), 10.0f);
  next.angularMomentum = current.angularMomentum + current.torque * dt;
  D3DXMATRIX transposed, product;
  D3DXMatrixTranspose(&transposed, &next.orientation);
  D3DXMatrixMultiply(&product, &next.orientation, &m_BodyInverseInertia);
  D3DXMatrixMultiply(&next.inverseInertia, &product, &transposed);
  next.angularVelocity = Clamp(TimesMatrix(next.angularMomentum, next.inverseInertia), 20.0f);
  UpdateWorld(current);
  UpdateWorld(next);

  if (Contacts()) {
    // Only the pose is put back. The velocities changed by the impulses stay in the next state,
    // and the swap below makes them current, so the body bounces away in the next sub-step.
    next.position = current.position;
    next.orientation = current.orientation;
    next.world = current.world;
    ++m_iBlockedSteps;
  }
  const int32_t was = m_iCurrent;
  m_iCurrent = m_iNext;
  m_iNext = was;

  const D3DXMATRIX world = Current().world;
  m_pTarget->SetTransform(world);
  SetTransform(world);
  WorldUpdateObject(this);
  WorldUpdateObject(m_pTarget);
  if (m_bSettling) {
    m_bSettling = 0;
    if (auto* mesh = dynamic_cast<SceneStaticMesh_c*>(m_pTarget)) mesh->OnSettled();
  }
}

bool SceneMotionBox_c::Contacts() {
  const SceneMotionState_t& current = Current();
  SceneMotionState_t& next = Next();
  BoundingBox_t swept;
  for (int i = 0; i < 8; ++i) {
    m_pCurrentPoints[i] = TransformPoint(m_avCorners[i], current.world);
    m_pNextPoints[i] = TransformPoint(m_avCorners[i], next.world);
    BoxAddPoint(&swept, m_pCurrentPoints[i].x, m_pCurrentPoints[i].y, m_pCurrentPoints[i].z);
    BoxAddPoint(&swept, m_pNextPoints[i].x, m_pNextPoints[i].y, m_pNextPoints[i].z);
  }
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = SceneMotionBoxClassMask();
  // Keeps the queries from hitting the target itself, which stands where the rays start. The
  // former setting has to be restored on each way out.
  const uint8_t was = SetCollisionDisabled(m_pTarget, 1);
  if (!ColTestBox(nullptr, &filter, &swept, nullptr)) {
    SetCollisionDisabled(m_pTarget, was);
    return false;
  }
  // Edge points are transformed only once the box test has found something near, which spares the
  // work in free fall.
  for (int i = 0; i < m_iEdgeTotal; ++i) {
    m_pCurrentPoints[8 + i] = TransformPoint(m_pEdgePoints[i], current.world);
    m_pNextPoints[8 + i] = TransformPoint(m_pEdgePoints[i], next.world);
  }
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  D3DXVECTOR4 points[kMaxPoints], normals[kMaxPoints];
  int count = 0;
  float deepest = 0.0f;
  for (int i = 0; i < 8 + m_iEdgeTotal; ++i) {
    const D3DXVECTOR4& a = m_pCurrentPoints[i];
    const D3DXVECTOR4& b = m_pNextPoints[i];
    const float length = Length3(b - a);
    // A point that did not move has no direction to cast along.
    if (!(length > 0.0f)) continue;
    const D3DXVECTOR4 u = (b - a) / length;
    // The ray reaches 0.01 past the new place, and depth is measured from that end. A point moving
    // 0.1 and hitting after 0.04 counts as 0.07 deep.
    D3DXVECTOR4 end = b + u * 0.01f;
    end.w = 1.0f;
    ColHit_t hit;
    if (!ColRayCast(world, &hit, &filter, &a, &end)) continue;
    deepest = std::fmax(deepest, Length3(end - hit.point));
    points[count] = hit.point;
    normals[count] = hit.normal;
    ++count;
  }
  SetCollisionDisabled(m_pTarget, was);
  if (count == 0) return false;

  D3DXVECTOR4 normalSum = kZero, impulse = kZero, angular = kZero;
  const float e = m_fRestitution;
  for (int i = 0; i < count; ++i) {
    const D3DXVECTOR4 r = points[i] - next.position;
    const D3DXVECTOR4& n = normals[i];
    normalSum += D3DXVECTOR4(n.x, n.y, n.z, 0.0f);
    // Speed of the contact point along the normal, from spin and travel together; it is negative
    // when the point approaches the surface, which makes j positive.
    const float vrel = Dot3(Cross3(next.angularVelocity, r) + next.velocity, n);
    const float k = Dot3(Cross3(TimesMatrix(Cross3(r, n), next.inverseInertia), r), n);
    const float j = -(1.0f + e) * vrel / (m_fInverseMass + k);
    const D3DXVECTOR4 J(j * n.x, j * n.y, j * n.z, 0.0f);
    impulse += J;
    angular += Cross3(r, J);
  }
  // The logarithm damps the effect of deep hits: a depth of 0.07 gives about 0.068. Dividing by
  // the count below keeps many contacts from adding up to a larger push.
  const float x = std::log(1.0f + deepest);
  D3DXVECTOR4 a = impulse * ((x + 1.0f) / static_cast<float>(count));
  D3DXVECTOR4 b = angular * ((x + 0.5f) / static_cast<float>(count));
  // Rest needs at least three contacts, a depth of at most about 0.22 and weak averaged impulses.
  // Clearing the simulated bit makes the next sub-step end the body.
  if (count >= 3 && x <= 0.2f && Length3(b) <= 3.0f && Length3(a) <= 1.5f) {
    // The target is told once it stands where this sub-step leaves it.
    m_bSettling = 1;
    m_pTarget->m_uFlags |= SCENE_MOTION_SETTLED;
    m_pTarget->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    return false;
  }
  // Normals that cancel out, as between two facing walls, give no direction to push. The move is
  // still blocked, but no impulse is applied.
  if (LengthSq3(normalSum) < 0.0001f) return true;
  a = Clamp(a, 30.0f);
  b = Clamp(b, 8.0f);
  next.velocity += a * m_fInverseMass;
  next.angularMomentum += b;
  next.angularVelocity = TimesMatrix(next.angularMomentum, next.inverseInertia);
  // Scales the whole velocity after the impulse: a shallow contact keeps about half of it, a
  // deeper one more.
  next.velocity *= x + 0.5f;
  UpdateWorld(Current());
  UpdateWorld(next);
  return true;
}
