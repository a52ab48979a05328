// ServerTradeRulesTest.cpp -- the rules of a trade on the game server: the records of two player
// characters (no record with oneself, an offer told once, the three agreement messages), the start
// of a merchant trade with its replicates and the refusal that leaves a third trade alone, a
// summoned merchant's lifetime, the end by a partner that died with the merchant's event, and the
// bill.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgTrade.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
constexpr char kCharacters[] =
    "@head;Class;level\n"
    "Trader_Jon;TRADER;5\n"
    "hero_ann;HERO;5\n";

class ServerTradeRulesTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pHero->m_fHealth = 50.0f;
    ToClient();
    TakeLines();
    Events().clear();
  }
  void TearDown() override {
    GameServerTest::TearDown();
    RpgCharacterTableFree();
  }
  // A character of the table's row on world 0, kept by the game server.
  rpgCharacter_c* Character(const char* row, bool party = false) {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, row);
    character->m_pServer = Game();
    std::string key = row;  // the table files its keys lower-cased
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    character->m_pCharacterRecord = CharacterTableFind(key.c_str());
    EXPECT_NE(character->m_pCharacterRecord, nullptr) << row;
    character->m_iClass = character->m_pCharacterRecord ? character->m_pCharacterRecord->m_iClass : 0;
    character->m_fHealth = 50.0f;
    character->m_bPartyCharacter = party ? 1 : 0;
    Game()->KeepCharacter(character);
    character->SetWorld(0);
    return character;
  }
  static int32_t Id(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }
  template <typename R>
  static std::vector<R> All(const std::vector<Bytes>& packets, int id) {
    std::vector<R> records;
    for (const Bytes& packet : packets) {
      if (packet.size() < 2 || packet[0] != kGameNetMessageTag || packet[1] != id) continue;
      R record;
      if (Unpack(std::vector<Bytes>{packet}, id, &record)) records.push_back(record);
    }
    return records;
  }
  template <typename R>
  std::vector<Bytes> Exchange(const R& record) {
    Send(record);
    Step(0.0);
    return ToClient();
  }

  rpgCharacter_c* m_pHero = nullptr;
};
}  // namespace

TEST_F(ServerTradeRulesTest, RecordsTakeTwoKnownTradersTellOffersOnceAndAgreeInThreeMessages) {
  rpgCharacter_c* friendly = Character("hero_ann", true);
  rpgTradeList_c* trades = ServerTrades(Game());
  EXPECT_FALSE(trades->Add(Id(m_pHero), Id(m_pHero), Game())) << "no trade with oneself";
  EXPECT_FALSE(trades->Add(Id(m_pHero), 999, Game())) << "an unknown trader";
  rpgTradeRecord_t unused;
  EXPECT_FALSE(unused.Init(Id(m_pHero), Id(friendly), nullptr));
  EXPECT_EQ(trades->Count(), 0);
  ASSERT_TRUE(trades->Add(Id(m_pHero), Id(friendly), Game()));
  EXPECT_FALSE(trades->Add(Id(friendly), Id(m_pHero), Game())) << "the pair has one, either way round";
  rpgTradeRecord_t* record = trades->Find(Id(friendly), Id(m_pHero));
  ASSERT_NE(record, nullptr);

  // An offer is told to the other trader once.
  EXPECT_TRUE(ServerTradeAddItem(record, Id(m_pHero), 50));
  EXPECT_FALSE(ServerTradeAddItem(record, Id(m_pHero), 50));
  std::vector<NetMsgTradeAddRemoveItem_t> offers =
      All<NetMsgTradeAddRemoveItem_t>(ToClient(), NET_MSG_TRADE_ADDREMOVE_ITEM);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].m_iCharacter, Id(friendly));
  EXPECT_EQ(offers[0].m_iItem, 50);
  EXPECT_EQ(offers[0].m_bAdd, 1);

  // An agreement is taken back by a change of the offers.
  EXPECT_FALSE(ServerTradeAgree(record, Id(friendly)));
  EXPECT_TRUE(ServerTradeRemoveItem(record, Id(m_pHero), 50));
  EXPECT_FALSE(ServerTradeRemoveItem(record, Id(m_pHero), 50));
  EXPECT_EQ(record->m_abAgreed[1], 0);
  ToClient();

  EXPECT_FALSE(ServerTradeAgree(record, Id(m_pHero)));
  EXPECT_TRUE(ServerTradeAgree(record, Id(friendly)));
  const std::vector<NetMsgTradePairFlag_t> agreed = All<NetMsgTradePairFlag_t>(ToClient(), NET_MSG_TRADE_AGREE);
  ASSERT_EQ(agreed.size(), 3u);
  const int32_t expected[3][3] = {{Id(friendly), Id(m_pHero), 0}, {Id(m_pHero), Id(friendly), 0},
                                  {Id(m_pHero), Id(friendly), 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(agreed[i].m_iFirst, expected[i][0]) << i;
    EXPECT_EQ(agreed[i].m_iSecond, expected[i][1]) << i;
    EXPECT_EQ(agreed[i].m_bFlag, expected[i][2]) << i;
  }
}

