// TradingWindowsTest.cpp -- the merchant's and the player's trading windows on the game's own
// layouts: the deals they send (pick/drop pairs and the bill), the money and room checks, stacks
// through the transfer box, the confirmations of dragged items, the drops each window takes, the
// trade's ends and its move to another character.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GameControls.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/GamePause.h"
#include "gameui/InventoryWindow.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/MessageBox.h"
#include "gameui/TradingWindows.h"
#include "gameui/UITables.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameWidgets.h"

namespace {

// Reads a media file of the source tree itself, so the tests run on the layouts and texts the game
// uses. A renamed widget or a reworded text under media/ can therefore break expectations here
// without any change in code.
std::string MediaFile(const char* name) { return test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/" + name); }

// A window of a drag kind only, as the other side of a drop.
class Window_c : public mq::UIDragDropCapable_i {
 public:
  // Two windows meet in a drop through the kind alone here: the constructor's number comes back
  // from GetDragDropKind(), which lets a test play the doll (4) or the inventory (1) without
  // building either.
  explicit Window_c(uint32_t kind) : m_uKind(kind) {}
  uint32_t GetDragDropKind() override { return m_uKind; }
  uint32_t m_uKind;
};

// Network ids. The characters are registered under them, the windows are bound by them and the
// expected messages carry them.
constexpr uint32_t kHero = 7, kFriend = 8, kMerchant = 20;
// The two prices differ so that a total shows which goods it came from: three swords make 90,
// twenty arrows make 140.
constexpr int32_t kSwordPrice = 30, kArrowPrice = 7;

// Builds a party of two and a merchant, creates both windows and drives them by calling their
// methods directly. What the windows send is read with Sent(), which hands over the messages
// gathered since its last call and leaves none behind, so where a test calls it decides which
// messages it sees. The server is not simulated: a deal sends its messages but moves no item,
// unless a test plays the answer itself through UIDropPackItemDropped() or Dispatch().
class TradingWindowsTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // The layouts have to be in place before DropPackBoxCreate() and TradingWindowsCreate() below,
    // which build their frames from them. The macro is needed because a failed ASSERT inside the
    // helper leaves just the helper, not SetUp().
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia("trading_windows", {{"mq_trading.ui", MediaFile("ui/mq_trading.ui")},
                                                                     {"mq_trade_inventory.ui", MediaFile("ui/mq_trade_inventory.ui")},
                                                                     {"mqtransfer.ui", MediaFile("ui/mqtransfer.ui")},
                                                                     {"mq_kukla.ui", MediaFile("ui/mq_kukla.ui")},
                                                                     {"mq_inventory.ui", MediaFile("ui/mq_inventory.ui")}}));
    const std::string texts = MediaFile("ui_localization.csv");
    ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
    // The class registry is global and outlives the test, so the class is added just when an
    // earlier test has not done so already.
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    // The configured character name is a global setting. It is saved before it is overwritten and
    // TearDown() writes it back; "hero" is the name given to the party member kHero below.
    std::snprintf(m_szSavedHero, sizeof(m_szSavedHero), "%s", g_EngineSettings.m_szClCharacter);
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "hero");
    m_Swords.m_szName = "swords";
    m_Sword.m_uClass = 0x2;
    m_Sword.m_szName = "sword";
    m_Sword.m_szDisplayName = "Sword";
    m_Sword.m_pSubclass = &m_Swords;
    m_Sword.m_iPrice = kSwordPrice;
    m_ArrowsSubclass.m_szName = "arrows";
    // The pack flag sits on the subclass, not on the item record. It sets the arrows apart from
    // the swords, which have no such flag and are dealt without asking for an amount.
    m_ArrowsSubclass.m_bPack = 1;
    m_Arrows.m_uClass = 0x3;
    m_Arrows.m_szName = "arrows";
    m_Arrows.m_szDisplayName = "Arrows";
    m_Arrows.m_pSubclass = &m_ArrowsSubclass;
    m_Arrows.m_iPrice = kArrowPrice;
    // The trader class is what tells the merchant from the hero, whose rules get no record at all.
    // The refusal texts for a full bag differ accordingly.
    m_TraderRecord.m_iClass = RPG_CLASS_TRADER;
    // The hero has to come first: SetMoney() and PartySetActive() below take m_apCharacters[0] to
    // be the hero, and the switching test takes index 1 to be the friend.
    for (uint32_t id : {kHero, kFriend}) {
      auto* member = new Player_c(id, id == kHero ? "hero" : "friend");
      member->m_pRpgData = Rules(nullptr);
      ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, member));
      PartyAdd(member);
      m_apCharacters.push_back(member);
    }
    auto* merchant = new NPC_c(kMerchant, "smith");
    merchant->m_pRpgData = Rules(&m_TraderRecord);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, kMerchant, merchant));
    m_apCharacters.push_back(merchant);
    PartySetActive(m_apCharacters[0]);
    SetMoney(1000);
    DropPackBoxCreate();
    TradingWindowsCreate();
    m_pMerchant = GetTradeMerchantWindow();
    m_pPlayer = GetTradePlayerWindow();
    ASSERT_NE(m_pMerchant, nullptr);
    ASSERT_NE(m_pPlayer, nullptr);
    ASSERT_NE(GetDropPackBox(), nullptr);
  }
  void TearDown() override {
    // Drag state, the message box listener, the panel link and the pause are globals, so they are
    // put back here, before the windows they may refer to are deleted.
    DragDropCancel(false);
    mq::DragDropSetPending(false);
    MessageBoxRegisterListener(nullptr);
    g_ControlsLinks.m_pfnCloseOpenPanel = nullptr;
    GamePauseReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    UILocalizationTableClear();
    LocalizedFormatResetWarnings();
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", m_szSavedHero);
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // By now the party is empty, so the references left to drop here are the fixture's own and
    // those of the bags.
    for (NPC_c* character : m_apCharacters) {
      // The slot is set to null before its item is released, so the character never holds a
      // pointer to an item that may already be gone when its own turn comes.
      for (CharacterInventoryEntry_t& entry : character->m_aInventory)
        if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
      // The id is read from the character, so this has to come before Release(), which may drop
      // the last reference.
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId);
      character->Release();
    }
    // Split stacks lie in no bag, so the loop above does not reach them. An item must be in a bag
    // or in m_apLoose, not in both, or it would be released twice.
    for (hxItem_c* item : m_apLoose) {
      ObjectIdUnregister(OBJECT_IDS_ITEMS, static_cast<uint32_t>(item->m_iNetworkId));
      item->Release();
    }
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // The record is kept by pointer, so it must outlive the character; m_TraderRecord does, being a
  // member of the fixture. Null stands for a character without a record, as the party members are.
  rpgCharacterInfo_c* Rules(const RpgCharacterRecord_t* record) {
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = 10.0f;
    rules->m_pCharacterRecord = record;
    return rules;
  }
  // The money is always the hero's, even after another character becomes active. The cast relies
  // on m_pRpgData having been made by Rules().
  void SetMoney(int32_t money) { static_cast<rpgCharacterInfo_c*>(m_apCharacters[0]->m_pRpgData)->m_iMoney = money; }
  // Returns the item with its first reference still held; Give() passes it on to a bag and Loose()
  // to m_apLoose. Ids must not repeat within a test. The registration is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  hxItem_c* NewItem(int32_t id, rpgItemClass_t* record, int32_t count) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    item->m_iCount = count;
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id), item));
    return item;
  }
  // An item in the character's bag at the inventory index.
  hxItem_c* Give(uint32_t character, int32_t index, int32_t id, rpgItemClass_t* record, int32_t count = 1) {
    hxItem_c* item = NewItem(id, record, count);
    // The -1 leaves the item unworn; the doll test sets m_iValue to 0 to make it worn. The index
    // should be free, as an item already there would be overwritten without being released.
    Character(character)->m_aInventory[index] = {-1, item};
    item->m_iOwnerId = static_cast<int32_t>(character);
    return item;
  }
  // An item on the ground (the transfer box's split).
  hxItem_c* Loose(int32_t id, rpgItemClass_t* record, int32_t count) {
    hxItem_c* item = NewItem(id, record, count);
    m_apLoose.push_back(item);
    return item;
  }
  // Returns null for an unknown id, and the callers use the result unchecked, so they must pass
  // one of the three ids registered in SetUp().
  NPC_c* Character(uint32_t id) {
    for (NPC_c* character : m_apCharacters)
      if (character->m_uNetworkId == id) return character;
    return nullptr;
  }
  // The trade with the merchant opened, nothing sent yet.
  void Open() {
    // Binding comes before showing, and both sides are checked: the merchant's window holds the
    // merchant and the player's window the active hero.
    TradingWindowsBind(static_cast<int32_t>(kMerchant));
    TradingWindowsShow();
    ASSERT_TRUE(m_pMerchant->IsVisible());
    ASSERT_TRUE(m_pPlayer->IsVisible());
    ASSERT_EQ(m_pMerchant->GetPlayerId(), kMerchant);
    ASSERT_EQ(m_pPlayer->GetPlayerId(), kHero);
    // Throws away what opening sent, and also the end messages of an earlier TradingWindowsHide(),
    // so a test that opens the trade again in a loop sees just its own deal.
    Sent();
  }
  // Builds the expected message for one half of a move: with pick false the character gives the
  // item up, with pick true it takes it. A deal is a false one for the seller followed by a true
  // one for the buyer. The comparison is byte for byte, so the fixed trailing fields count as
  // well.
  static Bytes Pick(bool pick, uint32_t character, int32_t item, int32_t value) {
    return Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, pick, false, static_cast<int32_t>(character), item,
                                       value, -1, false});
  }
  // In these tests the bill names the hero in both directions and its amount is positive; the last
  // flag alone says whether the hero sells (true) or buys (false).
  static Bytes Bill(uint32_t character, int32_t amount, bool sells) {
    return Packed(NetMsgTradingBill_t{NET_MSG_TRADING_BILL, static_cast<int32_t>(character), amount, sells});
  }
  // The partner comes first and the window's own character second, so the two windows of one trade
  // send mirrored pairs.
  static Bytes End(uint32_t partner, uint32_t own) {
    return Packed(NetMsgTradePair_t{NET_MSG_TRADING_END, static_cast<int32_t>(partner), static_cast<int32_t>(own)});
  }
  // The common box keeps its last text until it is reset, which is why tests call ClearInfo()
  // before an action whose silence or message they check.
  static std::string InfoText() { return GetCommonMessageBox()->m_szText.Get(); }
  static void ClearInfo() { GetCommonMessageBox()->Reset(); }
  UIDropPack_c* Box() { return GetDropPackBox(); }

  // As large as the setting itself, so saving and restoring cannot cut the name short.
  char m_szSavedHero[sizeof(g_EngineSettings.m_szClCharacter)] = {};
  // Items point at these records instead of copying them, so a test can change a price or a name
  // here and the items already made follow.
  ItemSubclassRecord_t m_Swords, m_ArrowsSubclass;
  rpgItemClass_t m_Sword, m_Arrows;
  RpgCharacterRecord_t m_TraderRecord;
  std::vector<NPC_c*> m_apCharacters;
  std::vector<hxItem_c*> m_apLoose;
  UITradeMerchant_c* m_pMerchant = nullptr;
  UITradePlayer_c* m_pPlayer = nullptr;
};

