// ServerTradeHandlers.cpp -- the game server's handlers of trades between two characters: the
// request, the answer that opens the pair's trade record, the items offered, the agreement that
// completes the trade, its start and end, and the bill.
//
// A client acts only for a pair one of whose characters it owns (for one character, its own); a
// message whose character or partner is missing sends nothing. A client's trade start only moves
// the trade its end just ended. The trade records and rules are the
// rules layer's (rpg/rpgTrade.h), let go with the game server's rules.
#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgTrade.h"

namespace {

rpgServerItem_c* FindItem(GameServer_c* server, int32_t id) {
  return static_cast<rpgServerItem_c*>(FindById(server->m_Items, static_cast<uint32_t>(id)));
}

// Both characters of the pair, one of them the sender's; false otherwise.
bool FindPair(GameServer_c* server, int32_t slot, int32_t first, int32_t second, rpgCharacter_c** a,
              rpgCharacter_c** b) {
  *a = FindServerCharacter(server, first);
  *b = FindServerCharacter(server, second);
  return *a && *b && *a != *b && ((*a)->GetOwner() == slot || (*b)->GetOwner() == slot);
}

int32_t IdOf(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }

// The items of the characters' inventories that changed, to the clients in game on the world.
void SendItemReplicates(GameServer_c* server, rpgCharacter_c* const (&characters)[2], int32_t world) {
  ServerReplicateItem_c replicate;
  for (rpgCharacter_c* character : characters)
    for (rpgServerItem_c* item : character->m_apInventory)
      if (item) replicate.AddItem(item);
  if (replicate.Build() > 0) server->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, world, -1);
}

// Each side's offered items that it still holds go to the other side.
void CompleteTrade(GameServer_c* server, rpgTradeRecord_t* record, rpgCharacter_c* (&sides)[2]) {
  for (int32_t side = 0; side < 2; ++side)
    for (const int32_t id : record->m_aOffers[side]) {
      rpgServerItem_c* item = FindItem(server, id);
      if (!item || sides[side]->FindInventorySlot(item) < 0) continue;
      // A worn item comes off before it changes hands.
      sides[side]->Unequip(sides[side]->FindInventorySlot(item));
      sides[side]->RemoveItemFromInventory(item);
      if (sides[1 - side]->AddToInventory(item))
        item->m_iOwnerId = IdOf(sides[1 - side]);
      else
        sides[side]->AddToInventory(item);
    }
}

