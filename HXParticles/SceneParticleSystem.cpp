// SceneParticleSystem.cpp -- particle objects, their pool, class and stored form.
#include "HXParticles/SceneParticleSystem.h"

#include <cstring>

#include "core/CurrentWorld.h"
#include "core/MemoryPool.h"
#include "core/Report.h"
#include "core/Serialize.h"

// Wraps a particle system in a scene object, so that the scene's visibility, transform and update
// calls drive it. SceneParticleSystemSpawn makes an object from a file name and puts it in the
// current world. From then on the class's UpdateArray and UpdateList advance the simulation, while
// the object's own Update copies the resulting bounds back and deletes a spawned object once it
// has finished. Methods other than the constructor must expect m_pSystem to be null, because
// OnDelete gives the system up before the object itself is destroyed.
extern SerializerInstance_c<SceneParticleSystem_c> g_SceneParticleSystemSerializer;

namespace {
constexpr int kParticleObjects = 2048;
static_assert(sizeof(SceneParticleSystem_c) <= kParticleObjectBytes);
StaticMemoryPool_c* g_pObjectPool = nullptr;

constexpr uint32_t kParticleClassFlags = 0x50B;
}  // namespace

void ParticleObjectsCreate() {
  // A second call keeps the existing pool, since live objects may already lie in it.
  if (g_pObjectPool) return;
  g_pObjectPool = new StaticMemoryPool_c("particleobjects");
  g_pObjectPool->AddGroup(static_cast<int>(kParticleObjectBytes), kParticleObjects);
}

void ParticleObjectsFree() {
  delete g_pObjectPool;
  g_pObjectPool = nullptr;
}

void* SceneParticleSystem_c::operator new(size_t size) {
  // Without a pool the block comes from the general heap, so objects can be made before
  // ParticleObjectsCreate has run.
  return g_pObjectPool ? g_pObjectPool->Alloc(static_cast<int>(size)) : MemAlloc(size);
}

void SceneParticleSystem_c::operator delete(void* block) {
  // Free returning false means the block is not the pool's, so it goes back to the heap. Objects
  // taken from the pool must be deleted before ParticleObjectsFree, because with no pool every
  // block is handed to MemFree.
  if (!g_pObjectPool || !g_pObjectPool->Free(block)) MemFree(block);
}

SceneParticleSystem_c::SceneParticleSystem_c(SceneObjectClass_c* objectClass, ParticleFileRecord_t* record)
    : SceneSpotlitObject_c(objectClass), m_pRecord(record) {
  // The scene reads the box through this pointer, so writing m_Bounds is enough to change the
  // object's extent.
  m_pBox = &m_Bounds;
  if (record) {
    m_Bounds.min =
        D3DXVECTOR4(record->m_afBoundsMin[0], record->m_afBoundsMin[1], record->m_afBoundsMin[2], 1.0f);
    m_Bounds.max =
        D3DXVECTOR4(record->m_afBoundsMax[0], record->m_afBoundsMax[1], record->m_afBoundsMax[2], 1.0f);
  }
  m_pSystem = ParticleSystemCreate();
  ParticleSystemSetRecord(m_pSystem, record);
  // The system starts stopped; SetVisible is what sets it running.
  ParticleSystemSetActive(m_pSystem, false);
  ParticleSystemSetDrawMask(m_pSystem, 2);
}

SceneParticleSystem_c::~SceneParticleSystem_c() {
  ParticleSystemFree(m_pSystem, false);
  m_pSystem = nullptr;
}

void SceneParticleSystem_c::Destroy() { delete this; }

Serializer_c* SceneParticleSystem_c::GetSerializer() { return &g_SceneParticleSystemSerializer; }

