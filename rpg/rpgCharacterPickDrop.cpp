// rpgCharacterPickDrop.cpp -- a server character picks items up, drops them and equips what it
// picked, and a trader renews its goods; the clients of its world are told.
#include <climits>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

bool rpgCharacter_c::PickItem(GameServer_c* server, rpgServerItem_c* item, bool last) {
  if (!item || item->m_iOwnerId != -1 || !AddToInventory(item)) return false;
  const int32_t id = static_cast<int32_t>(m_uNetworkId);
  item->m_iOwnerId = id;
  const NetMsgPickDropItem_t told{
      NET_MSG_PICKDROP_ITEM, 1, 0, id, static_cast<int32_t>(item->GetNetworkId()), item->m_iCount, -1, last};
  server->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  return true;
}

bool rpgCharacter_c::DropItem(GameServer_c* server, rpgServerItem_c* item, int32_t count) {
  if (FindInventorySlot(item) < 0 || count <= 0) return false;
  const int32_t id = static_cast<int32_t>(m_uNetworkId);
  NetMsgPickDropItem_t told{
      NET_MSG_PICKDROP_ITEM, 0, 0, id, static_cast<int32_t>(item->GetNetworkId()), count, -1, 0};
  rpgServerItem_c* dropped = item;
  if (item->m_pClass && item->m_pClass->m_bStackable && item->m_iCount > count) {
    // The new stack is made first: when it cannot be, the old one keeps its count.
    dropped = CreateServerItem(server, item->m_pClass, 0, count);
    if (!dropped) return false;
    item->m_iCount -= count;
    told.m_iNewItem = static_cast<int32_t>(dropped->GetNetworkId());
  } else {
    RemoveItem(item);
    told.m_iCount = item->m_iCount;
  }
  dropped->m_iOwnerId = -1;
  dropped->MoveTo(m_Position);
  server->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  return true;
}

void rpgCharacter_c::DestroyItem(GameServer_c* server, rpgServerItem_c* item) {
  if (FindInventorySlot(item) < 0) return;
  RemoveItem(item);
  item->m_iOwnerId = -1;
  const NetMsgDestroyItem_t destroyed = {NET_MSG_DESTROY_ITEM, static_cast<int32_t>(item->GetNetworkId())};
  server->SendMessageToAll(&destroyed, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  ServerItemRelease(server, item);
}

void rpgCharacter_c::ClearInventoryAndMoney(GameServer_c* server) {
  for (rpgServerItem_c*& item : m_apInventory)
    if (item) DestroyItem(server, item);
  m_iMoney = 0;
}

void rpgCharacter_c::TradeRequest(GameServer_c* server, int32_t partner) {
  if (m_iClass == RPG_CLASS_TRADER && m_dRestockMark == -1.0) {
    m_dRestockMark = 1.0;
    ClearInventoryAndMoney(server);
    AddItem(server, -1, "", true, false);
    m_iMoney = kRpgMoneyLimit;
  }
  m_iTradePartner = partner;
}

bool rpgCharacter_c::EquipInventoryItem(GameServer_c* server, rpgServerItem_c* item) {
  const int32_t slot = FindInventorySlot(item);
  const int32_t place = item && item->m_pClass ? item->m_pClass->m_iPlace : -1;
  if (slot < 0 || !EquipItemAt(slot, place)) return false;
  const NetMsgEquipItem_t told{NET_MSG_EQUIP_ITEM, 1, static_cast<int32_t>(m_uNetworkId),
                               static_cast<int32_t>(item->GetNetworkId()), place};
  server->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  return true;
}