// The limit is inclusive: three swords cost 90, so 90 gold buys them and 89 does not.
TEST_F(TradingWindowsTest, BuyingIsRefusedOnlyWhenTheTotalIsAboveTheMainHerosMoney) {
  for (int32_t i = 0; i < 3; ++i) Give(kMerchant, i, 100 + i, &m_Sword);
  struct Case {
    int32_t m_iMoney;
    bool m_bBought;
  } const cases[] = {{3 * kSwordPrice, true}, {3 * kSwordPrice - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iMoney);
    SetMoney(c.m_iMoney);
    ClearInfo();
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int32_t i = 0; i < 3; ++i) m_pMerchant->ToggleSelection(i);
    EXPECT_STREQ(m_pMerchant->m_pPrice->m_szText, "90");
    // A refusal for lack of money reports the command as unhandled, while a refusal for lack of
    // room, tested further down, reports it as handled.
    const bool handled = m_pMerchant->OnCommand("btn_sell_text");
    const std::vector<Bytes> sent = Sent();
    if (c.m_bBought) {
      EXPECT_TRUE(handled);
      // Three items give three pairs of messages and one bill for the whole sum, 2 x 3 + 1 = 7.
      // The pairs follow the order of the selection.
      ASSERT_EQ(sent.size(), 7u);
      for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[2 * i], Pick(false, kMerchant, 100 + i, 1)) << "the merchant gives";
        EXPECT_EQ(sent[2 * i + 1], Pick(true, kHero, 100 + i, 1)) << "the hero takes";
      }
      EXPECT_EQ(sent[6], Bill(kHero, 90, false));
      EXPECT_EQ(m_pMerchant->m_Selection.m_iCount, 0);
      EXPECT_EQ(InfoText(), "");
    } else {
      EXPECT_FALSE(handled);
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(InfoText(), "You cannot pay for that.");
      EXPECT_EQ(m_pMerchant->m_Selection.m_iCount, 3) << "the selection stays";
    }
    TradingWindowsHide();
  }
}

