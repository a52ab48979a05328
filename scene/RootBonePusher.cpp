// RootBonePusher.cpp -- the root-bone pusher's update, push and stored fields.
#include "scene/RootBonePusher.h"

#include <cstring>

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "core/Serializer.h"
#include "scene/Animation.h"
#include "scene/ColWorld.h"
#include "scene/CollideAndSlide.h"
#include "scene/SceneSpotlitObject.h"
#include "scene/SceneWorld.h"

// Moves an object by the motion of its animation's root bone. Update compares the bone's position
// with the last recorded one, turns the difference into a world-space delta and may drop the step
// when no land lies below or above its end. Push then sweeps a sphere by that delta and translates
// the object by the result. Both work from m_vLastRoot and m_vWorldDelta, so Update has to set
// these before it calls Push.
extern SerializerInstance_c<RootBone_Pusher_c> g_RootBonePusherSerializer;

namespace {

constexpr float kRadius = 1.0f;

// The collision class of the land objects, or 0 while none is registered.
uint32_t LandClassMask() {
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && std::strcmp(objectClass->GetName(), "landobject") == 0) return objectClass->m_uMask;
  }
  return 0;
}

float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

RootBone_Pusher_c::RootBone_Pusher_c(int32_t enableCount) : m_iEnableCount(enableCount) {}

void* RootBone_Pusher_c::operator new(size_t size) { return MemAlloc(size); }
void RootBone_Pusher_c::operator delete(void* block) { MemFree(block); }

Serializer_c* RootBone_Pusher_c::GetSerializer() { return &g_RootBonePusherSerializer; }

D3DXVECTOR4 RootBone_Pusher_c::RootPosition(const SceneSpotlitObject_c* object) const {
  const D3DXVECTOR4 in(m_vLastRoot.x, m_vLastRoot.y, m_vLastRoot.z, 1.0f);
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &in, &object->GetTransform());
  out.w = 1.0f;
  return out;
}

void RootBone_Pusher_c::Update(double timeStep, SceneSpotlitObject_c* object, const Animation_c* animation) {
  // The count is not a flag: starting from 1, two Enable(false) calls give -1, and it takes two
  // Enable(true) calls to run again. The time is only tested for 0 and does not scale the move.
  if (!animation || m_iEnableCount <= 0 || timeStep == 0.0) return;
  AnimTransform_t root;
  animation->GetTransform(&root, 1);
  const D3DXVECTOR4 p(root.m_vTranslation.x, root.m_vTranslation.y, root.m_vTranslation.z, 1.0f);
  // There is no earlier position to subtract yet. On a new pusher the delta is still zero here.
  if (m_iReset) {
    m_iReset = 0;
    m_vLastRoot = p;
    Push(object);
    return;
  }
  const D3DXVECTOR4 d = p - m_vLastRoot;
  const D3DXMATRIX& t = object->GetTransform();
  // Only the upper three rows are used, since a difference must not pick up the object's
  // translation. If the third row is (1, 0, 0), a step of (0, 0, 2) becomes (2, 0, 0).
  m_vWorldDelta =
      D3DXVECTOR4(d.x * t._11 + d.y * t._21 + d.z * t._31, d.x * t._12 + d.y * t._22 + d.z * t._32,
                  d.x * t._13 + d.y * t._23 + d.z * t._33, 0.0f);
  if (m_fGroundTest != 0.0f) {
    // m_vLastRoot is still the old root here, so adding the delta gives the end of the step. With
    // a test height of 50 and an end at y = 100, the ray runs from 150 down to 50.
    const D3DXVECTOR4 moved = RootPosition(object) + m_vWorldDelta;
    const D3DXVECTOR4 rise(0.0f, m_fGroundTest, 0.0f, 0.0f);
    const D3DXVECTOR4 from = moved + rise, to = moved - rise;
    ColFilter_t filter;
    QueryFilterInit(&filter);
    filter.classMask = LandClassMask();
    ColHit_t hit;
    // Leaving before m_vLastRoot is updated keeps the refused distance: after a refused step from
    // 0 to 3, a root at 5 gives a delta of 5.
    if (!ColRayCast(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &from, &to)) return;
  }
  m_vLastRoot = p;
  Push(object);
}

void RootBone_Pusher_c::Push(SceneSpotlitObject_c* object) {
  const uint8_t ignoreWas = object->m_bIgnore;
  object->m_bIgnore = 1;
  auto* proxy = dynamic_cast<ColObject_c*>(object->m_pCollisionProxy);
  // The old flags are saved because either may already have been set by the time Push runs; both
  // are put back at the end.
  const uint8_t queryWas = proxy ? proxy->m_bDisabled : 0;
  if (proxy) proxy->m_bDisabled = 1;

  const D3DXVECTOR4 root = RootPosition(object);
  const BoundingSphere_t sphere(root, kRadius);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
  D3DXVECTOR4 displacement;
  CollideAndSlideSphere(&displacement, &sphere, 1.0f, &filter, 0, 1.0f, nullptr, 3, 4, &zero, &m_vWorldDelta);
  D3DXVECTOR4 end = root + displacement;
  if (const SceneWorld_c* world = g_pSceneWorld) {
    // The extent is tiles times tile size: 64 tiles of 128 give 8192, so x is held within 0 to
    // 8191.
    const float x = static_cast<float>(world->m_aiGridSize[0]) * static_cast<float>(world->m_aiTileSize[0]);
    const float y = static_cast<float>(world->m_aiGridSize[1]) * static_cast<float>(world->m_aiTileSize[1]);
    const float z = static_cast<float>(world->m_aiGridSize[2]) * static_cast<float>(world->m_aiTileSize[2]);
    end.x = Clamp(end.x, 0.0f, x - 1.0f);
    end.y = Clamp(end.y, 0.0f, y);
    end.z = Clamp(end.z, 0.0f, z - 1.0f);
  }
  // The clamp applies to the root, not the object's origin, so the object moves by the difference.
  // A root at x = -3 with no displacement shifts the object by +3.
  object->Translate(end - root);
  WorldUpdateObject(object);

  if (proxy) proxy->m_bDisabled = queryWas;
  object->m_bIgnore = ignoreWas;
}

void RootBone_Pusher_c::TransferFields(Serializeable_c& stream) {
  // Reading and writing share this order. The reset flag and the world delta are not stored.
  stream.TransferValue(m_iEnableCount);
  stream.TransferValue(m_vLastRoot);
  stream.TransferValue(m_fGroundTest);
}

void RootBone_Pusher_c::Serialize(Serializeable_c& stream, RootBone_Pusher_c*& pusher) {
  stream.TransferLabel("RootBone_Pusher_c");
  // A null pusher still transfers its label, and none is created when reading.
  if (pusher) pusher->TransferFields(stream);
}
