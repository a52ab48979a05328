// SceneObject.cpp -- tile ranges, the object's transforms and its stored part.
#include "scene/SceneObject.h"

#include <cstring>

#include "collision/BoundingVolumes.h"
#include "core/MatrixMath.h"
#include "core/PointerArray.h"
#include "core/Serializer.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"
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

// Owners made by the load that no counting holder has taken yet: the load holds their reference.
GrowArray_T<SceneObject_c*, 16> g_KeptByLoad;
// The objects whose owner the load set.
GrowArray_T<SceneObject_c*, 16> g_OwnedByLoad;

}  // namespace

void SceneObjectHoldLoaded(SceneObject_c* object, bool made) {
  if (!object || made) return;
  if (!g_KeptByLoad.Remove(object)) object->AddRef();
}

void SceneObjectOwnerLoaded(SceneSpotlitObject_c* object, bool made) {
  SceneObject_c* owner = object->m_pOwner;
  if (!owner) return;
  if (g_OwnedByLoad.Find(object) < 0) g_OwnedByLoad.Push(object);
  if (made && g_KeptByLoad.Find(owner) < 0) g_KeptByLoad.Push(owner);
}

void SceneObjectDropLoaded(SceneObject_c* object) {
  if (!object) return;
  // One the load keeps already stays with the load's reference.
  if (g_KeptByLoad.Find(object) >= 0)
    object->Release();
  else
    g_KeptByLoad.Push(object);
}

void SceneObjectLoadBegin() {
  g_KeptByLoad.Empty();
  g_OwnedByLoad.Empty();
}

void SceneObjectLoadEnd() {
  for (SceneObject_c* object : g_OwnedByLoad) {
    SceneSpotlitObject_c* owned = object->GetSpotlit();
    if (owned && g_KeptByLoad.Find(owned->m_pOwner) >= 0) owned->m_pOwner = nullptr;
  }
  g_OwnedByLoad.Empty();
  // Each is taken off the list before it goes, as its destruction may reach the list.
  while (g_KeptByLoad.Count() > 0) {
    SceneObject_c* object = g_KeptByLoad[g_KeptByLoad.Count() - 1];
    g_KeptByLoad.RemoveAt(g_KeptByLoad.Count() - 1);
    object->Release();
  }
}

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

SceneObject_c::~SceneObject_c() {
  if (g_KeptByLoad.Count() > 0) g_KeptByLoad.Remove(this);
  if (g_OwnedByLoad.Count() > 0) g_OwnedByLoad.Remove(this);
}

bool SceneObject_c::SetClass(SceneObjectClass_c* objectClass) {
  if (QLink_T<0>::IsLinked() || m_pTileEntries) return false;
  m_pClass = objectClass;
  return true;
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
  // The count the writer's object had: its holders then. The holders the load makes count
  // themselves, so a stored count neither keeps an object alive nor frees it early.
  uint32_t count = object->m_uRefCount;
  stream.TransferValue(count);
  stream.Transfer(&object->m_Transform, sizeof(D3DXMATRIX));

  StoredTileRange_t stored{};
  if (!stream.IsReading()) {
    TileRangeGetBounds(&object->m_TileRange, stored.m_aiBounds);
    stored.m_bEmpty = object->m_TileRange.m_bEmpty;
  }
  if (stream.TransferValue(stored) && stream.IsReading())
    TileRangeSetBounds(&object->m_TileRange, stored.m_aiBounds, stored.m_bEmpty != 0);
  // The box and the sphere are the object's own records, aimed at by its constructor (or by its
  // reader before this part): the stored references are carried for the format and checked, but
  // a damaged stream that aims them at another object's records is not followed, or they would
  // be read after that object dies.
  BoundingBox_t* const ownBox = object->m_pBox;
  BoundingSphere_t* const ownSphere = object->m_pSphere;
  SerializerTransferPointer(stream, object->m_pBox);
  SerializerTransferPointer(stream, object->m_pSphere);
  if (stream.IsReading()) {
    object->m_pBox = ownBox;
    object->m_pSphere = ownSphere;
    MatrixInverse(&object->m_InvTransform, &object->m_Transform);
  }
}
