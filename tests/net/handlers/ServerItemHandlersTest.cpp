// ServerItemHandlersTest.cpp -- the game server's item transform, equip and use handlers on a
// played map: the transform's 16 finite values, equipping only items of the character's own
// inventory, and potions used only when they help, the last one leaving the game.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/NetPacket.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// Each test sends packed records as the client, steps the server once and then checks three
// things: the packets that came back, the log lines, and the state of the hero, the items and the
// item table. The items and their classes are fixture members, so the game's table and the hero's
// inventory hold pointers to objects that live exactly as long as one test.
class ServerItemHandlersTest : public GameServerTest {
 protected:
  // The order matters: the party character exists after StartGame, and GenerateMap brings the
  // world into play, which the handlers ask for. ToClient and TakeLines then drain what the set-up
  // produced, so a test starts from empty packets and an empty log.
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    // The cast gives null if the first party place holds no rpgCharacter_c, and the assert then
    // ends the set-up before anything uses the pointer.
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_Life.m_uClass = IC_LIFE;
    m_Life.m_fHealing = 30.0f;
    m_Mana.m_uClass = IC_MANA;
    m_Mana.m_fMana = 20.0f;
    // The sword can be worn through its class: m_Blade points to m_Hand, whose slots name the
    // weapon's place.
    m_Hand.m_uSlots = kRpgEquipWeapon;
    m_Blade.m_pSubclass = &m_Hand;
    // m_Stray and m_Goods are left out here, so ids 43 and 45 are unknown to the game until a test
    // inserts them itself.
    for (rpgServerItem_c* item : {&m_Potion, &m_Elixir, &m_Sword})
      ASSERT_EQ(Game()->m_Items.m_Table.Insert(item->GetNetworkId(), item), HASH_INSERTED);
    // Two units let one test see both ends of a use: the first leaves a stack of 1, the second
    // empties it.
    m_Potion.m_iCount = 2;
    ASSERT_TRUE(m_pHero->AddToInventory(&m_Potion));
    ASSERT_TRUE(m_pHero->AddToInventory(&m_Elixir));
    ASSERT_TRUE(m_pHero->AddToInventory(&m_Sword));
    TakeLines();
  }
  void TearDown() override {
    // The table holds pointers to members of this fixture, so it is emptied before the base class
    // takes the game down; that tear-down then finds none of them filed.
    Game()->m_Items.m_Table.Clear();
    GameServerTest::TearDown();
  }
  int32_t HeroId() const { return static_cast<int32_t>(m_pHero->GetNetworkId()); }
  // The step of zero seconds runs the handlers without letting game time pass. The result holds
  // whatever was sent since the last ToClient, so leftovers from an earlier Send would show up in
  // it too.
  template <typename R>
  std::vector<Bytes> Exchange(const R& record) {
    Send(record);
    Step(0.0);
    return ToClient();
  }

  rpgCharacter_c* m_pHero = nullptr;
  // The subclass and the classes are declared before the items that point to them. Members are
  // destroyed in reverse order, so no item outlives its class.
  ItemSubclassRecord_t m_Hand;
  rpgItemClass_t m_Life, m_Mana, m_Blade;
  // The ids are fixed so that messages can name them as plain numbers. m_Stray has the same
  // healing class as m_Potion, so when its use is refused the class cannot be the reason.
  rpgServerItem_c m_Potion{40, &m_Life}, m_Elixir{41, &m_Mana}, m_Sword{42, &m_Blade}, m_Stray{43, &m_Life};
  rpgServerItem_c m_Goods{45, &m_Blade};
};

