// ClientItemHandlersTest.cpp -- the client's item and trade handlers through the dispatcher, in a
// current level world: items made on the ground and in inventories, money, picks and drops with
// split stacks, failed picks, equipping, counts, destruction leaving the id table, and the trade's
// request, refusal and start for party members only.
#include <cstring>
#include <functional>

#include "HXWorld/TesselWorld.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "tests/net/handlers/CharacterRpgSupport.h"
#include "characters/Party.h"
#include "rpg/QuestTables.h"
#include "gameui/FloatingText.h"
#include "gameui/GameWindows.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/UIRecord.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/handlers/ClientCharacters.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "scene/SceneSpotlitObject.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "tools/WorldFixtures.h"

namespace {

// The fields not set here keep their defaults, and a test that needs more sets it on the result
// before registering it, as with the letter's note flag or the bow's ammunition class.
rpgItemClass_t Class(const char* name, bool stackable) {
  rpgItemClass_t itemClass;
  itemClass.m_szName = name;
  itemClass.m_bStackable = stackable;
  return itemClass;
}

// Each test starts from the same scene: an empty world made current, three registered item
// classes, and a party of ann (id 3, active) and bob (id 4). Tests dispatch records as the server
// would send them, then read the item table, the inventories, the interface counters and the
// messages sent back.
class ClientItemHandlersTest : public ClientHandlersTest {
 protected:
  // The object classes come before the world and its items, and the item classes before the first
  // message that names one. The interface records and the trading state are globals, so they are
  // reset here or one test's counts would show up in the next.
  void SetUp() override {
    ClientHandlersTest::SetUp();
    WorldFixtureRegisterClasses();
    new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    // What is registered is the address of the fixture's own members. A test can therefore change
    // a class in place, as the one that renames the potion does, and the table has to be cleared
    // before the fixture goes.
    for (const rpgItemClass_t* itemClass : {&m_Potion, &m_Sword, &m_Money}) rpgItemClassRegister(itemClass);
    ResetGameUIRecord();
    FloatingTextReset();
    UITrading() = {};
    m_pAnn = Member(3, "ann");
    m_pBob = Member(4, "bob");
    // The first to join is the active member; the server heard of the members' words.
    ASSERT_EQ(PartyGetActiveCharacter(), m_pAnn);
    // Reading the sent messages also empties them, so a bare call like this one marks the point
    // from which a test starts to count.
    Sent();
  }
  // Undoes the setup with the users of a thing going before the thing: members leave the party
  // before their reference is given up, the current world is unset before it is released, and the
  // scene classes are cleared last.
  void TearDown() override {
    for (Player_c* member : {m_pAnn, m_pBob}) {
      PartyRemove(member);
      member->Release();
    }
    PlayScreenDestroy();
    GetCommonMessageBox()->Reset();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    rpgItemClassesClear();
    ClientHandlersTest::TearDown();
    g_SceneObjectClasses.Clear();
  }

  // A living party member under the id: it joins selected.
  static Player_c* Member(int32_t id, const char* name) {
    auto* player = new Player_c(static_cast<uint32_t>(id), name);
    // The journal and health tests reach into this data, so a member needs it before the first
    // message.
    player->m_pRpgData = new rpgCharacterInfo_c;
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id), player));
    PartyAdd(player);
    return player;
  }
  // Null when the id is not in the table, which the tests use as the sign that an item was not
  // made or is gone. The cast checks nothing and relies on the items' table holding items alone.
  static hxItem_c* Item(int32_t id) {
    return static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id)));
  }
  // The message has no position, so an item that ends up on the ground for want of an owner lies
  // at x 0. A name longer than the field is cut by snprintf.
  static NetMsgItemCreateInventory_t InInventory(int32_t item, int32_t owner, int32_t count,
                                                 const char* name) {
    NetMsgItemCreateInventory_t r{NET_MSG_ITEM_CREATE_INVENTORY, item, owner, count, {}};
    std::snprintf(r.m_szItemName, sizeof(r.m_szItemName), "%s", name);
    return r;
  }
  // The position is fixed at x 5 and z 5, which is where the 5 in the expected values comes from.
  static NetMsgItemCreate_t OnGround(int32_t item, int32_t count, const char* name, int32_t kind) {
    NetMsgItemCreate_t r{NET_MSG_ITEM_CREATE, item, count, {5, 0, 5}, {}, kind};
    std::snprintf(r.m_szItemName, sizeof(r.m_szItemName), "%s", name);
    return r;
  }
  // The first 0 makes it a drop; a pick has 1 there. newItem is the id for the part split off a
  // stack and stays unused when the whole item goes.
  static NetMsgPickDropItem_t Drop(int32_t character, int32_t item, int32_t count, int32_t newItem) {
    return {NET_MSG_PICKDROP_ITEM, 0, 0, character, item, count, newItem, 0};
  }

  // Members and not locals, since the class table keeps pointing at them until TearDown clears it.
  rpgItemClass_t m_Potion = Class("life_potion", true), m_Sword = Class("sword", false),
                 m_Money = Class("money", true);
  TesselWorld_c* m_pWorld = nullptr;
  Player_c* m_pAnn = nullptr;
  Player_c* m_pBob = nullptr;
};

