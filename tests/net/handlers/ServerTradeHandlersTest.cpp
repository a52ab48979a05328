// ServerTradeHandlersTest.cpp -- trades between two party characters on the game server: the
// request only between free party members, the answer that opens the record, offers of own
// items, the agreement of both sides that completes the trade, its start, its end with its event
// and the bill; a pair without a record touches none. Both characters and their items are
// replicated at the start and when the trade completes.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgTrade.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
class ServerTradeHandlersTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pFriend = new rpgCharacter_c(0xFFFFFFFFu, "friend");
    m_pFriend->SetWorld(0);
    m_pFriend->m_bPartyCharacter = 1;
    Game()->KeepCharacter(m_pFriend);
    for (rpgServerItem_c* item : {&m_Ring, &m_Cloak})
      ASSERT_EQ(Game()->m_Items.m_Table.Insert(item->GetNetworkId(), item), HASH_INSERTED);
    ASSERT_TRUE(m_pHero->AddToInventory(&m_Ring));
    ASSERT_TRUE(m_pFriend->AddToInventory(&m_Cloak));
    TakeLines();
  }
  void TearDown() override {
    Game()->m_Items.m_Table.Clear();
    GameServerTest::TearDown();
  }
  template <typename R>
  std::vector<Bytes> Exchange(const R& record) {
    Send(record);
    Step(0.0);
    return ToClient();
  }
  int32_t Hero() const { return static_cast<int32_t>(m_pHero->GetNetworkId()); }
  int32_t Friend() const { return static_cast<int32_t>(m_pFriend->GetNetworkId()); }

  rpgCharacter_c* m_pHero = nullptr;
  rpgCharacter_c* m_pFriend = nullptr;
  rpgItemClass_t m_Jewel;
  rpgServerItem_c m_Ring{50, &m_Jewel}, m_Cloak{51, &m_Jewel};
};

TEST_F(ServerTradeHandlersTest, ARequestPairsTwoFreePartyMembersOnly) {
  EXPECT_EQ(MessageIds(Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, Hero(), Friend()})),
            std::vector<int>{NET_MSG_TRADE_REQUEST});
  EXPECT_EQ(m_pHero->m_iTradePartner, Friend());
  EXPECT_EQ(m_pFriend->m_iTradePartner, Hero());
  // Either of them trading already: nothing changes, nothing is sent.
  rpgCharacter_c* third = new rpgCharacter_c(0xFFFFFFFFu, "third");
  third->SetWorld(0);
  third->m_bPartyCharacter = 1;
  third->SetOwner(0);
  Game()->KeepCharacter(third);
  const int32_t thirdId = static_cast<int32_t>(third->GetNetworkId());
  EXPECT_TRUE(Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, thirdId, Friend()}).empty());
  EXPECT_EQ(third->m_iTradePartner, -1);
  EXPECT_EQ(m_pFriend->m_iTradePartner, Hero());
  // Outside the party, or a pair none of whose characters the sender owns.
  m_pHero->TradeAnswer(), m_pFriend->TradeAnswer();
  third->m_bPartyCharacter = 0;
  EXPECT_TRUE(Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, thirdId, Friend()}).empty());
  third->m_bPartyCharacter = 1, third->SetOwner(-1);
  EXPECT_TRUE(Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, thirdId, Friend()}).empty());
  EXPECT_EQ(m_pFriend->m_iTradePartner, -1);
}

TEST_F(ServerTradeHandlersTest, AnAgreedTradeSwapsTheOfferedItemsAndEndsTheRecord) {
  Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, Hero(), Friend()});
  EXPECT_EQ(MessageIds(Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, Hero(), Friend(), 1})),
            std::vector<int>{NET_MSG_TRADE_ACCEPT_DENY});
  EXPECT_EQ(m_pHero->m_iTradePartner, Friend()) << "accepted: still partners";
  // The start of a trade takes free characters only: these two trade already.
  EXPECT_TRUE(Exchange(NetMsgTradingStart_t{NET_MSG_TRADING_START, Hero(), Friend(), 0, 0}).empty());
  EXPECT_EQ(m_pFriend->m_iTradePartner, Hero());
  // Own items only are offered; the friend's cloak comes with the friend's own offer.
  Exchange(NetMsgTradeAddRemoveItem_t{NET_MSG_TRADE_ADDREMOVE_ITEM, Hero(), 50, 1});
  Exchange(NetMsgTradeAddRemoveItem_t{NET_MSG_TRADE_ADDREMOVE_ITEM, Hero(), 51, 1});
  m_pFriend->SetOwner(0);
  Exchange(NetMsgTradeAddRemoveItem_t{NET_MSG_TRADE_ADDREMOVE_ITEM, Friend(), 51, 1});
  Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, Hero(), Friend(), 1});
  EXPECT_EQ(m_pHero->FindInventorySlot(&m_Ring), 0) << "one side's agreement completes nothing";
  // The clients know both items as they are.
  ServerReplicateItem_c known;
  for (rpgServerItem_c* item : {&m_Ring, &m_Cloak}) known.AddItem(item);
  known.Build();
  std::vector<Bytes> done = Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, Friend(), Hero(), 1});
  EXPECT_EQ(std::count_if(done.begin(), done.end(), [](const Bytes& p) { return p[0] == 2; }), 2);
  // An item's owner is not part of its replicate (the item messages carry it), and nothing the
  // replicate carries (price, flag, count) changed hands.
  EXPECT_EQ(std::count_if(done.begin(), done.end(), [](const Bytes& p) { return p[0] == 3; }), 0)
      << "no item replicate for a change of owner alone";
  EXPECT_EQ(m_pHero->FindInventorySlot(&m_Ring), -1);
  EXPECT_GE(m_pHero->FindInventorySlot(&m_Cloak), 0);
  EXPECT_GE(m_pFriend->FindInventorySlot(&m_Ring), 0);
  EXPECT_EQ(m_Ring.m_iOwnerId, Friend());
  EXPECT_EQ(m_pHero->m_iTradePartner, -1);
  // The record is gone: further offers and agreements touch nothing.
  Exchange(NetMsgTradeAddRemoveItem_t{NET_MSG_TRADE_ADDREMOVE_ITEM, Hero(), 51, 1});
  EXPECT_TRUE(Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_AGREE, Hero(), Friend(), 1}).empty());
  EXPECT_GE(m_pHero->FindInventorySlot(&m_Cloak), 0);
}

