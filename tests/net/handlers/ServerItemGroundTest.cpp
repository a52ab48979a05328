// ServerItemGroundTest.cpp -- a server item as a world object: its bounds follow it, it expires
// on the ground only with no party character near for 600 s (one item checked a frame), its id
// is gone with it, and its price follows a trade between two trading characters.
#include <cmath>
#include <string>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/NetPacket.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
class ServerItemGroundTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    m_Sword.m_szName = "sword";
    m_Sword.m_iPrice = 10;
    m_Letter.m_szName = "letter";
    m_Letter.m_bQuest = 1;
    TakeLines();
  }
  void TearDown() override {
    ServerItemsRelease(Game());
    GameServerTest::TearDown();
  }
  // A new item lying on the hero's world at the offset from the hero.
  rpgServerItem_c* Drop(const rpgItemClass_t* record, float offset) {
    rpgServerItem_c* item = CreateServerItem(Game(), record, 0, 0);
    if (!item) return nullptr;
    const D3DXVECTOR4 at = m_pHero->GetPosition();
    item->MoveTo(D3DXVECTOR4(at.x + offset, at.y, at.z, 1.0f));
    item->AddRef();  // the world's own
    m_pWorld->AddObject(static_cast<ServerObject_c*>(item));
    return item;
  }
  static void Frames(int32_t n, double seconds) {
    for (int32_t i = 0; i < n; ++i) Step(seconds);
  }
  static bool LoggedPart(const std::string& part) {
    for (const std::string& line : TakeLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  rpgCharacter_c* m_pHero = nullptr;
  ServerWorld_c* m_pWorld = nullptr;
  rpgItemClass_t m_Sword, m_Letter;
};

TEST_F(ServerItemGroundTest, TheBoundsFollowTheItemAndTheOwnerIsSetAndCleared) {
  rpgServerItem_c* item = CreateServerItem(Game(), &m_Sword, 0, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->m_Bounds.min.x, -0.5f);
  EXPECT_FLOAT_EQ(item->m_Bounds.max.w, 0.5f);
  EXPECT_EQ(item->m_pBox, &item->m_Bounds);
  item->MoveTo(D3DXVECTOR4(10.0f, 2.0f, -4.0f, 1.0f));
  EXPECT_FLOAT_EQ(item->m_Bounds.min.x, 9.5f);
  EXPECT_FLOAT_EQ(item->m_Bounds.max.z, -3.5f);
  EXPECT_FLOAT_EQ(item->m_Bounds.max.x - item->m_Bounds.min.x, 1.0f);
  item->SetOwner(m_pHero);
  EXPECT_EQ(item->m_iOwnerId, static_cast<int32_t>(m_pHero->m_uNetworkId));
  item->ClearOwner(m_pHero);
  EXPECT_EQ(item->m_iOwnerId, -1);
}

TEST_F(ServerItemGroundTest, AGroundItemNearThePartyStaysAndGoesSixHundredSecondsAfterItLeft) {
  rpgServerItem_c* near = Drop(&m_Sword, 40.0f);  // within 48 units
  ASSERT_NE(near, nullptr);
  const int32_t id = near->m_iItemId;
  Frames(70, 10.0);
  EXPECT_TRUE(near->IsLinked()) << "guarded by the hero";
  EXPECT_EQ(near->m_dIdleTime, 0.0);

  near->MoveTo(near->GetPosition() + D3DXVECTOR4(20.0f, 0.0f, 0.0f, 0.0f));  // 60 units off
  Frames(60, 10.0);
  EXPECT_NEAR(near->m_dIdleTime, 600.0, 1e-6) << "600 s is not past the limit";
  EXPECT_TRUE(near->IsLinked());
  ToClient();
  Frames(1, 1.0);
  std::vector<Bytes> packets = ToClient();
  NetMsgDestroyItem_t destroyed;
  ASSERT_TRUE(Unpack(packets, NET_MSG_DESTROY_ITEM, &destroyed));
  EXPECT_EQ(destroyed.m_iItem, id);
  EXPECT_EQ(FindById(Game()->m_Items, static_cast<uint32_t>(id)), nullptr) << "the id left its table";

  // A later message naming the id meets no item (the memory is gone: ASan watches).
  TakeLines();
  Send(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, static_cast<int32_t>(m_pHero->m_uNetworkId), id, 0,
                            -1, 0});
  Step(0.0);
  EXPECT_TRUE(LoggedPart("unknown item id"));
}

TEST_F(ServerItemGroundTest, OneItemIsCheckedAFrameWithAllTheTimeItWaitedAndQuestItemsNever) {
  rpgServerItem_c* items[2] = {Drop(&m_Sword, 100.0f), Drop(&m_Sword, 100.0f)};
  rpgServerItem_c* letter = Drop(&m_Letter, 100.0f);
  ASSERT_TRUE(items[0] && items[1] && letter);
  for (rpgServerItem_c* item : {items[0], items[1], letter}) item->AddRef();  // the test's, over their end
  Step(1.0);
  // Both waited a second and one of them was checked with it; the other waits on.
  const int checked = items[0]->m_dQueueWait == 0.0 ? 0 : 1;
  EXPECT_EQ(items[checked]->m_dIdleTime, 1.0);
  EXPECT_EQ(items[1 - checked]->m_dQueueWait, 1.0);
  EXPECT_EQ(items[1 - checked]->m_dIdleTime, 0.0);
  Step(1.0);
  EXPECT_EQ(items[1 - checked]->m_dIdleTime, 2.0) << "checked with the two seconds it waited";
  EXPECT_EQ(items[checked]->m_dQueueWait, 1.0);
  EXPECT_EQ(letter->m_dQueueWait, 0.0) << "a quest item never waits";
  Frames(700, 2.0);
  EXPECT_FALSE(items[0]->IsLinked());
  EXPECT_FALSE(items[1]->IsLinked());
  EXPECT_TRUE(letter->IsLinked()) << "a quest item never expires";
  for (rpgServerItem_c* item : {items[0], items[1], letter}) item->Release();
}

TEST_F(ServerItemGroundTest, APriceFollowsOnlyATradeOfTwoTradingCharacters) {
  auto* trader = new rpgCharacter_c(kGameServerNoId, "trader");
  const uint32_t traderId = Game()->KeepCharacter(trader);
  ASSERT_NE(traderId, kGameServerNoId);
  rpgServerItem_c* goods = CreateServerItem(Game(), &m_Sword, 0, 0);
  ASSERT_NE(goods, nullptr);
  goods->SetOwner(trader);

  goods->UpdateItemPrice();
  EXPECT_EQ(goods->m_iPrice, 0) << "no trade";
  trader->m_iTradePartner = static_cast<int32_t>(m_pHero->m_uNetworkId);
  goods->UpdateItemPrice();
  EXPECT_EQ(goods->m_iPrice, 0) << "the partner trades with nobody";

  struct Case {
    bool partyOwner;
    int32_t base;
    int32_t price;
  } const cases[] = {
      {false, 10, 20},  // a merchant's item: twice its price
      {true, 10, 3},    // a party item sells for a third
      {true, 1, 1},     // 0.333 rounds to 0, and is at least 1
  };
  m_pHero->m_iTradePartner = static_cast<int32_t>(traderId);
  for (const Case& c : cases) {
    trader->m_bPartyCharacter = c.partyOwner ? 1 : 0;
    m_Sword.m_iPrice = c.base;
    goods->UpdateItemPrice();
    EXPECT_EQ(goods->m_iPrice, c.price) << c.partyOwner << " " << c.base;
  }
  trader->m_bPartyCharacter = 0;
}
}  // namespace