TEST_F(ServerItemHandlersTest, ATransformTakesSixteenFiniteValuesOnly) {
  NetMsgItemPosition_t position = {};
  position.m_uId = NET_MSG_ITEM_POSITION;
  position.m_iItem = 42;
  position.m_iValueCount = 16;
  // Value i becomes i + 1 and the matrix is filled row by row: index 1 lands in _12 as 2, index 15
  // in _44 as 16.
  for (int i = 0; i < 16; ++i) position.m_afValues[i] = static_cast<float>(i + 1);
  Exchange(position);
  EXPECT_EQ(m_Sword.GetTransform()._44, 16.0f);
  EXPECT_EQ(m_Sword.GetTransform()._12, 2.0f);
  struct Case {
    const char* what;
    int32_t count;
    float value;
  } cases[] = {
      {"fewer values", 15, 1.0f},
      {"not a number", 16, std::numeric_limits<float>::quiet_NaN()},
      {"infinite", 16, std::numeric_limits<float>::infinity()},
  };
  // Each bad message also carries 99 as its first value. _11 staying at 1 therefore shows that a
  // refused transform is dropped whole, not copied up to the value at fault.
  for (const Case& c : cases) {
    NetMsgItemPosition_t bad = position;
    bad.m_iValueCount = c.count;
    bad.m_afValues[3] = c.value;
    bad.m_afValues[0] = 99.0f;
    Exchange(bad);
    EXPECT_EQ(m_Sword.GetTransform()._11, 1.0f) << c.what;
    EXPECT_TRUE(Logged("\ttransform of item id=42 refused")) << c.what;
  }
  // Only a client that plays moves items; a paused one does not.
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_PAUSED;
  NetMsgItemPosition_t moved = position;
  moved.m_afValues[0] = 99.0f;
  // All sixteen values are finite and the count is right, so the client's flags are the sole
  // ground for refusal.
  Exchange(moved);
  EXPECT_EQ(m_Sword.GetTransform()._11, 1.0f);
  EXPECT_TRUE(Logged("\tclient 0 (hero) isn't in game"));
}

TEST_F(ServerItemHandlersTest, OnlyItemsOfTheOwnInventoryAreEquipped) {
  NetMsgEquipItem_t equip = {NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, 0};
  std::vector<Bytes> packets = Exchange(equip);
  // The slot is the item's index in the inventory, and m_aiPlace and m_auEquipBits are read at
  // that index. A place of -1 means the item is held but not worn.
  const int32_t slot = m_pHero->FindInventorySlot(&m_Sword);
  EXPECT_EQ(m_pHero->m_aiPlace[slot], 0);
  EXPECT_EQ(m_pHero->m_auEquipBits[slot], kRpgEquipWeapon);
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_NE(std::find(ids.begin(), ids.end(), NET_MSG_EQUIP_ITEM), ids.end()) << "the clients are told";
  // The same message with the flag at 0 takes the sword off again, which gives the refusals below
  // their starting place of -1.
  equip.m_bEquip = 0;
  Exchange(equip);
  EXPECT_EQ(m_pHero->m_aiPlace[slot], -1);

  // Each row has one thing wrong with it. A null line means that just the silence and the
  // unchanged place are checked. The place 300 does not fit a byte: cut to one it would turn into
  // 44, so it has to be refused before any narrowing.
  struct Case {
    const char* what;
    NetMsgEquipItem_t message;
    const char* line;
  } cases[] = {
      {"an item on the ground", {NET_MSG_EQUIP_ITEM, 1, HeroId(), 43, 3}, "\tunknown item id"},
      {"no item", {NET_MSG_EQUIP_ITEM, 1, HeroId(), 99, 3}, "\tunknown item id"},
      {"no character", {NET_MSG_EQUIP_ITEM, 1, 77, 42, 3}, "\tunknown character id"},
      {"a place below the automatic one", {NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, -2}, nullptr},
      {"a second place for a weapon", {NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, 1}, nullptr},
      {"a place past a byte", {NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, 300}, nullptr},
  };
  // Item 43 is now filed in the game's table but lies in no inventory, and the equip is still
  // answered with an unknown id. Being known to the game is not enough; the character has to hold
  // the item.
  ASSERT_EQ(Game()->m_Items.m_Table.Insert(43, &m_Stray), HASH_INSERTED);
  for (const Case& c : cases) {
    EXPECT_TRUE(Exchange(c.message).empty()) << c.what;
    if (c.line) {
      EXPECT_TRUE(Logged(c.line)) << c.what;
    }
    EXPECT_EQ(m_pHero->m_aiPlace[slot], -1) << c.what;
  }
  // The hero now belongs to client 1 while the messages still come from client 0. Item, character
  // and place are all valid, so ownership alone decides.
  m_pHero->SetOwner(1);
  EXPECT_TRUE(Exchange(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, 0}).empty());
  EXPECT_EQ(m_pHero->m_aiPlace[slot], -1) << "another client's character";
}

