// hxLever.cpp -- the client's levers.
#include "objects/hxLever.h"

#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "scene/MeshInstance.h"

hxLever_c::hxLever_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_lever")) {}

hxLever_c::~hxLever_c() {
  // The lever table holds no reference: a lever that goes leaves it.
  const uint32_t id = ObjectIdOf(OBJECT_IDS_LEVERS, this);
  if (id != 0xFFFFFFFFu) ObjectIdUnregister(OBJECT_IDS_LEVERS, id);
}

void hxLever_c::StartUse(int32_t userId) {
  ++m_iUses;
  m_iLastUserId = userId;
}

hxLever_c* hxLever::Spawn(const char* meshName, int32_t withCollision) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  if (!instance) return nullptr;
  auto* lever = new hxLever_c(instance);
  if (withCollision) lever->BindDefaultCollisionMesh(false);
  return lever;
}
