// ClientItemHandlers.cpp -- the client's handlers of the item and trade messages: items made on
// the ground and in inventories, money drops, picks and drops with their split stacks, failed
// picks, equipping, counts and destruction, and the trade's request, refusal and start.
//
// Items are filed under their network ids in the client's item table, which holds no reference:
// an item leaves it as it is destroyed (the item's going hook) or when the server destroys it. An
// item on the ground is held by the world, one in an inventory by its entry.
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "characters/ObjectIdTables.h"
#include "rpg/QuestTables.h"
#include "gameui/FloatingText.h"
#include "gameui/GameWindows.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"

namespace {
hxItem_c* FindItem(int32_t id) {
  return static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id)));
}

// The character and the item of the ids; false with the log line of the first that is missing.
bool FindCharacterAndItem(ClientMessage_c* handler, int32_t characterId, int32_t itemId, NPC_c** character,
                          hxItem_c** item) {
  *character = ClientFindCharacter(characterId);
  if (!*character) {
    NetLogHandlerPrintf(handler, "unknown character id");
    return false;
  }
  *item = FindItem(itemId);
  if (!*item) {
    NetLogHandlerPrintf(handler, "unknown item id");
    return false;
  }
  return true;
}

// The item takes the id; the table files it only when the id's slot is free.
void RegisterItemId(hxItem_c* item, int32_t id) {
  ObjectIdRegister(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id), item);
  item->m_iNetworkId = id;
}

// The item's id leaves the table when the table files this item under it.
void UnregisterItem(hxItem_c* item) {
  const auto id = static_cast<uint32_t>(item->m_iNetworkId);
  if (item->m_iNetworkId != -1 && ObjectIdFind(OBJECT_IDS_ITEMS, id) == item)
    ObjectIdUnregister(OBJECT_IDS_ITEMS, id);
}

D3DXVECTOR4 Point(const float (&v)[3]) { return D3DXVECTOR4(v[0], v[1], v[2], 1.0f); }

// The creation's reference goes to the world with the item on the ground at the position; an
// unknown kind puts it there at rest. Without a world the item goes.
void PutOnGround(ClientMessage_c* handler, hxItem_c* item, const D3DXVECTOR4& position, int32_t kind) {
  if (!ItemDropKindKnown(kind)) {
    NetLogHandlerPrintf(handler, "Unknown drop type");
    kind = ITEM_DROP_PLACED;
  }
  item->PutOnGround();
  DropItemObject(item, position, kind);
  if (!item->IsLinked()) item->Release();
}

// A party member that can trade: in the party, not dug in, selected and alive.
bool IsTradingMember(NPC_c* character) {
  auto* player = dynamic_cast<Player_c*>(character);
  if (!player || player->m_bDugIn || PartyIndexOf(player) < 0 ||
      !(player->m_uPartyFlags & NPC_PARTY_SELECTED))
    return false;
  const rpgCharacterInfo_c* rpg = ClientCharacterRpg(player);
  return rpg && rpg->m_fHealth > 0.0f;
}

// A floating text of kind 4, white, with values 1 to 3 of 1.0, 1.0 and 10.0.
void ShowNotice(const char* key) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  request.m_iKind = 4;
  request.m_uColour = 0xFFFFFFFFu;
  request.m_fFadeIn = 1.0f;
  request.m_fFadeOut = 1.0f;
  request.m_fDisplayTime = 10.0f;
  const String256_c text = LocalizeUIText(key);
  snprintf(request.m_szText, sizeof(request.m_szText), "%s", text.Get());
  ShowFloatingText(&request);
}

void RefreshItemWindows() {
  UIInventoryRefresh();
  UIItemsHideItemLabels();
}

// Holds one more reference on an item while a handler works on it.
class HeldItem_c {
 public:
  explicit HeldItem_c(hxItem_c* item) : m_pItem(item) { m_pItem->AddRef(); }
  ~HeldItem_c() { m_pItem->Release(); }
  HeldItem_c(const HeldItem_c&) = delete;
  HeldItem_c& operator=(const HeldItem_c&) = delete;

 private:
  hxItem_c* m_pItem;
};

