// ServerItemInfoTest.cpp -- what one client is told of one server item: money as a special drop,
// a ground item lying on the map or at rest, an owned item with the place it is worn in, each
// followed by the item's whole replicate to that client alone, and nothing for a client that
// neither generates nor plays.
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/NetPacket.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
class ServerItemInfoTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    ToClient();
    m_Sword.m_szName = "sword";
    m_Money.m_szName = "money";
    m_Money.m_uClass = IC_MONEY;
    m_Money.m_bStackable = 1;
  }
  // The ids of the game messages and, as -3, each item replicate packet, in order.
  static std::vector<int> Told(const std::vector<Bytes>& packets) {
    std::vector<int> told;
    for (const Bytes& packet : packets)
      if (packet.size() >= 2 && packet[0] == kGameNetMessageTag)
        told.push_back(packet[1]);
      else if (!packet.empty() && packet[0] == NET_PACKET_ITEM_REPLICATE)
        told.push_back(-3);
    return told;
  }

  rpgItemClass_t m_Sword, m_Money;
};

TEST_F(ServerItemInfoTest, EachItemIsToldByWhereItIsAndItsReplicateFollows) {
  rpgServerItem_c* money = CreateServerItem(Game(), &m_Money, 0, 250);
  rpgServerItem_c* ground = CreateServerItem(Game(), &m_Sword, 0, 0);
  rpgServerItem_c* owned = CreateServerItem(Game(), &m_Sword, 0, 0);
  ASSERT_TRUE(money && ground && owned);
  for (rpgServerItem_c* item : {money, ground}) item->MoveTo(D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
  owned->m_iOwnerId = 7;
  const int32_t moneyId = static_cast<int32_t>(money->GetNetworkId());
  const int32_t groundId = static_cast<int32_t>(ground->GetNetworkId());
  const int32_t ownedId = static_cast<int32_t>(owned->GetNetworkId());

  SendItemInfo(Game(), money, 0, false, -1, true);
  std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(Told(packets), (std::vector<int>{NET_MSG_DROP_SPECIAL_ITEM, -3}));
  NetMsgDropSpecialItem_t special;
  ASSERT_TRUE(Unpack(packets, NET_MSG_DROP_SPECIAL_ITEM, &special));
  EXPECT_EQ(special.m_iCharacter, -1);
  EXPECT_EQ(special.m_iItem, moneyId);
  EXPECT_EQ(special.m_iAmount, 250);
  EXPECT_EQ(special.m_iDropKind, 2);
  EXPECT_FLOAT_EQ(special.m_afPosition[2], 3.0f);

  struct Case {
    bool onMap;
    int32_t kind;
  } const cases[] = {{true, 1}, {false, 2}};
  for (const Case& c : cases) {
    SendItemInfo(Game(), ground, 0, false, -1, c.onMap);
    packets = ToClient();
    EXPECT_EQ(Told(packets), (std::vector<int>{NET_MSG_ITEM_CREATE, -3})) << c.onMap;
    NetMsgItemCreate_t created;
    ASSERT_TRUE(Unpack(packets, NET_MSG_ITEM_CREATE, &created));
    EXPECT_EQ(created.m_iItem, groundId);
    EXPECT_STREQ(created.m_szItemName, "sword");
    EXPECT_EQ(created.m_iDropKind, c.kind);
    EXPECT_FLOAT_EQ(created.m_afPosition[1], 2.0f);
  }

  SendItemInfo(Game(), owned, 0, true, 3, false);
  packets = ToClient();
  EXPECT_EQ(Told(packets), (std::vector<int>{NET_MSG_ITEM_CREATE_INVENTORY, NET_MSG_EQUIP_ITEM, -3}));
  NetMsgItemCreateInventory_t inventory;
  ASSERT_TRUE(Unpack(packets, NET_MSG_ITEM_CREATE_INVENTORY, &inventory));
  EXPECT_EQ(inventory.m_iItem, ownedId);
  EXPECT_EQ(inventory.m_iOwner, 7);
  NetMsgEquipItem_t worn;
  ASSERT_TRUE(Unpack(packets, NET_MSG_EQUIP_ITEM, &worn));
  EXPECT_EQ(worn.m_bEquip, 1);
  EXPECT_EQ(worn.m_iCharacter, 7);
  EXPECT_EQ(worn.m_iItem, ownedId);
  EXPECT_EQ(worn.m_iSlot, 3);
  // Not equipped: no place is told.
  SendItemInfo(Game(), owned, 0, false, 3, false);
  EXPECT_EQ(Told(ToClient()), (std::vector<int>{NET_MSG_ITEM_CREATE_INVENTORY, -3}));

  // The replicate goes again, unchanged or not; a client of no game hears nothing.
  SendItemInfo(Game(), ground, 0, false, -1, true);
  EXPECT_EQ(Told(ToClient()), (std::vector<int>{NET_MSG_ITEM_CREATE, -3}));
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_REGISTERED;
  SendItemInfo(Game(), ground, 0, false, -1, true);
  EXPECT_TRUE(ToClient().empty());
  ServerItemsRelease(Game());
}
}  // namespace