TEST_F(ServerItemHandlersTest, PotionsAreUsedOnlyWhenTheyHelpAndTheLastLeavesTheInventory) {
  NetMsgUseItem_t use = {NET_MSG_USE_ITEM, HeroId(), 40};
  // At full health nothing is used and nothing is sent.
  EXPECT_TRUE(Exchange(use).empty());
  EXPECT_EQ(m_Potion.m_iCount, 2);

  // 50 plus the potion's 30 gives 80, which is under the cap of 100, and the stack goes from 2 to
  // 1.
  m_pHero->m_fHealth = 50.0f;
  std::vector<Bytes> packets = Exchange(use);
  EXPECT_FLOAT_EQ(m_pHero->m_fHealth, 80.0f);
  EXPECT_EQ(m_Potion.m_iCount, 1);
  NetMsgSetItemCount_t count;
  ASSERT_TRUE(Unpack(packets, NET_MSG_SET_ITEM_COUNT, &count));
  EXPECT_EQ(count.m_iCount, 1);
  EXPECT_EQ(std::count_if(packets.begin(), packets.end(), [](const Bytes& p) { return p[0] == 2; }), 1)
      << "a full replicate of the character";

  // The last potion: its count becomes 0, it is sent and it leaves the inventory; healing is capped.
  // It leaves the game too: unowned, no longer filed, and the clients hear it go.
  m_Potion.m_iOwnerId = HeroId();
  // The second use would give 80 + 30 = 110 and is held at 100. It still counts as a help, so the
  // stack goes from 1 to 0 and the item is taken out of the game in the same step.
  packets = Exchange(use);
  EXPECT_FLOAT_EQ(m_pHero->m_fHealth, 100.0f);
  ASSERT_TRUE(Unpack(packets, NET_MSG_SET_ITEM_COUNT, &count));
  EXPECT_EQ(count.m_iCount, 0);
  EXPECT_EQ(m_pHero->FindInventorySlot(&m_Potion), -1);
  NetMsgDestroyItem_t destroyed;
  ASSERT_TRUE(Unpack(packets, NET_MSG_DESTROY_ITEM, &destroyed));
  EXPECT_EQ(destroyed.m_iItem, 40);
  EXPECT_EQ(m_Potion.m_iOwnerId, -1);
  EXPECT_EQ(Game()->m_Items.m_Table.Lookup(40), nullptr);
  // At 10 health a potion would help, so the silence comes from the item being gone and not from
  // the check for full health.
  m_pHero->m_fHealth = 10.0f;
  EXPECT_TRUE(Exchange(use).empty()) << "no longer in the inventory";

  // Mana the same way; a sword is not used; an item the character does not hold is not used.
  m_pHero->m_fMana = 0.0f;
  Exchange(NetMsgUseItem_t{NET_MSG_USE_ITEM, HeroId(), 41});
  EXPECT_FLOAT_EQ(m_pHero->m_fMana, 20.0f);
  EXPECT_TRUE(Exchange(NetMsgUseItem_t{NET_MSG_USE_ITEM, HeroId(), 42}).empty());
  // Health is still 10 and item 43 is a filed healing potion, so what keeps it from being used is
  // that the hero does not hold it. Its count stays at the 1 it was created with.
  ASSERT_EQ(Game()->m_Items.m_Table.Insert(43, &m_Stray), HASH_INSERTED);
  EXPECT_TRUE(Exchange(NetMsgUseItem_t{NET_MSG_USE_ITEM, HeroId(), 43}).empty());
  EXPECT_EQ(m_Stray.m_iCount, 1);
  EXPECT_FLOAT_EQ(m_pHero->m_fHealth, 10.0f);
}
// One stack and one sword go through the drops and picks in sequence, and each step starts from
// the counts and owners the step before left behind.
TEST_F(ServerItemHandlersTest, PicksAndDropsMoveItemsBetweenTheGroundAndTheInventory) {
  rpgItemClass_t gold;
  gold.m_szName = "gold";
  gold.m_bStackable = 1;
  rpgServerItem_c coins{44, &gold};
  coins.m_iCount = 10;
  ASSERT_TRUE(m_pHero->AddToInventory(&coins));
  ASSERT_EQ(Game()->m_Items.m_Table.Insert(44, &coins), HASH_INSERTED);
  ASSERT_EQ(Game()->m_Items.m_Table.Insert(43, &m_Stray), HASH_INSERTED);
  // The x of 3 is looked for again in the dropped stack's transform, which shows that the drop
  // lands where the character stands.
  m_pHero->SetPosition(D3DXVECTOR4(3, 0, 4, 1));

  // A stack drops the units asked for (at least one) as a new stack at the feet, the old keeping
  // the rest; asking for the whole stack or more drops the stack itself.
  std::vector<Bytes> packets =
      Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, HeroId(), 44, 5, -1, 0});
  NetMsgPickDropItem_t told;
  ASSERT_TRUE(Unpack(packets, NET_MSG_PICKDROP_ITEM, &told));
  EXPECT_TRUE(Logged("\tTrying to pick item id=44"));
  EXPECT_EQ(coins.m_iCount, 5);
  EXPECT_EQ(told.m_iCount, 5);
  // m_iNewItem names what now lies on the ground: a fresh id filed in the table when a stack is
  // split, the item's own id when it is dropped whole.
  auto* split = static_cast<rpgServerItem_c*>(Game()->m_Items.m_Table.Lookup(told.m_iNewItem)->m_Value);
  EXPECT_EQ(split->m_iCount, 5);
  EXPECT_EQ(split->m_iOwnerId, -1);
  EXPECT_FLOAT_EQ(split->GetTransform()._41, 3.0f);
  // The count of -3 is raised to 1, so the stack goes from 5 to 4.
  packets = Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, HeroId(), 44, -3, -1, 0});
  ASSERT_TRUE(Unpack(packets, NET_MSG_PICKDROP_ITEM, &told));
  EXPECT_EQ(coins.m_iCount, 4) << "a count below 1 drops one";
  // The request is far above the 4 units left, so no second stack is made and the coins themselves
  // leave the inventory under their own id.
  packets = Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, HeroId(), 44, 1 << 30, -1, 0});
  ASSERT_TRUE(Unpack(packets, NET_MSG_PICKDROP_ITEM, &told));
  EXPECT_EQ(told.m_iNewItem, 44) << "more than the stack drops the stack itself";
  EXPECT_EQ(m_pHero->FindInventorySlot(&coins), -1);
  // The sword drops whole, the client told of its whole count.
  packets = Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, HeroId(), 42, 0, -1, 0});
  ASSERT_TRUE(Unpack(packets, NET_MSG_PICKDROP_ITEM, &told));
  EXPECT_EQ(told.m_iNewItem, 42) << "the item itself lies on the ground";
  EXPECT_EQ(m_pHero->FindInventorySlot(&m_Sword), -1);
  EXPECT_EQ(m_Sword.m_iOwnerId, -1);

  // Picked up again it is worn in the weapon's place; a held item cannot be picked.
  m_Sword.m_iOwnerId = -1;
  packets = Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, HeroId(), 42, 0, -1, 1});
  const std::vector<int> ids = MessageIds(packets);
  ASSERT_NE(std::find(ids.begin(), ids.end(), NET_MSG_PICKDROP_ITEM), ids.end());
  // The index of the first pick message is compared with that of the first equip message, so the
  // smaller one was sent earlier.
  EXPECT_LT(std::find(ids.begin(), ids.end(), NET_MSG_PICKDROP_ITEM) - ids.begin(),
            std::find(ids.begin(), ids.end(), NET_MSG_EQUIP_ITEM) - ids.begin())
      << "picked, then worn";
  const int32_t slot = m_pHero->FindInventorySlot(&m_Sword);
  // FindInventorySlot gives -1 for an item that is not held, and the assert keeps that from being
  // used as an index below.
  ASSERT_GE(slot, 0);
  EXPECT_EQ(m_pHero->m_aiPlace[slot], 0);
  EXPECT_EQ(m_pHero->m_auEquipBits[slot], kRpgEquipWeapon);
  EXPECT_EQ(m_Sword.m_iOwnerId, HeroId());
  // Any owner other than -1 blocks the pick, even an id such as 77 that belongs to no character in
  // this game.
  m_Stray.m_iOwnerId = 77;
  packets = Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, HeroId(), 43, 0, -1, 0});
  EXPECT_TRUE(packets.empty()) << "an owned item is no pick; only a full inventory is told";
  EXPECT_EQ(m_Stray.m_iOwnerId, 77);

  // Just one id is wrong in each row: the first names a real item for a missing character, the
  // second a missing item for the real hero.
  struct Refusal {
    NetMsgPickDropItem_t message;
    const char* line;
  } const refusals[] = {
      {{NET_MSG_PICKDROP_ITEM, 1, 0, 77, 42, 0, -1, 0}, "\tunknown character id"},
      {{NET_MSG_PICKDROP_ITEM, 1, 0, HeroId(), 99, 0, -1, 0}, "\tunknown item id"},
  };
  for (const Refusal& r : refusals) {
    EXPECT_TRUE(Exchange(r.message).empty()) << r.line;
    EXPECT_TRUE(Logged(r.line));
  }
  // coins is a local object and is destroyed before TearDown clears the table, so its entry has to
  // be removed here or the table would be left with a dangling pointer.
  Game()->m_Items.m_Table.Remove(44);
}