// Seven messages leave five items. Item 43 names an unregistered class and 46 asks for five of a
// class that does not stack, so neither gets an id in the table; the other five are checked one by
// one.
TEST_F(ClientItemHandlersTest, ItemsAreMadeOnTheGroundInInventoriesAndAsMoney) {
  Dispatch(OnGround(40, 1, "sword", ITEM_DROP_PLACED));
  Dispatch(OnGround(46, 5, "sword", ITEM_DROP_PLACED));
  Dispatch(InInventory(41, 3, 10, "life_potion"));
  Dispatch(InInventory(42, 99, 1, "sword"));  // no such owner: on the ground
  Dispatch(OnGround(43, 1, "no_such_item", ITEM_DROP_PLACED));
  // An unknown drop kind is logged but does not stop the item: 44 is still expected in the world
  // at x 5.
  Dispatch(OnGround(44, 1, "sword", 7));
  // A special drop carries its amount and place itself: 250 becomes the count of item 45, and the
  // 1 that opens the position becomes its x.
  Dispatch(NetMsgDropSpecialItem_t{NET_MSG_DROP_SPECIAL_ITEM, 3, 45, 0, {1, 0, 2}, 250, ITEM_DROP_PLACED});

  struct Case {
    int32_t id, count, owner;
    bool inWorld;
    float x;
  } const cases[] = {{40, 1, -1, true, 5},
                     {41, 10, 3, false, 0},
                     {42, 1, -1, true, 0},
                     {44, 1, -1, true, 5},
                     {45, 250, -1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    hxItem_c* item = Item(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_iNetworkId, c.id);
    EXPECT_EQ(item->m_iCount, c.count);
    EXPECT_EQ(item->m_iOwnerId, c.owner);
    EXPECT_EQ(item->IsLinked(), c.inWorld);
    // Only items in the world have a place worth checking; _41 is the x of the translation in a
    // D3DX matrix.
    if (c.inWorld) {
      EXPECT_FLOAT_EQ(item->GetTransform()._41, c.x);
    }
  }
  // Ann's inventory was empty, so the potion stack takes entry 0.
  EXPECT_EQ(m_pAnn->InventoryIndexOf(Item(41)), 0);
  EXPECT_EQ(Item(43), nullptr) << "an unknown class makes nothing";
  EXPECT_EQ(Item(46), nullptr) << "a sword does not stack";
  EXPECT_TRUE(Logged("\tUnknown drop type"));
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ITEMS), 5);
  EXPECT_EQ(GetGameUIRecord().m_iInventoryRefreshes, 1) << "the money of the active member";
  EXPECT_EQ(GetGameUIRecord().m_iItemLabelHides, 1);
}

