// rpgTrade.cpp -- the game server's trade records, the start of a trade and its end.
#include "rpg/rpgTrade.h"

#include <cctype>
#include <cstdio>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// The entry owns its list: ServerTrades makes it and ServerTradesRelease deletes it.
struct ServerTrades_t {
  GameServer_c* m_pServer;
  rpgTradeList_c* m_pList;
};
GrowArray_T<ServerTrades_t, 4> g_Lists;

// An id of -1 means no character. The cast also gives null for a character of another class, so
// callers treat it like one that is not found.
rpgCharacter_c* FindTrader(GameServer_c* server, int32_t id) {
  if (!server || id == -1) return nullptr;
  return dynamic_cast<rpgCharacter_c*>(server->FindCharacter(static_cast<uint32_t>(id)));
}

int32_t IdOf(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }

// To the clients in game on the world of the record's trader.
template <typename Record_t>
void TellWorldOf(rpgTradeRecord_t* record, int32_t trader, const Record_t& message) {
  // The trader is looked up by id for each message, so nothing is sent once the id no longer
  // resolves.
  if (rpgCharacter_c* character = FindTrader(record->m_pServer, trader))
    record->m_pServer->SendMessageToAll(&message, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
}

// Both agreements are taken back after a change of the offers.
void ChangeOffer(rpgTradeRecord_t* record, int32_t side, int32_t item, bool added) {
  record->m_abAgreed[0] = record->m_abAgreed[1] = 0;
  // The message names the trader who did not change the offer, and goes to that trader's world. In
  // a trade of 7 and 9, an item offered by 7 (side 0) is told with id 9.
  const int32_t other = record->m_aiCharacters[1 - side];
  const NetMsgTradeAddRemoveItem_t told = {NET_MSG_TRADE_ADDREMOVE_ITEM, other, item, added ? uint8_t{1} : uint8_t{0}};
  TellWorldOf(record, other, told);
}
}  // namespace

// The side (0 or 1) indexes the record's characters, offers and agreements alike; -1 is a stranger
// to the trade.
int32_t rpgTradeRecord_t::SideOf(int32_t character) const {
  if (m_aiCharacters[0] == character) return 0;
  return m_aiCharacters[1] == character ? 1 : -1;
}

// Every check comes before the first write, so a refused record keeps its old contents.
bool rpgTradeRecord_t::Init(int32_t first, int32_t second, GameServer_c* server) {
  if (first == second || !server || !FindTrader(server, first) || !FindTrader(server, second)) return false;
  m_aiCharacters[0] = first;
  m_aiCharacters[1] = second;
  m_pServer = server;
  return true;
}

// The order of the two ids does not matter. Equal ids are refused first, since one trader would
// otherwise match both tests in any trade of theirs.
rpgTradeRecord_t* rpgTradeList_c::Find(int32_t first, int32_t second) {
  if (first == second) return nullptr;
  for (rpgTradeRecord_t* record : m_Records)
    if (record->SideOf(first) >= 0 && record->SideOf(second) >= 0) return record;
  return nullptr;
}

rpgTradeRecord_t* rpgTradeList_c::FindOf(int32_t character) {
  for (rpgTradeRecord_t* record : m_Records)
    if (record->SideOf(character) >= 0) return record;
  return nullptr;
}

// A character sits in at most one record, which is why FindOf can stop at its first match.
bool rpgTradeList_c::Add(int32_t first, int32_t second, GameServer_c* server) {
  if (first == second || FindOf(first) || FindOf(second)) return false;
  auto* record = new rpgTradeRecord_t;
  if (!record->Init(first, second, server)) {
    delete record;
    return false;
  }
  m_Records.Push(record);
  return true;
}

bool rpgTradeList_c::End(int32_t first, int32_t second) {
  rpgTradeRecord_t* record = Find(first, second);
  if (!record) return false;
  m_Records.RemoveAt(m_Records.Find(record));
  delete record;
  return true;
}

