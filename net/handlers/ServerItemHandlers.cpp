// ServerItemHandlers.cpp -- the game server's handlers of an item's transform, of picks and drops,
// of money dropped, of equipping and of using items.
//
// A client acts only for the characters it owns and uses only items in their inventories; a
// transform must be 16 finite values.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ServerHandler.h"
#include "level/LevelBuild.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgServerItem.h"

namespace {
// The server item of the network id, or null.
rpgServerItem_c* FindItem(GameServer_c* server, int32_t id) {
  return static_cast<rpgServerItem_c*>(FindById(server->m_Items, static_cast<uint32_t>(id)));
}

// The descriptions one map item message may carry.
constexpr int32_t kMapItemDescriptions = 32;

class ServerMessage_NET_MSG_ITEM_CREATE_MAP_c : public ServerHandler_c<NetMsgItemCreateMap_t> {
 public:
  ServerMessage_NET_MSG_ITEM_CREATE_MAP_c() : ServerHandler_c(NET_MSG_ITEM_CREATE_MAP) {}
  void Run(NetMsgItemCreateMap_t& r, int32_t slot, GameServer_c* server) override {
    const String256_c client = server->GetClientName(slot);
    if (!SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "client %s id=%i wants to create map character but he isn't generating",
                          client.Get(), slot);
      return;
    }
    const int32_t index = server->GetGameClient().m_iWorld;
    GameServerWorld_c* world = server->GetWorld(index);
    if (!world || world->m_iState != SERVER_WORLD_GENERATING) {
      NetLogHandlerPrintf(this, "server isn't generating map, item create ignored");
      return;
    }
    if (server->GetCreatorWorld(slot) != world) {
      NetLogHandlerPrintf(this, "client %s id=%i wants to create map character but he isn't map creator",
                          client.Get(), slot);
      return;
    }
    // Each description names a generation function of the item script, which makes at most the
    // message's value of items (no limit for 0 or less), or else an item record, made with the
    // value as its count where it stacks. The items lie at the position in the world, and the
    // generating client hears of each.
    auto* sceneWorld = dynamic_cast<ServerWorld_c*>(world);
    const int32_t level =
        sceneWorld && std::isfinite(sceneWorld->m_fLevelFactor)
            ? static_cast<int32_t>(std::clamp(std::round(sceneWorld->m_fLevelFactor), 0.0f, 1.0e6f))
            : 0;
    rpgItemGenerate_c* generator = ItemGenerator();
    String64_c descriptions[kMapItemDescriptions];
    const int32_t count = ParseItemList(r.m_szItemText, descriptions, kMapItemDescriptions);
    for (int32_t i = 0; i < count; ++i) {
      ServerItemArray_t made;
      const char* description = descriptions[i].Get();
      if (generator && generator->HasFunction(description)) {
        generator->GenerateItem(level, server, nullptr, description, &made,
                                r.m_iValue > 0 ? r.m_iValue : INT_MAX);
      } else {
        const rpgItemClass_t* record = rpgItemClassFind(description);
        // Money without an amount draws one from its drops row.
        const bool drawnMoney = record && record->m_uClass == IC_MONEY && r.m_iValue <= 0;
        made.Push(
            CreateServerItem(server, record, level, drawnMoney ? 0 : ServerItemCountFor(record, r.m_iValue)));
      }
      for (rpgServerItem_c* item : made) {
        if (!item) continue;
        item->MoveTo(D3DXVECTOR4(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2], 1.0f));
        if (sceneWorld && !item->m_pWorld &&
            (item->GetClass() || item->SetClass(ServerObjectClassAt(SERVER_CLASS_ITEM)))) {
          item->AddRef();  // the world's
          sceneWorld->AddObject(static_cast<ServerObject_c*>(item));
        }
        SendItemInfo(server, item, slot, false, -1, r.m_bFlag != 0);
      }
    }
  }
};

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
    D3DXMATRIX transform;
    static_assert(sizeof(transform) == sizeof(r.m_afValues));
    std::memcpy(&transform, r.m_afValues, sizeof(r.m_afValues));
    item->SetTransform(transform);
  }
};

