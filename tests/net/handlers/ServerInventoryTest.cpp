// ServerInventoryTest.cpp -- a server character's inventory operations on a played map: picks
// that stack or find no room, drops that split, rings in two places, ammunition that fits its
// weapon, the requirement check taking off what the player may no longer use, generated money and
// the starting items worn, and items handed over by name.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/LuaStateMachine.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/NetPacket.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// The classes that the subclasses below refer to. The ammunition check works on these names, so
// bolts and arrows are kept as two classes.
constexpr char kClasses[] =
    "@head,inventory_orientation\nWC_CROSSBOW,vertical\nWC_BOW,vertical\nWC_BOLT,vertical\nWC_ARROW,"
    "vertical\nIC_RING,vertical\nIC_MONEY,vertical\nWC_SWORD_1H,vertical\n";
// A weapon's ammo_type names the class it shoots: crossbow names WC_BOLT, the class of bolts, so
// arrows of WC_ARROW do not fit. Rows with pack 1 can be stacked. Money has no slot to be worn in.
constexpr char kSubclasses[] =
    "@head,item_class,pack,slot_name_1,ammo_type\n"
    "crossbow,WC_CROSSBOW,0,SLOT_WEAPON,WC_BOLT\n"
    "bow,WC_BOW,0,SLOT_WEAPON,WC_ARROW\n"
    "bolts,WC_BOLT,1,SLOT_AMMO,\n"
    "arrows,WC_ARROW,1,SLOT_AMMO,\n"
    "ring,IC_RING,0,SLOT_RING,\n"
    "blade,WC_SWORD_1H,0,SLOT_WEAPON,\n"
    "money,IC_MONEY,1,,\n";
// heavy_sword is the one row with a requirement, 50 in STR, which the requirement test relies on
// the hero not meeting.
constexpr char kItems[] =
    "@head,item_subclass,item_price,Color,use_char_required,use_char_value\n"
    "crossbow,crossbow,10,WHITE,,\n"
    "bow,bow,10,WHITE,,\n"
    "bolts,bolts,1,WHITE,,\n"
    "arrows,arrows,1,WHITE,,\n"
    "ring,ring,5,WHITE,,\n"
    "sword,blade,5,WHITE,,\n"
    "heavy_sword,blade,5,WHITE,STR,50\n"
    "money,money,1,WHITE,,\n";

// The warning callback is a plain function without a context argument, so what it collects has to
// live outside the fixture.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

// Gives the tests a hero with an empty inventory in a played world. Held() puts an item straight
// into the inventory and Ground() lays one beside the hero, so a test can start from either side
// of a pick or a drop and then compare slots, counts and messages.
class ServerInventoryTest : public GameServerTest {
 protected:
  void SetUp() override {
    // Needed before the game starts, so that world 0 is made as the ServerWorld_c that the cast
    // below asks for.
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    // The tests count on slot 0 being the first free one and on exact item counts, so whatever the
    // hero started with is removed.
    ClearInventory();
    TakeLines();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    // The callback is taken off before the cleanup, so warnings raised there are not collected.
    // The items then go before the tables whose records they were made from. The generator is
    // stopped here although a single test starts it.
    g_WarningCallbacks.Unregister(CollectWarning);
    ClearInventory();
    ItemGeneratorStop();
    ServerItemsRelease(Game());
    ItemTablesFree();
    GameServerTest::TearDown();
  }
  // Destroys whatever is in slot 0 until that slot is empty. This clears everything because the
  // inventory is kept packed: the items behind move down when one is removed.
  void ClearInventory() {
    while (rpgServerItem_c* item = m_pHero->m_apInventory[0]) m_pHero->DestroyItem(Game(), item);
  }
  int32_t HeroId() const { return static_cast<int32_t>(m_pHero->m_uNetworkId); }
  // An item of the record on the ground of the hero's world.
  rpgServerItem_c* Ground(const char* name, int32_t count = 0) {
    rpgServerItem_c* item = CreateServerItemByName(Game(), name, 0, count);
    if (!item) return nullptr;
    item->MoveTo(m_pHero->GetPosition());
    // The world holds a reference of its own besides the one the item rules have. It is added
    // before the item goes in, as leaving the world gives one up.
    item->AddRef();
    m_pWorld->AddObject(static_cast<ServerObject_c*>(item));
    return item;
  }
  // An item of the record in the hero's inventory.
  rpgServerItem_c* Held(const char* name, int32_t count = 0) {
    rpgServerItem_c* item = CreateServerItemByName(Game(), name, 0, count);
    EXPECT_NE(item, nullptr) << name;
    if (!item) return nullptr;
    // The owner is set by hand because this way in bypasses PickItem().
    item->SetOwner(m_pHero);
    EXPECT_TRUE(m_pHero->AddToInventory(item));
    return item;
  }
  // Gives -1 for an item that is not held, which the drop test uses to see that the item has left.
  int32_t Slot(const rpgServerItem_c* item) const { return m_pHero->FindInventorySlot(item); }