class ClientMessage_NET_MSG_ITEM_CREATE_c : public ClientHandler_c<NetMsgItemCreate_t> {
 public:
  ClientMessage_NET_MSG_ITEM_CREATE_c() : ClientHandler_c(NET_MSG_ITEM_CREATE) {}
  void Run(NetMsgItemCreate_t& r) override {
    hxItem_c* item = CreateClientItem(r.m_szItemName, r.m_iCount);
    if (!item) return;
    RegisterItemId(item, r.m_iItem);
    PutOnGround(this, item, Point(r.m_afPosition), r.m_iDropKind);
  }
};

class ClientMessage_NET_MSG_ITEM_CREATE_INVENTORY_c : public ClientHandler_c<NetMsgItemCreateInventory_t> {
 public:
  ClientMessage_NET_MSG_ITEM_CREATE_INVENTORY_c() : ClientHandler_c(NET_MSG_ITEM_CREATE_INVENTORY) {}
  void Run(NetMsgItemCreateInventory_t& r) override {
    hxItem_c* item = CreateClientItem(r.m_szItemName, r.m_iCount);
    if (!item) return;
    RegisterItemId(item, r.m_iItem);
    NPC_c* owner = ClientFindCharacter(r.m_iOwner);
    if (owner && owner->AddToInventory(item) >= 0) {
      // The entry holds it now; the creation's reference goes.
      item->PutIntoInventory(owner);
      item->Release();
      return;
    }
    WorldAddObject(item);
    if (!item->IsLinked()) item->Release();
  }
};

class ClientMessage_NET_MSG_DROP_SPECIAL_ITEM_c : public ClientHandler_c<NetMsgDropSpecialItem_t> {
 public:
  ClientMessage_NET_MSG_DROP_SPECIAL_ITEM_c() : ClientHandler_c(NET_MSG_DROP_SPECIAL_ITEM) {}
  void Run(NetMsgDropSpecialItem_t& r) override {
    if (hxItem_c* item = CreateClientItem("money", r.m_iAmount)) {
      RegisterItemId(item, r.m_iItem);
      PutOnGround(this, item, Point(r.m_afPosition), r.m_iDropKind);
    }
    NPC_c* active = PartyGetActiveCharacter();
    if (active && NPC_c::IdOf(active) == r.m_iCharacter) UIInventoryRefresh();
    UIItemsHideItemLabels();
  }
};

class ClientMessage_NET_MSG_PICKDROP_ITEM_c : public ClientHandler_c<NetMsgPickDropItem_t> {
 public:
  ClientMessage_NET_MSG_PICKDROP_ITEM_c() : ClientHandler_c(NET_MSG_PICKDROP_ITEM) {}
  void Run(NetMsgPickDropItem_t& r) override {
    NPC_c* character;
    hxItem_c* item;
    if (!FindCharacterAndItem(this, r.m_iCharacter, r.m_iItem, &character, &item)) return;
    {
      HeldItem_c held(item);
      if (r.m_bPick)
        Pick(r, character, item);
      else
        Drop(r, character, item);
    }
    RefreshItemWindows();
  }

 private:
  void Pick(const NetMsgPickDropItem_t& r, NPC_c* character, hxItem_c* item) {
    // An item has one holder: another character's entry lets it go first.
    if (item->m_iOwnerId != -1 && item->m_iOwnerId != r.m_iCharacter)
      if (NPC_c* holder = ClientFindCharacter(item->m_iOwnerId))
        holder->RemoveFromInventory(item, holder->InventoryIndexOf(item));
    if (character->AddToInventory(item) >= 0 || character->InventoryIndexOf(item) >= 0)
      item->PutIntoInventory(character);
    if (r.m_bLast) character->OnItemPickDrop(item);
  }

