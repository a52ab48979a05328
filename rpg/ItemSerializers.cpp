// ItemSerializers.cpp -- the factories of the server items ("rpgItem_c") and of the items'
// role-playing data ("rpgItemInfo_c"), which saved games and inventories read items through.
#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgServerItem.h"

namespace {
bool Finite(const float* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

void ItemInfoBody(Serializeable_c& stream, rpgItemInfo_c*& info) {
  if (!info && stream.IsReading()) info = new rpgItemInfo_c;
  if (info) info->TransferItemInfo(stream);
}

// The bounds, the count, the bounds' address, the role-playing data, then the server object part:
// its world and transform. A read refuses values that are no number, a count outside 0..65535
// and a world the stream did not carry.
void ItemBody(Serializeable_c& stream, rpgServerItem_c*& item) {
  if (!stream.TransferLabel("rpgItem_c")) return;
  if (!item && stream.IsReading()) item = new rpgServerItem_c(kGameServerNoId, nullptr);
  if (!item) return;
  const bool reading = stream.IsReading();
  BoundingBox_t bounds = item->m_Bounds;
  stream.Transfer(&bounds.min, sizeof(bounds.min));
  stream.Transfer(&bounds.max, sizeof(bounds.max));
  int32_t count = item->m_iCount;
  stream.TransferValue(count);
  SerializerTransferRegistered(stream, &item->m_Bounds);
  if (stream.HasError()) return;
  if (reading && (!Finite(&bounds.min.x, 4) || !Finite(&bounds.max.x, 4) || count < 0 || count > 65535)) {
    stream.SetError();
    return;
  }
  item->TransferItemInfo(stream);
  if (stream.HasError() || !stream.TransferLabel("ServerObject_c")) return;
  ServerWorld_c* world = item->m_pWorld;
  SerializerTransferPointer(stream, world);
  D3DXMATRIX transform = item->GetTransform();
  if (!stream.Transfer(&transform, sizeof(transform)) || !reading) return;
  if (!Finite(reinterpret_cast<const float*>(&transform), 16)) {
    stream.SetError();
    return;
  }
  item->m_iCount = count;
  item->m_pWorld = world;
  item->m_iWorld = world ? world->m_iWorldId : -1;
  if (!item->m_pServer && world) item->m_pServer = world->m_pServer;
  item->SetTransform(transform);
  item->m_Bounds = bounds;
}
}  // namespace

SerializerInstance_c<rpgItemInfo_c> g_ItemInfoSerializer("rpgItemInfo_c", ItemInfoBody);
SerializerInstance_c<rpgServerItem_c> g_ItemSerializer("rpgItem_c", ItemBody);

Serializer_c* rpgItemInfoSerializer() { return &g_ItemInfoSerializer; }
Serializer_c* rpgItemSerializer() { return &g_ItemSerializer; }
