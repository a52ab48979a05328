// SceneWorldStream.cpp -- the stored form of tiles and of a scene world's tiles and class lists.
#include "core/PointerArray.h"
#include "core/Serializer.h"
#include "scene/SceneObject.h"
#include "scene/SceneTile.h"
#include "scene/SceneWorld.h"

extern SerializerInstance_c<SceneTile_c> g_SceneTileSerializer;

namespace {

// The fewest bytes a stored tile (position, id, label) and a stored object pointer (id, label)
// take: counts that cannot fit in what is left are refused before anything is read for them.
constexpr uint32_t kMinTileBytes = 20;
constexpr uint32_t kMinObjectBytes = 8;

void TransferTiles(Serializeable_c& stream, SceneWorld_c* world) {
  uint32_t count = 0;
  SceneTileIndexIter_t it;
  if (!stream.IsReading())
    for (it.Begin(world->GetTileIndex()); it.IsValid(); it.Next()) ++count;
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (it.Begin(world->GetTileIndex()); it.IsValid(); it.Next()) {
      SceneTile_c* tile = it.Tile();
      for (int32_t& coordinate : tile->m_aiPosition) stream.TransferValue(coordinate);
      SerializerTransferObject(stream, tile);
    }
    return;
  }
  // A world without a grid has no tiles to read.
  if (count == 0 && !stream.HasError()) return;
  const int32_t* grid = world->m_aiGridSize;
  SceneTileIndex_t* index = const_cast<SceneTileIndex_t*>(world->GetTileIndex());
  if (!index || count > uint32_t(grid[0]) * uint32_t(grid[1]) * uint32_t(grid[2]) ||
      !stream.CheckCount(count, kMinTileBytes)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    int32_t p[3] = {};
    for (int32_t& coordinate : p) stream.TransferValue(coordinate);
    if (stream.HasError()) return;
    if (p[0] < 0 || p[1] < 0 || p[2] < 0 || p[0] >= grid[0] || p[1] >= grid[1] || p[2] >= grid[2] ||
        index->Get(p[0], p[1], p[2])) {
      stream.SetError();
      return;
    }
    SceneTile_c* made = world->NewTile(p[0], p[1], p[2]);
    if (!made) {
      stream.SetError();
      return;
    }
    SceneTile_c* tile = made;
    SerializerTransferObject(stream, tile);
    if (tile != made || stream.HasError() || !index->Insert(made)) {
      world->DeleteTile(made);
      stream.SetError();
      return;
    }
  }
}

void TransferClassLists(Serializeable_c& stream, SceneWorld_c* world) {
  for (int c = 0; c < SceneWorld_c::kClassCount && !stream.HasError(); ++c) {
    if (!stream.IsReading()) {
      PtrArray_T<SceneObject_c> objects;
      // Objects that are never stored (they have no factory) stay out of the list.
      for (QLink_T<0>* link = world->m_apClassLists[c]; link; link = link->m_pNext)
        if (SceneObjectFromClassLink(link)->GetSerializer()) objects.Push(SceneObjectFromClassLink(link));
      uint32_t count = uint32_t(objects.Count());
      stream.TransferValue(count);
      for (int i = objects.Count() - 1; i >= 0; --i) SerializerTransferObject(stream, objects[i]);
      continue;
    }
    uint32_t count = 0;
    if (!stream.TransferValue(count) || !stream.CheckCount(count, kMinObjectBytes)) return;
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      SceneObject_c* object = nullptr;
      const bool made = SerializerTransferObject(stream, object);
      // A body that drops its object (a scene effect whose template is gone) leaves the entry
      // empty: the list goes on with the next object.
      if (!object && !stream.HasError()) continue;
      if (!object || stream.HasError() || object->IsLinked() || object->GetClassIndex() != c) {
        // An object the stream made for this list and that does not belong there is dropped;
        // one that other holders hold stays theirs.
        if (made) object->Release();
        stream.SetError();
        return;
      }
      SceneObjectHoldLoaded(object, made);
      world->AddObject(object);
    }
  }
}

}  // namespace

Serializer_c* SceneTile_c::GetSerializer() { return &g_SceneTileSerializer; }

void SceneTile_c::Serialize(Serializeable_c& stream, SceneTile_c*& tile) {
  // A tile is made by its world before its body is read; a stream that leads the body anywhere
  // else is broken.
  if (!tile) {
    stream.SetError();
    return;
  }
  stream.TransferLabel("SceneTile_c");
  stream.TransferValue(tile->m_uVisitStamp);
  stream.TransferValue(tile->m_iUseCount);
  stream.TransferValue(tile->m_bBoundsValid);
  stream.Transfer12(&tile->m_Bounds.min);
  stream.Transfer12(&tile->m_Bounds.max);
  if (stream.IsReading()) tile->m_Bounds.min.w = tile->m_Bounds.max.w = 1.0f;
}

Serializeable_c& operator<<(Serializeable_c& stream, SceneWorld_c*& world) {
  if (!world) {
    stream.SetError();
    return stream;
  }
  stream.TransferLabel("SceneWorld_c");
  // The count of the world in hand is its holders'; the stored one is only carried along.
  uint32_t references = world->GetRefCount();
  stream.TransferValue(references);
  if (stream.IsReading()) SceneObjectLoadBegin();
  TransferTiles(stream, world);
  TransferClassLists(stream, world);
  if (stream.IsReading()) SceneObjectLoadEnd();
  return stream;
}