  void Drop(const NetMsgPickDropItem_t& r, NPC_c* character, hxItem_c* item) {
    if (r.m_iCount <= 0) {
      NetLogHandlerPrintf(this, "a drop of %i items drops nothing", r.m_iCount);
      return;
    }
    int32_t dropped = r.m_iItem;  // the stack that left the inventory
    if (item->m_pClass && item->m_pClass->m_bStackable && item->m_iCount > r.m_iCount) {
      // The new stack is made first: when it cannot be, the old one keeps its count.
      hxItem_c* split = CreateClientItem(item->m_pClass->m_szName.Get(), r.m_iCount);
      if (!split) return;
      item->m_iCount -= r.m_iCount;
      split->m_aiAppearance[0] = item->m_aiAppearance[0];
      split->m_aiAppearance[1] = item->m_aiAppearance[1];
      RegisterItemId(split, r.m_iNewItem);
      PutOnGround(this, split, Point(character->m_afPosition), ITEM_DROP_PLACED);
      dropped = r.m_iNewItem;
    } else if (character->DropFromInventory(item, !r.m_bSecond)) {
      item->PutOnGround();
    }
    UIDropPackItemDropped(dropped);
    if (UIPlayScreen_c* screen = GetPlayScreen(); screen && screen->m_iWindowState == PLAYSCREEN_TRADING)
      UITradePlayerRefresh();
  }
};

class ClientMessage_NET_MSG_PICKDROP_FAILED_c : public ClientHandler_c<NetMsgPickDropFailed_t> {
 public:
  ClientMessage_NET_MSG_PICKDROP_FAILED_c() : ClientHandler_c(NET_MSG_PICKDROP_FAILED) {}
  void Run(NetMsgPickDropFailed_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "unknown character id");
      return;
    }
    UIDropPackReset();
    if (character == PartyGetActiveCharacter()) ShowNotice("item_pick_failure");
  }
};

class ClientMessage_NET_MSG_EQUIP_ITEM_c : public ClientHandler_c<NetMsgEquipItem_t> {
 public:
  ClientMessage_NET_MSG_EQUIP_ITEM_c() : ClientHandler_c(NET_MSG_EQUIP_ITEM) {}
  void Run(NetMsgEquipItem_t& r) override {
    NPC_c* character;
    hxItem_c* item;
    if (!FindCharacterAndItem(this, r.m_iCharacter, r.m_iItem, &character, &item)) return;
    const int32_t index = character->InventoryIndexOf(item);
    if (r.m_bEquip)
      character->Equip(index, r.m_iSlot);
    else
      character->Unequip(index);
    UIInventoryRefresh();
  }
};

class ClientMessage_NET_MSG_SET_ITEM_COUNT_c : public ClientHandler_c<NetMsgSetItemCount_t> {
 public:
  ClientMessage_NET_MSG_SET_ITEM_COUNT_c() : ClientHandler_c(NET_MSG_SET_ITEM_COUNT) {}
  void Run(NetMsgSetItemCount_t& r) override {
    hxItem_c* item = FindItem(r.m_iItem);
    if (!item) {
      NetLogHandlerPrintf(this, "unknown item id");
      return;
    }
    item->m_iCount = r.m_iCount;
  }
};

// The destruction of a noted item of the active member's, who keeps a journal: the note
// "item_destroyed" in the notifier, every "%n" of its text the item class's display name.
void NoteDestroyedItem(NPC_c* owner, const hxItem_c* item) {
  const rpgCharacterInfo_c* rpg = ClientCharacterRpg(owner);
  if (!rpg || !rpg->m_pJournal || owner != PartyGetActiveCharacter() || !item->m_pClass ||
      !item->m_pClass->m_bNote)
    return;
  const QuestNote_t* note = QuestNoteFind("item_destroyed");
  if (!note) return;
  char text[4096];
  size_t used = 0;
  const char* name = item->m_pClass->m_szDisplayName.Get();
  for (const char* at = note->m_szText.Get(); *at && used < sizeof(text) - 1; ++at) {
    if (at[0] == '%' && at[1] == 'n') {
      const size_t length = strnlen(name, sizeof(text) - 1 - used);
      std::memcpy(text + used, name, length);
      used += length;
      ++at;
      continue;
    }
    text[used++] = *at;
  }
  text[used] = '\0';
  ShowNoteByPriority(text, note->m_iPriority);
}