// A drop smaller than the stack splits it and makes a new item; a drop of the full count moves the
// item itself. Both paths are run, then the split that fails, the empty drop and the drop during a
// trade.
TEST_F(ClientItemHandlersTest, DropsSplitStacksOrDropTheWholeItem) {
  Dispatch(InInventory(50, 3, 10, "life_potion"));
  Dispatch(InInventory(51, 3, 10, "life_potion"));
  Dispatch(InInventory(52, 3, 1, "sword"));
  // Moves ann away from the origin, so that x 7 on the dropped item can only have come from her
  // position.
  m_pAnn->m_afPosition[0] = 7.0f;

  // 3 of 10: the stack keeps 7, a new ground item of 3 takes the new id and the appearance.
  Item(50)->m_aiAppearance[0] = 11, Item(50)->m_aiAppearance[1] = 12;
  Dispatch(Drop(3, 50, 3, 60));
  ASSERT_NE(Item(60), nullptr);
  EXPECT_EQ(Item(50)->m_iCount, 7);
  EXPECT_EQ(m_pAnn->InventoryIndexOf(Item(50)), 0);
  EXPECT_EQ(Item(60)->m_iCount, 3);
  EXPECT_EQ(Item(60)->m_iOwnerId, -1);
  EXPECT_TRUE(Item(60)->IsLinked());
  EXPECT_FLOAT_EQ(Item(60)->GetTransform()._41, 7.0f);
  EXPECT_EQ(Item(60)->m_aiAppearance[0], 11);
  EXPECT_EQ(Item(60)->m_aiAppearance[1], 12);

  // 10 of 10 and the sword: the items themselves go to the ground.
  Dispatch(Drop(3, 51, 10, 61));
  Dispatch(Drop(3, 52, 1, 62));
  // Nothing was split, so the new ids the server offered are left without an item.
  EXPECT_EQ(Item(61), nullptr);
  EXPECT_EQ(Item(62), nullptr);
  for (int32_t id : {51, 52}) {
    EXPECT_EQ(m_pAnn->InventoryIndexOf(Item(id)), -1);
    EXPECT_EQ(Item(id)->m_iOwnerId, -1);
    EXPECT_TRUE(Item(id)->IsLinked());
  }
  // Three drops so far, three refreshes: the three inventory creations at the top add none.
  EXPECT_EQ(GetGameUIRecord().m_iDropPackDrops, 3);
  EXPECT_EQ(GetGameUIRecord().m_iInventoryRefreshes, 3);

  // A split whose new stack cannot be made keeps the whole count; a count of 0 drops nothing.
  m_Potion.m_szName = "renamed";
  // While the class has another name the new stack cannot be made. Item 50 must still hold 7; a
  // count of 5 would mean that two potions were taken off and lost.
  Dispatch(Drop(3, 50, 2, 63));
  EXPECT_EQ(Item(50)->m_iCount, 7);
  EXPECT_EQ(Item(63), nullptr);
  // The name goes back before the next drop, so that the empty drop is turned away for its count
  // and not for its class.
  m_Potion.m_szName = "life_potion";
  Dispatch(Drop(3, 50, 0, 64));
  EXPECT_EQ(Item(50)->m_iCount, 7);
  EXPECT_EQ(m_pAnn->InventoryIndexOf(Item(50)), 0);
  EXPECT_TRUE(Logged("\ta drop of 0 items drops nothing"));

  // While trading the player's trading window follows.
  PlayScreenCreate()->m_iWindowState = PLAYSCREEN_TRADING;
  // The five drops above ran outside the trading state and added nothing to this counter, so 1 is
  // the share of this drop alone.
  Dispatch(Drop(3, 50, 1, 65));
  EXPECT_EQ(GetGameUIRecord().m_iTradePlayerRefreshes, 1);
}

// One sword goes from the ground to bob, from bob to ann, on and off her body, and then takes a
// new count. After that each kind of message is sent with an id that does not exist.
TEST_F(ClientItemHandlersTest, PicksEquipsAndCountsFindTheirCharacterAndItem) {
  Dispatch(OnGround(70, 1, "sword", ITEM_DROP_PLACED));
  // The leading 1 makes it a pick, 4 is bob, 70 the item, and -1 says that no id for a split stack
  // comes with it.
  NetMsgPickDropItem_t pick{NET_MSG_PICKDROP_ITEM, 1, 0, 4, 70, 1, -1, 1};
  Dispatch(pick);
  // The pointer is kept over all that follows: a pick hands over the same object and does not make
  // a new one.
  hxItem_c* sword = Item(70);
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->m_iOwnerId, 4);
  EXPECT_FALSE(sword->IsLinked()) << "held by the inventory, out of the world";
  EXPECT_EQ(m_pBob->InventoryIndexOf(sword), 0);
  // The other member picks it: it has one holder.
  pick.m_iCharacter = 3;
  Dispatch(pick);
  EXPECT_EQ(m_pBob->InventoryIndexOf(sword), -1);
  EXPECT_EQ(m_pAnn->InventoryIndexOf(sword), 0);

  // The place worn is kept in the inventory entry's value, and -1 there means carried but not
  // worn. Taking the sword off writes -1 although the message still says 6.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 70, 6});
  EXPECT_EQ(m_pAnn->m_aInventory[0].m_iValue, 6);
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 3, 70, 6});
  EXPECT_EQ(m_pAnn->m_aInventory[0].m_iValue, -1);
  // Not held by bob: index -1 changes nothing.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 4, 70, 2});
  for (const CharacterInventoryEntry_t& entry : m_pBob->m_aInventory) EXPECT_EQ(entry.m_iValue, -1);
  // The count is taken as the server gives it: 4 is set even on a sword, whose class does not
  // stack. Only creation asks the class.
  Dispatch(NetMsgSetItemCount_t{NET_MSG_SET_ITEM_COUNT, 70, 4});
  EXPECT_EQ(sword->m_iCount, 4);

  // Each row has one wrong id, so the line logged tells which of the two lookups failed.
  struct Refusal {
    int32_t character, item;
    const char* line;
  } const refusals[] = {{99, 70, "\tunknown character id"}, {3, 99, "\tunknown item id"}};
  for (const Refusal& r : refusals) {
    // Cleared for each row, or the line of the row before could satisfy the check.
    Lines().clear();
    Dispatch(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, r.character, r.item, 1, -1, 0});
    Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, r.character, r.item, 1});
    EXPECT_TRUE(Logged(r.line));
  }
  Dispatch(NetMsgSetItemCount_t{NET_MSG_SET_ITEM_COUNT, 99, 4});
  EXPECT_TRUE(Logged("\tunknown item id"));
}

