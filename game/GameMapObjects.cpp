// GameMapObjects.cpp -- the game's collision classes and the objects a map leaves behind.
#include "game/GameMapObjects.h"

#include <cstring>
#include <initializer_list>

#include "scene/ColMeshClass.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

void GameMiscRegisterCollisionClasses() {
  for (const char* name : {"hx_container", "hx_dirsign", "hx_lever", "hx_mover"})
    new ColObjectClass_Mesh_c("staticcolmesh", name);
}

namespace {
// Every object of the named classes goes, class by class in the order given.
template <size_t N>
void DeleteObjectsOfClasses(const char* const (&classes)[N]) {
  SceneWorld_c* world = g_pSceneWorld;
  if (!world) return;
  for (const char* name : classes)
    for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
      const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
      if (!objectClass || std::strcmp(objectClass->GetName(), name) != 0) continue;
      // As the world's own clear does: a head the deletion refuses is removed all the same.
      while (QLink_T<0>* head = world->m_apClassLists[i]) {
        SceneObject_c* object = SceneObjectFromClassLink(head);
        if (!world->DeleteObject(object) && world->m_apClassLists[i] == head) world->RemoveObject(object);
      }
    }
}
}  // namespace

void GameUnloadMapObjects() {
  static const char* const kClasses[] = {"hx_item",         "motionobject", "actor",       "decalbatch",
                                         "hx_attachedcast", "hx_scenefx",   "hx_stuntman", "hx_projectile"};
  DeleteObjectsOfClasses(kClasses);
}

void GameDeleteMapChangeObjects() {
  static const char* const kClasses[] = {"hx_attachedcast", "hx_scenefx", "hx_stuntman", "hx_projectile"};
  DeleteObjectsOfClasses(kClasses);
}