TEST_F(ServerTradeRulesTest, AMerchantTradeStartsWithBothReplicatedAndARefusalLeavesAThirdTradeAlone) {
  rpgCharacter_c* merchant = Character("Trader_Jon");
  rpgItemClass_t jewel;
  jewel.m_szName = "jewel";
  jewel.m_iPrice = 10;
  rpgServerItem_c* ring = CreateServerItem(Game(), &jewel, 0, 0);
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(merchant->AddToInventory(ring));
  ring->m_iOwnerId = Id(merchant);

  ASSERT_TRUE(ServerStartTrade(Game(), 0, Id(m_pHero), Id(merchant), true, false));
  EXPECT_EQ(m_pHero->m_iTradePartner, Id(merchant));
  EXPECT_EQ(merchant->m_iTradePartner, Id(m_pHero));
  const std::vector<Bytes> packets = ToClient();
  std::vector<uint8_t> tags;
  for (const Bytes& packet : packets)
    if (packet[0] == 2 || packet[0] == 3 || packet[1] == NET_MSG_TRADING_START) tags.push_back(packet[0]);
  EXPECT_EQ(tags, (std::vector<uint8_t>{2, 3, kGameNetMessageTag})) << "one replicate of both, their items";
  NetMsgTradingStart_t started;
  ASSERT_TRUE(Unpack(packets, NET_MSG_TRADING_START, &started));
  EXPECT_EQ(started.m_iFirst, Id(m_pHero));
  EXPECT_EQ(started.m_iSecond, Id(merchant));
  EXPECT_EQ(started.m_bFirstFlag, 1);
  EXPECT_EQ(started.m_bSecondFlag, 0);
  EXPECT_GT(ring->m_iPrice, 10) << "the merchant's goods are priced for the trade";

  // A newcomer cannot pull either into a second trade; only its own entry is given up.
  rpgCharacter_c* newcomer = Character("hero_ann", true);
  EXPECT_FALSE(ServerStartTrade(Game(), 0, Id(newcomer), Id(merchant), false, false));
  EXPECT_FALSE(ServerStartTrade(Game(), 0, Id(merchant), Id(newcomer), false, false));
  EXPECT_FALSE(ServerStartTrade(Game(), 0, Id(newcomer), Id(newcomer), false, false));
  EXPECT_EQ(newcomer->m_iTradePartner, -1);
  EXPECT_EQ(merchant->m_iTradePartner, Id(m_pHero));
  EXPECT_EQ(m_pHero->m_iTradePartner, Id(merchant));
  EXPECT_TRUE(ToClient().empty());
  // The merchant's partner is still there: its check keeps the trade.
  merchant->CheckTradePartner();
  EXPECT_EQ(merchant->m_iTradePartner, Id(m_pHero));
}

TEST_F(ServerTradeRulesTest, ASummonedMerchantLivesWhileItTradesAndEndsWithADeadSummoner) {
  struct Case_t {
    bool m_bSummonerAlive;
    bool m_bGone;
  };
  for (const Case_t c : {Case_t{true, false}, Case_t{false, true}}) {
    rpgCharacter_c* summoner = Character("hero_ann");
    rpgCharacter_c* merchant = Character("Trader_Jon");
    merchant->m_uSummoner = summoner->GetNetworkId();
    merchant->SetTimer(30.0f);
    EXPECT_TRUE(merchant->TradeRequest(Game(), Id(m_pHero)));
    EXPECT_EQ(merchant->m_fLifetime, FLT_MAX);
    if (!c.m_bSummonerAlive) summoner->m_fHealth = 0.0f;
    merchant->m_abChangeFlags[1] = 0;
    merchant->TradeAnswer();
    EXPECT_EQ(merchant->m_iTradePartner, -1);
    EXPECT_EQ(merchant->m_abChangeFlags[1], 1) << "its goods are judged by its own needs again";
    EXPECT_EQ(merchant->m_bDeleted, c.m_bGone ? 1 : 0) << c.m_bSummonerAlive;
    EXPECT_EQ(merchant->m_fLifetime, c.m_bGone ? 0.0f : FLT_MAX) << c.m_bSummonerAlive;
    const std::vector<int> ids = MessageIds(ToClient());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_CHARACTER_TIMEOUT), c.m_bGone ? 1 : 0);
  }
}

