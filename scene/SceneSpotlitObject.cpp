// SceneSpotlitObject.cpp -- the own light, the collision proxy and the attached emitters moving
// with the object, its teardown and its stored part.
#include "scene/SceneSpotlitObject.h"

#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/LinkList.h"
#include "core/Serializer.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneLight.h"
#include "scene/SceneWorld.h"

void (*g_pfnColProxySetFlags)(SceneObject_c* proxy, uint32_t flags) = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY_LEFT_EMPTY(
        g_pfnColProxySetFlags,
        "the collision proxies are still to be built; until then a proxy's flags stay its own"),
};
}  // namespace

namespace {

bool TranslationDiffers(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  return a._41 != b._41 || a._42 != b._42 || a._43 != b._43;
}

// Where an attached emitter goes when its object moves; false when it stays where it is.
bool EmitterPosition(const SceneSpotlitObject_c& object, const SceneEmitter_c& emitter,
                     D3DXVECTOR4* position) {
  const D3DXMATRIX& m = object.GetTransform();
  const D3DXVECTOR4* offset = emitter.GetBoxOffset();
  if (!offset || !object.m_pBox) {
    *position = D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
    return true;
  }
  const BoundingBox_t& box = *object.m_pBox;
  // An inverted box has no centre to be relative to.
  if (box.max.x < box.min.x || box.max.y < box.min.y || box.max.z < box.min.z) return false;
  const D3DXVECTOR4 centre = (box.min + box.max) * 0.5f;
  const D3DXVECTOR4 half = (box.max - box.min) * 0.5f;
  *position = D3DXVECTOR4(centre.x + half.x * offset->x, centre.y + half.y * offset->y,
                          centre.z + half.z * offset->z, 1.0f);
  return true;
}

}  // namespace

SceneSpotlitObject_c::SceneSpotlitObject_c(SceneObjectClass_c* objectClass) : SceneObject_c(objectClass) {
  m_uFlags = SCENE_OBJECT_BUILDER_MARK;
}

SceneSpotlitObject_c::~SceneSpotlitObject_c() {
  if (m_pCollisionProxy) {
    if (g_pCurrentColWorld) g_pCurrentColWorld->RemoveObject(m_pCollisionProxy);
    m_pCollisionProxy->Release();
    m_pCollisionProxy = nullptr;
  }
  if (m_pOwnLight) {
    WorldDeleteObject(m_pOwnLight);
    m_pOwnLight->Release();
    m_pOwnLight = nullptr;
  }
  while (m_pAttachedEmitters) SceneAttachNodeReturn(SceneAttachNodeFromObjectLink(m_pAttachedEmitters));
}

void SceneSpotlitObject_c::OnTransformChanged() {
  const D3DXMATRIX& transform = GetTransform();
  if (m_pOwnLight && TranslationDiffers(m_pOwnLight->GetTransform(), transform)) {
    m_pOwnLight->SetTransform(transform);
    WorldUpdateObject(m_pOwnLight);
  }
  if (m_pCollisionProxy) {
    m_pCollisionProxy->SetTransform(transform);
    if (g_pCurrentColWorld) g_pCurrentColWorld->MoveObject(m_pCollisionProxy);
  }
  for (QLink_T<3>* link = m_pAttachedEmitters; link;) {
    SceneEmitter_c* emitter = SceneAttachNodeFromObjectLink(link)->m_pEmitter;
    link = link->m_pNext;
    if (emitter->IsFixed()) continue;
    D3DXVECTOR4 position;
    if (EmitterPosition(*this, *emitter, &position)) emitter->PlaceAt(position);
    WorldUpdateObject(emitter);
  }
}

void SceneSpotlitObject_c::SetLight(SceneLight_c* light) {
  // The light it has already: dropping it first could destroy it.
  if (light && light == m_pOwnLight) {
    light->SetTransform(GetTransform());
    WorldUpdateObject(light);
    return;
  }
  if (m_pOwnLight) {
    WorldDeleteObject(m_pOwnLight);
    m_pOwnLight->Release();
    m_pOwnLight = nullptr;
  }
  if (!light) return;
  m_pOwnLight = light;
  WorldAddObject(light);
  light->AddRef();
  light->SetTransform(GetTransform());
  // A light made elsewhere sits at its own place until now: it is filed and linked again where
  // it was just put.
  WorldUpdateObject(light);
}

void SceneSpotlitObject_c::SetRenderFlags(uint32_t flags) {
  m_uRenderFlags = flags;
  if (m_pCollisionProxy && g_pfnColProxySetFlags) g_pfnColProxySetFlags(m_pCollisionProxy, flags);
}

namespace {
// The flag bits a stored object may carry: every defined bit but removed, the transient mark and
// tagged, which tell of the world that held it.
constexpr uint32_t kStoredFlags =
    0x1FFFFu & ~(SCENE_OBJECT_REMOVED | SCENE_OBJECT_TRANSIENT_MARK | SCENE_OBJECT_TAGGED);
}  // namespace

void SceneSpotlitObject_c::Serialize(Serializeable_c& stream, SceneSpotlitObject_c* object) {
  if (stream.IsReading()) object->m_pLightLinks = nullptr;
  stream.TransferValue(object->m_uUpdateStamp);
  stream.TransferValue(object->m_uFrameStamp);
  stream.TransferValue(object->m_uVisitStamp);
  // The stored word keeps only what a stored object may carry: removed, the update's mark and
  // the tag bit belong to the world that held the writer's object, and a read object is in no
  // world yet and under no tag.
  if (stream.TransferValue(object->m_uFlags) && stream.IsReading()) object->m_uFlags &= kStoredFlags;
  stream.TransferValue(object->m_uRenderFlags);

  SceneLight_c* light = object->m_pOwnLight;
  const bool transferred = SceneLightTransferOwn(stream, light);
  if (stream.IsReading() && light != object->m_pOwnLight) {
    if (light && static_cast<SceneObject_c*>(light) == object) {
      // A light can't be its own light.
      stream.SetError();
      light = nullptr;
    } else {
      // A light the stream carried before is shared: this object takes a reference of its own.
      SceneObjectHoldLoaded(light, transferred);
    }
    if (object->m_pOwnLight) object->m_pOwnLight->Release();
    object->m_pOwnLight = light;
  }
  SerializerTransferRegistered(stream, object);

  if (stream.IsReading()) {
    object->m_pOwner = nullptr;
    SceneObjectOwnerLoaded(object, SerializerTransferObject(stream, object->m_pOwner));
  } else if (object->m_pOwner && !object->m_pOwner->GetSerializer()) {
    // An owner of a kind that is never stored is left out.
    SceneObject_c* none = nullptr;
    SerializerTransferObject(stream, none);
  } else {
    SerializerTransferObject(stream, object->m_pOwner);
  }
  SceneObject_c::Serialize(stream, object);
}