TEST_F(ServerTradeHandlersTest, ARefusalAndTheEndFreeBothAndOnlyARecordEnds) {
  Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, Hero(), Friend()});
  Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, Hero(), Friend(), 0});
  EXPECT_EQ(m_pHero->m_iTradePartner, -1);
  EXPECT_EQ(m_pFriend->m_iTradePartner, -1);
  // Two player characters end their trade without a script event, with a record or without.
  std::vector<std::string> events;
  static std::vector<std::string>* s_events = &events;
  g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*, int32_t,
                                        int32_t, GameServerCharacter_i*) { s_events->push_back(event); };
  Exchange(NetMsgTradePair_t{NET_MSG_TRADING_END, Hero(), Friend()});
  Exchange(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, Hero(), Friend()});
  Exchange(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, Hero(), Friend(), 1});
  ASSERT_NE(ServerTrades(Game())->Find(Hero(), Friend()), nullptr);
  Exchange(NetMsgTradePair_t{NET_MSG_TRADING_END, Friend(), Hero()});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ServerTrades(Game())->Find(Hero(), Friend()), nullptr);
  EXPECT_EQ(m_pHero->m_iTradePartner, -1);
  EXPECT_EQ(m_pFriend->m_iTradePartner, -1);
}

// A client never begins a trade with a merchant (the server's scripts do); its start only moves the
// trade its own end just ended, with the same partner, to another of its party characters, once.
TEST_F(ServerTradeHandlersTest, AClientsTradeStartOnlyMovesTheTradeItsEndJustEndedToAnotherOfItsCharacters) {
  const auto merchantNamed = [&](const char* name) {
    auto* merchant = new rpgCharacter_c(0xFFFFFFFFu, name);
    merchant->SetWorld(0);
    merchant->m_iClass = RPG_CLASS_TRADER;
    Game()->KeepCharacter(merchant);
    return merchant;
  };
  rpgCharacter_c* merchant = merchantNamed("merchant");
  rpgCharacter_c* other = merchantNamed("other_merchant");
  rpgCharacter_c* stranger = new rpgCharacter_c(0xFFFFFFFFu, "stranger");
  stranger->SetWorld(0);
  stranger->m_bPartyCharacter = 1;
  Game()->KeepCharacter(stranger);
  m_pFriend->SetOwner(0);
  const auto id = [](rpgCharacter_c* c) { return static_cast<int32_t>(c->GetNetworkId()); };
  const int32_t m = id(merchant), o = id(other), hero = Hero(), pal = Friend(), foreign = id(stranger);
  const int32_t kNone = INT32_MIN;  // no end message
  struct Case_t {
    const char* m_pName;
    bool m_bScriptStarted;       // the server's script began the merchant's trade with the hero
    int32_t m_aiEnd[2];          // the client's end message, or kNone
    int32_t m_aiStart[2];        // the client's start message
    rpgCharacter_c* m_pMoved;    // who trades with the start's first character after it, or null
  };
  const Case_t cases[] = {
      {"nothing ended, nothing running", false, {kNone, kNone}, {m, pal}, nullptr},
      {"a running trade not ended", true, {kNone, kNone}, {m, pal}, nullptr},
      {"the switch of the active character", true, {m, hero}, {m, pal}, m_pFriend},
      {"the end's pair in the other order", true, {hero, m}, {m, pal}, m_pFriend},
      {"the same character again", true, {m, hero}, {m, hero}, nullptr},
      {"another merchant", true, {m, hero}, {o, pal}, nullptr},
      {"the partner second", true, {m, hero}, {pal, m}, nullptr},
      {"a character the client does not own", true, {m, hero}, {m, foreign}, nullptr},
      {"an end of a trade that was not running", false, {m, hero}, {m, pal}, nullptr},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pName);
    for (rpgCharacter_c* character : {m_pHero, m_pFriend, merchant, other, stranger}) character->TradeAnswer();
    ServerTradesRelease(Game());
    if (c.m_bScriptStarted) {
      ASSERT_TRUE(ServerStartTrade(Game(), 0, m, hero, false, false));
      ToClient();
    }
    if (c.m_aiEnd[0] != kNone) Exchange(NetMsgTradePair_t{NET_MSG_TRADING_END, c.m_aiEnd[0], c.m_aiEnd[1]});
    TakeLines();
    const std::vector<Bytes> told =
        Exchange(NetMsgTradingStart_t{NET_MSG_TRADING_START, c.m_aiStart[0], c.m_aiStart[1], 0, 0});
    const std::vector<int> ids = MessageIds(told);
    const bool started = std::count(ids.begin(), ids.end(), int{NET_MSG_TRADING_START}) > 0;
    EXPECT_EQ(started, c.m_pMoved != nullptr);
    if (c.m_pMoved) {
      EXPECT_EQ(c.m_pMoved->m_iTradePartner, c.m_aiStart[0]);
      EXPECT_EQ(merchant->m_iTradePartner, id(c.m_pMoved));
    } else {
      const std::string refusal = "trade of " + std::to_string(c.m_aiStart[1]) + " with " +
                                  std::to_string(c.m_aiStart[0]) + " refused: no ended trade of the client to move";
      const std::vector<std::string> lines = TakeLines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(refusal) != std::string::npos; }))
          << refusal;
      for (rpgCharacter_c* character : {m_pFriend, stranger, other})
        EXPECT_NE(character->m_iTradePartner, c.m_aiStart[0]) << character->m_szName.Get();
    }
  }
  // A move is taken once: the moved trade ended by the server, the client cannot start it again.
  EndTrade(m_pFriend, merchant, Game());
  Exchange(NetMsgTradingStart_t{NET_MSG_TRADING_START, m, hero, 0, 0});
  EXPECT_EQ(m_pHero->m_iTradePartner, -1);
  EXPECT_EQ(merchant->m_iTradePartner, -1);
}
}  // namespace