// The hero's client sends messages that name the trader, a character it does not own. They are
// carried out when both characters name each other as partners and refused in the other cases
// tried.
TEST_F(ServerItemHandlersTest, TheTradePartnerOfTheSendersCharacterTakesPicksAndDrops) {
  auto* trader = new rpgCharacter_c(kGameServerNoId, "trader");
  const int32_t traderId = static_cast<int32_t>(Game()->KeepCharacter(trader));
  ASSERT_NE(traderId, static_cast<int32_t>(kGameServerNoId));
  // The sender is client 0, so owner 5 makes the plain ownership check fail and leaves the trade
  // as the one way through.
  trader->SetOwner(5);  // another client's, or the server's
  trader->SetWorld(m_pHero->GetWorld());
  rpgServerItem_c& goods = m_Goods;
  ASSERT_EQ(Game()->m_Items.m_Table.Insert(45, &goods), HASH_INSERTED);
  // The rows go from no trade, to the trader alone naming the hero, to the hero naming some other
  // id, to both naming each other. The first three must leave the goods with the trader.
  struct Case {
    int32_t traderPartner, heroPartner;
    bool dropped;
    const char* line;
  } const cases[] = {
      {-1, -1, false, "\tcharacter doesn't belong to this client, message ignored"},
      {HeroId(), -1, false, "\tcharacter doesn't belong to this client, message ignored"},  // one-sided
      {HeroId(), traderId + 1000, false, "\tcharacter doesn't belong to this client, message ignored"},
      {HeroId(), traderId, true, "\tTrying to pick item id=45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A refused drop leaves the goods where they were, so they are added just when missing;
    // otherwise the next row would add the same item twice.
    if (trader->FindInventorySlot(&goods) < 0) {
      ASSERT_TRUE(trader->AddToInventory(&goods));
    }
    trader->m_iTradePartner = c.traderPartner;
    m_pHero->m_iTradePartner = c.heroPartner;
    Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, traderId, 45, 1, -1, 0});
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(trader->FindInventorySlot(&goods) < 0, c.dropped);
  }
  // The hero picks what the trader gave.
  goods.m_iOwnerId = -1;
  // This pick names the hero, the sender's own character, and the goods are unowned by now, so it
  // goes through as an ordinary pick.
  Exchange(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, HeroId(), 45, 1, -1, 0});
  EXPECT_GE(m_pHero->FindInventorySlot(&goods), 0);
  m_pHero->m_iTradePartner = -1;
  trader->m_iTradePartner = -1;
}

