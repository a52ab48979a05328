// ItemSerializers.cpp -- the factories of the server items ("rpgItem_c"), of the items'
// role-playing data ("rpgItemInfo_c"), which saved games and inventories read items through, and
// of the client's items ("hxItem_c").
#include <cmath>
#include <cstdio>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgServerItem.h"
#include "scene/MeshInstance.h"

namespace {
// Infinities fail here as well as values that are no number.
bool Finite(const float* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// A read into a null pointer makes the object; a write of a null pointer puts nothing into the
// stream.
void ItemInfoBody(Serializeable_c& stream, rpgItemInfo_c*& info) {
  if (!info && stream.IsReading()) info = new rpgItemInfo_c;
  if (info) info->TransferItemInfo(stream);
}

// The bounds, the count, the bounds' address, the role-playing data, then the server object part:
// its world and transform. A read refuses values that are no number, a count outside 0..65535
// and a world the stream did not carry.
void ItemBody(Serializeable_c& stream, rpgServerItem_c*& item) {
  if (!stream.TransferLabel("rpgItem_c")) return;
  // The new item goes straight into the caller's pointer. An error further down does not delete
  // it, so the caller still holds it after a failed read.
  if (!item && stream.IsReading()) item = new rpgServerItem_c(kGameServerNoId, nullptr);
  if (!item) return;
  const bool reading = stream.IsReading();
  // Bounds and count pass through locals: a write sends the item's values, and a read stores them
  // in the item only at the end, once every check has passed.
  BoundingBox_t bounds = item->m_Bounds;
  stream.Transfer(&bounds.min, sizeof(bounds.min));
  stream.Transfer(&bounds.max, sizeof(bounds.max));
  int32_t count = item->m_iCount;
  stream.TransferValue(count);
  // The address given is the member's, not that of the local copy, which is gone when the function
  // returns.
  SerializerTransferRegistered(stream, &item->m_Bounds);
  if (stream.HasError()) return;
  // Only a read is checked. A count of 65535 passes, 65536 or -1 sets the stream's error.
  if (reading && (!Finite(&bounds.min.x, 4) || !Finite(&bounds.max.x, 4) || count < 0 || count > 65535)) {
    stream.SetError();
    return;
  }
  item->TransferItemInfo(stream);
  if (stream.HasError() || !stream.TransferLabel("ServerObject_c")) return;
  ServerWorld_c* world = item->m_pWorld;
  SerializerTransferPointer(stream, world);
  D3DXMATRIX transform = item->GetTransform();
  // A write ends here; everything below stores what was read.
  if (!stream.Transfer(&transform, sizeof(transform)) || !reading) return;
  if (!Finite(reinterpret_cast<const float*>(&transform), 16)) {
    stream.SetError();
    return;
  }
  item->m_iCount = count;
  item->m_pWorld = world;
  // The id follows the world pointer, with -1 standing for no world, so the two must be set
  // together.
  item->m_iWorld = world ? world->m_iWorldId : -1;
  // An item made above has a null server and takes its world's; an item that already has one keeps
  // it.
  if (!item->m_pServer && world) item->m_pServer = world->m_pServer;
  item->SetTransform(transform);
  // Set after SetTransform, so the stored bounds stand whatever that call does to them.
  item->m_Bounds = bounds;
}

}  // namespace

void rpgClientItem_c::Serialize(Serializeable_c& stream, rpgClientItem_c*& item) {
  if (!stream.TransferLabel("hxItem_c")) return;
  const bool reading = stream.IsReading();
  // Stays empty when the item written has no mesh instance; reading an empty name makes an item
  // without one.
  char name[256] = {};
  if (!reading && item && item->GetInstance())
    std::snprintf(name, sizeof(name), "%s", item->GetInstance()->GetMeshName());
  if (!stream.TransferString(name, sizeof(name))) return;
  // The name is used only for an item made here. With an existing item it is read just to move the
  // stream on.
  if (reading && !item) item = new rpgClientItem_c(name[0] ? MeshInstanceCreate(name, 0) : nullptr, nullptr);
  if (!item) return;
  uint8_t inWorld = item->m_bInWorld ? 1 : 0;
  uint8_t highlight = item->m_bItemHighlight ? 1 : 0;
  // The scene item and the role-playing data each have their own count, owner, id and class, so
  // the base has to be named at each use.
  int32_t count = item->hxItem_c::m_iCount;
  stream.TransferValue(inWorld);
  stream.TransferValue(highlight);
  stream.TransferValue(count);
  if (stream.HasError()) return;
  // Refused before the role-playing data is read and before flags or count reach the item.
  if (reading && (count < 0 || count > 65535)) {
    stream.SetError();
    return;
  }
  if (!reading) {
    // The scene item's own owner and id are the ones stored.
    item->rpgItemInfo_c::m_iOwnerId = item->hxItem_c::m_iOwnerId;
    item->rpgItemInfo_c::m_iItemId = item->hxItem_c::m_iNetworkId;
  }
  item->TransferItemInfo(stream);
  if (stream.HasError()) return;
  if (reading) {
    // The opposite direction to the write: the role-playing data has just been read, and its id,
    // class and owner are copied to the scene item so that both parts agree.
    item->hxItem_c::m_iNetworkId = item->rpgItemInfo_c::m_iItemId;
    item->m_bInWorld = inWorld != 0;
    item->m_bItemHighlight = highlight != 0;
    // The count read above goes into both parts, replacing whatever the role-playing data held.
    item->hxItem_c::m_iCount = item->rpgItemInfo_c::m_iCount = count;
    item->hxItem_c::m_pClass = item->rpgItemInfo_c::m_pClass;
    item->hxItem_c::m_iOwnerId = item->rpgItemInfo_c::m_iOwnerId;
  }
  // A local pointer of the base type, so item itself keeps its value whatever the call does with
  // this one.
  SceneStaticMesh_c* mesh = item;
  SceneStaticMesh_c::Serialize(stream, mesh, SceneStaticMesh_c::STORED_NAME_NEVER);
}

// The registered name is the same text that Serialize transfers as its first label.
SerializerInstance_c<rpgClientItem_c> g_ClientItemSerializer("hxItem_c", rpgClientItem_c::Serialize);

Serializer_c* rpgClientItem_c::GetSerializer() { return &g_ClientItemSerializer; }

SerializerInstance_c<rpgItemInfo_c> g_ItemInfoSerializer("rpgItemInfo_c", ItemInfoBody);
SerializerInstance_c<rpgServerItem_c> g_ItemSerializer("rpgItem_c", ItemBody);

Serializer_c* rpgItemInfoSerializer() { return &g_ItemInfoSerializer; }
Serializer_c* rpgItemSerializer() { return &g_ItemSerializer; }
