// SceneGravityObject.cpp -- gravity objects: their pools, bodies, class, per-frame fall and stored
// form.
#include "scene/SceneGravityObject.h"

#include <cstdio>
#include <new>

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "core/MemoryPool.h"
#include "core/Serializer.h"
#include "scene/ColMeshClass.h"
#include "scene/MeshInstance.h"
#include "scene/SceneBounce.h"
#include "scene/ScenePool.h"

// Moves meshes that fall under gravity by treating each as a bouncing sphere, with the objects and
// their collision bodies kept in two fixed pools. Update sweeps a copy of the instance's bounding
// sphere through the collision world, moves the mesh by the resulting offset, then adds gravity to
// the velocity and rolls the mesh. An object comes to rest after too many contacts, or when it is
// slow after having hit something, and Update then returns at once. The pools have to exist before
// the first object is made, and creating them again deletes the old ones first.
extern SerializerInstance_c<SceneGravityObject_c> g_SceneGravityObjectSerializer;

namespace {

constexpr int kPoolCount = 1536;

StaticMemoryPool_c* g_pGravityObjects = nullptr;
StaticMemoryPool_c* g_pColGravityObjects = nullptr;

StaticMemoryPool_c* NewPool(const char* name, int itemSize) {
  auto* pool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c(name);
  // Item sizes are rounded up to a multiple of 16, so 100 bytes would become 112.
  pool->AddGroup((itemSize + 15) & ~15, kPoolCount);
  return pool;
}

void DeletePool(StaticMemoryPool_c*& pool) {
  if (!pool) return;
  // The pool was built by placement new in MemAlloc memory, so it is destroyed by hand and freed
  // with MemFree.
  pool->~StaticMemoryPool_c();
  MemFree(pool);
  pool = nullptr;
}

}  // namespace

void SceneGravityObjectsCreate() {
  DeletePool(g_pGravityObjects);
  DeletePool(g_pColGravityObjects);
  g_pGravityObjects = NewPool("gravityobjects", sizeof(SceneGravityObject_c));
  g_pColGravityObjects = NewPool("colgravityobjects", sizeof(ColGravityObject_c));
}

void SceneGravityObjectsFree() {
  DeletePool(g_pGravityObjects);
  DeletePool(g_pColGravityObjects);
}

// ---- The body ------------------------------------------------------------------------------------

ColGravityObject_c::ColGravityObject_c(SceneObject_c* source, uint32_t flags, const BoundingSphere_t* sphere)
    : ColObject_c(source, flags) {
  // The instance's sphere, read only: the instance moves it with the mesh.
  m_pSphere = const_cast<BoundingSphere_t*>(sphere);
}

void ColGravityObject_c::Destroy() {
  this->~ColGravityObject_c();
  ScenePoolFree(g_pColGravityObjects, this);
}

// ---- The object ----------------------------------------------------------------------------------

SceneGravityObject_c::SceneGravityObject_c(MeshInstance_c* instance, bool frozen)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("gravitymesh")), m_bFrozen(frozen ? 1 : 0) {}

SceneGravityObject_c::~SceneGravityObject_c() {
  ReleaseLinks();
  // The body reads the instance's sphere, which the base destructor releases first.
  RemoveCollision();
}

void SceneGravityObject_c::Destroy() {
  this->~SceneGravityObject_c();
  ScenePoolFree(g_pGravityObjects, this);
}

SceneGravityObject_c* SceneGravityObjectCreate(const char* meshName, bool frozen) {
  // Before the scene's pools exist (or after they went) there is nowhere to make one.
  if (!g_pGravityObjects) return nullptr;
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  if (!instance) return nullptr;
  return ::new (g_pGravityObjects->Alloc(sizeof(SceneGravityObject_c)))
      SceneGravityObject_c(instance, frozen);
}

Serializer_c* SceneGravityObject_c::GetSerializer() { return &g_SceneGravityObjectSerializer; }

const BoundingSphere_t* SceneGravityObject_c::GetCollisionSphere() const {
  return m_pInstance ? m_pInstance->GetBoundingSphere() : nullptr;
}

void SceneGravityObject_c::ReleaseLinks() {
  if (m_pIgnored) m_pIgnored->Release();
  m_pIgnored = nullptr;
  m_pHitHook = nullptr;
}