TEST_F(ServerItemHandlersTest, AWorldOutOfGameTakesNoPickDropOrEquip) {
  m_pHero->m_iMoney = 100;
  // With this class registered, the money drop cannot be turned away for want of an item class,
  // and the world's state is left as the reason.
  rpgItemClass_t money;
  money.m_szName = "money";
  ASSERT_TRUE(rpgItemClassRegister(&money));
  const int32_t slot = m_pHero->FindInventorySlot(&m_Sword);
  const NetMsgPickDropItem_t drop{NET_MSG_PICKDROP_ITEM, 0, 0, HeroId(), 42, 0, -1, 0};
  const NetMsgDropSpecialItem_t coins{NET_MSG_DROP_SPECIAL_ITEM, HeroId(), 0, 0, {}, 30, 0};
  const NetMsgEquipItem_t equip{NET_MSG_EQUIP_ITEM, 1, HeroId(), 42, 3};
  struct Case {
    const char* what;
    Bytes message;
    const char* line;
  } const cases[] = {
      {"a drop", Pack(&drop), "\tserver isn't in game, pickdrop ignored"},
      {"money", Pack(&coins), "\tserver isn't in game, pickdrop ignored"},
      {"an equip", Pack(&equip), "\tserver isn't in game, equip ignored"},
  };
  // The state is set directly, and every message is tried in both states. Each would be valid in a
  // running world: the sword is held and 30 of the 100 money can be paid.
  for (int32_t state : {SERVER_WORLD_GENERATING, SERVER_WORLD_STOPPED}) {
    Game()->GetWorld(0)->m_iState = state;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in state " + std::to_string(state));
      FromClient(c.message);
      Step(0.0);
      EXPECT_TRUE(ToClient().empty());
      EXPECT_TRUE(Logged(c.line));
    }
  }
  EXPECT_EQ(m_pHero->FindInventorySlot(&m_Sword), slot) << "still held";
  EXPECT_EQ(m_pHero->m_aiPlace[slot], -1) << "not worn";
  EXPECT_EQ(m_pHero->m_iMoney, 100);
  // The three entries are the potion, the elixir and the sword filed by SetUp.
  EXPECT_EQ(Game()->m_Items.m_Table.Count(), 3) << "no item made";
  // The registry hands out pointers to registered classes, and this one is a local, so the
  // registry is cleared before the function returns.
  rpgItemClassesClear();
}