// A stack is sold in two stages. The box first asks the amount and sends the drop, and the deal
// then waits until the server names the new item; just then are the merchant's pick and the bill
// sent.
TEST_F(TradingWindowsTest, SellingAStackAsksItsAmountAndMovesAndBillsTheSplitStack) {
  Give(kHero, 0, 300, &m_Arrows, 20);
  ASSERT_NO_FATAL_FAILURE(Open());
  m_pPlayer->ToggleSelection(0);
  EXPECT_STREQ(m_pPlayer->m_pPrice->m_szText, "140") << "20 arrows at 7";
  EXPECT_TRUE(m_pPlayer->OnCommand("btn_sell_text"));
  ASSERT_TRUE(Box()->IsVisible());
  EXPECT_STREQ(Box()->m_pField->m_szText, "20");
  EXPECT_EQ(Box()->m_pListener, m_pPlayer);
  EXPECT_EQ(Box()->m_iCharacter, static_cast<int32_t>(kHero));
  EXPECT_TRUE(Sent().empty()) << "nothing moves before the amount";
  Box()->m_pField->SetText("5");
  EXPECT_TRUE(Box()->OnCommand("btn_ok"));
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Pick(false, kHero, 300, 5)) << "the box drops 5 of the stack";
  // The server split 5 off onto the ground as item 900.
  Loose(900, &m_Arrows, 5);
  // The answer carries nothing but the id, so item 900 had to be registered with its count of 5
  // beforehand. From here on the deal is about 900, not the old stack 300.
  UIDropPackItemDropped(900);
  EXPECT_FALSE(Box()->IsVisible());
  sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Pick(true, kMerchant, 900, 5)) << "the merchant takes the new stack";
  // The bill follows the split and not the selection: 5 x 7 = 35, although the price line showed
  // 140 for the whole stack.
  EXPECT_EQ(sent[1], Bill(kHero, 5 * kArrowPrice, true));
}

