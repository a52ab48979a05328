// SceneMeshObjectStore.cpp -- the stored forms of mesh objects.
#include <cstdio>
#include <cstring>

#include "core/Serializer.h"
#include "scene/Animation.h"
#include "scene/ColMesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

extern SerializerInstance_c<SceneStaticMesh_c> g_SceneStaticMeshSerializer;
extern SerializerInstance_c<SceneAnimMesh_c> g_SceneAnimMeshSerializer;

Serializer_c* SceneStaticMesh_c::GetSerializer() { return &g_SceneStaticMeshSerializer; }
Serializer_c* SceneAnimMesh_c::GetSerializer() { return &g_SceneAnimMeshSerializer; }

namespace {

bool IsClass(const SceneObject_c* object, const char* name) {
  return object && object->GetClass() && std::strcmp(object->GetClass()->GetName(), name) == 0;
}

// The mesh name in the stream's direction: the writer's from the instance.
void TransferMeshName(Serializeable_c& stream, const SceneStaticMesh_c* object, char (&name)[256]) {
  if (!stream.IsReading())
    std::snprintf(name, sizeof(name), "%s",
                  object && object->GetInstance() ? object->GetInstance()->GetMeshName() : "");
  stream.TransferString(name, sizeof(name));
}

// An attached object as an owning pointer; on reading, one that is the object itself or holds it
// among its own attachments (a loop), or sits in another slot already, is the stream's error.
void TransferAttached(Serializeable_c& stream, SceneStaticMesh_c* object, int slot) {
  SceneObject_c*& held = object->m_apAttached[slot];
  if (!stream.IsReading()) {
    // An attached object of a kind that is never stored is left out.
    SceneObject_c* stored = held && held->GetSerializer() ? held : nullptr;
    SerializerTransferObject(stream, stored);
    return;
  }
  SceneObject_c* read = nullptr;
  SerializerTransferObject(stream, read);
  if (!read) return;
  bool loop = read == object;
  if (const auto* mesh = dynamic_cast<const SceneStaticMesh_c*>(read))
    loop = loop || mesh->HoldsAttached(object);
  for (int i = 0; i < SceneStaticMesh_c::kAttachSlots; ++i)
    loop = loop || (i != slot && object->m_apAttached[i] == read);
  if (loop) {
    stream.SetError();
    return;
  }
  // The stored reference count counts this slot's reference.
  if (held) held->Release();
  held = read;
}

}  // namespace

void SceneStaticMesh_c::Serialize(Serializeable_c& stream, SceneStaticMesh_c*& object, bool named) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneStaticMesh_c");
  stream.TransferLabel("SceneStaticMesh_c");
  // Both sides decide alike: the own factory always stores the name, a derived body only for an
  // object of the class "staticmesh".
  named = named || IsClass(object, "staticmesh");
  char name[256] = {};
  if (named) TransferMeshName(stream, object, name);
  if (reading && !object) {
    if (!named) {
      stream.SetError();
      return;
    }
    // A mesh that cannot be had leaves an object without an instance: the rest still reads.
    object = new SceneStaticMesh_c(MeshInstanceCreate(name, 0), nullptr);
  }
  if (!object || stream.HasError()) return;
  stream.TransferValue(object->m_Box);
  char colMesh[256] = {};
  if (!reading && object->m_pColMesh)
    std::snprintf(colMesh, sizeof(colMesh), "%s", object->m_pColMesh->name.GetBuffer());
  if (stream.TransferString(colMesh, sizeof(colMesh)) && reading && colMesh[0]) {
    if (ColMesh_t* loaded = ColMeshLoad(colMesh)) {
      if (object->m_pColMesh) object->m_pColMesh->Release();
      object->m_pColMesh = loaded;
    }
  }
  SerializerTransferRegistered(stream, &object->m_Box);
  for (int i = 0; i < kAttachSlots && !stream.HasError(); ++i) TransferAttached(stream, object, i);
  if (stream.HasError()) return;
  SceneSpotlitObject_c::Serialize(stream, object);
}

void SceneAnimMesh_c::Serialize(Serializeable_c& stream, SceneAnimMesh_c*& object, bool named) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneAnimMesh_c");
  named = named || IsClass(object, "mesh");
  char name[256] = {};
  if (named) TransferMeshName(stream, object, name);
  if (reading && !object) {
    if (!named) {
      stream.SetError();
      return;
    }
    object = SceneAnimMeshCreate(name, 0, nullptr);
    if (!object) object = new SceneAnimMesh_c(nullptr, nullptr);
  }
  if (!object || stream.HasError()) return;
  Animation_c* animation = reading ? nullptr : object->m_pAnimation;
  AnimationSerializeRef(stream, animation);
  // The stored play state stays; an animation of another bone count is refused.
  if (reading && animation) object->SetAnimation(animation, animation->GetFPS(), true);
  SceneStaticMesh_c* base = object;
  SceneStaticMesh_c::Serialize(stream, base, false);
}