// The new object is referenced before the old one is released, so passing the object already held
// cannot drop its last reference. Null just clears the link.
void SceneGravityObject_c::SetIgnoredObject(SceneObject_c* object) {
  if (object) object->AddRef();
  if (m_pIgnored) m_pIgnored->Release();
  m_pIgnored = object;
}

void SceneGravityObject_c::AddCollision() {
  if (m_pCollisionProxy || !m_pInstance || !g_pCurrentColWorld) return;
  // The collision class is looked up under the scene class's own index; without one there, no body
  // is made.
  if (!g_ColObjectClasses.GetClassByIndex(GetClassIndex())) return;
  auto* body = ::new (g_pColGravityObjects->Alloc(sizeof(ColGravityObject_c)))
      ColGravityObject_c(this, m_uRenderFlags, m_pInstance->GetBoundingSphere());
  // The body starts with the object's render flags, so this bit is cleared first and then follows
  // the builder mark alone.
  body->m_uColFlags &= ~COL_FLAG_PLACEMENT;
  if (m_uFlags & SCENE_OBJECT_BUILDER_MARK) body->m_uColFlags |= COL_FLAG_PLACEMENT;
  // One reference for this object, one for the world.
  body->AddRef();
  m_pCollisionProxy = body;
  g_pCurrentColWorld->AddObject(body);
  OnTransformChanged();
}

// Moves the sphere through at most ten steps and bounces, changing sphere and v in place. On false
// the caller drops both results, and the reference taken around the hook call is still held.
bool SceneGravityObject_c::Sweep(BoundingSphere_t& sphere, D3DXVECTOR4& v, float timeLeft) {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.includeMask |= COL_FLAG_RECEIVE;
  filter.partMask = m_uFilterWord;
  filter.classMask = m_uClassMask;
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  D3DXVECTOR4 step = v * timeLeft;
  for (int i = 0; i < 10; ++i) {
    if (Length3(step) < 0.001f) break;
    // The query looks 2% beyond the step, so a surface just past its end already counts as a
    // contact. On a miss the plain step is taken.
    const D3DXVECTOR4 motion = step * 1.02f;
    ColHit_t hit;
    if (!ColSweepSphere(world, &hit, &filter, &sphere, &motion)) {
      sphere.centre += step;
      break;
    }
    ++m_iHitCount;
    if (m_pHitHook) {
      // Keeps the object alive while the hook runs, since the hook may let go of other references
      // to it.
      AddRef();
      if (m_pHitHook->OnHit(&hit, this)) return false;  // the caller releases the reference
      Release();
    }
    // The sphere is set slightly off the surface: with radius 0.5 and a step of 0.3, its centre
    // ends 0.52 from the hit point along the normal. Steps shorter than 0.02 use their own length
    // as the gap.
    const float skin = std::fmin(Length3(step), 0.02f);
    D3DXVECTOR4 centre = hit.point + hit.normal * (sphere.radius + skin);
    centre.w = 1.0f;
    const D3DXVECTOR4 d = centre - sphere.centre;
    sphere.centre = centre;
    const float speed = Length3(v);
    if (speed != 0.0f) {
      // The distance moved costs time at the old speed: 0.1 units at speed 10 takes 0.01 s from
      // what is left. Pushing out to the gap can cost more than remains, hence the clamp to zero.
      const float left = timeLeft - Length3(d) / speed;
      timeLeft = left > 0.0f ? left : 0.0f;
      v = SceneBounceVelocity(v, hit.normal, m_fBounce);
    }
    step = v * timeLeft;
    // The count carries on from frame to frame, so with the limit at 500 the 501st contact puts
    // the object to rest.
    if (m_iHitCount > m_iHitLimit) {
      m_bAtRest = 1;
      break;
    }
  }
  return true;
}