TEST_F(ClientItemHandlersTest, ADestroyedItemLeavesItsTableAndALaterMessageFindsNothing) {
  Dispatch(OnGround(80, 1, "sword", ITEM_DROP_PLACED));
  Dispatch(InInventory(81, 3, 1, "sword"));
  // The extra reference keeps the object alive past its destruction, so its state can still be
  // read and the id is seen to leave the table without waiting for the last holder.
  Item(80)->AddRef();  // someone else still holds the ground item
  // Fetched before the destroy message, as the table no longer finds the item afterwards.
  hxItem_c* kept = Item(80);
  Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, 80});
  Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, 81});
  EXPECT_FALSE(kept->IsLinked());
  EXPECT_EQ(Item(80), nullptr) << "gone from the table though still held";
  EXPECT_EQ(Item(81), nullptr);
  EXPECT_EQ(m_pAnn->m_aInventory[0].m_pItem, nullptr) << "the owner's entry is free again";
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ITEMS), 0);
  kept->Release();
  // Empties the log first, so that the line looked for below comes from the two messages to the
  // dead id.
  Lines().clear();
  Dispatch(NetMsgSetItemCount_t{NET_MSG_SET_ITEM_COUNT, 81, 2});
  Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, 81});
  EXPECT_TRUE(Logged("\tunknown item id"));
  // An item that goes any other way leaves the table too.
  Dispatch(OnGround(82, 1, "sword", ITEM_DROP_PLACED));
  // Here the world removes the item without any message, so leaving the table has to be tied to
  // the item itself and not to the destroy handler.
  m_pWorld->DeleteObject(Item(82));
  EXPECT_EQ(Item(82), nullptr);
}

TEST_F(ClientItemHandlersTest, AnItemThatComesToRestTellsTheServerWhereItLies) {
  // The item reports its rest through this pointer; while it is null there is nobody to tell the
  // server.
  ASSERT_NE(g_pfnItemSettled, nullptr) << "the handlers fill the items' rest";
  Dispatch(OnGround(84, 1, "sword", ITEM_DROP_PLACED));
  hxItem_c* item = Item(84);
  ASSERT_NE(item, nullptr);
  D3DXMATRIX rest;
  D3DXMatrixRotationY(&rest, 1.25f);
  // The translation is set after the rotation because D3DXMatrixRotationY writes the whole matrix
  // and would wipe it.
  rest._41 = 6.0f;
  rest._42 = 0.5f;
  rest._43 = 7.0f;
  item->SetTransform(rest);
  Sent();
  item->OnSettled();
  NetMsgItemPosition_t told{NET_MSG_ITEM_POSITION, 84, kItemPositionValues, {}};
  // The message carries the item's whole matrix, 64 bytes in memory order, so rotation and place
  // reach the server together.
  std::memcpy(told.m_afValues, &rest, sizeof(rest));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Packed(told));
}

