// SceneWorldStream.cpp -- the stored form of tiles.
#include "core/Serializer.h"
#include "scene/SceneTile.h"

extern SerializerInstance_c<SceneTile_c> g_SceneTileSerializer;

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
}
