// hxObjectClasses.cpp -- the registration of the client's game object classes.
#include "objects/hxObjectClasses.h"

#include <cstdint>

#include "scene/ModuleScene.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

void RegisterGameObjectClasses() {
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  struct Class_t {
    const char* m_pszName;
    uint32_t m_uFlags;
    bool m_bMeshes;
  };
  static constexpr Class_t kClasses[] = {
      {"hx_projectile", 9, false}, {"hx_stuntman", 41, false},    {"hx_attachedcast", 0x2108, false},
      {"hx_item", 0x263, true},    {"hx_container", 0x269, true}, {"hx_dirsign", 0x263, true},
      {"hx_mover", 0x26B, true},   {"hx_lever", 0x263, true},
  };
  for (const Class_t& c : kClasses) {
    SceneObjectClass_c* objectClass =
        c.m_bMeshes ? new SceneObjectClass_Mesh_c(c.m_pszName, registry->NextIndex(), registry)
                    : new SceneSpotlitClass_c(c.m_pszName, registry->NextIndex(), registry);
    // The classes' own constructors add bits of their own: the word stands as given.
    objectClass->m_uFlags = c.m_uFlags;
    if (c.m_bMeshes) SceneMeshClassMaskAdd(objectClass->m_iIndex);
  }
}
