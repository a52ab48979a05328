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

// Clears every slot of the object's attachments, at any depth, that holds the other one, and
// gives back the slot's reference.
void DropFromAttachments(SceneStaticMesh_c* mesh, SceneObject_c* other) {
  for (SceneObject_c*& attached : mesh->m_apAttached) {
    if (attached == other) {
      attached = nullptr;
      other->Release();
    } else if (auto* inner = dynamic_cast<SceneStaticMesh_c*>(attached))
      DropFromAttachments(inner, other);
  }
}

// An attached object as an owning pointer. On reading, an object that is the object itself or
// holds it among its own attachments would close a loop, which the updates that walk the
// attachments would go round for ever: that is the stream's error, and the loop is cut (the
// object itself stays out of its slot; another keeps its slot, without the ways back).
void TransferAttached(Serializeable_c& stream, SceneStaticMesh_c* object, int slot) {
  SceneObject_c*& held = object->m_apAttached[slot];
  if (!stream.IsReading()) {
    // An attached object of a kind that is never stored is left out.
    SceneObject_c* stored = held && held->GetSerializer() ? held : nullptr;
    SerializerTransferObject(stream, stored);
    return;
  }
  SceneObject_c* read = nullptr;
  const bool made = SerializerTransferObject(stream, read);
  if (held) held->Release();
  held = nullptr;
  if (!read) return;
  if (read == object) {
    stream.SetError();
    return;
  }
  if (auto* mesh = dynamic_cast<SceneStaticMesh_c*>(read); mesh && mesh->HoldsAttached(object)) {
    stream.SetError();
    DropFromAttachments(mesh, object);
  }
  SceneObjectHoldLoaded(read, made);
  held = read;
}

}  // namespace

void SceneStaticMesh_c::Serialize(Serializeable_c& stream, SceneStaticMesh_c*& object,
                                  StoredName_e storedName) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneStaticMesh_c");
  stream.TransferLabel("SceneStaticMesh_c");
  const bool named = storedName == STORED_NAME_ALWAYS ||
                     (storedName == STORED_NAME_BY_CLASS && IsClass(object, "staticmesh"));
  char name[256] = {};
  if (named) TransferMeshName(stream, object, name);
  if (reading && !object) {
    if (!named) {
      stream.SetError();
      return;
    }
    // A mesh that cannot be had leaves an object without an instance: the rest still reads. The
    // instance is made first, so a mesh file that ends the program leaves no object half-made.
    MeshInstance_c* instance = MeshInstanceCreate(name, 0);
    object = new SceneStaticMesh_c(instance, nullptr);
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

void SceneAnimMesh_c::Serialize(Serializeable_c& stream, SceneAnimMesh_c*& object, bool ownFactory) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneAnimMesh_c");
  const bool named = ownFactory || IsClass(object, "mesh");
  char name[256] = {};
  if (named) TransferMeshName(stream, object, name);
  if (reading && !object) {
    if (!named) {
      stream.SetError();
      return;
    }
    object = SceneAnimMeshCreate(name, 0, nullptr);
    if (!object) object = new SceneAnimMesh_c(nullptr, nullptr);
  } else if (reading && named && name[0] && !object->m_pInstance) {
    // A body built on this one made its object before this part: the instance comes from the name.
    object->m_pInstance = MeshInstanceCreate(name, 0);
    if (object->m_pInstance) object->m_Box = object->m_pInstance->GetLocalBounds();
  }
  if (!object || stream.HasError()) return;
  Animation_c* animation = reading ? nullptr : object->m_pAnimation;
  AnimationSerializeRef(stream, animation);
  // The stored play state stays; an animation of another bone count is refused.
  if (reading && animation) object->SetAnimation(animation, animation->GetFPS(), true);
  SceneStaticMesh_c* base = object;
  // An object of the factory was made with the class "mesh" whatever class it was written with:
  // the name is in this part, never in the next.
  SceneStaticMesh_c::Serialize(stream, base, ownFactory ? STORED_NAME_NEVER : STORED_NAME_BY_CLASS);
}