TEST_F(TradingWindowsTest, BuyingAStackOffersWhatTheHeroCanPay) {
  hxItem_c* arrows = Give(kMerchant, 0, 200, &m_Arrows, 20);
  // The offer is the smaller of the stack and what the money covers. With 50 gold at 7 that is 7
  // arrows, since 7 x 7 = 49; at price 0 it is the whole stack of 20, with no division by the
  // price; with 5 gold at 7 it is 0.
  struct Case {
    int32_t m_iMoney, m_iPrice;
    const char* m_pszField;
  } const cases[] = {{50, 7, "7"}, {50, 0, "20"}, {5, 7, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iPrice);
    SetMoney(c.m_iMoney);
    m_Arrows.m_iPrice = c.m_iPrice;
    ASSERT_NO_FATAL_FAILURE(Open());
    m_pMerchant->ToggleSelection(0);
    EXPECT_TRUE(m_pMerchant->OnCommand("btn_sell_text"));
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_STREQ(Box()->m_pField->m_szText, c.m_pszField);
    EXPECT_EQ(Box()->m_iCharacter, static_cast<int32_t>(kMerchant));
    // The box is cancelled first so that no purchase is left waiting when the windows hide and the
    // next case opens them again.
    Box()->Cancel();
    TradingWindowsHide();
  }
  // More than the hero can pay keeps the box open; what it can pay is dropped.
  m_Arrows.m_iPrice = 7;
  SetMoney(50);
  ASSERT_NO_FATAL_FAILURE(Open());
  m_pMerchant->ToggleSelection(0);
  m_pMerchant->OnCommand("btn_sell_text");
  ClearInfo();
  // Eight arrows would cost 56 against 50 gold. The check is made when OK is pressed, so an amount
  // typed by hand above the offer is caught too, and the box stays open for another try.
  Box()->m_pField->SetText("8");
  EXPECT_TRUE(Box()->OnCommand("btn_ok"));
  EXPECT_TRUE(Box()->IsVisible());
  EXPECT_EQ(InfoText(), "You cannot pay for that.");
  EXPECT_TRUE(Sent().empty());
  Box()->m_pField->SetText("7");
  Box()->OnCommand("btn_ok");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Pick(false, kMerchant, arrows->m_iNetworkId, 7));
  Loose(901, &m_Arrows, 7);
  UIDropPackItemDropped(901);
  sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Pick(true, kHero, 901, 7));
  EXPECT_EQ(sent[1], Bill(kHero, 49, false));
}

