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

rpgServerItem_c* CreateServerItem(GameServer_c* server, const rpgItemClass_t* itemClass, int32_t dropsKey,
                                  int32_t count) {
  if (!server || !itemClass) return nullptr;
  if (itemClass->m_uClass == IC_MONEY && count == 0) count = DropMoney(dropsKey);
  // A count is a stack's: one for a record that does not stack is refused, as is a negative one.
  if ((count != 0 && !itemClass->m_bStackable) || count < 0) return nullptr;
  // The id is the table's next, spent even when a full table files it nowhere (the clients count
  // theirs in step). An item no lookup finds could be shown but never picked or traded: none is
  // made then.
  auto* item = new rpgServerItem_c(kGameServerNoId, itemClass);
  bool filed = false;
  item->m_iItemId = static_cast<int32_t>(AssignNetId(server->m_Items, static_cast<void*>(item), &filed));
  if (!filed) {
    item->Release();
    return nullptr;
  }
  item->m_pServer = server;
  // A stack holds at most 65535 (the replicated range).
  if (count != 0) item->m_iCount = std::min(count, 65535);
  g_Made.Push({server, item});
  return item;
}

rpgServerItem_c* CreateServerItemByName(GameServer_c* server, const char* name, int32_t dropsKey,
                                        int32_t count) {
  const rpgItemClass_t* itemClass = ItemTableFind(name);
  return itemClass ? CreateServerItem(server, itemClass, dropsKey, count) : nullptr;
}

int32_t ServerItemCountFor(const rpgItemClass_t* itemClass, int32_t count) {
  return itemClass && itemClass->m_bStackable ? std::max(count, 1) : 0;
}

int32_t CreateGeneratedItems(GameServer_c* server, const rpgItemGenerationArgs_t& args,
                             ServerItemArray_t* out) {
  GrowArray_T<const rpgItemClass_t*, 16> picked;
  ItemPickList(args.m_pName, args.m_iLevel, args.m_iKind, args.m_iRange, args.m_iMaximum, &picked);
  for (const rpgItemClass_t* itemClass : picked) {
    rpgServerItem_c* item = CreateServerItem(server, itemClass, args.m_iLevel, args.m_iPackCount);
    if (out) out->Push(item);
  }
  return picked.Count();
}

void ServerItemRelease(GameServer_c* server, rpgServerItem_c* item) {
  if (!item) return;
  if (server && FindById(server->m_Items, item->GetNetworkId()) == static_cast<void*>(item))
    ReleaseNetId(server->m_Items, item->GetNetworkId());
  for (int32_t i = 0; i < g_Made.Count(); ++i)
    if (g_Made[i].m_pItem == item) {
      g_Made.RemoveAt(i);
      item->Release();
      return;
    }
}

void FileServerItem(GameServer_c* server, rpgServerItem_c* item) {
  if (!server || !item) return;
  const uint32_t id = item->GetNetworkId();
  if (item->m_iItemId >= 0 && FindById(server->m_Items, id) == static_cast<void*>(item)) {
    item->m_pServer = server;
    return;
  }
  const bool free = item->m_iItemId >= 0 && id < server->m_Items.m_uNextId && !FindById(server->m_Items, id);
  if (!(free && server->m_Items.m_Table.Insert(id, static_cast<void*>(item)) == HASH_INSERTED)) {
    bool filed = false;
    item->m_iItemId = static_cast<int32_t>(AssignNetId(server->m_Items, static_cast<void*>(item), &filed));
    if (!filed) item->m_iItemId = -1;
  }
  item->m_pServer = server;
}

void AdoptServerItem(GameServer_c* server, rpgServerItem_c* item) {
  if (!item) return;
  FileServerItem(server, item);
  g_Made.Push({server, item});
}

void ServerItemsAdoptInventory(GameServer_c* server, rpgCharacterItems_c* inventory) {
  if (!server || !inventory) return;
  for (rpgServerItem_c* item : inventory->m_apInventory) {
    if (!item) continue;
    for (MadeItem_t& made : g_Made)
      if (made.m_pItem == item && !made.m_pServer) {
        made.m_pServer = server;
        item->m_pServer = server;
      }
  }
}

void ServerItemsRelease(GameServer_c* server) {
  for (int32_t i = g_Made.Count() - 1; i >= 0; --i) {
    if (g_Made[i].m_pServer != server) continue;
    rpgServerItem_c* item = g_Made[i].m_pItem;
    if (server && FindById(server->m_Items, item->GetNetworkId()) == static_cast<void*>(item))
      ReleaseNetId(server->m_Items, item->GetNetworkId());
    // A world that still holds the item outlives nothing of the server through it.
    item->m_pServer = nullptr;
    g_Made.RemoveAt(i);
    item->Release();
  }
}