TEST_F(ServerTradeRulesTest, ADeadCustomerEndsTheTradeAtTheMerchantsCheckWithItsEvent) {
  // The summoned merchant's summoner is its customer: the merchant leaves the game inside the end,
  // and the event after it still names it.
  rpgCharacter_c* merchant = Character("Trader_Jon");
  merchant->m_uSummoner = m_pHero->GetNetworkId();
  ASSERT_TRUE(ServerStartTrade(Game(), 0, Id(m_pHero), Id(merchant), false, false));
  ToClient();
  m_pHero->m_fHealth = 0.0f;
  merchant->CheckTradePartner();
  EXPECT_EQ(merchant->m_iTradePartner, -1);
  EXPECT_EQ(m_pHero->m_iTradePartner, -1);
  EXPECT_EQ(merchant->m_bDeleted, 1);
  const std::vector<Bytes> packets = ToClient();
  NetMsgTradePair_t ended;
  ASSERT_TRUE(Unpack(packets, NET_MSG_TRADING_END, &ended));
  EXPECT_EQ(ended.m_iFirst, Id(m_pHero));
  EXPECT_EQ(ended.m_iSecond, Id(merchant));
  // Its own time-out's event, then the trade's end naming it.
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events().back(), "trader_jon_trade_end");

  // A partner that is gone is told as -1.
  rpgCharacter_c* lonely = Character("Trader_Jon");
  lonely->m_iTradePartner = 9999;
  lonely->CheckTradePartner();
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_TRADING_END, &ended));
  EXPECT_EQ(ended.m_iFirst, -1);
  EXPECT_EQ(ended.m_iSecond, Id(lonely));
}

TEST_F(ServerTradeRulesTest, TheEndEventIsNamedByTheQuestKeyOrTheRecordKey) {
  rpgCharacter_c* merchant = Character("Trader_Jon");
  CharacterQuestRecord_t quest = {};
  struct Case_t {
    const char* m_pQuestKey;  // null: no quest record
    const char* m_pEvent;
  };
  const Case_t cases[] = {
      {nullptr, "trader_jon_trade_end"},
      {"", "trader_jon_trade_end"},
      {"smith_of_ordan", "smith_of_ordan_trade_end"},
      {"a_quest_key_of_twenty_six_ch", "a_quest_key_of_twenty_six_ch_tr"},  // cut to 31
  };
  for (const Case_t& c : cases) {
    if (c.m_pQuestKey) std::snprintf(quest.m_szKey, sizeof(quest.m_szKey), "%s", c.m_pQuestKey);
    merchant->m_pQuestRecord = c.m_pQuestKey ? &quest : nullptr;
    char name[32];
    TradeEndEventName(merchant, name);
    EXPECT_STREQ(name, c.m_pEvent) << (c.m_pQuestKey ? c.m_pQuestKey : "none");
  }
  // Ending: the merchant fires for the customer's player; without the first character nothing.
  merchant->m_pQuestRecord = nullptr;
  EndTrade(nullptr, merchant, Game());
  EXPECT_TRUE(Events().empty());
  EndTrade(merchant, m_pHero, Game());
  EndTrade(m_pHero, merchant, Game());
  EXPECT_EQ(Events(), (std::vector<std::string>{"trader_jon_trade_end", "trader_jon_trade_end"}));
}

TEST_F(ServerTradeRulesTest, TheBillTakesMoneyOfATradingCharacterOfTheSenderOnly) {
  rpgCharacter_c* merchant = Character("Trader_Jon");
  ASSERT_TRUE(ServerStartTrade(Game(), 0, Id(m_pHero), Id(merchant), false, false));
  struct Case_t {
    int32_t m_iMoney;
    int32_t m_iAmount;
    bool m_bAdd;
    int32_t m_iAfter;
    const char* m_pLine;  // the refusal's log line, or null
  };
  const Case_t cases[] = {
      {100, 40, true, 140, nullptr},
      {100, 30, false, 70, nullptr},
      {100, 130, false, 100, nullptr},  // more than it holds: nothing paid
      {100, -50, false, 100, "negative amount -50 refused"},
      {kRpgMoneyLimit - 5, 40, true, kRpgMoneyLimit, nullptr},
      {2147483000, 2000, true, 2147483000, nullptr},  // a purse above the limit is not cut
  };
  for (const Case_t& c : cases) {
    m_pHero->m_iMoney = c.m_iMoney;
    TakeLines();
    Exchange(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, Id(m_pHero), c.m_iAmount, c.m_bAdd ? uint8_t{1} : uint8_t{0}});
    EXPECT_EQ(m_pHero->GetMoney(), c.m_iAfter) << c.m_iMoney << " " << c.m_iAmount;
    const std::vector<std::string> lines = TakeLines();
    const bool logged = std::any_of(lines.begin(), lines.end(), [&c](const std::string& line) {
      return c.m_pLine && line.find(c.m_pLine) != std::string::npos;
    });
    EXPECT_EQ(logged, c.m_pLine != nullptr) << c.m_iAmount;
  }
  // Not trading, or not the sender's: nothing.
  m_pHero->m_iMoney = 10;
  EndTrade(m_pHero, merchant, Game());
  Exchange(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, Id(m_pHero), 5, 1});
  EXPECT_EQ(m_pHero->GetMoney(), 10);
  merchant->m_iTradePartner = Id(m_pHero);
  const int32_t merchantMoney = merchant->m_iMoney;
  Exchange(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, Id(merchant), 5, 1});
  EXPECT_EQ(merchant->m_iMoney, merchantMoney);
}