class ServerMessage_NET_MSG_TRADE_REQUEST_c : public ServerHandler_c<NetMsgTradePair_t> {
 public:
  ServerMessage_NET_MSG_TRADE_REQUEST_c() : ServerHandler_c(NET_MSG_TRADE_REQUEST) {}
  void Run(NetMsgTradePair_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c *initiator, *partner;
    if (!FindPair(server, slot, r.m_iFirst, r.m_iSecond, &initiator, &partner)) return;
    if (!initiator->m_bPartyCharacter || !partner->m_bPartyCharacter || initiator->m_iTradePartner != -1 ||
        partner->m_iTradePartner != -1)
      return;
    initiator->TradeRequest(server, IdOf(partner));
    if (partner->m_iTradePartner == -1) partner->TradeRequest(server, IdOf(initiator));
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, partner->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_TRADE_ACCEPT_DENY_c : public ServerHandler_c<NetMsgTradePairFlag_t> {
 public:
  ServerMessage_NET_MSG_TRADE_ACCEPT_DENY_c() : ServerHandler_c(NET_MSG_TRADE_ACCEPT_DENY) {}
  void Run(NetMsgTradePairFlag_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c *first, *second;
    if (!FindPair(server, slot, r.m_iFirst, r.m_iSecond, &first, &second)) return;
    rpgTradeList_c* trades = ServerTrades(server);
    const bool opened = r.m_bFlag && (trades->Find(r.m_iFirst, r.m_iSecond) ||
                                      trades->Add(r.m_iFirst, r.m_iSecond, server));
    if (!opened) {
      first->TradeAnswer();
      second->TradeAnswer();
    }
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, second->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_TRADE_ADDREMOVE_ITEM_c : public ServerHandler_c<NetMsgTradeAddRemoveItem_t> {
 public:
  ServerMessage_NET_MSG_TRADE_ADDREMOVE_ITEM_c() : ServerHandler_c(NET_MSG_TRADE_ADDREMOVE_ITEM) {}
  void Run(NetMsgTradeAddRemoveItem_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iCharacter);
    if (!character || character->GetOwner() != slot) return;
    rpgTradeRecord_t* record = ServerTrades(server)->Find(r.m_iCharacter, character->m_iTradePartner);
    if (!record) return;
    if (!r.m_bAdd) {
      ServerTradeRemoveItem(record, r.m_iCharacter, r.m_iItem);
      return;
    }
    // Only an item of the character's own inventory is offered.
    rpgServerItem_c* item = FindItem(server, r.m_iItem);
    if (item && character->FindInventorySlot(item) >= 0)
      ServerTradeAddItem(record, r.m_iCharacter, r.m_iItem);
  }
};

class ServerMessage_NET_MSG_TRADE_AGREE_c : public ServerHandler_c<NetMsgTradePairFlag_t> {
 public:
  ServerMessage_NET_MSG_TRADE_AGREE_c() : ServerHandler_c(NET_MSG_TRADE_AGREE) {}
  void Run(NetMsgTradePairFlag_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* sides[2];
    if (!FindPair(server, slot, r.m_iFirst, r.m_iSecond, &sides[0], &sides[1]) ||
        sides[0]->GetOwner() != slot)
      return;
    rpgTradeRecord_t* record = ServerTrades(server)->Find(r.m_iFirst, r.m_iSecond);
    if (!record || !ServerTradeAgree(record, r.m_iFirst)) return;
    rpgCharacter_c* bySide[2];
    bySide[record->SideOf(r.m_iFirst)] = sides[0];
    bySide[record->SideOf(r.m_iSecond)] = sides[1];
    CompleteTrade(server, record, bySide);
    ServerTrades(server)->End(r.m_iFirst, r.m_iSecond);
    for (rpgCharacter_c* character : sides) {
      character->TradeAnswer();
      SendFullReplicate(server, character, GAME_CLIENT_IN_GAME);
    }
    SendItemReplicates(server, sides, sides[0]->GetWorld());
  }
};

// A client never begins a trade with a merchant (the server's scripts do: a dialogue, a stall); it
// moves the trade its own end message just ended to another of its party characters, as the
// trading windows do when the active character changes: the partner first, the new character
// second. The rules' start then runs, told to the clients on the partner's world.
class ServerMessage_NET_MSG_TRADING_START_c : public ServerHandler_c<NetMsgTradingStart_t> {
 public:
  ServerMessage_NET_MSG_TRADING_START_c() : ServerHandler_c(NET_MSG_TRADING_START) {}
  void Run(NetMsgTradingStart_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* partner = FindServerCharacter(server, r.m_iFirst);
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iSecond);
    if (!partner || !character || partner == character || character->GetOwner() != slot ||
        !character->m_bPartyCharacter || !ServerTrades(server)->TakeMove(slot, r.m_iFirst, r.m_iSecond)) {
      NetLogHandlerPrintf(this, "trade of %i with %i refused: no ended trade of the client to move", r.m_iSecond,
                          r.m_iFirst);
      return;
    }
    ServerStartTrade(server, partner->GetWorld(), r.m_iFirst, r.m_iSecond, r.m_bFirstFlag != 0,
                     r.m_bSecondFlag != 0);
  }
};

// The trade ends, for a pair one of whose found characters the sender owns; the other may be gone.
// A running trade between a character of the sender's and one of another's is noted, for the
// sender to move it to another of its characters.
class ServerMessage_NET_MSG_TRADING_END_c : public ServerHandler_c<NetMsgTradePair_t> {
 public:
  ServerMessage_NET_MSG_TRADING_END_c() : ServerHandler_c(NET_MSG_TRADING_END) {}
  void Run(NetMsgTradePair_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* first = FindServerCharacter(server, r.m_iFirst);
    rpgCharacter_c* second = FindServerCharacter(server, r.m_iSecond);
    if (first == second) return;
    const bool firstOwned = first && first->GetOwner() == slot;
    const bool secondOwned = second && second->GetOwner() == slot;
    if (!firstOwned && !secondOwned) return;
    if (first && second && firstOwned != secondOwned && first->m_iTradePartner == IdOf(second) &&
        second->m_iTradePartner == IdOf(first)) {
      rpgCharacter_c* own = firstOwned ? first : second;
      ServerTrades(server)->NoteEndedBy(slot, IdOf(own == first ? second : first), IdOf(own));
    }
    EndTrade(first, second, server);
  }
};

// Money of a trading character of the sender's: given (add) or paid; then its bill. A negative
// amount would turn a payment into a gift: it is refused.
class ServerMessage_NET_MSG_TRADING_BILL_c : public ServerHandler_c<NetMsgTradingBill_t> {
 public:
  ServerMessage_NET_MSG_TRADING_BILL_c() : ServerHandler_c(NET_MSG_TRADING_BILL) {}
  void Run(NetMsgTradingBill_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iCharacter);
    if (!character || character->GetOwner() != slot || character->m_iTradePartner == -1) return;
    if (r.m_iValue < 0) {
      NetLogHandlerPrintf(this, "negative amount %i refused", r.m_iValue);
      return;
    }
    if (r.m_bFlag)
      character->AddMoney(r.m_iValue);
    else
      character->SpendMoney(r.m_iValue);
    character->TradeBill();
  }
};
}  // namespace

void ServerReleaseTrades(GameServer_c* server) { ServerTradesRelease(server); }

void ServerRegisterTradeHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_TRADE_REQUEST_c,        new ServerMessage_NET_MSG_TRADE_ACCEPT_DENY_c,
      new ServerMessage_NET_MSG_TRADE_ADDREMOVE_ITEM_c, new ServerMessage_NET_MSG_TRADE_AGREE_c,
      new ServerMessage_NET_MSG_TRADING_START_c,        new ServerMessage_NET_MSG_TRADING_END_c,
      new ServerMessage_NET_MSG_TRADING_BILL_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