// Reads the box the system has now and only then hands it the new transform, so after a move the
// box follows at a later refresh, once the system has recomputed it.
void SceneParticleSystem_c::RefreshBounds() {
  const D3DXMATRIX& m = GetTransform();
  if (!m_pSystem) return;
  const D3DXVECTOR4& lo = m_pSystem->m_BoxMin;
  const D3DXVECTOR4& hi = m_pSystem->m_BoxMax;
  // A maximum below the minimum on any axis marks a box that holds nothing, such as min.x 1 with
  // max.x -1. The object then shrinks to a point at its translation, so it still has a valid place
  // in the world.
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) {
    m_Bounds.min = m_Bounds.max = D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
  } else {
    m_Bounds.min = lo;
    m_Bounds.max = hi;
  }
  ParticleSystemSetTransform(m_pSystem, m);
  m_Position = D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

void SceneParticleSystem_c::OnTransformChanged() {
  SceneSpotlitObject_c::OnTransformChanged();
  RefreshBounds();
}

void SceneParticleSystem_c::Update(double timeStep) {
  // The test comes before the refresh, and the return is needed because the object must not be
  // touched or updated in the world after its deletion.
  if (m_bDeleteWhenFinished && m_pSystem && (m_pSystem->m_uFlags & PSYS_LIFETIME_EXCEEDED)) {
    WorldDeleteObject(this);
    return;
  }
  RefreshBounds();
  WorldUpdateObject(this);
}

// Clearing the pointer keeps the destructor from freeing the same system twice and makes
// RefreshBounds and SetVisible return early.
void SceneParticleSystem_c::OnDelete() {
  ParticleSystemFree(m_pSystem, false);
  m_pSystem = nullptr;
}

void SceneParticleSystem_c::SetVisible(bool visible) {
  if (!m_pSystem) return;
  // An enabled object overrides the view: the flag is set and the argument replaced, so the
  // stopping branch below cannot be reached.
  if (m_bEnabled) {
    m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
    visible = true;
  }
  if ((m_uFlags & SCENE_OBJECT_NOTIFY_NOW) && visible) {
    // A hidden object is paused here with its particles kept, whereas leaving the view goes on to
    // the clearing below.
    ParticleSystemSetActive(m_pSystem, !(m_uFlags & SCENE_OBJECT_HIDDEN));
    return;
  }
  if (m_bClearOnStop) ParticleSystemClear(m_pSystem, true);
  ParticleSystemSetActive(m_pSystem, false);
}

void SceneParticleSystem_c::SetEnabled(bool on) {
  m_bEnabled = on ? 1 : 0;
  // True is passed for switching off as well: SetVisible then decides by the
  // SCENE_OBJECT_NOTIFY_NOW bit whether the system goes on running.
  SetVisible(true);
}

void SceneParticleSystem_c::Serialize(Serializeable_c& stream, SceneParticleSystem_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneParticleSystem_c");
  char name[64] = {};
  // An object without a record stores an empty name; a name of 64 characters or more is cut to 63.
  if (!reading && object->m_pRecord) std::snprintf(name, sizeof(name), "%s", object->m_pRecord->m_szName);
  if (!stream.TransferString(name, sizeof(name))) return;
  // An object handed in by the caller is kept and the name just read is not used for it.
  if (reading && !object) {
    object = SceneParticleSystemCreate(name);
    if (!object) FatalError("Can't load %s particle system", name);
  }
  SerializeBody(stream, object);
}

// Reading and writing share this one sequence, so the order and sizes of the transfers are the
// stored format; changing either makes existing data unreadable.
void SceneParticleSystem_c::SerializeBody(Serializeable_c& stream, SceneParticleSystem_c* object) {
  const bool reading = stream.IsReading();
  SerializerTransferRegistered(stream, &object->m_Bounds);
  stream.Transfer(&object->m_Bounds, sizeof(BoundingBox_t));
  SceneSpotlitObject_c::Serialize(stream, object);
  // The defaults 1.0 and 0 keep the stored layout the same when the object has no system.
  float scale = object->m_pSystem ? object->m_pSystem->m_fScale : 1.0f;
  uint32_t flags = object->m_pSystem ? object->m_pSystem->m_uFlags : 0;
  stream.TransferValue(scale);
  stream.TransferValue(flags);
  stream.TransferValue(object->m_bClearOnStop);
  if (reading && object->m_pSystem && !stream.HasError()) {
    ParticleSystemSetScale(object->m_pSystem, scale);
    // Written after the scale, so that the stored flag word is what stands in the end.
    object->m_pSystem->m_uFlags = flags;
    object->RefreshBounds();
    ParticleSystemClear(object->m_pSystem, true);
  }
}