bool rpgTradeList_c::EndOf(int32_t character) {
  bool ended = false;
  // The search starts afresh after each removal, so no iteration runs over an array that is
  // shrinking.
  while (rpgTradeRecord_t* record = FindOf(character)) {
    m_Records.RemoveAt(m_Records.Find(record));
    delete record;
    ended = true;
  }
  return ended;
}

void rpgTradeList_c::Clear() {
  for (rpgTradeRecord_t* record : m_Records) delete record;
  m_Records.Free();
  m_Ended.Free();
}

// A slot has at most one note; a newer one overwrites it.
void rpgTradeList_c::NoteEndedBy(int32_t slot, int32_t partner, int32_t character) {
  for (Ended_t& ended : m_Ended)
    if (ended.m_iSlot == slot) {
      ended = {slot, partner, character};
      return;
    }
  m_Ended.Push({slot, partner, character});
}

bool rpgTradeList_c::TakeMove(int32_t slot, int32_t partner, int32_t character) {
  for (int32_t i = 0; i < m_Ended.Count(); ++i) {
    const Ended_t& ended = m_Ended[i];
    if (ended.m_iSlot != slot) continue;
    // A note serves one move to a different character with the same partner. After NoteEndedBy(2,
    // 40, 11), TakeMove(2, 40, 11) is false and keeps the note, while TakeMove(2, 40, 12) is true
    // and uses it up.
    if (ended.m_iPartner != partner || ended.m_iCharacter == character) return false;
    m_Ended.RemoveAt(i);
    return true;
  }
  return false;
}

// The list is made on first request, so the result is null only without a server. It stays valid
// until ServerTradesRelease, as g_Lists stores only the pointer.
rpgTradeList_c* ServerTrades(GameServer_c* server) {
  if (!server) return nullptr;
  for (const ServerTrades_t& entry : g_Lists)
    if (entry.m_pServer == server) return entry.m_pList;
  auto* list = new rpgTradeList_c;
  g_Lists.Push({server, list});
  return list;
}

void ServerTradesRelease(GameServer_c* server) {
  for (int32_t i = 0; i < g_Lists.Count(); ++i)
    if (g_Lists[i].m_pServer == server) {
      delete g_Lists[i].m_pList;
      g_Lists.RemoveAt(i);
      return;
    }
}

bool ServerTradeAddItem(rpgTradeRecord_t* record, int32_t character, int32_t item) {
  const int32_t side = record->SideOf(character);
  // An item id can stand only once in a side's offer; a repeat changes nothing and leaves the
  // agreements standing.
  if (side < 0 || record->m_aOffers[side].Find(item) >= 0) return false;
  record->m_aOffers[side].Push(item);
  ChangeOffer(record, side, item, true);
  return true;
}

bool ServerTradeRemoveItem(rpgTradeRecord_t* record, int32_t character, int32_t item) {
  const int32_t side = record->SideOf(character);
  const int32_t index = side < 0 ? -1 : record->m_aOffers[side].Find(item);
  if (index < 0) return false;
  record->m_aOffers[side].RemoveAt(index);
  ChangeOffer(record, side, item, false);
  return true;
}

bool ServerTradeAgree(rpgTradeRecord_t* record, int32_t character) {
  const int32_t side = record->SideOf(character);
  if (side < 0) return false;
  record->m_abAgreed[side] = 1;
  const int32_t first = record->m_aiCharacters[0], second = record->m_aiCharacters[1];
  // The agreeing trader's id comes second. In a record of 7 and 9, agreement by 7 sends 9, 7, 0
  // and by 9 sends 7, 9, 0; once both agree, 7, 9, 1 follows.
  const NetMsgTradePairFlag_t agreed = side == 0 ? NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, second, first, 0}
                                                 : NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, first, second, 0};
  TellWorldOf(record, character, agreed);
  const bool both = record->m_abAgreed[0] && record->m_abAgreed[1];
  if (both) TellWorldOf(record, character, NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, first, second, 1});
  return both;
}

