// SceneMotion.cpp -- the rigid bodies' common part: the base body, the class "motionobject", the
// pools, the making of bodies and their stored forms.
#include "scene/SceneMotion.h"

#include <cstring>
#include <new>

#include "core/CurrentWorld.h"
#include "core/MemoryPool.h"
#include "core/Serializer.h"
#include "scene/SceneMotion_local.h"

extern SerializerInstance_c<SceneMotionBox_c> g_SceneMotionBoxSerializer;
extern SerializerInstance_c<SceneMotionSphere_c> g_SceneMotionSphereSerializer;

namespace {

constexpr int kCullAbove = 384;
constexpr int kCullMost = 257;

// Both pools are null before SceneRigidBodiesCreate and after SceneRigidBodiesFree;
// CreateMotionBox makes nothing while the box pool is null.
StaticMemoryPool_c* g_pBoxPool = nullptr;
StaticMemoryPool_c* g_pPointPool = nullptr;
uint32_t g_uBoxClassMask = 0;
uint32_t g_uSphereClassMask = 0;
bool g_bMasksKnown = false;

// The pools are built by placement new in MemAlloc memory, so the destructor is called by hand and
// the memory goes back through MemFree, not delete. The caller's pointer is cleared, which makes a
// second call do nothing.
void DeletePool(StaticMemoryPool_c*& pool) {
  if (!pool) return;
  pool->~StaticMemoryPool_c();
  MemFree(pool);
  pool = nullptr;
}

// The registered scene class of the name, or null.
const SceneObjectClass_c* FindClass(const char* name) {
  // An index without a class gives null and is skipped, so gaps do not end the search.
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && std::strcmp(objectClass->GetName(), name) == 0) return objectClass;
  }
  return nullptr;
}

// The masks are worked out at the first request and then kept. A class registered after that is
// not in them until SceneRigidBodiesFree clears the flag. A box class name that is not registered
// adds no bits.
void LearnMasks() {
  if (g_bMasksKnown) return;
  static const char* const kBoxClasses[] = {"hx_dirsign", "hx_mover",   "hx_lever", "hx_container",
                                            "building",   "staticmesh", "mesh",     "landobject"};
  g_uBoxClassMask = 0;
  for (const char* name : kBoxClasses)
    if (const SceneObjectClass_c* objectClass = FindClass(name)) g_uBoxClassMask |= objectClass->m_uMask;
  const SceneObjectClass_c* actor = FindClass("actor");
  // Every bit but the actor class's own; all 32 bits when there is no such class.
  g_uSphereClassMask = actor ? ~actor->m_uMask : 0xFFFFFFFFu;
  g_bMasksKnown = true;
}

}  // namespace

int32_t g_iSceneMotionBoxCount = 0;

StaticMemoryPool_c* SceneMotionBoxPool() { return g_pBoxPool; }
StaticMemoryPool_c* SceneMotionPointPool() { return g_pPointPool; }
// The same pool as SceneMotionPointPool gives, under a second name.
StaticMemoryPool_c* SceneRigidBodyVertexPool() { return g_pPointPool; }

uint32_t SceneMotionBoxClassMask() {
  LearnMasks();
  return g_uBoxClassMask;
}

uint32_t SceneMotionSphereClassMask() {
  LearnMasks();
  return g_uSphereClassMask;
}

void SceneRigidBodiesCreate() {
  // Frees earlier pools first, so a repeated call replaces them instead of losing them.
  SceneRigidBodiesFree();
  g_pBoxPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("rigidbodypool");
  // The size is rounded up to a multiple of 16: 1000 would become 1008.
  g_pBoxPool->AddGroup((sizeof(SceneMotionBox_c) + 15) & ~size_t{15}, 512);
  g_pPointPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("rigidbodyverts");
  g_pPointPool->AddGroup(128, 712);
  g_pPointPool->AddGroup(320, 160);
  g_pPointPool->AddGroup(640, 128);
  g_pPointPool->AddGroup(1280, 128);
}

void SceneRigidBodiesFree() {
  DeletePool(g_pBoxPool);
  DeletePool(g_pPointPool);
  g_bMasksKnown = false;
}

// ---- The base body -------------------------------------------------------------------------------

