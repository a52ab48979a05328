// TesselWorld.cpp -- the current world's object lists and the core's forwarding functions.
#include "HXWorld/TesselWorld.h"

#include "core/CurrentWorld.h"
#include "scene/SceneObject.h"

TesselWorld_c* g_pTesselWorld = nullptr;

namespace {
SceneObjectList_t* ClassList(TesselWorld_c* world, SceneObject_c* object) {
  int index = object->m_iClassIndex;
  if (index < 0 || index >= SceneWorld_c::kClassCount) return nullptr;
  return &world->m_ClassObjects[index];
}
}  // namespace

void TesselWorld_c::AddObject(SceneObject_c* object) {
  if (!object) return;
  SceneObjectList_t* list = ClassList(this, object);
  if (list && list->Find(object) < 0) list->Push(object);
}

void TesselWorld_c::RemoveObject(SceneObject_c* object) {
  if (!object) return;
  object->Detach();
  if (SceneObjectList_t* list = ClassList(this, object)) list->Remove(object);
}

void TesselWorld_c::ReindexObject(SceneObject_c* object) {
  // The light and shadow lists are the world view's; an object without them has nothing to redo.
}

void TesselWorld_c::DeleteObject(SceneObject_c* object) {
  if (!object) return;
  object->m_uFlags |= SCENE_OBJECT_DELETED;
  RemoveObject(object);
}

void WorldAddObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->AddObject(object);
}

void WorldRemoveObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->RemoveObject(object);
}

void WorldUpdateObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->ReindexObject(object);
}

void WorldDeleteObject(SceneObject_c* object) {
  if (object && g_pTesselWorld) g_pTesselWorld->DeleteObject(object);
}