// A note is shown only when the item's class is noted, the active member carries it and she has a
// journal. The first row meets all three, and each later row takes one condition away.
TEST_F(ClientItemHandlersTest, ANotedItemOfTheActiveMemberWithAJournalIsNotedAsItGoes) {
  ASSERT_NE(PlayScreenCreate(), nullptr);
  rpgItemClass_t letter = Class("letter", false);
  letter.m_bNote = 1;
  letter.m_szDisplayName = "sealed letter";
  ASSERT_TRUE(rpgItemClassRegister(&letter));
  // Both %n are replaced by the class's display name, giving "The sealed letter is lost: no sealed
  // letter". The doubled percent sign comes out doubled, which shows that the text is not run
  // through printf formatting.
  QuestNoteAdd(
      {4, String_T<32>("item_destroyed"), String_T<64>("The %n is lost: no %n, 100%% gone"), 1, 0xFFFFFFFFu});
  test::RpgDataOf(m_pAnn)->m_pJournal = std::make_unique<QuestJournal_c>();
  // Bob keeps his journal through all rows, so his letter goes unshown because he is not the
  // active member and not for want of a journal.
  test::RpgDataOf(m_pBob)->m_pJournal = std::make_unique<QuestJournal_c>();
  UINotifyer_c& notifier = GetPlayScreen()->m_Notifyer;
  struct Case {
    const char* what;
    int32_t owner;
    const char* item;
    bool journal;
    bool onGround;
    const char* shown;
  } const cases[] = {
      {"the active member's letter", 3, "letter", true, false,
       "The sealed letter is lost: no sealed letter, 100%% gone"},
      {"a sword is not noted", 3, "sword", true, false, nullptr},
      {"another member's letter", 4, "letter", true, false, nullptr},
      {"no journal", 3, "letter", false, false, nullptr},
      {"a letter on the ground", 3, "letter", true, true, nullptr},
  };
  int32_t id = 90;
  for (const Case& c : cases) {
    notifier.m_Messages.Empty();
    // Ann's journal is made anew or taken away in each row, so no row depends on the one before.
    test::RpgDataOf(m_pAnn)->m_pJournal.reset(c.journal ? new QuestJournal_c : nullptr);
    if (c.onGround)
      Dispatch(OnGround(id, 1, c.item, ITEM_DROP_PLACED));
    else
      Dispatch(InInventory(id, c.owner, 1, c.item));
    ASSERT_NE(Item(id), nullptr) << c.what;
    Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, id});
    // The step to the next id sits inside the check, which gives each row an id of its own: 90 to
    // 94, with 95 left for the last part.
    EXPECT_EQ(Item(id++), nullptr) << c.what;
    ASSERT_EQ(notifier.m_Messages.Count(), c.shown ? 1 : 0) << c.what;
    if (c.shown) {
      EXPECT_STREQ(notifier.m_Messages[0].m_szText.Get(), c.shown) << c.what;
    }
  }
  // Without the note nothing is shown.
  QuestTablesClear();
  notifier.m_Messages.Empty();
  // The last row left ann with a journal and the letter is hers, so the missing note is the one
  // thing that differs from the row that showed a text.
  Dispatch(InInventory(id, 3, 1, "letter"));
  Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, id});
  EXPECT_EQ(notifier.m_Messages.Count(), 0);
}