class ServerMessage_NET_MSG_PICKDROP_ITEM_c : public ServerHandler_c<NetMsgPickDropItem_t> {
 public:
  ServerMessage_NET_MSG_PICKDROP_ITEM_c() : ServerHandler_c(NET_MSG_PICKDROP_ITEM) {}
  // Another's character that trades with one of the sender's: the two name each other as partners.
  static rpgCharacter_c* FindTradePartner(GameServer_c* server, int32_t slot, int32_t id) {
    rpgCharacter_c* character = FindRpgCharacter(server, id);
    if (!character || character->GetOwner() == slot || character->m_iTradePartner == -1) return nullptr;
    rpgCharacter_c* partner = FindRpgCharacter(server, character->m_iTradePartner);
    return partner && partner != character && partner->GetOwner() == slot && partner->m_iTradePartner == id
               ? character
               : nullptr;
  }
  void Run(NetMsgPickDropItem_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindTradePartner(server, slot, r.m_iCharacter);
    if (!character) character = FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    if (!IsWorldInGame(server, character->GetWorld())) {
      NetLogHandlerPrintf(this, "server isn't in game, pickdrop ignored");
      return;
    }
    rpgServerItem_c* item = FindItem(server, r.m_iItem);
    if (!item) {
      NetLogHandlerPrintf(this, "unknown item id");
      return;
    }
    NetLogHandlerPrintf(this, "Trying to pick item id=%i", r.m_iItem);
    // A drop gives the units asked for (the transfer box's amount), 1 to the whole stack.
    if (!r.m_bPick) {
      character->DropItem(server, item, true, std::clamp(r.m_iCount, 1, std::max(item->m_iCount, 1)));
      return;
    }
    // Held over the pick: a merged stack or money leaves the game inside it.
    item->AddRef();
    if (character->PickItem(server, item, slot, r.m_bLast != 0) &&
        (character->m_bPartyCharacter || character->m_iTradePartner == -1))
      character->EquipInventoryItem(item, true);
    item->Release();
  }
};

class ServerMessage_NET_MSG_DROP_SPECIAL_ITEM_c : public ServerHandler_c<NetMsgDropSpecialItem_t> {
 public:
  ServerMessage_NET_MSG_DROP_SPECIAL_ITEM_c() : ServerHandler_c(NET_MSG_DROP_SPECIAL_ITEM) {}
  void Run(NetMsgDropSpecialItem_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    const int32_t world = character->GetWorld();
    if (!IsWorldInGame(server, world)) {
      NetLogHandlerPrintf(this, "server isn't in game, pickdrop ignored");
      return;
    }
    // The class is looked up before anything is paid, and what is paid comes back when no item
    // can be made of it.
    const rpgItemClass_t* money = rpgItemClassFind("money");
    if (!money) {
      NetLogHandlerPrintf(this, "no item class money");
      return;
    }
    // A drop of nothing would make a money item of no amount, which draws its amount from the
    // drops table: only money the character pays is ever dropped.
    if (r.m_iAmount <= 0) {
      NetLogHandlerPrintf(this, "money drop of %i refused", r.m_iAmount);
      return;
    }
    const int32_t amount = r.m_iAmount;
    if (!character->PayMoney(amount)) return;
    rpgServerItem_c* item = CreateServerItem(server, money, 0, amount);
    if (!item) {
      character->AddMoney(amount);
      return;
    }
    SendFullReplicate(server, character, GAME_CLIENT_IN_GAME);
    const D3DXVECTOR4 at = character->GetPosition();
    item->MoveTo(at);
    NetMsgDropSpecialItem_t dropped = r;
    dropped.m_iItem = static_cast<int32_t>(item->GetNetworkId());
    dropped.m_afPosition[0] = at.x, dropped.m_afPosition[1] = at.y, dropped.m_afPosition[2] = at.z;
    dropped.m_iAmount = amount;
    server->SendMessageToAll(&dropped, GAME_CLIENT_IN_GAME, world, -1);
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
    // The client's request makes room in the place it names (or the automatic one).
    if (r.m_bEquip)
      character->EquipFromSlot(inventorySlot, r.m_iSlot, true, true);
    else
      character->UnequipSlot(inventorySlot, true);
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
    if (item->m_pClass->m_uClass == IC_LIFE && character->m_fHealth < character->GetMaxHealth() &&
        item->m_iCount >= 1) {
      --item->m_iCount;
      character->Heal(item->m_pClass->m_fHealing);
      used = true;
    } else if (item->m_pClass->m_uClass == IC_MANA && character->m_fMana < character->GetMaxMana() &&
               item->m_iCount >= 1) {
      --item->m_iCount;
      character->RestoreMana(item->m_pClass->m_fMana);
      used = true;
    }
    if (!used) return;
    const int32_t world = character->GetWorld();
    NetMsgSetItemCount_t count = {NET_MSG_SET_ITEM_COUNT, r.m_iItem, item->m_iCount};
    server->SendMessageToAll(&count, GAME_CLIENT_IN_GAME, world, -1);
    // A used-up item leaves the game: the clients hear it go and no id leads to it any more.
    if (item->m_iCount <= 0) character->DestroyItem(server, item);
    SendFullReplicate(server, character, GAME_CLIENT_IN_GAME);
  }
};
}  // namespace

void ServerRegisterItemHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_ITEM_CREATE_MAP_c, new ServerMessage_NET_MSG_ITEM_POSITION_c,
      new ServerMessage_NET_MSG_PICKDROP_ITEM_c,   new ServerMessage_NET_MSG_DROP_SPECIAL_ITEM_c,
      new ServerMessage_NET_MSG_EQUIP_ITEM_c,      new ServerMessage_NET_MSG_USE_ITEM_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