void SceneGravityObject_c::Update(double timeStep) {
  if (m_bDisabledMotion || m_bFrozen || m_bAtRest || (m_uFlags & SCENE_OBJECT_REMOVED)) return;
  const BoundingSphere_t* body = GetCollisionSphere();
  if (!body) return;
  BoundingSphere_t sphere = *body;
  const float dt = static_cast<float>(timeStep);
  const D3DXVECTOR4 startVelocity = m_vVelocity;
  D3DXVECTOR4 v = m_vVelocity;

  // The local pointer and the extra reference keep this object valid even if the hook changes or
  // clears m_pIgnored during the sweep. Its previous state is restored afterwards, so collision
  // that was already off stays off.
  SceneObject_c* ignored = m_pIgnored;
  uint8_t ignoredWas = 0;
  if (ignored) {
    ignored->AddRef();
    ignoredWas = SetCollisionDisabled(ignored, 1);
  }
  bool moved = true;
  if (m_bCollisionDisabled) {
    sphere.centre += v * dt;
  } else {
    // The object's own body is switched off, or the sweep would start inside it.
    const uint8_t ownWas = SetCollisionDisabled(this, 1);
    moved = Sweep(sphere, v, dt);
    SetCollisionDisabled(this, ownWas);
  }
  if (ignored) {
    SetCollisionDisabled(ignored, ignoredWas);
    ignored->Release();
  }
  if (!moved) {
    // This may be the last reference, so no member may be touched after it.
    Release();  // the hook's hold
    return;
  }

  // The sweep worked on a copy, so body still holds the old centre and the difference is this
  // frame's movement.
  Translate(sphere.centre - body->centre);
  // Filed where it now is, or its tiles would no longer show it.
  WorldUpdateObject(this);
  // Tested before gravity is added, because a single 1/60 s frame adds 0.49 to the speed and would
  // hide the rest state. The contact count keeps an object that starts with no velocity from
  // resting in mid-air.
  if (m_iHitCount != 0 && Length3(v) < 0.05f) {
    m_bAtRest = 1;
    return;
  }
  // Gravity's w is 1, so it is left out; otherwise the velocity's w would grow each frame.
  v += D3DXVECTOR4(m_vGravity.x, m_vGravity.y, m_vGravity.z, 0.0f) * dt;
  D3DXMATRIX roll;
  if (SceneRollRotation(&roll, startVelocity, m_fSpin)) {
    D3DXMATRIX turned;
    // With the roll as the left factor, the mesh turns about its own origin and its translation is
    // kept.
    D3DXMatrixMultiply(&turned, &roll, &GetTransform());
    SetTransform(turned);
    WorldUpdateObject(this);
  }
  m_vVelocity = v;
}

// ---- The class -----------------------------------------------------------------------------------

SceneObjectClass_Gravity_c::SceneObjectClass_Gravity_c(int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_Mesh_c("gravitymesh", index, registry) {
  // The spotlit classes' 0xA, without 0x200 and with 0x42.
  m_uFlags = (0xAu & ~0x200u) | 0x42u;
}

// ---- The stored form -----------------------------------------------------------------------------

void SceneGravityObject_c::Serialize(Serializeable_c& stream, SceneGravityObject_c*& object) {
  // The name and frozen byte come first because the reader needs both to create the object. The
  // order of the transfers is the stored format.
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneGravityObject_c");
  char name[256] = {};
  if (!reading && object && object->GetInstance())
    std::snprintf(name, sizeof(name), "%s", object->GetInstance()->GetMeshName());
  stream.TransferString(name, sizeof(name));
  uint8_t frozen = object ? object->m_bFrozen : 0;
  stream.TransferValue(frozen);
  if (reading && !object) {
    if (stream.HasError()) return;
    object = SceneGravityObjectCreate(name, frozen != 0);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object || stream.HasError()) return;
  stream.TransferValue(object->m_bAtRest);
  stream.TransferValue(object->m_vVelocity.x);
  stream.TransferValue(object->m_vVelocity.y);
  stream.TransferValue(object->m_vVelocity.z);
  stream.TransferValue(object->m_fBounce);
  stream.TransferValue(object->m_bDisabledMotion);
  // Stored a second time: when reading into an existing object the first copy is discarded, and
  // this one sets the field.
  stream.TransferValue(object->m_bFrozen);
  stream.TransferValue(object->m_fSpin);
  stream.TransferValue(object->m_uFilterWord);
  if (stream.HasError()) return;
  SceneStaticMesh_c* base = object;
  SceneStaticMesh_c::Serialize(stream, base, SceneStaticMesh_c::STORED_NAME_BY_CLASS);
}
