// rpgServerItemInfo.cpp -- what one client is told of one server item: its creation message by
// where it is, the place it is worn in, and its full replicate.
#include <cstdio>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgServerItem.h"

namespace {
// The clients that generate, play or pause.
constexpr int32_t kToldClients = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;

void Position(const rpgServerItem_c* item, float (&out)[3]) {
  const D3DXVECTOR4 at = item->GetPosition();
  out[0] = at.x, out[1] = at.y, out[2] = at.z;
}

const char* Name(rpgServerItem_c* item) {
  return item->m_pClass ? item->m_pClass->m_szName.Get() : item->GetReplicateName();
}
}  // namespace

void SendItemInfo(GameServer_c* server, rpgServerItem_c* item, int32_t slot, bool equipped, int32_t place,
                  bool onMap) {
  if (!server || !item || !server->ClientHasFlags(slot, kToldClients)) return;
  const int32_t id = static_cast<int32_t>(item->GetNetworkId());
  if (item->m_pClass && item->m_pClass->m_uClass == IC_MONEY) {
    NetMsgDropSpecialItem_t money = {NET_MSG_DROP_SPECIAL_ITEM, -1, id, 0, {}, item->m_iCount, 2};
    Position(item, money.m_afPosition);
    server->SendMessageToClient(&money, slot);
  } else if (item->m_iOwnerId == -1) {
    NetMsgItemCreate_t ground = {NET_MSG_ITEM_CREATE, id, item->m_iCount, {}, {}, onMap ? 1 : 2};
    Position(item, ground.m_afPosition);
    std::snprintf(ground.m_szItemName, sizeof(ground.m_szItemName), "%s", Name(item));
    server->SendMessageToClient(&ground, slot);
  } else {
    NetMsgItemCreateInventory_t owned = {
        NET_MSG_ITEM_CREATE_INVENTORY, id, item->m_iOwnerId, item->m_iCount, {}};
    std::snprintf(owned.m_szItemName, sizeof(owned.m_szItemName), "%s", Name(item));
    server->SendMessageToClient(&owned, slot);
    if (equipped) {
      const NetMsgEquipItem_t worn = {NET_MSG_EQUIP_ITEM, 1, item->m_iOwnerId, id, place};
      server->SendMessageToClient(&worn, slot);
    }
  }
  // Written whole whether or not it changed since it was last sent.
  ServerReplicateItem_c replicate;
  replicate.AppendEntry(item, 0);
  if (replicate.Build() > 0) server->SendReplicateToClient(slot, &replicate);
}
