// hxDirSign.cpp -- the client's direction signs.
#include "objects/hxDirSign.h"

#include <cstdio>

#include "core/CurrentWorld.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"

extern SerializerInstance_c<hxDirSign_c> g_hxDirSignSerializer;

hxDirSign_c::hxDirSign_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_dirsign")) {}

hxDirSign_c* hxDirSign_c::Create(const char* meshName, const char* placeTag) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  if (!instance) return nullptr;
  auto* sign = new hxDirSign_c(instance);
  sign->m_szPlaceTag = placeTag ? placeTag : "";
  return sign;
}

Serializer_c* hxDirSign_c::GetSerializer() { return &g_hxDirSignSerializer; }

void hxDirSign_c::Serialize(Serializeable_c& stream, hxDirSign_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxDirSign_c")) return;
  char name[256] = {};
  if (!reading && object && object->GetInstance())
    std::snprintf(name, sizeof(name), "%s", object->GetInstance()->GetMeshName());
  if (!stream.TransferString(name, sizeof(name))) return;
  if (reading && !object) {
    object = Create(name, nullptr);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object || !stream.TransferString(object->m_szPlaceTag)) return;
  // The sign's class stores no name in the animated-mesh part.
  SceneAnimMesh_c* base = object;
  SceneAnimMesh_c::Serialize(stream, base, false);
}