// The bag holds 200 items. The merchant has 195, so six more would make 201 and are refused as a
// whole, while five fill it exactly and pass. Nothing moves between the cases because no server
// answers the deal.
TEST_F(TradingWindowsTest, ADealNeedsRoomForEverySelectedItemInThePartnersInventory) {
  for (int32_t i = 0; i < 195; ++i) Give(kMerchant, i, 1000 + i, &m_Sword);
  for (int32_t i = 0; i < 6; ++i) Give(kHero, i, 300 + i, &m_Sword);
  struct Case {
    int32_t m_iSelected;
    bool m_bRefused;
  } const cases[] = {{6, true}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iSelected);
    ClearInfo();
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int32_t i = 0; i < c.m_iSelected; ++i) m_pPlayer->ToggleSelection(i);
    EXPECT_TRUE(m_pPlayer->OnCommand("btn_sell_text"));
    const std::vector<Bytes> sent = Sent();
    if (c.m_bRefused) {
      EXPECT_EQ(InfoText(), "The merchant has no room for so many goods.");
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(InfoText(), "");
      // Five pairs and the bill.
      ASSERT_EQ(sent.size(), 11u);
      EXPECT_EQ(sent[10], Bill(kHero, 5 * kSwordPrice, true));
    }
    TradingWindowsHide();
  }
  // The hero is no merchant: its own text.
  for (int32_t i = 6; i < 200; ++i) Give(kHero, i, 2000 + i, &m_Sword);
  ClearInfo();
  ASSERT_NO_FATAL_FAILURE(Open());
  // The hero's bag is now full at 200 and the 1000 gold covers a sword, so room is the one thing
  // that can refuse this purchase.
  m_pMerchant->ToggleSelection(0);
  EXPECT_TRUE(m_pMerchant->OnCommand("btn_sell_text"));
  EXPECT_EQ(InfoText(), "You have no room for so many goods.");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TradingWindowsTest, PressingSellWithNothingSelectedExplainsAndIsHandled) {
  Give(kHero, 0, 300, &m_Sword);
  // The trade is not open yet, so the window has no character and must not complain about an empty
  // selection.
  EXPECT_TRUE(m_pPlayer->OnCommand("btn_sell_text")) << "no character: handled, nothing shown";
  EXPECT_EQ(InfoText(), "");
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(m_pPlayer->OnCommand("btn_sell_text"));
  EXPECT_EQ(InfoText(), "Choose the goods first.");
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "Trade");
  EXPECT_TRUE(Sent().empty());
  // An unknown command is reported as unhandled, so that it is not mistaken for a button of this
  // window.
  EXPECT_FALSE(m_pPlayer->OnCommand("btn_nothing"));
}

TEST_F(TradingWindowsTest, ADoubleClickDealsTheOneItemAtOnce) {
  Give(kMerchant, 0, 100, &m_Sword);
  Give(kMerchant, 1, 101, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  // Index 0 is selected beforehand to show that a double click replaces the selection instead of
  // adding to it: item 101 alone is dealt, and afterwards nothing is selected.
  m_pMerchant->ToggleSelection(0);
  EXPECT_TRUE(m_pMerchant->OnItemDoubleClicked(m_pMerchant->InventoryItem(1), 1));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], Pick(false, kMerchant, 101, 1)) << "only the item clicked";
  EXPECT_EQ(sent[2], Bill(kHero, kSwordPrice, false));
  EXPECT_EQ(m_pMerchant->m_Selection.m_iCount, 0);
}