bool ServerStartTrade(GameServer_c* server, int32_t world, int32_t first, int32_t second, bool firstFlag,
                      bool secondFlag) {
  rpgCharacter_c* a = FindTrader(server, first);
  rpgCharacter_c* b = FindTrader(server, second);
  if (!a || !b || a == b || a->m_iTradePartner != -1) return false;
  a->TradeRequest(server, second);
  if (b->m_iTradePartner != -1) {
    // Only the trade this call began is given up.
    a->TradeAnswer();
    return false;
  }
  // Item prices follow a trade only while both owners are trading, so both requests precede either
  // bill.
  b->TradeRequest(server, first);
  a->TradeBill();
  b->TradeBill();

  ServerReplicateChar_c characters(true);
  characters.AppendEntry(a, 0);
  characters.AppendEntry(b, 0);
  if (characters.Build() > 0) server->SendReplicateToAll(&characters, GAME_CLIENT_IN_GAME, world, -1);
  ServerReplicateItem_c items;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    for (rpgCharacter_c* trader : {a, b})
      if (rpgServerItem_c* item = trader->m_apInventory[slot]) items.AddItem(item);
  if (items.GetEntries().Count() > 0 && items.Build() > 0)
    server->SendReplicateToAll(&items, GAME_CLIENT_IN_GAME, world, -1);
  // The start is sent last, after the state of both traders and their items.
  const NetMsgTradingStart_t started = {NET_MSG_TRADING_START, first, second, firstFlag ? uint8_t{1} : uint8_t{0},
                                        secondFlag ? uint8_t{1} : uint8_t{0}};
  server->SendMessageToAll(&started, GAME_CLIENT_IN_GAME, world, -1);
  return true;
}

// A non-empty quest key wins, then the character record's tech name, then the character's own
// name.
void TradeEndEventName(const rpgCharacter_c* merchant, char (&name)[32]) {
  const char* key = merchant->m_szName.Get();
  if (merchant->m_pQuestRecord && merchant->m_pQuestRecord->m_szKey[0])
    key = merchant->m_pQuestRecord->m_szKey;
  else if (merchant->m_pCharacterRecord)
    key = merchant->m_pCharacterRecord->m_szTechName.Get();
  char whole[128];
  std::snprintf(whole, sizeof(whole), "%.63s_trade_end", key);
  // The name is cut to 31 characters, and the suffix takes 10, so keys up to 21 keep it whole.
  // "Old_Smith" gives "old_smith_trade_end".
  std::snprintf(name, sizeof(name), "%.31s", whole);
  // The unsigned cast matters because tolower is undefined for negative char values other than
  // EOF.
  for (char* c = name; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

void EndTrade(rpgCharacter_c* a, rpgCharacter_c* b, GameServer_c* server) {
  // A summoned merchant whose summoner is gone leaves the game as it leaves the trade; the event
  // after it still names it.
  for (rpgCharacter_c* held : {a, b})
    if (held) held->AddRef();
  if (a) a->TradeAnswer();
  if (b) b->TradeAnswer();
  if (rpgTradeList_c* trades = ServerTrades(server))
    for (rpgCharacter_c* trader : {a, b})
      if (trader) trades->EndOf(IdOf(trader));
  const bool players = a && b && a->m_bPartyCharacter && b->m_bPartyCharacter;
  // Two party characters have no merchant, so no event fires. Otherwise it is the one outside the
  // party, or a when neither belongs to it; a null a gives none.
  rpgCharacter_c* merchant = !a || players ? nullptr : (a->m_bPartyCharacter ? b : a);
  if (merchant && server) {
    char event[32];
    TradeEndEventName(merchant, event);
    const int32_t player = a->m_bPartyCharacter ? a->GetOwner() : (b ? b->GetOwner() : -1);
    server->FireEvent(event, merchant, kNoEventValue, player);
  }
  // The references are dropped only after the event, since this may delete the merchant it names.
  for (rpgCharacter_c* held : {a, b})
    if (held) held->Release();
}