  rpgCharacter_c* m_pHero = nullptr;
  ServerWorld_c* m_pWorld = nullptr;
};

// The 5 arrows are added to the held 10, so the stack shows 15, one slot stays in use and the
// picked item itself is removed from the world and the item list. The message still names the old
// id, and -1 says that no new item came of it.
TEST_F(ServerInventoryTest, PickedArrowsJoinTheHeldStackAndLeaveTheWorld) {
  rpgServerItem_c* quiver = Held("arrows", 10);
  rpgServerItem_c* picked = Ground("arrows", 5);
  ASSERT_TRUE(quiver && picked);
  // Joining the stack ends the picked item's life in the game. Without this extra reference the
  // checks of its world pointer would read freed memory; the Release() at the end gives it back.
  picked->AddRef();  // the test's, to look at it after
  const int32_t pickedId = picked->m_iItemId;
  ASSERT_TRUE(m_pHero->PickItem(Game(), picked, 0, true));
  EXPECT_EQ(quiver->m_iCount, 15);
  EXPECT_EQ(m_pHero->GetCount(), 1);
  EXPECT_EQ(picked->m_pWorld, nullptr) << "out of the world";
  EXPECT_EQ(FindById(Game()->m_Items, static_cast<uint32_t>(pickedId)), nullptr);
  NetMsgPickDropItem_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PICKDROP_ITEM, &told));
  EXPECT_EQ(told.m_iItem, pickedId);
  EXPECT_EQ(told.m_iCount, 0);
  EXPECT_EQ(told.m_iNewItem, -1);
  EXPECT_EQ(told.m_bLast, 1);
  picked->Release();
}

TEST_F(ServerInventoryTest, AFullInventoryRefusesThePickAndTellsThePicker) {
  // Rings have pack 0, so each takes a slot of its own and the loop fills the inventory exactly.
  for (int32_t i = 0; i < kInventorySlots; ++i) ASSERT_NE(Held("ring"), nullptr);
  rpgServerItem_c* sword = Ground("sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_FALSE(m_pHero->PickItem(Game(), sword, 0, false));
  NetMsgPickDropFailed_t failed;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PICKDROP_FAILED, &failed));
  EXPECT_EQ(failed.m_iCharacter, HeroId());
  // The refusal must leave the item whole: no owner, and still in the world for another try.
  EXPECT_EQ(sword->m_iOwnerId, -1);
  EXPECT_EQ(sword->m_pWorld, m_pWorld) << "still on the ground";
}