TEST_F(ServerItemHandlersTest, MoneyIsPaidBeforeItIsDroppedAndRefundedWhenNoItemIsMade) {
  m_pHero->m_iMoney = 100;
  m_pHero->SetPosition(D3DXVECTOR4(5, 1, 6, 1));
  // The position is sent as zeros. The reply is later expected to carry the hero's own z of 6, so
  // the server fills it in itself.
  NetMsgDropSpecialItem_t drop{NET_MSG_DROP_SPECIAL_ITEM, HeroId(), 0, 7, {0, 0, 0}, 30, 2};
  // Without the class "money" nothing is paid.
  EXPECT_TRUE(Exchange(drop).empty());
  EXPECT_TRUE(Logged("\tno item class money"));
  EXPECT_EQ(m_pHero->m_iMoney, 100);

  rpgItemClass_t money;
  money.m_szName = "money";
  money.m_bStackable = 1;
  ASSERT_TRUE(rpgItemClassRegister(&money));
  // A drop of no money, or less, is refused: a money item of no amount would be minted from the
  // drops table.
  const int32_t itemsBefore = Game()->m_Items.m_Table.Count();
  // The rows share one purse: the first takes 30 of the 100, and the others must leave it at 70.
  // The last asks for 500, more than is left, and is refused without a log line being checked.
  struct Case {
    int32_t asked, paid, left;
    const char* line;
  } const cases[] = {{30, 30, 70, nullptr},
                     {0, -1, 70, "\tmoney drop of 0 refused"},
                     {-5, -1, 70, "\tmoney drop of -5 refused"},
                     {500, -1, 70, nullptr}};  // -1: nothing paid, nothing sent
  for (const Case& c : cases) {
    drop.m_iAmount = c.asked;
    std::vector<Bytes> packets = Exchange(drop);
    EXPECT_EQ(m_pHero->m_iMoney, c.left) << c.asked;
    if (c.line) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    if (c.paid < 0) {
      EXPECT_TRUE(packets.empty()) << c.asked;
      // A refused drop sends nothing, so there is no reply to unpack and no item to look up.
      continue;
    }
    NetMsgDropSpecialItem_t told;
    ASSERT_TRUE(Unpack(packets, NET_MSG_DROP_SPECIAL_ITEM, &told));
    EXPECT_EQ(told.m_iAmount, c.paid);
    EXPECT_EQ(told.m_iThird, 7) << "passed on";
    EXPECT_EQ(told.m_iDropKind, 2);
    EXPECT_FLOAT_EQ(told.m_afPosition[2], 6.0f);
    auto* item = static_cast<rpgServerItem_c*>(Game()->m_Items.m_Table.Lookup(told.m_iItem)->m_Value);
    EXPECT_EQ(item->m_pClass, &money);
    EXPECT_EQ(item->m_iCount, c.paid);
    EXPECT_EQ(std::count_if(packets.begin(), packets.end(), [](const Bytes& p) { return p[0] == 2; }), 1);
  }
  EXPECT_EQ(Game()->m_Items.m_Table.Count(), itemsBefore + 1) << "only the paid drop made an item";
  // A full item table makes no item: the money comes back.
  Game()->m_Items.m_uNextId = 1000;
  // The same item is filed under one id after another until an insert fails, which is what a full
  // table looks like from here. Its contents do not matter, so one pointer serves for all the ids.
  for (uint32_t id = 1000; Game()->m_Items.m_Table.Insert(id, &m_Stray) == HASH_INSERTED; ++id) {
  }
  // 20 is well within the 70 left, so the drop gets past the payment and fails at making the item.
  // An unchanged purse of 70 then means the 20 came back.
  drop.m_iAmount = 20;
  EXPECT_TRUE(Exchange(drop).empty());
  EXPECT_EQ(m_pHero->m_iMoney, 70);
  rpgItemClassesClear();
}