TEST_F(TradingWindowsTest, EachWindowTakesTheDropsOfItsPartnerAndTheDoll) {
  Give(kHero, 0, 300, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  // One drag object serves every case, since answering a drop neither moves the item nor uses up
  // the object.
  mq::DragObject_c dragged(kHero, mq::DRAG_KIND_ITEM, 300, nullptr);
  // Kind 4, the doll, is taken by both windows. Kind 2 is taken by the merchant's window alone and
  // kind 3 by the player's alone, as each accepts its partner; 1 and 5 are taken by neither.
  struct Case {
    uint32_t m_uSource;
    int32_t m_iMerchant, m_iPlayer;
  } const cases[] = {
      {4, mq::DROP_ACCEPTED, mq::DROP_ACCEPTED}, {2, mq::DROP_ACCEPTED, mq::DROP_REFUSED},
      {3, mq::DROP_REFUSED, mq::DROP_ACCEPTED},  {1, mq::DROP_REFUSED, mq::DROP_REFUSED},
      {5, mq::DROP_REFUSED, mq::DROP_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uSource);
    Window_c source(c.m_uSource);
    EXPECT_EQ(m_pMerchant->DropOnObject(&source, &dragged, "mesh_0"), c.m_iMerchant);
    // Accepting is separate from dealing: the deal is offered later, when the source window gets
    // OnDropped().
    EXPECT_TRUE(Sent().empty()) << "the merchant's window only answers";
    EXPECT_EQ(m_pPlayer->DropOnObject(&source, &dragged, "mesh_0"), c.m_iPlayer);
    const std::vector<Bytes> sent = Sent();
    if (c.m_uSource == 4) {
      ASSERT_EQ(sent.size(), 1u) << "out of the doll the item comes off";
      EXPECT_EQ(sent[0], Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, static_cast<int32_t>(kHero), 300, -1}));
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(TradingWindowsTest, ADraggedItemIsConfirmedByTheYesNoBoxWhereItIsOffered) {
  Give(kMerchant, 0, 100, &m_Sword);
  Give(kHero, 0, 300, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  Window_c doll(4), inventory(1);
  // From the merchant onto the doll: a purchase to confirm.
  mq::DragObject_c bought(kMerchant, mq::DRAG_KIND_ITEM, 100, nullptr);
  // OnDropped() is called on the window the item came from, with the window it landed on as the
  // target. The pair of the two decides whether a deal is offered.
  m_pMerchant->OnDropped(&doll, &bought, false);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szTitle.Get(), "Buy");
  EXPECT_STREQ(box->m_szText.Get(), "Buy the Sword for 30 gold?");
  EXPECT_TRUE(Sent().empty());
  // Answer(1) is yes and Answer(0) is no. The messages wait for the answer, so before it nothing
  // has been sent.
  box->Answer(1);
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 3u) << "yes buys it";
  EXPECT_EQ(sent[0], Pick(false, kMerchant, 100, 1));
  EXPECT_EQ(sent[2], Bill(kHero, kSwordPrice, false));
  // From the player's window onto the doll: nothing offered, the item leaves the selection.
  mq::DragObject_c sold(kHero, mq::DRAG_KIND_ITEM, 300, nullptr);
  m_pPlayer->ToggleSelection(0);
  // Clears the earlier question, so that the box being hidden below shows that this drop asked
  // nothing.
  box->Reset();
  m_pPlayer->OnDropped(&doll, &sold, false);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(m_pPlayer->m_Selection.m_iCount, 0);
  // Onto the inventory likewise.
  m_pPlayer->ToggleSelection(0);
  m_pPlayer->OnDropped(&inventory, &sold, false);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(m_pPlayer->m_Selection.m_iCount, 0);
  // Onto the merchant: a sale to confirm, "no" does nothing.
  m_pPlayer->OnDropped(m_pMerchant, &sold, false);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szText.Get(), "Sell the Sword for 30 gold?");
  // The drop before had emptied the selection, so it is the offer itself that selects the item at
  // index 0.
  EXPECT_TRUE(m_pPlayer->m_Selection.Contains(0)) << "the offered item is the selection";
  box->Answer(0);
  EXPECT_TRUE(Sent().empty());
}

