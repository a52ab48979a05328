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
  auto& items = server->m_Items;
  // The next free id: ids of items filed by others are passed over.
  uint32_t id = items.m_uNextId;
  for (int32_t tries = 0; items.m_Table.Lookup(id) && tries < 16384; ++tries) ++id;
  auto* item = new rpgServerItem_c(id, itemClass);
  // A stack holds at most 65535 (the replicated range).
  item->m_iCount = itemClass->m_bStackable ? std::clamp(count, 0, 65535) : 1;
  if (items.m_Table.Lookup(id) || items.m_Table.Insert(id, item) != HASH_INSERTED) {
    delete item;
    return nullptr;
  }
  items.m_uNextId = id + 1;
  g_Made.Push({server, item});
  return item;
}

void ServerItemRelease(GameServer_c* server, rpgServerItem_c* item) {
  if (!server || !item) return;
  auto* entry = server->m_Items.m_Table.Lookup(item->GetNetworkId());
  if (entry && entry->m_Value == item) server->m_Items.m_Table.Remove(item->GetNetworkId());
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
    auto* entry = server->m_Items.m_Table.Lookup(item->GetNetworkId());
    if (entry && entry->m_Value == item) server->m_Items.m_Table.Remove(item->GetNetworkId());
    delete item;
    g_Made.RemoveAt(i);
  }
}
