// rpgServerItemsMade.cpp -- the server items the rules make, kept per game server until it lets
// go of them.
#include <algorithm>

#include "core/PointerArray.h"
#include "net/GameServer.h"
#include "rpg/rpgServerItem.h"

namespace {
struct MadeItem_t {
  GameServer_c* m_pServer;
  rpgServerItem_c* m_pItem;
};
GrowArray_T<MadeItem_t, 16> g_Made;
}  // namespace

rpgServerItem_c* CreateServerItem(GameServer_c* server, const rpgItemClass_t* itemClass, int32_t count) {
  if (!server || !itemClass) return nullptr;
  // The id is the table's next, spent even when a full table files it nowhere (the clients count
  // theirs in step). An item no lookup finds could be shown but never picked or traded: none is
  // made then.
  auto* item = new rpgServerItem_c(kGameServerNoId, itemClass);
  bool filed = false;
  item->m_uNetworkId = AssignNetId(server->m_Items, static_cast<void*>(item), &filed);
  if (!filed) {
    delete item;
    return nullptr;
  }
  // A stack holds at most 65535 (the replicated range).
  item->m_iCount = itemClass->m_bStackable ? std::clamp(count, 0, 65535) : 1;
  g_Made.Push({server, item});
  return item;
}

void ServerItemRelease(GameServer_c* server, rpgServerItem_c* item) {
  if (!server || !item) return;
  if (FindById(server->m_Items, item->GetNetworkId()) == item)
    ReleaseNetId(server->m_Items, item->GetNetworkId());
  for (int32_t i = 0; i < g_Made.Count(); ++i)
    if (g_Made[i].m_pItem == item) {
      g_Made.RemoveAt(i);
      delete item;
      return;
    }
}

void ServerItemsRelease(GameServer_c* server) {
  for (int32_t i = g_Made.Count() - 1; i >= 0; --i) {
    if (g_Made[i].m_pServer != server) continue;
    rpgServerItem_c* item = g_Made[i].m_pItem;
    if (FindById(server->m_Items, item->GetNetworkId()) == item)
      ReleaseNetId(server->m_Items, item->GetNetworkId());
    delete item;
    g_Made.RemoveAt(i);
  }
}
