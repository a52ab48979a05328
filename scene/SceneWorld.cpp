// SceneWorld.cpp -- the class lists, tile ranges and the current worlds.
#include "scene/SceneWorld.h"

#include <cmath>

#include "collision/BoundingVolumes.h"
#include "core/FloatToInt.h"
#include "scene/SceneObject.h"

SceneWorld_c* g_pSceneWorld = nullptr;
SceneWorld_c* g_pCurrentColWorld = nullptr;

SceneWorld_c::SceneWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ) : m_aiTileSize{tileX, tileY, tileZ} {}

void SceneWorld_c::Init(int32_t nx, int32_t ny, int32_t nz) {
  m_aiGridSize[0] = nx;
  m_aiGridSize[1] = ny;
  m_aiGridSize[2] = nz;
  for (QLink_T<0>*& head : m_apClassLists) head = nullptr;
}

void SceneWorld_c::AddObject(SceneObject_c* object) {
  const int index = object->GetClassIndex();
  if (index < 0 || index >= kClassCount) return;
  object->QLink_T<0>::PushFront(m_apClassLists[index]);
}

void SceneWorld_c::MoveObject(SceneObject_c* object) { object->UpdateTileRange(this); }

void SceneWorld_c::RemoveObject(SceneObject_c* object) {
  object->QLink_T<0>::Unlink();
  object->Release();
}

namespace {

// Floors to whole units, then tiles, truncating toward zero.
int32_t TileOf(float coordinate, int32_t tileSize) { return FloatToInt(std::floor(coordinate)) / tileSize; }

}  // namespace

void SceneWorld_c::SphereToTileRange(const BoundingSphere_t* sphere, TileRange_t* range) const {
  const D3DXVECTOR4& c = sphere->centre;
  const float r = sphere->radius;
  range->m_iMinX = TileOf(c.x - r, m_aiTileSize[0]);
  range->m_iMaxX = TileOf(c.x + r, m_aiTileSize[0]);
  range->m_iMinY = TileOf(c.y - r, m_aiTileSize[1]);
  range->m_iMaxY = TileOf(c.y + r, m_aiTileSize[1]);
  range->m_iMinZ = TileOf(c.z - r, m_aiTileSize[2]);
  range->m_iMaxZ = TileOf(c.z + r, m_aiTileSize[2]);
  range->m_bEmpty = 0;
}

void SceneWorld_c::BoxToTileRange(const BoundingBox_t* box, TileRange_t* range) const {
  auto axis = [](float lo, float hi, int32_t tileSize, int32_t& first, int32_t& last) {
    first = TileOf(lo, tileSize);
    last = TileOf(hi - 0.0001f, tileSize);
    if (last < first) last = first;
  };
  axis(box->min.x, box->max.x, m_aiTileSize[0], range->m_iMinX, range->m_iMaxX);
  axis(box->min.y, box->max.y, m_aiTileSize[1], range->m_iMinY, range->m_iMaxY);
  axis(box->min.z, box->max.z, m_aiTileSize[2], range->m_iMinZ, range->m_iMaxZ);
  range->m_bEmpty = 0;
}