TEST_F(ServerInventoryTest, PickedMoneyGoesToThePurseAndTheItemLeavesTheGame) {
  const int32_t before = m_pHero->GetMoney();
  rpgServerItem_c* coins = Ground("money", 50);
  ASSERT_NE(coins, nullptr);
  // The id is copied first because the pick destroys the coins, after which the pointer must not
  // be used.
  const int32_t id = coins->m_iItemId;
  ASSERT_TRUE(m_pHero->PickItem(Game(), coins, 0, false));
  EXPECT_EQ(m_pHero->GetMoney(), before + 50);
  EXPECT_EQ(m_pHero->GetCount(), 0);
  EXPECT_EQ(FindById(Game()->m_Items, static_cast<uint32_t>(id)), nullptr);
  NetMsgDestroyItem_t destroyed;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_DESTROY_ITEM, &destroyed));
  EXPECT_EQ(destroyed.m_iItem, id);
}

// From a stack of 10, a count of 3 splits: 7 stay in slot 0 and a new item with 3 lies on the
// ground. A count of 10 or of 0 drops the whole stack, and then the item on the ground is the very
// one that was held.
TEST_F(ServerInventoryTest, ADropOfPartOfAStackSplitsItAndAWholeDropLeavesTheSlot) {
  struct Case {
    int32_t count;
    bool split;
  } const cases[] = {{3, true}, {10, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    rpgServerItem_c* bolts = Held("bolts", 10);
    ASSERT_NE(bolts, nullptr);
    const int32_t id = bolts->m_iItemId;
    ToClient();
    rpgServerItem_c* onGround = nullptr;
    ASSERT_TRUE(m_pHero->DropItem(Game(), bolts, true, c.count, &onGround));
    ASSERT_NE(onGround, nullptr);
    NetMsgPickDropItem_t told;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PICKDROP_ITEM, &told));
    EXPECT_EQ(told.m_iItem, id);
    EXPECT_EQ(told.m_iCount, c.count);
    // The message names the item now lying there in both cases; after a whole drop that is the
    // same id as the dropped one.
    EXPECT_EQ(told.m_iNewItem, onGround->m_iItemId);
    EXPECT_EQ(onGround->m_iOwnerId, -1);
    EXPECT_EQ(onGround->m_pWorld, m_pWorld);
    if (c.split) {
      EXPECT_NE(onGround, bolts);
      EXPECT_EQ(bolts->m_iCount, 7);
      EXPECT_EQ(onGround->m_iCount, 3);
      EXPECT_EQ(Slot(bolts), 0) << "the stack stays";
      // The remaining 7 bolts are removed so the next case starts empty. After a whole drop there
      // is nothing left to remove.
      ClearInventory();
    } else {
      EXPECT_EQ(onGround, bolts);
      EXPECT_EQ(bolts->m_iCount, 10);
      EXPECT_EQ(Slot(bolts), -1);
    }
  }
}

// Slots and places are different things: m_aiPlace is indexed by inventory slot and holds the ring
// place, 0 or 1. A requested place of -1 lets the function choose, and the last argument says
// whether a worn ring may be taken off for it.
TEST_F(ServerInventoryTest, RingsTakeTwoPlacesAndMakingRoomFreesTheSecond) {
  rpgServerItem_c* rings[3] = {Held("ring"), Held("ring"), Held("ring")};
  for (int32_t i = 0; i < 2; ++i) {
    m_pHero->EquipFromSlot(i, -1, true, false);
    EXPECT_EQ(m_pHero->m_aiPlace[i], i);
    EXPECT_EQ(m_pHero->m_auEquipBits[i], kRpgEquipRing);
  }
  ToClient();
  // Without leave to make room the third ring is refused and the two worn ones stay as they are.
  m_pHero->EquipFromSlot(2, -1, true, false);
  EXPECT_EQ(m_pHero->m_auEquipBits[2], 0) << "both places taken";
  EXPECT_TRUE(ToClient().empty()) << "a refusal sends nothing";
  m_pHero->EquipFromSlot(2, -1, true, true);
  EXPECT_EQ(m_pHero->m_auEquipBits[1], 0) << "the ring at place 1 came off";
  EXPECT_EQ(m_pHero->m_aiPlace[2], 1);
  EXPECT_EQ(m_pHero->m_aiPlace[0], 0);
  // A given place is emptied for the newcomer.
  m_pHero->EquipFromSlot(1, 0, true, true);
  // The ring of slot 1 was asked for place 0, so the ring of slot 0 had to give it up. Place 1
  // still belongs to the ring of slot 2.
  EXPECT_EQ(m_pHero->m_auEquipBits[0], 0);
  EXPECT_EQ(m_pHero->m_aiPlace[1], 0);
  (void)rings;
  // Outside the slots nothing happens.
  m_pHero->EquipFromSlot(-1, -1, true, true);
  // kInventorySlots is the first index past the end; together with -1 it tests both edges of the
  // slot range.
  m_pHero->EquipFromSlot(kInventorySlots, -1, true, true);
  EXPECT_FALSE(m_pHero->UnequipSlot(kInventorySlots, true));
  EXPECT_FALSE(m_pHero->UnequipSlot(-1, true));
}

