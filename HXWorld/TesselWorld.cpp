// TesselWorld.cpp -- the current world's object lists and the core's forwarding functions.
#include "HXWorld/TesselWorld.h"

#include <new>

#include "core/CurrentWorld.h"
#include "scene/SceneObject.h"

TesselWorld_c* g_pTesselWorld = nullptr;

TesselWorld_c::TesselWorld_c() : SceneWorld_c(16, 2047, 16, 180000) {}

TesselWorld_c::~TesselWorld_c() { FreeTiles(); }

SceneTile_c* TesselWorld_c::NewTile(int32_t x, int32_t y, int32_t z) {
  void* slot = m_TilePool.Take();
  return slot ? new (slot) SceneTile_c(x, y, z) : nullptr;
}

void TesselWorld_c::DeleteTile(SceneTile_c* tile) {
  tile->~SceneTile_c();
  m_TilePool.Give(tile);
}

bool TesselWorld_c::DeleteObject(SceneObject_c* object) {
  if (!object || (object->m_uFlags & SCENE_OBJECT_REMOVED)) return false;
  object->m_uFlags |= SCENE_OBJECT_REMOVED;
  RemoveObject(object);
  return true;
}

void WorldAddObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->AddObject(object);
}

void WorldRemoveObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->RemoveObject(object);
}

void WorldUpdateObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->MoveObject(object);
}

void WorldDeleteObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->DeleteObject(object);
}
