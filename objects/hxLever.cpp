// hxLever.cpp -- the client's levers.
#include "objects/hxLever.h"

#include "core/CurrentWorld.h"

hxLever_c::hxLever_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_lever")) {}

void hxLever_c::StartUse(int32_t userId) {
  ++m_iUses;
  m_iLastUserId = userId;
}