TEST_F(ServerInventoryTest, AmmunitionMustFitTheWornWeaponUnlessTheClientMakesRoom) {
  rpgServerItem_c* crossbow = Held("crossbow");
  rpgServerItem_c* arrows = Held("arrows", 10);
  rpgServerItem_c* bolts = Held("bolts", 10);
  ASSERT_TRUE(crossbow && arrows && bolts);
  m_pHero->EquipFromSlot(Slot(arrows), -1, false, false);
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(arrows)], kRpgEquipAmmunition) << "no weapon worn";
  // Takes the arrows off again, so the refusal below comes from the crossbow and not from arrows
  // already worn.
  m_pHero->UnequipSlot(Slot(arrows), false);
  m_pHero->EquipFromSlot(Slot(crossbow), -1, false, false);
  // The weapon kind follows what is worn: 2 with the crossbow, back to 1 once it comes off.
  EXPECT_EQ(m_pHero->m_iWeaponKind, 2);
  m_pHero->EquipFromSlot(Slot(arrows), -1, false, false);
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(arrows)], 0) << "arrows do not fit a crossbow";
  m_pHero->EquipFromSlot(Slot(bolts), -1, false, false);
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(bolts)], kRpgEquipAmmunition);
  // The crossbow is still worn, so the arrows still do not fit. The last argument both skips that
  // check and takes the bolts off to free the place.
  m_pHero->EquipFromSlot(Slot(arrows), -1, false, true);
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(arrows)], kRpgEquipAmmunition) << "making room skips the check";
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(bolts)], 0);
  m_pHero->UnequipSlot(Slot(crossbow), true);
  EXPECT_EQ(m_pHero->m_iWeaponKind, 1) << "the last weapon came off";
}

TEST_F(ServerInventoryTest, AWornItemThePlayerMayNoLongerUseComesOffAndItsQuickSlotBecomesTheAttack) {
  rpgServerItem_c* sword = Held("heavy_sword");
  ASSERT_NE(sword, nullptr);
  sword->m_bFlag = 1;
  // Equip() puts the sword on in spite of its requirement, which gives CheckItemRequirements()
  // something to take off.
  ASSERT_TRUE(m_pHero->Equip(Slot(sword), 0));
  m_pHero->m_bHasQuickSlots = 1;
  m_pHero->m_iCurrentSpellSlot = 0;
  // The third value of a quick slot holds the item's id, which is how the check finds the slot
  // belonging to the sword it removes.
  m_pHero->m_aaiSpellBelt[0][2] = sword->m_iItemId;
  m_pHero->m_aaiSpellBelt[0][3] = 4;
  m_pHero->m_iClass = RPG_CLASS_HERO;
  ToClient();
  m_pHero->CheckItemRequirements();
  EXPECT_EQ(sword->m_bFlag, 0) << "strength 50 is not met";
  EXPECT_EQ(m_pHero->m_auEquipBits[Slot(sword)], 0);
  // The whole entry is rewritten, not just the item id: it ends as 5, 1, -1, 1, so the earlier 4
  // in the last place is gone too.
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[0][0], 5);
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[0][1], 1);
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[0][2], -1);
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[0][3], 1);
  // The change is told in two messages, one for the quick slot and one for the item coming off, so
  // both are looked for in the same batch.
  const std::vector<Bytes> packets = ToClient();
  NetMsgSpellComboSet_t combo;
  ASSERT_TRUE(Unpack(packets, NET_MSG_SPELL_COMBO_SET, &combo));
  EXPECT_EQ(combo.m_iSlot, 0);
  NetMsgEquipItem_t off;
  ASSERT_TRUE(Unpack(packets, NET_MSG_EQUIP_ITEM, &off));
  EXPECT_EQ(off.m_bEquip, 0);
}