namespace {
// A stack bought from a merchant and part of it sold back, as the trading windows send them: the
// giver's drop of the amount (the server splits the stack onto the ground and names the new one),
// the receiver's pick of the new stack, the bill. A drop for the merchant outside the trade is
// refused.
TEST_F(ServerTradeRulesTest, AStackIsBoughtAndPartOfItSoldBackByPickDropPairsAndTheBill) {
  rpgCharacter_c* merchant = Character("Trader_Jon");
  merchant->m_dRestockMark = 0.0;  // its goods as they are
  rpgItemClass_t arrows;
  arrows.m_szName = "arrows";
  arrows.m_bStackable = 1;
  arrows.m_iPrice = 7;
  rpgServerItem_c* stack = CreateServerItem(Game(), &arrows, 0, 20);
  ASSERT_NE(stack, nullptr);
  ASSERT_TRUE(merchant->AddToInventory(stack));
  stack->m_iOwnerId = Id(merchant);
  m_pHero->m_iMoney = 100;
  // The merchant's script starts the trade, as a dialogue does.
  ASSERT_TRUE(ServerStartTrade(Game(), 0, Id(merchant), Id(m_pHero), false, false));
  ToClient();
  ASSERT_EQ(m_pHero->m_iTradePartner, Id(merchant));
  // The giver drops the amount; the answer names the stack split off.
  const auto give = [&](rpgCharacter_c* giver, rpgServerItem_c* item, int32_t amount) -> rpgServerItem_c* {
    NetMsgPickDropItem_t answer;
    const std::vector<Bytes> packets =
        Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, Id(giver), item->m_iItemId, amount, -1, 0});
    if (!Unpack(packets, NET_MSG_PICKDROP_ITEM, &answer)) return nullptr;
    return static_cast<rpgServerItem_c*>(FindById(Game()->m_Items, static_cast<uint32_t>(answer.m_iNewItem)));
  };
  const auto arrowsOf = [](rpgCharacter_c* character) {
    int32_t count = 0;
    for (rpgServerItem_c* item : character->m_apInventory)
      if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), "arrows") == 0) count += item->m_iCount;
    return count;
  };
  rpgServerItem_c* bought = give(merchant, stack, 5);
  ASSERT_NE(bought, nullptr);
  EXPECT_NE(bought, stack);
  EXPECT_EQ(bought->m_iCount, 5);
  EXPECT_EQ(bought->m_iOwnerId, -1) << "on the ground between the two messages";
  EXPECT_EQ(stack->m_iCount, 15);
  Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, Id(m_pHero), bought->m_iItemId, 5, -1, 0});
  EXPECT_EQ(arrowsOf(m_pHero), 5);
  Exchange(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, Id(m_pHero), 5 * 7, 0});
  EXPECT_EQ(m_pHero->GetMoney(), 65);
  // Two of them go back.
  rpgServerItem_c* sold = give(m_pHero, bought, 2);
  ASSERT_NE(sold, nullptr);
  Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, Id(merchant), sold->m_iItemId, 2, -1, 0});
  Exchange(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, Id(m_pHero), 2 * 7, 1});
  EXPECT_EQ(arrowsOf(m_pHero), 3);
  EXPECT_EQ(arrowsOf(merchant), 17);
  EXPECT_EQ(m_pHero->GetMoney(), 79);
  // The trade over, the merchant's goods are no longer the sender's to give.
  Exchange(NetMsgTradePair_t{NET_MSG_TRADING_END, Id(m_pHero), Id(merchant)});
  EXPECT_EQ(give(merchant, stack, 5), nullptr);
  EXPECT_EQ(arrowsOf(merchant), 17);
}
}  // namespace