// The doll has no deal of its own: its OnDropped() hands the item to the player's window, which
// selects it, asks, and on yes sends the same messages as for a sale from the bag.
TEST_F(TradingWindowsTest, AWornItemDraggedFromTheDollOntoTheMerchantIsSoldThroughThePlayersWindow) {
  EquipmentDollCreate();
  UIDoll_c* doll = GetEquipmentDoll();
  ASSERT_NE(doll, nullptr);
  Give(kHero, 0, 300, &m_Sword);
  Character(kHero)->m_aInventory[0].m_iValue = 0;  // worn
  ASSERT_NO_FATAL_FAILURE(Open());
  mq::DragObject_c worn(kHero, mq::DRAG_KIND_ITEM, 300, nullptr);
  EXPECT_EQ(m_pMerchant->DropOnObject(doll, &worn, "mesh_0"), mq::DROP_ACCEPTED);
  doll->OnDropped(m_pMerchant, &worn, false);
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szText.Get(), "Sell the Sword for 30 gold?");
  EXPECT_TRUE(m_pPlayer->m_Selection.Contains(0));
  box->Answer(1);
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], Pick(false, kHero, 300, 1));
  EXPECT_EQ(sent[1], Pick(true, kMerchant, 300, 1));
  EXPECT_EQ(sent[2], Bill(kHero, kSwordPrice, true));
  // Dropped anywhere else the doll reports nothing.
  Window_c inventory(1);
  doll->OnDropped(&inventory, &worn, false);
  doll->OnDropped(m_pPlayer, &worn, false);
  EXPECT_TRUE(Sent().empty());
  // No listener may be left behind, or a later answer of the box would reach a question that was
  // never asked.
  EXPECT_EQ(MessageBoxRegisteredListener(), nullptr);
}

// The message names just the hero and the item, yet the item has to leave the merchant's bag as
// well, and both bars have to show it at once. A slot holds the bag index of its item, or -1 when
// it is empty.
TEST_F(TradingWindowsTest, TheServersPickForTheHeroOfTheMerchantsItemRefreshesBothWindows) {
  InventoryWindowCreate();
  ASSERT_NE(GetInventoryWindow(), nullptr);
  Give(kMerchant, 0, 100, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(m_pMerchant->m_aSlots[0].m_iIndex, 0);
  EXPECT_EQ(m_pPlayer->m_aSlots[0].m_iIndex, -1);
  Dispatch(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, true, false, static_cast<int32_t>(kHero), 100, 1, -1, false});
  EXPECT_EQ(Character(kMerchant)->InventoryIndexOf(m_pPlayer->GetPlayerItem(100)), -1);
  ASSERT_NE(m_pPlayer->GetPlayerItem(100), nullptr) << "the hero holds it";
  EXPECT_EQ(m_pMerchant->m_aSlots[0].m_iIndex, -1) << "gone from the merchant's bar";
  // The expected index is looked up because the handler, not the test, chooses the place in the
  // hero's bag.
  EXPECT_EQ(m_pPlayer->m_aSlots[0].m_iIndex, Character(kHero)->InventoryIndexOf(m_pPlayer->GetPlayerItem(100)));
}