// The kit makes three items, but the money goes to the purse and is not counted, so AddItem()
// reports 2 and two slots are filled.
TEST_F(ServerInventoryTest, GeneratedMoneyGoesToThePurseAndTheStartingItemsAreWorn) {
  ItemGeneratorStart();
  ASSERT_NE(ItemGenerator(), nullptr);
  const std::string script =
      "function kit() Generate.CreateItemByName('crossbow') Generate.CreatePackedItemByName('bolts', 20) "
      "Generate.CreatePackedItemByName('money', 50) end";
  LuaStateMachine_c* lua = ItemGenerator()->GetStateMachine();
  ASSERT_TRUE(lua->LoadBuffer(script.data(), script.size(), "@kit.lua"));
  ASSERT_TRUE(lua->Run());
  const int32_t before = m_pHero->GetMoney();
  const int32_t added = m_pHero->AddItem(Game(), -1, "kit", false, false);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(m_pHero->GetMoney(), before + 50) << "money never stays in an inventory";
  // Asserted rather than expected, because the next line goes through the first slot's pointer.
  ASSERT_EQ(m_pHero->GetCount(), 2);
  EXPECT_EQ(m_pHero->m_apInventory[0]->m_pWorld, m_pWorld) << "held items are in the world";
  // The callback texts are compared whole, so a change in the wording of this warning breaks the
  // test.
  EXPECT_NE(std::find(g_Warnings.begin(), g_Warnings.end(),
                      std::string("rpgCharacter_c::GenerateItems : money is generated in inventory")),
            g_Warnings.end());
}

// The first gift splits: 4 of 10 bolts leave and 6 stay. The second asks for 0, which means all,
// so the remaining 6 join the friend's 4 and he ends with 10 in one slot.
TEST_F(ServerInventoryTest, ItemsHandedOverByNameGoFromTheGiverToTheReceiver) {
  auto* friendly = new rpgCharacter_c(kGameServerNoId, "friend");
  friendly->m_pServer = Game();
  friendly->SetWorld(0);
  // The friend is created without a network id and gets one here. It has to happen before the
  // gift, since the items record the receiver's id as their owner.
  ASSERT_NE(Game()->KeepCharacter(friendly), kGameServerNoId);
  rpgServerItem_c* bolts = Held("bolts", 10);
  ASSERT_NE(bolts, nullptr);
  m_pHero->GiveItemsByName(Game(), friendly, "bolts", 4);
  EXPECT_EQ(bolts->m_iCount, 6) << "a larger stack gives n once";
  ASSERT_EQ(friendly->GetCount(), 1);
  EXPECT_EQ(friendly->m_apInventory[0]->m_iCount, 4);
  EXPECT_EQ(friendly->m_apInventory[0]->m_iOwnerId, static_cast<int32_t>(friendly->m_uNetworkId));
  m_pHero->GiveItemsByName(Game(), friendly, "bolts", 0);
  EXPECT_EQ(m_pHero->CountItemsByName("bolts"), 0);
  EXPECT_EQ(friendly->GetCount(), 1) << "the stacks joined";
  EXPECT_EQ(friendly->m_apInventory[0]->m_iCount, 10);
  // TearDown() empties the hero's inventory alone, so the friend's bolts are cleared here.
  friendly->ClearInventoryAndMoney(Game());
}
}  // namespace