SceneMotion_c::SceneMotion_c(SceneObject_c* target)
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("motionobject")), m_pTarget(target) {
  // The target must not be null. This reference keeps it, and the box borrowed from it below,
  // until End or the destructor gives it back.
  target->AddRef();
  // Filed where the target is.
  m_pBox = target->m_pBox;
  m_pSphere = nullptr;
}

SceneMotion_c::~SceneMotion_c() {
  // End leaves the pointer null, so a body already ended does not release its target twice.
  if (m_pTarget) m_pTarget->Release();
  m_pTarget = nullptr;
}

void SceneMotion_c::End() {
  if (m_pTarget) m_pTarget->Release();
  m_pTarget = nullptr;
  // The box was the target's.
  m_pBox = nullptr;
  // The box pointer is cleared before this, since the release above may have been the target's
  // last. A body already removed or not linked is not removed again.
  if (!(m_uFlags & SCENE_OBJECT_REMOVED) && IsLinked()) WorldRemoveObject(this);
}

// ---- Making bodies -------------------------------------------------------------------------------

SceneMotionBox_c* CreateMotionBox(SceneObject_c* target, const D3DXMATRIX* orientation,
                                  const D3DXVECTOR4& velocity, const D3DXVECTOR4& angularMomentum) {
  if (!target || !g_pBoxPool) return nullptr;
  // The cull starts at 385 bodies. It clears the simulated flag on up to 257 settled targets, in
  // list order, and leaves the bodies themselves alone, so the walk can go on through NextBox.
  // Bodies without a target or still moving do not count towards the 257, and the new body is made
  // even if none was found.
  if (g_iSceneMotionBoxCount > kCullAbove) {
    int ended = 0;
    for (SceneMotionBox_c* box = SceneMotionBox_c::First(); box && ended < kCullMost; box = box->NextBox()) {
      SceneObject_c* other = box->GetTarget();
      if (!other || !(other->m_uFlags & SCENE_MOTION_SETTLED)) continue;
      other->m_uFlags &= ~SCENE_MOTION_SIMULATED;
      ++ended;
    }
  }
  auto* body = ::new (g_pBoxPool->Alloc(sizeof(SceneMotionBox_c))) SceneMotionBox_c(target);
  WorldAddObject(body);
  body->SetStartOrientation(orientation);
  body->Start();
  // Set after Start, so the caller's velocity and angular momentum are what stand on return,
  // whatever Start puts there.
  body->Current().velocity = velocity;
  body->Current().angularMomentum = angularMomentum;
  return body;
}

// Unlike CreateMotionBox, this neither asks for the box pool nor culls older bodies; only a null
// target gives null.
SceneMotionSphere_c* CreateMotionSphere(SceneObject_c* target, const D3DXVECTOR4& velocity) {
  if (!target) return nullptr;
  auto* body = new SceneMotionSphere_c(target, velocity);
  WorldAddObject(body);
  return body;
}

// ---- The class -----------------------------------------------------------------------------------

SceneObjectClass_Motion_c::SceneObjectClass_Motion_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("motionobject", index, registry) {
  m_uFlags = 0x108;
}

// ---- Stored forms --------------------------------------------------------------------------------

namespace {

// A body is not restored from a saved scene: its label and a word that is not used.
template <typename Body_t>
void TransferPlaceholder(Serializeable_c& stream, Body_t*& object, const char* label) {
  // Writer and reader both pass the label and the one word, which keeps the stream in step for
  // whatever follows. A reader always gets a null object.
  stream.TransferLabel(label);
  uint32_t placeholder = 0;
  stream.TransferValue(placeholder);
  if (stream.IsReading()) object = nullptr;
}

}  // namespace

void SceneMotionBox_c::Serialize(Serializeable_c& stream, SceneMotionBox_c*& object) {
  TransferPlaceholder(stream, object, "SceneMotionBox_c");
}

void SceneMotionSphere_c::Serialize(Serializeable_c& stream, SceneMotionSphere_c*& object) {
  TransferPlaceholder(stream, object, "SceneMotionSphere_c");
}

// As this is not null, TransferAttached hands a body held at an attach point to the stream instead
// of leaving it out.
Serializer_c* SceneMotionBox_c::GetSerializer() { return &g_SceneMotionBoxSerializer; }
Serializer_c* SceneMotionSphere_c::GetSerializer() { return &g_SceneMotionSphereSerializer; }