TEST_F(ClientItemHandlersTest, AFailedPickIsShownForTheActiveMemberOnly) {
  // Bob is in the party but not active, so his failure brings no text.
  Dispatch(NetMsgPickDropFailed_t{NET_MSG_PICKDROP_FAILED, 4});
  EXPECT_EQ(FloatingTextCount(), 0);
  Dispatch(NetMsgPickDropFailed_t{NET_MSG_PICKDROP_FAILED, 3});
  ASSERT_EQ(FloatingTextCount(), 1);
  const FloatingTextRequest_t& text = LastFloatingText();
  EXPECT_EQ(text.m_iKind, 4);
  EXPECT_EQ(text.m_uColour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(text.m_fDisplayTime, 10.0f);
  // Both failures reset the drop pack, bob's included; only the text is kept to the active member.
  EXPECT_EQ(GetGameUIRecord().m_iDropPackResets, 2);
}

TEST_F(ClientItemHandlersTest, TradeRequestsAnswersAndStartsConcernOnlyTradingPartyMembers) {
  // Registered as a character but not added to the party: the handler can find him by id, and it
  // is his missing membership that makes it ignore him.
  auto* stranger = new Player_c(9, "stranger");
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 9, stranger));
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  // The common box lives for the process: count only what this test shows.
  const int32_t shownBefore = box->m_iShown;
  PlayScreenCreate();

  // Outside the party, dug in, not selected or dead: nothing.
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 20, 9});
  // Each bar is lifted before the next is set, so one reason at a time stands against the request.
  m_pBob->m_bDugIn = 1;
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 20, 4});
  m_pBob->m_bDugIn = 0;
  m_pBob->m_uPartyFlags &= ~NPC_PARTY_SELECTED;
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 20, 4});
  m_pBob->m_uPartyFlags |= NPC_PARTY_SELECTED;
  ClientCharacterRpg(m_pBob)->m_fHealth = 0.0f;
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 20, 4});
  ClientCharacterRpg(m_pBob)->m_fHealth = 10.0f;
  EXPECT_EQ(box->m_iShown, shownBefore);
  // These requests are dropped without a word to the server, unlike the one that arrives outside
  // the game state, which is refused with a message.
  EXPECT_TRUE(Sent().empty());

  // Asked in the game state; the answer goes to the server.
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 20, 4});
  ASSERT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szText.Get(), "Wanna trade?");
  EXPECT_STREQ(box->m_szTitle.Get(), "Incoming trade request");
  box->Answer(1);
  // The player's no is the refusal.
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 22, 4});
  ASSERT_TRUE(box->IsVisible());
  box->Answer(0);
  EXPECT_FALSE(box->IsVisible());
  // Refused at once outside it.
  GetPlayScreen()->m_iWindowState = PLAYSCREEN_MENU;
  Dispatch(NetMsgTradePair_t{NET_MSG_TRADE_REQUEST, 21, 4});
  EXPECT_FALSE(box->IsVisible());
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  // The three askers have different ids, so each answer can be matched to its request. In the
  // packed bytes the answer stands ahead of the two ids, while the record has it last.
  EXPECT_EQ(sent[0], (Bytes{14, NET_MSG_TRADE_ACCEPT_DENY, 1, 20, 4})) << "accepted";
  EXPECT_EQ(sent[1], (Bytes{14, NET_MSG_TRADE_ACCEPT_DENY, 0, 22, 4})) << "answered no";
  EXPECT_EQ(sent[2], (Bytes{14, NET_MSG_TRADE_ACCEPT_DENY, 0, 21, 4})) << "refused";
  GetPlayScreen()->m_iWindowState = PLAYSCREEN_GAME;

  // A refusal is shown to a trading member only.
  Dispatch(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, 9, 3, 0});
  Dispatch(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, 3, 9, 1});
  // The first message has ann's id in the second place and the second carries flag 1, so neither
  // shows a text. It takes a member's id in the first place and a flag of 0.
  EXPECT_EQ(FloatingTextCount(), 0);
  Dispatch(NetMsgTradePairFlag_t{NET_MSG_TRADE_ACCEPT_DENY, 3, 9, 0});
  EXPECT_EQ(FloatingTextCount(), 1);

  // The start opens the trading windows for either id of a trading member.
  Dispatch(NetMsgTradingStart_t{NET_MSG_TRADING_START, 9, 20, 1, 1});
  EXPECT_EQ(GetPlayScreen()->m_iWindowState, PLAYSCREEN_GAME);
  EXPECT_EQ(GetGameUIRecord().m_iTradeMerchantRefreshes, 0);
  // An open inventory window is put there so that its closing can be seen in the closed count when
  // trading begins.
  GetPlayScreen()->m_iOpenWindow = PLAYSCREEN_WINDOW_INVENTORY;
  Dispatch(NetMsgTradingStart_t{NET_MSG_TRADING_START, 9, 4, 0, 0});
  EXPECT_EQ(GetPlayScreen()->m_iWindowState, PLAYSCREEN_TRADING);
  EXPECT_EQ(GetPlayScreen()->m_iOpenWindow, PLAYSCREEN_WINDOW_TRADING);
  EXPECT_EQ(GetPlayScreen()->m_aiClosed[PLAYSCREEN_WINDOW_INVENTORY], 1);
  // Bob's id came second in the message, and the partner is the other one, 9.
  EXPECT_EQ(UITrading().m_iPartner, 9);
  EXPECT_EQ(GetGameUIRecord().m_iTradeMerchantRefreshes, 1);
  // The id goes first, so that the table does not point at a character that has been released.
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 9);
  stranger->Release();
}

// The ammunition place's subclass: what it holds is ammunition.
const ItemSubclassRecord_t* AmmunitionSubclass() {
  // One static record, filled on the first call, so the pointer handed to the item classes stays
  // good for the whole run.
  static const ItemSubclassRecord_t kAmmunition = [] {
    ItemSubclassRecord_t record;
    record.m_szName = "ammunition";
    record.m_uSlots = kRpgEquipAmmunition;
    return record;
  }();
  return &kAmmunition;
}