TEST_F(TradingWindowsTest, AConfirmationWhoseTextDoesNotFitItsValuesShowsTheTextAsItStands) {
  // The text wants a number and then a string, while the confirmation supplies the name and then
  // the price. Formatting it would read the arguments as the wrong types, so the raw text has to
  // appear instead.
  const std::string texts = "@head,message\ntrade_buy_title,Buy\ntrade_buy_confirm,Buy %d of %s?\n";
  UILocalizationTableClear();
  ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
  Give(kMerchant, 0, 100, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  Window_c doll(4);
  mq::DragObject_c bought(kMerchant, mq::DRAG_KIND_ITEM, 100, nullptr);
  m_pMerchant->OnDropped(&doll, &bought, false);
  EXPECT_STREQ(GetYesNoMessageBox()->m_szText.Get(), "Buy %d of %s?");
}

TEST_F(TradingWindowsTest, AConfirmationNamesTheItemAsItsTableWritesItThoughTheTextsHoldItAsAKey) {
  const std::string texts =
      "@head,message\ntrade_buy_title,Buy\ntrade_buy_confirm,Buy the %s for %d gold?\ntrade_sell_title,Sell\n"
      "trade_sell_confirm,Sell the %s for %d gold?\ndagger,A blade text\n";
  // The real texts are dropped first so that the lookup can find nothing but the rows given here.
  UILocalizationTableClear();
  ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
  // The texts hold a row for "dagger" too. If the name were looked up, the question would read
  // "Buy the A blade text for 30 gold?".
  m_Sword.m_szDisplayName = "dagger";
  Give(kMerchant, 0, 100, &m_Sword);
  Give(kHero, 0, 300, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  Window_c doll(4);
  const struct {
    UITrading_c* m_pSource;
    mq::UIDragDropCapable_i* m_pTarget;
    uint32_t m_uCharacter;
    int32_t m_iItem;
    const char* m_pszText;
  } cases[] = {{m_pMerchant, &doll, kMerchant, 100, "Buy the dagger for 30 gold?"},
               {m_pPlayer, m_pMerchant, kHero, 300, "Sell the dagger for 30 gold?"}};
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  for (const auto& c : cases) {
    box->Reset();
    mq::DragObject_c dragged(c.m_uCharacter, mq::DRAG_KIND_ITEM, c.m_iItem, nullptr);
    c.m_pSource->OnDropped(c.m_pTarget, &dragged, false);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_STREQ(box->m_szText.Get(), c.m_pszText);
    box->Answer(0);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TradingWindowsTest, ClosingTheTradeEndsItOnceForEachWindow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TradingWindowsHide();
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], End(kHero, kMerchant)) << "the merchant's window first";
  // The merchant's window has let go of its character by the time the player's window reports, so
  // the second message carries kNoPlayer as the partner.
  EXPECT_EQ(sent[1], End(mq::kNoPlayer, kHero)) << "then the player's, the merchant's binding gone with it";
  // The play screen's closing goes through the controls; handled in every state.
  static int32_t closes = 0;
  closes = 0;
  g_ControlsLinks.m_pfnCloseOpenPanel = [] { ++closes; };
  EXPECT_TRUE(m_pPlayer->OnCommand("btn_close"));
  EXPECT_TRUE(m_pPlayer->OnCommand("btn_cancel"));
  EXPECT_EQ(closes, 2);
}

TEST_F(TradingWindowsTest, SwitchingTheActiveCharacterMovesTheTradeToIt) {
  Give(kHero, 0, 300, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  m_pPlayer->ToggleSelection(0);
  PartySetActive(m_apCharacters[1]);
  Sent();  // the party's own news of its active member
  // The window finds out about the new active member in Update(), not at the moment of the switch.
  // It ends the trade for the old character, starts it for the new one and drops the selection,
  // whose indices meant the old bag.
  m_pPlayer->Update(0.0);
  EXPECT_EQ(m_pPlayer->GetPlayerId(), kFriend);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], End(kMerchant, kHero));
  EXPECT_EQ(sent[1], Packed(NetMsgTradingStart_t{NET_MSG_TRADING_START, static_cast<int32_t>(kMerchant),
                                                 static_cast<int32_t>(kFriend), 0, 0}));
  EXPECT_EQ(m_pPlayer->m_Selection.m_iCount, 0);
  EXPECT_EQ(m_pMerchant->GetPlayerId(), kMerchant) << "the merchant's side stays";
}

TEST_F(TradingWindowsTest, PricesSumInSixtyFourBitsAndSaturate) {
  m_Sword.m_iPrice = 2000000000;
  Give(kMerchant, 0, 100, &m_Sword);
  Give(kMerchant, 1, 101, &m_Sword);
  ASSERT_NO_FATAL_FAILURE(Open());
  m_pMerchant->ToggleSelection(0);
  m_pMerchant->ToggleSelection(1);
  // Two items at 2,000,000,000 make 4,000,000,000, above the largest 32-bit value of
  // 2,147,483,647. A 32-bit sum would typically wrap to -294,967,296 and pass a money check; the
  // total stops at the maximum instead.
  EXPECT_EQ(m_pMerchant->TotalPrice(), 2147483647);
  EXPECT_STREQ(m_pMerchant->m_pPrice->m_szText, "2147483647");
}

}  // namespace
