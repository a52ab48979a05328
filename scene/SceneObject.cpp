// SceneObject.cpp -- tile ranges, the object's transforms and its stored part.
#include "scene/SceneObject.h"

#include <cstring>

#include "collision/BoundingVolumes.h"
#include "core/MatrixMath.h"
#include "core/Serializer.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {

D3DXMATRIX IdentityMatrix() { return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

// The stored tile range: six indices, the empty byte and three bytes of padding.
struct StoredTileRange_t {
  int32_t m_aiBounds[6];
  uint8_t m_bEmpty;
  uint8_t m_abPad[3];
};
static_assert(sizeof(StoredTileRange_t) == 28);

}  // namespace

void TileRangeReset(TileRange_t* range) { range->m_bEmpty = 1; }

bool TileRangeEquals(const TileRange_t* a, const TileRange_t* b) {
  if (a->m_bEmpty || b->m_bEmpty) return a->m_bEmpty && b->m_bEmpty;
  return a->m_iMinX == b->m_iMinX && a->m_iMaxX == b->m_iMaxX && a->m_iMinY == b->m_iMinY &&
         a->m_iMaxY == b->m_iMaxY && a->m_iMinZ == b->m_iMinZ && a->m_iMaxZ == b->m_iMaxZ;
}

void TileRangeClamp(TileRange_t* range, int32_t lastX, int32_t lastY, int32_t lastZ) {
  auto clamp = [range](int32_t& first, int32_t& last, int32_t bound) {
    if (first < 0) first = 0;
    if (last > bound) last = bound;
    if (first > last) range->m_bEmpty = 1;
  };
  clamp(range->m_iMinX, range->m_iMaxX, lastX);
  clamp(range->m_iMinY, range->m_iMaxY, lastY);
  clamp(range->m_iMinZ, range->m_iMaxZ, lastZ);
}

void TileRangeGetBounds(const TileRange_t* range, int32_t* bounds) {
  const int32_t values[6] = {range->m_iMinX, range->m_iMaxX, range->m_iMinY,
                             range->m_iMaxY, range->m_iMinZ, range->m_iMaxZ};
  std::memcpy(bounds, values, sizeof(values));
}

void TileRangeSetBounds(TileRange_t* range, const int32_t* bounds, bool empty) {
  range->m_iMinX = bounds[0];
  range->m_iMaxX = bounds[1];
  range->m_iMinY = bounds[2];
  range->m_iMaxY = bounds[3];
  range->m_iMinZ = bounds[4];
  range->m_iMaxZ = bounds[5];
  range->m_bEmpty = empty ? 1 : 0;
}

SceneObject_c::SceneObject_c(SceneObjectClass_c* objectClass)
    : m_pClass(objectClass), m_Transform(IdentityMatrix()), m_InvTransform(IdentityMatrix()) {
  std::memset(&m_TileRange, 0, sizeof(m_TileRange));
  TileRangeReset(&m_TileRange);
}

int SceneObject_c::GetClassIndex() const { return m_pClass ? m_pClass->m_iIndex : -1; }

void SceneObject_c::GetName(char* name, D3DXVECTOR4* labelPosition) { name[0] = '\0'; }

void SceneObject_c::SetTransform(const D3DXMATRIX& transform) {
  m_Transform = transform;
  MatrixInverse(&m_InvTransform, &m_Transform);
  OnTransformChanged();
}

void SceneObject_c::PlaceAt(const D3DXVECTOR4& position) {
  m_Transform = IdentityMatrix();
  m_Transform._41 = position.x;
  m_Transform._42 = position.y;
  m_Transform._43 = position.z;
  MatrixInverse(&m_InvTransform, &m_Transform);
  OnTransformChanged();
}

void SceneObject_c::Translate(const D3DXVECTOR4& offset) {
  D3DXMATRIX translation = IdentityMatrix();
  translation._41 = offset.x;
  translation._42 = offset.y;
  translation._43 = offset.z;
  MatrixMultiply(&m_Transform, &m_Transform, &translation);
  MatrixInverse(&m_InvTransform, &m_Transform);
  OnTransformChanged();
}

bool SceneObject_c::UpdateTileRange(const SceneWorld_c* world) {
  TileRange_t range;
  std::memset(&range, 0, sizeof(range));
  TileRangeReset(&range);
  if (m_pSphere)
    world->SphereToTileRange(m_pSphere, &range);
  else if (m_pBox)
    world->BoxToTileRange(m_pBox, &range);
  if (!range.m_bEmpty)
    TileRangeClamp(&range, world->m_aiGridSize[0] - 1, world->m_aiGridSize[1] - 1,
                   world->m_aiGridSize[2] - 1);
  if (TileRangeEquals(&range, &m_TileRange)) return false;
  m_TileRange = range;
  return true;
}

void SceneObject_c::Serialize(Serializeable_c& stream, SceneObject_c* object) {
  stream.TransferLabel("SceneObject_c");
  if (stream.IsReading()) {
    object->m_pTileEntries = nullptr;
    object->m_pNext = nullptr;
    object->m_ppBack = nullptr;
  }
  uint32_t count = object->m_uRefCount;
  stream.TransferValue(count);
  // A stored count below 1 would leave an object that its first release destroys twice over.
  if (stream.IsReading() && !stream.HasError()) {
    if (count < 1 || count > INT32_MAX)
      stream.SetError();
    else
      object->m_uRefCount = count;
  }
  stream.Transfer(&object->m_Transform, sizeof(D3DXMATRIX));

  StoredTileRange_t stored{};
  if (!stream.IsReading()) {
    TileRangeGetBounds(&object->m_TileRange, stored.m_aiBounds);
    stored.m_bEmpty = object->m_TileRange.m_bEmpty;
  }
  if (stream.TransferValue(stored) && stream.IsReading())
    TileRangeSetBounds(&object->m_TileRange, stored.m_aiBounds, stored.m_bEmpty != 0);
  SerializerTransferPointer(stream, object->m_pBox);
  SerializerTransferPointer(stream, object->m_pSphere);
  if (stream.IsReading()) MatrixInverse(&object->m_InvTransform, &object->m_Transform);
}