// value is the kind an item is and fires the kind a weapon needs; they are meant to meet. The bow
// fires 0x40000, which is the arrows' value, while the bolts' 0x80000 does not match.
rpgItemClass_t ClassOf(const char* name, uint32_t value, uint32_t fires = 0, bool ammunition = false) {
  rpgItemClass_t itemClass = Class(name, false);
  itemClass.m_uClass = value;
  itemClass.m_uAmmunitionClass = fires;
  if (ammunition) itemClass.m_pSubclass = AmmunitionSubclass();
  return itemClass;
}

TEST_F(ClientItemHandlersTest, EquippingAWeaponBringsItsAmmunitionAndRefusesAnotherKind) {
  // The bow fires what its class names; the arrows and bolts are ammunition by their subclass.
  static const rpgItemClass_t kBow = ClassOf("bow", 0x800, 0x40000), kArrows = ClassOf("arrows", 0x40000, 0, true),
                              kBolts = ClassOf("bolts", 0x80000, 0, true), kRing = ClassOf("ring", 0x40000002u);
  // These classes are static because the table keeps their addresses and is cleared only in
  // TearDown, after the test body has returned.
  for (const rpgItemClass_t* itemClass : {&kBow, &kArrows, &kBolts, &kRing}) rpgItemClassRegister(itemClass);
  m_pAnn->m_bPlayer = 1;
  const char* const names[] = {"bow", "arrows", "bolts", "ring", "ring"};
  // Ids follow the order of the names: 90 bow, 91 arrows, 92 bolts, 93 and 94 the rings. The
  // arrows come before the bolts in the inventory.
  for (int32_t i = 0; i < 5; ++i) Dispatch(InInventory(90 + i, 3, 1, names[i]));
  hxItem_c* bow = Item(90);
  hxItem_c* arrows = Item(91);
  ASSERT_NE(bow, nullptr);
  ASSERT_NE(Item(94), nullptr);
  // The request expected from EquipItem for ann. The test plays the server's side itself by
  // dispatching equip messages wherever an item has to count as worn.
  const auto equip = [](int32_t item, bool on, int32_t place) {
    return Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, static_cast<uint8_t>(on ? 1 : 0), 3, item, place});
  };
  Sent();

  // Without ammunition the bow brings the first arrows the member carries.
  EXPECT_TRUE(EquipItem(m_pAnn, bow, -1, true, false));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{equip(90, true, -1), equip(91, true, -1)}));
  // Already worn: asked for nothing.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 90, 6});
  EXPECT_TRUE(EquipItem(m_pAnn, bow, -1, true, false));
  // No ammunition is worn at this point, yet none is asked for: a weapon already on ends the
  // matter before ammunition is looked at. The call still returns true, while a refusal returns
  // false.
  EXPECT_TRUE(Sent().empty());
  // Takes the bow off again, or the next call would stop at "already worn" and not reach the
  // bolts.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 3, 90, 6});

  // Bolts worn: the bow is refused with the box, and the server hears nothing.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 92, 2});
  const int32_t shown = GetCommonMessageBox()->m_iShown;
  EXPECT_FALSE(EquipItem(m_pAnn, bow, -1, true, false));
  EXPECT_EQ(GetCommonMessageBox()->m_iShown, shown + 1);
  EXPECT_TRUE(Sent().empty());
  // Arrows worn instead: the bow goes on alone.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 3, 92, 2});
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 91, 2});
  EXPECT_TRUE(EquipItem(m_pAnn, bow, -1, true, false));
  EXPECT_EQ(Sent(), std::vector<Bytes>{equip(90, true, -1)});

  // A second ring takes the ring place the first leaves free.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 93, 0});
  EXPECT_TRUE(EquipItem(m_pAnn, Item(94), -1, true, false));
  // The first ring sits in place 0, so the request names place 1 outright; the bow's requests
  // above went out with -1.
  EXPECT_EQ(Sent(), std::vector<Bytes>{equip(94, true, 1)});

  // Nothing to equip, or a member in another pers: no request.
  EXPECT_FALSE(EquipItem(m_pAnn, nullptr, -1, true, false));
  EXPECT_FALSE(EquipItem(nullptr, arrows, -1, true, false));
  m_pAnn->m_OwnPersName = "wolf";
  EXPECT_FALSE(EquipItem(m_pAnn, arrows, -1, false, false));
  m_pAnn->m_OwnPersName = "";
  EXPECT_TRUE(Sent().empty());
}
}  // namespace

