// hxLeverStore.cpp -- the stored form of the client's levers.
#include <cstdio>

#include "core/Serializer.h"
#include "objects/hxLever.h"

extern SerializerInstance_c<hxLever_c> g_hxLeverSerializer;

Serializer_c* hxLever_c::GetSerializer() { return &g_hxLeverSerializer; }

void hxLever_c::Serialize(Serializeable_c& stream, hxLever_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxLever_c")) return;
  char name[256] = {};
  if (!reading && object) std::snprintf(name, sizeof(name), "%s", object->m_Name.Get());
  if (!stream.TransferString(name, sizeof(name))) return;
  if (reading && !object) {
    object = hxLever::Spawn(name, false);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object) return;
  int32_t id = object->m_iId;
  stream.TransferValue(id);
  if (stream.HasError()) return;
  if (reading) {
    if (id < -1) {
      stream.SetError();
      return;
    }
    object->m_iId = id;
  }
  SceneAnimMesh_c* animated = object;
  SceneAnimMesh_c::Serialize(stream, animated, false);
}
