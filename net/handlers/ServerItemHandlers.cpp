// ServerItemHandlers.cpp -- the game server's handlers of an item's transform, of equipping and of
// using items.
//
// A client acts only for the characters it owns and uses only items in their inventories; a
// transform must be 16 finite values.
#include <cmath>
#include <cstring>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgServerItem.h"

namespace {
// The server item of the network id, or null.
rpgServerItem_c* FindItem(GameServer_c* server, int32_t id) {
  auto* entry = server->m_Items.m_Table.Lookup(static_cast<uint32_t>(id));
  return entry ? static_cast<rpgServerItem_c*>(entry->m_Value) : nullptr;
}

class ServerMessage_NET_MSG_ITEM_POSITION_c : public ServerHandler_c<NetMsgItemPosition_t> {
 public:
  ServerMessage_NET_MSG_ITEM_POSITION_c() : ServerHandler_c(NET_MSG_ITEM_POSITION) {}
  void Run(NetMsgItemPosition_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_PLAYING)) {
      NetLogHandlerPrintf(this, "client %i (%s) isn't in game", slot,
                          server->GetClientRecord().m_szName.Get());
      return;
    }
    rpgServerItem_c* item = FindItem(server, r.m_iItem);
    if (!item) return;
    // Fewer values, or one that is not finite, would leave a degenerate matrix.
    bool finite = r.m_iValueCount == kItemPositionValues;
    for (int32_t i = 0; finite && i < kItemPositionValues; ++i) finite = std::isfinite(r.m_afValues[i]);
    if (!finite) {
      NetLogHandlerPrintf(this, "transform of item id=%i refused", r.m_iItem);
      return;
    }
    static_assert(sizeof(item->m_mTransform) == sizeof(r.m_afValues));
    std::memcpy(&item->m_mTransform, r.m_afValues, sizeof(r.m_afValues));
  }
};

class ServerMessage_NET_MSG_EQUIP_ITEM_c : public ServerHandler_c<NetMsgEquipItem_t> {
 public:
  ServerMessage_NET_MSG_EQUIP_ITEM_c() : ServerHandler_c(NET_MSG_EQUIP_ITEM) {}
  void Run(NetMsgEquipItem_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    rpgServerItem_c* item = FindItem(server, r.m_iItem);
    const int32_t inventorySlot = character->FindInventorySlot(item);
    // An item in none of the character's slots is as good as unknown.
    if (!item || inventorySlot < 0) {
      NetLogHandlerPrintf(this, "unknown item id");
      return;
    }
    if (!IsWorldInGame(server, character->GetWorld())) {
      NetLogHandlerPrintf(this, "server isn't in game, equip ignored");
      return;
    }
    const bool changed = r.m_bEquip ? character->EquipItemAt(inventorySlot, r.m_iSlot)
                                    : character->UnequipItem(inventorySlot, item);
    if (changed) server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_USE_ITEM_c : public ServerHandler_c<NetMsgUseItem_t> {
 public:
  ServerMessage_NET_MSG_USE_ITEM_c() : ServerHandler_c(NET_MSG_USE_ITEM) {}
  void Run(NetMsgUseItem_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    rpgServerItem_c* item = FindItem(server, r.m_iItem);
    // Only an item of the character's own inventory is used.
    if (!item || character->FindInventorySlot(item) < 0 || !item->m_pClass) return;
    bool used = false;
    if (item->m_pClass->m_uClass == IC_LIFE && character->m_fHealth < character->m_fMaxHealth &&
        item->m_iCount >= 1) {
      --item->m_iCount;
      character->Heal(item->m_pClass->m_fHealing);
      used = true;
    } else if (item->m_pClass->m_uClass == IC_MANA && character->m_fMana < character->m_fMaxMana &&
               item->m_iCount >= 1) {
      --item->m_iCount;
      character->RestoreMana(item->m_pClass->m_fMana);
      used = true;
    }
    if (!used) return;
    const int32_t world = character->GetWorld();
    NetMsgSetItemCount_t count = {NET_MSG_SET_ITEM_COUNT, r.m_iItem, item->m_iCount};
    server->SendMessageToAll(&count, GAME_CLIENT_IN_GAME, world, -1);
    if (item->m_iCount <= 0) character->RemoveItem(item);
    SendFullReplicate(server, character, GAME_CLIENT_IN_GAME);
  }
};
}  // namespace

void ServerRegisterItemHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_ITEM_POSITION_c,
      new ServerMessage_NET_MSG_EQUIP_ITEM_c,
      new ServerMessage_NET_MSG_USE_ITEM_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