namespace {
TEST_F(ClientItemHandlersTest, AnItemLeavingAMembersInventoryLeavesItsQuickSlotsAndAmmunitionPutOnIsPreferred) {
  // The links are global and the test overwrites one of them, so the whole set is copied here and
  // put back at the end.
  const CharacterLinks_t kept = g_CharacterLinks;
  PlayerQuickSlotsInstall();
  // dynamic_cast gives null for an object that is not an item and for a null pointer alike; both
  // then count as fitting no slot.
  g_CharacterLinks.m_pfnItemEquipSlots = [](SceneObject_c* object) {
    const auto* item = dynamic_cast<const hxItem_c*>(object);
    return item ? ItemEquipSlots(item->m_pClass) : 0u;
  };
  static const rpgItemClass_t kArrows = ClassOf("arrows", 0x40000, 0, true);
  rpgItemClassRegister(&kArrows);
  Dispatch(InInventory(41, 3, 2, "life_potion"));
  Dispatch(InInventory(42, 3, 1, "sword"));
  Dispatch(InInventory(43, 3, 1, "sword"));
  Dispatch(InInventory(44, 3, 1, "arrows"));
  ASSERT_NE(Item(44), nullptr);
  // Four items go to four different slots, so the slot number in a message tells which item's
  // leaving caused it.
  ASSERT_TRUE(ApplyQuickSlot(m_pAnn, 2, QuickSlot_t{-1, -1, 41, QUICK_SLOT_ITEM_USE}));
  ASSERT_TRUE(ApplyQuickSlot(m_pAnn, 3, QuickSlot_t{-1, -1, 42, QUICK_SLOT_ITEM_EQUIP}));
  ASSERT_TRUE(ApplyQuickSlot(m_pAnn, 4, QuickSlot_t{-1, -1, 43, QUICK_SLOT_ITEM_EQUIP}));
  ASSERT_TRUE(ApplyQuickSlot(m_pAnn, 5, QuickSlot_t{-1, -1, 44, QUICK_SLOT_ITEM_READY}));
  Sent();
  // The weapon attack of a slot after the first, as the member asks the server for it.
  const auto weapon = [](int32_t slot) {
    return Packed(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, slot, kQuickSlotWeaponPage, 0, -1, -1});
  };
  NetMsgPickDropItem_t toBob = {NET_MSG_PICKDROP_ITEM, 1, 0, 4, 43, 1, -1, 0};
  // The step is stored as a function and run inside the loop, so what it sends is read before the
  // next step begins.
  struct Case_t {
    const char* what;
    std::function<void()> leave;
    std::vector<Bytes> sent;
  } const cases[] = {
      {"destroyed", [&] { Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, 41}); }, {weapon(2)}},
      {"dropped", [&] { Dispatch(Drop(3, 42, 1, -1)); }, {weapon(3)}},
      {"handed to bob", [&] { Dispatch(toBob); }, {weapon(4)}},
      {"gone already", [&] { Dispatch(NetMsgDestroyItem_t{NET_MSG_DESTROY_ITEM, 41}); }, {}},
  };
  // The order matters: the last row repeats the destruction of 41, which the first row has already
  // carried out, and so nothing is sent.
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave();
    EXPECT_EQ(Sent(), c.sent);
  }
  EXPECT_EQ(m_pBob->InventoryIndexOf(Item(43)), 0) << "bob holds it; his slots never held it";

  // Ammunition put on is the preferred one; it gives the out-of-ammunition pause back, as no
  // selected spell lacks it any more. A sword put on leaves both alone.
  m_pAnn->m_bPauseNoAmmoDone = 1;
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 44, 2});
  EXPECT_EQ(m_pAnn->m_iPreferredAmmoId, 44);
  EXPECT_EQ(m_pAnn->m_bPauseNoAmmoDone, 0);
  m_pAnn->m_bPauseNoAmmoDone = 1;
  // A new sword is needed, since ann's other two were dropped and handed over above.
  Dispatch(InInventory(45, 3, 1, "sword"));
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 3, 45, 1});
  EXPECT_EQ(m_pAnn->m_iPreferredAmmoId, 44);
  EXPECT_EQ(m_pAnn->m_bPauseNoAmmoDone, 1);
  // The flag was raised again before the sword and the sword left it at 1, so the 0 below is the
  // work of taking the arrows off.
  Dispatch(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 3, 44, 2});
  EXPECT_EQ(m_pAnn->m_bPauseNoAmmoDone, 0) << "taken off too";
  g_CharacterLinks = kept;
}
}  // namespace
