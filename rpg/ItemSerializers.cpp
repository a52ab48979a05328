// ItemSerializers.cpp -- the factory of the items' role-playing data ("rpgItemInfo_c"), which
// saved games and inventories read items through.
#include "core/Serializer.h"
#include "rpg/rpgItemInfo.h"

namespace {
void ItemInfoBody(Serializeable_c& stream, rpgItemInfo_c*& info) {
  if (!info && stream.IsReading()) info = new rpgItemInfo_c;
  if (info) info->TransferItemInfo(stream);
}
}  // namespace

SerializerInstance_c<rpgItemInfo_c> g_ItemInfoSerializer("rpgItemInfo_c", ItemInfoBody);

Serializer_c* rpgItemInfoSerializer() { return &g_ItemInfoSerializer; }