SceneParticleSystem_c* SceneParticleSystemCreate(const char* name) {
  SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClass("particles");
  if (!objectClass) return nullptr;
  ParticleFileRecord_t* record = ParticleAddRecord(name);
  if (!record) return nullptr;
  return new SceneParticleSystem_c(objectClass, record);
}

SceneParticleSystem_c* SceneParticleSystemSpawn(const char* name, const D3DXMATRIX& transform) {
  SceneParticleSystem_c* object = SceneParticleSystemCreate(name);
  if (!object) return nullptr;
  // The object joins the world before it is placed, and WorldUpdateObject follows so that the
  // world takes account of the new position.
  WorldAddObject(object);
  object->SetTransform(transform);
  WorldUpdateObject(object);
  object->m_bDeleteWhenFinished = 1;
  return object;
}

SceneParticleSystem_c* SceneParticleSystemSpawnAt(const char* name, const D3DXVECTOR4& position) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._41 = position.x, m._42 = position.y, m._43 = position.z;
  return SceneParticleSystemSpawn(name, m);
}

SceneObjectClass_ParticleSystem_c::SceneObjectClass_ParticleSystem_c(const char* name, int index,
                                                                     ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c(name ? name : "particles", index, registry) {
  // Added to the flags the spotlit class has set, not put in their place.
  m_uFlags |= kParticleClassFlags;
}

namespace {
// Objects in view, not frozen, and not passed over for a frame time of zero.
bool Advances(const SceneObject_c* object, double timeStep) {
  const uint32_t f = object->m_uFlags;
  // Either notify bit is enough, so an object carrying just SCENE_OBJECT_NOTIFY_PREVIOUS still
  // advances.
  if (!(f & SCENE_OBJECT_VISIBLE) || !(f & (SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_NOTIFY_PREVIOUS)))
    return false;
  if (f & SCENE_OBJECT_NOT_UPDATED) return false;
  // With a step of 0.0 just the objects flagged SCENE_OBJECT_ALWAYS_UPDATED pass; with 0.016 the
  // flag makes no difference.
  return timeStep != 0.0 || (f & SCENE_OBJECT_ALWAYS_UPDATED);
}
}  // namespace

void SceneObjectClass_ParticleSystem_c::UpdateArray(double timeStep, SceneObject_c** objects, int count) {
  SceneSpotlitClass_c::UpdateArray(timeStep, objects, count);
  for (int i = 0; i < count; ++i) {
    auto* object = static_cast<SceneParticleSystem_c*>(objects[i]);
    // Entries of the array may be null and are passed over.
    if (object && Advances(object, timeStep)) ParticleSystemUpdate(timeStep, object->m_pSystem);
  }
}

void SceneObjectClass_ParticleSystem_c::UpdateList(double timeStep, QLink_T<0>* first) {
  SceneSpotlitClass_c::UpdateList(timeStep, first);
  for (QLink_T<0>* link = first; link; link = link->m_pNext) {
    auto* object = static_cast<SceneParticleSystem_c*>(SceneObjectFromClassLink(link));
    // The extra flag test is what sets this pass apart from UpdateArray: objects that have been
    // collected are left out here.
    if ((object->m_uFlags & SCENE_OBJECT_NOT_COLLECTED) && Advances(object, timeStep))
      ParticleSystemUpdate(timeStep, object->m_pSystem);
  }
}
