// hxDirSign.cpp -- the client's direction signs.
#include "objects/hxDirSign.h"

#include "core/CurrentWorld.h"
#include "scene/MeshInstance.h"

hxDirSign_c::hxDirSign_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_dirsign")) {}

hxDirSign_c* hxDirSign_c::Create(const char* meshName, const char* placeTag) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  if (!instance) return nullptr;
  auto* sign = new hxDirSign_c(instance);
  sign->m_szPlaceTag = placeTag ? placeTag : "";
  return sign;
}