using ServerMapItemsTest = GameServerTest;

// GenerateMap is not called at first, so the world is still being generated with client 0 as its
// creator, which is the one condition under which these messages make items.
TEST_F(ServerMapItemsTest, TheGeneratingCreatorMakesTheItemsOfItsText) {
  ASSERT_TRUE(StartGame());
  ToClient();
  TakeLines();
  rpgItemClass_t sword, potion;
  sword.m_szName = "sword";
  potion.m_szName = "potion_life";
  for (const rpgItemClass_t* itemClass : {&sword, &potion}) ASSERT_TRUE(rpgItemClassRegister(itemClass));
  // The text mixes a leading blank, a comma and a semicolon, and the middle name has no class.
  // That name is skipped without stopping the rest, so two items come out of three names.
  NetMsgItemCreateMap_t map = {
      NET_MSG_ITEM_CREATE_MAP, 0, {4, 5, 6}, " sword, no_such_item; potion_life", 0, 1};
  Send(map);
  Step(0.0);
  std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), (std::vector<int>{NET_MSG_ITEM_CREATE, NET_MSG_ITEM_CREATE}));
  EXPECT_EQ(std::count_if(packets.begin(), packets.end(),
                          [](const Bytes& packet) { return packet[0] == NET_PACKET_ITEM_REPLICATE; }),
            2)
      << "each item's replicate follows it";
  NetMsgItemCreate_t told;
  ASSERT_TRUE(Unpack(packets, NET_MSG_ITEM_CREATE, &told));
  EXPECT_STREQ(told.m_szItemName, "sword");
  EXPECT_EQ(told.m_iDropKind, 1);
  EXPECT_FLOAT_EQ(told.m_afPosition[2], 6.0f);
  auto* item = static_cast<rpgServerItem_c*>(Game()->m_Items.m_Table.Lookup(told.m_iItem)->m_Value);
  EXPECT_EQ(item->m_pClass, &sword);
  EXPECT_FLOAT_EQ(item->GetTransform()._41, 4.0f);
  EXPECT_EQ(Game()->m_Items.m_Table.Count(), 2);

  // One message makes at most 32 items, whatever its text names.
  std::string many;
  // 33 names are one more than the limit. The table held 2 items, so 32 new ones bring it to 34,
  // and the last name is dropped.
  for (int i = 0; i < 33; ++i) many += "sword,";
  NetMsgItemCreateMap_t full = map;
  std::snprintf(full.m_szItemText, sizeof(full.m_szItemText), "%s", many.c_str());
  Send(full);
  Step(0.0);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>(32, NET_MSG_ITEM_CREATE));
  EXPECT_EQ(Game()->m_Items.m_Table.Count(), 34);

  // A world that is not being generated, or a sender that is not its creator, makes nothing.
  struct Refusal {
    // Client 0 is the sender. The first two rows keep it as creator and change the state; the
    // third keeps the generating state and changes the creator, so each row breaks one condition.
    int32_t state, creator;
    const char* line;
  } const refusals[] = {
      {SERVER_WORLD_STOPPED, 0, "\tserver isn't generating map, item create ignored"},
      {SERVER_WORLD_RUNNING, 0, "\tserver isn't generating map, item create ignored"},
      {SERVER_WORLD_GENERATING, -1,
       "\tclient hero id=0 wants to create map character but he isn't map creator"},
  };
  GameServerWorld_c* world = Game()->GetWorld(0);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.line);
    world->m_iState = r.state;
    world->m_iCreator = r.creator;
    TakeLines();
    Send(map);
    Step(0.0);
    EXPECT_TRUE(ToClient().empty());
    EXPECT_TRUE(Logged(r.line));
    EXPECT_EQ(Game()->m_Items.m_Table.Count(), 34);
  }
  // The loop leaves the world without its creator, so state and creator are put back before
  // GenerateMap carries the map into play.
  world->m_iState = SERVER_WORLD_GENERATING;
  world->m_iCreator = 0;

  // Once the map plays its client no longer generates.
  GenerateMap();
  ToClient();
  TakeLines();
  Send(map);
  Step(0.0);
  // Here just the game messages are looked at, not every packet, since the world is now running.
  EXPECT_TRUE(MessageIds(ToClient()).empty());
  EXPECT_TRUE(Logged("\tclient hero id=0 wants to create map character but he isn't generating"));
  rpgItemClassesClear();
}
}  // namespace