class ClientMessage_NET_MSG_DESTROY_ITEM_c : public ClientHandler_c<NetMsgDestroyItem_t> {
 public:
  ClientMessage_NET_MSG_DESTROY_ITEM_c() : ClientHandler_c(NET_MSG_DESTROY_ITEM) {}
  void Run(NetMsgDestroyItem_t& r) override {
    hxItem_c* item = FindItem(r.m_iItem);
    if (!item) {
      NetLogHandlerPrintf(this, "unknown item id");
      return;
    }
    {
      HeldItem_c held(item);
      // Its id names nothing from now on, whoever else still holds it.
      UnregisterItem(item);
      if (item->m_iOwnerId == -1) {
        WorldDeleteObject(item);
      } else if (NPC_c* owner = ClientFindCharacter(item->m_iOwnerId)) {
        const int32_t index = owner->InventoryIndexOf(item);
        if (index >= 0) {
          owner->RemoveFromInventory(item, index);
          NoteDestroyedItem(owner, item);
        }
      }
    }
    RefreshItemWindows();
  }
};

// The player's answer to a request goes to the server.
void AnswerTradeRequest(int32_t requester, int32_t target, bool accept) {
  if (!g_pGameClient) return;
  const NetMsgTradePairFlag_t answer{NET_MSG_TRADE_ACCEPT_DENY, requester, target, accept};
  g_pGameClient->SendMessage(&answer);
}

class ClientMessage_NET_MSG_TRADE_REQUEST_c : public ClientHandler_c<NetMsgTradePair_t> {
 public:
  ClientMessage_NET_MSG_TRADE_REQUEST_c() : ClientHandler_c(NET_MSG_TRADE_REQUEST) {}
  void Run(NetMsgTradePair_t& r) override {
    if (IsTradingMember(ClientFindCharacter(r.m_iSecond)))
      ShowTradeRequest(r.m_iFirst, r.m_iSecond, AnswerTradeRequest);
  }
};

class ClientMessage_NET_MSG_TRADE_ACCEPT_DENY_c : public ClientHandler_c<NetMsgTradePairFlag_t> {
 public:
  ClientMessage_NET_MSG_TRADE_ACCEPT_DENY_c() : ClientHandler_c(NET_MSG_TRADE_ACCEPT_DENY) {}
  // An accepted trade starts with the server's NET_MSG_TRADING_START.
  void Run(NetMsgTradePairFlag_t& r) override {
    if (!r.m_bFlag && IsTradingMember(ClientFindCharacter(r.m_iFirst))) ShowNotice("trader_busy");
  }
};

class ClientMessage_NET_MSG_TRADING_START_c : public ClientHandler_c<NetMsgTradingStart_t> {
 public:
  ClientMessage_NET_MSG_TRADING_START_c() : ClientHandler_c(NET_MSG_TRADING_START) {}
  void Run(NetMsgTradingStart_t& r) override {
    if (GetPlayScreen() && (IsTradingMember(ClientFindCharacter(r.m_iFirst)) ||
                            IsTradingMember(ClientFindCharacter(r.m_iSecond))))
      OpenTrading(r.m_iFirst);
    UITradeMerchantRefresh();
  }
};
}  // namespace

void ClientRegisterItemHandlers() {
  g_pfnItemGone = UnregisterItem;
  // A thrown item tells the server where it came to rest.
  g_pfnItemSettled = [](hxItem_c* item, const D3DXMATRIX&) { item->SendPosition(); };
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_ITEM_CREATE_c,       new ClientMessage_NET_MSG_ITEM_CREATE_INVENTORY_c,
      new ClientMessage_NET_MSG_DROP_SPECIAL_ITEM_c, new ClientMessage_NET_MSG_PICKDROP_ITEM_c,
      new ClientMessage_NET_MSG_PICKDROP_FAILED_c,   new ClientMessage_NET_MSG_EQUIP_ITEM_c,
      new ClientMessage_NET_MSG_SET_ITEM_COUNT_c,    new ClientMessage_NET_MSG_DESTROY_ITEM_c,
      new ClientMessage_NET_MSG_TRADE_REQUEST_c,     new ClientMessage_NET_MSG_TRADE_ACCEPT_DENY_c,
      new ClientMessage_NET_MSG_TRADING_START_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