namespace {
TEST_F(ServerTradeHandlersTest, ATraderWhoseGoodsAreToBeRenewedRenewsThemAtItsNextRequestOnly) {
  rpgCharacter_c* trader = new rpgCharacter_c(0xFFFFFFFFu, "trader");
  trader->SetWorld(0);
  trader->m_iClass = RPG_CLASS_TRADER;
  Game()->KeepCharacter(trader);
  rpgItemClass_t blade;
  blade.m_szName = "blade";
  rpgServerItem_c* goods[2] = {CreateServerItem(Game(), &blade, 0, 0),
                               CreateServerItem(Game(), &blade, 0, 0)};
  for (rpgServerItem_c* item : goods) {
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(trader->AddToInventory(item));
    item->m_iOwnerId = static_cast<int32_t>(trader->GetNetworkId());
  }
  const int32_t ids[2] = {static_cast<int32_t>(goods[0]->GetNetworkId()),
                          static_cast<int32_t>(goods[1]->GetNetworkId())};
  trader->m_iMoney = 30;
  const int32_t tableBefore = Game()->m_Items.m_Table.Count();

  // Not marked: the goods stay.
  trader->TradeRequest(Game(), Hero());
  EXPECT_EQ(trader->m_iTradePartner, Hero());
  EXPECT_TRUE(ToClient().empty());
  EXPECT_EQ(trader->FindInventorySlot(goods[0]), 0);

  trader->TradeAnswer();
  trader->m_dRestockMark = -1.0;
  trader->m_szLastItemText = "unchanged";
  trader->TradeRequest(Game(), Hero());
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), (std::vector<int>{NET_MSG_DESTROY_ITEM, NET_MSG_DESTROY_ITEM}));
  NetMsgDestroyItem_t destroyed;
  ASSERT_TRUE(Unpack(packets, NET_MSG_DESTROY_ITEM, &destroyed));
  EXPECT_EQ(destroyed.m_iItem, ids[0]);
  for (const int32_t id : ids) EXPECT_EQ(Game()->m_Items.m_Table.Lookup(static_cast<uint32_t>(id)), nullptr);
  EXPECT_EQ(Game()->m_Items.m_Table.Count(), tableBefore - 2);
  EXPECT_EQ(trader->m_apInventory[0], nullptr);
  EXPECT_STREQ(trader->m_szLastItemText.Get(), "") << "its goods made anew from its record";
  EXPECT_EQ(trader->m_iMoney, kRpgMoneyLimit) << "unlimited, yet what it is paid cannot overflow";
  EXPECT_EQ(trader->m_dRestockMark, 1.0);
  EXPECT_EQ(trader->m_iTradePartner, Hero());

  // A character of another class keeps its goods whatever its mark.
  m_pFriend->m_dRestockMark = -1.0;
  m_pFriend->TradeRequest(Game(), Hero());
  EXPECT_EQ(m_pFriend->FindInventorySlot(&m_Cloak), 0);
  EXPECT_TRUE(ToClient().empty());
}
}  // namespace
