// ItemBarTest.cpp -- the item bar on a layout of 6 rows: the items it shows and hides, its order,
// the filters and a layout that lacks one, scrolling by position, slider and a page left empty,
// the selection by clicks with and without Shift, the worn item it compares with, and the right
// double clicks that use or equip; and the selection table's probes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/DragDrop.h"
#include "gameui/ItemBar.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"

namespace {

// All objects share one position and size, as these tests address widgets by name and never draw
// or hit them with a pointer.
std::string Object(const char* kind, const std::string& name) {
  return "frame_object_begin " + std::string(kind) + "\nframe_object_name " + name +
         "\nframe_object_position 0 0 0.1 0.1\nframe_object_end\n";
}

// The slider, filters 0..4 (without the switch of filter 3 when lacking; none without filters) and
// 18 slots.
std::string BarLayout(bool lackingSwitch, bool filters = true) {
  // The slider and the slot background are present in each variant, so the variants differ in
  // their filter widgets alone.
  std::string layout = "frame_begin\n" + Object("slider", "slider") + Object("tiled_picture", "inventory_slots");
  for (int i = 0; i < (filters ? 5 : 0); ++i) {
    layout += Object("button", "btn_filt_" + std::to_string(i));
    // Filter 3 keeps its button and loses just the switch picture, which makes it half present and
    // not simply absent.
    if (!(lackingSwitch && i == 3)) layout += Object("picture", "btn_filt_" + std::to_string(i) + "_switch");
  }
  // Eighteen slots are the 6 rows passed to InitSlots, at three to a row. The number at the end of
  // each name ties a slot's widgets together.
  for (int k = 0; k < 18; ++k) {
    const std::string n = std::to_string(k);
    layout += Object("picture", "back_slot_" + n) + Object("picture", "coin_" + n) + Object("mesh", "mesh_" + n) +
              Object("mesh", "mesh_magic_" + n) + Object("simple_text", "quantity_slot_" + n) +
              Object("simple_text", "price_slot_" + n);
  }
  return layout + "frame_end\n";
}

// A keyboard without a device, whose state the test writes directly. It lets the bar see a held
// Shift without real input.
class Keys_c : public InputDeviceKeyboard_c {
 public:
  Keys_c() : InputDeviceKeyboard_c(nullptr) {}
  // The high bit, 0x80, marks a key as down in the state table, so a plain 1 would not do.
  void Hold(int code, bool down) { m_KeyState[code] = down ? 0x80 : 0; }
};

// Makes the bar usable on its own and records its callbacks, so that a test can see which clicks
// reached an item.
class TestBar_c : public UIItemBar_c {
 public:
  explicit TestBar_c(const char* layout) : UIItemBar_c(layout) { InitSlots(6); }
  void OnSelectionChanged() override { ++m_iSelectionChanges; }
  // The index recorded is the item's place in the inventory and not the slot clicked; sorting
  // makes the two differ.
  void OnItemClicked(hxItem_c* item, int32_t index) override { m_Clicked.push_back(index); }
  int32_t m_iSelectionChanges = 0;
  std::vector<int32_t> m_Clicked;
};

// Holds one hero, a set of item records with known classes and prices, and a bar on the complete
// layout. Tests that need another layout create a second bar, which TearDown deletes along with
// the rest of the frame list.
class ItemBarTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "item_bar", {{"itembar.ui", BarLayout(false)},
                     {"itembar_lacking.ui", BarLayout(true)},
                     {"itembar_plain.ui", BarLayout(false, false)}}));
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_Swords.m_szName = "swords";
    m_Shields.m_szName = "shields";
    m_Shields.m_uSlots = 2;
    m_Swords.m_uSlots = 3;
    m_Potions.m_szName = "potions";
    m_Potions.m_bPack = 1;
    // Class and price decide the order of the bar, so the two records of class 2 have prices, 30
    // and 10, that reverse the order in which the tests place them. Gold has no subclass at all,
    // so the bar also meets a record with a null one.
    Record(&m_Sword, 0x2, &m_Swords, 30);
    Record(&m_Sabre, 0x2, &m_Swords, 10);
    Record(&m_Dagger, 0x1, &m_Swords, 5);
    Record(&m_Shield, 0x20000000, &m_Shields, 7);
    Record(&m_Potion, IC_LIFE, &m_Potions, 2);
    Record(&m_Gold, IC_MONEY, nullptr, 1);
    m_pHero = new Player_c(7, "hero");
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    // The global points into the fixture, so TearDown clears it before the fixture and its
    // keyboard are gone.
    g_pKeyboard = &m_Keys;
    m_pBar = new TestBar_c("itembar.ui");
    Sent();
  }
  void TearDown() override {
    g_pKeyboard = nullptr;
    // Ends a drag left over by a test before the frames that may be its source are deleted.
    DragDropCancel(false);
    mq::DragDropSetPending(false);
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // Runs after the frames are deleted, so no bar is left showing an item when it is released.
    for (CharacterInventoryEntry_t& entry : m_pHero->m_aInventory)
      if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  static void Record(rpgItemClass_t* record, uint32_t itemClass, const ItemSubclassRecord_t* subclass, int32_t price) {
    record->m_uClass = itemClass;
    record->m_pSubclass = subclass;
    record->m_iPrice = price;
  }
  // By default a single item in the bag; worn takes the place where the hero wears it. The entry
  // owns the new item until TearDown or the test releases it, so the slot has to be empty
  // beforehand.
  void Give(int slot, int32_t id, const rpgItemClass_t* record, int32_t worn = -1, int32_t count = 1) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    item->m_iCount = count;
    m_pHero->m_aInventory[slot] = {worn, item};
  }
  // The inventory indexes the slots show, -1 for an empty one, up to the last occupied slot.
  std::vector<int32_t> Shown() {
    std::vector<int32_t> shown;
    // Gaps between occupied slots stay in the list as -1, and only the empty tail is cut. A hidden
    // item in the second slot thus gives 6, -1, 0, 2, 5.
    for (int k = 0; k < m_pBar->m_iSlotCount; ++k) shown.push_back(m_pBar->m_aSlots[k].m_iIndex);
    while (!shown.empty() && shown.back() == -1) shown.pop_back();
    return shown;
  }

  ItemSubclassRecord_t m_Swords, m_Shields, m_Potions;
  rpgItemClass_t m_Sword, m_Sabre, m_Dagger, m_Shield, m_Potion, m_Gold;
  // Each gets its own price in the tests that use them, which fixes the sorted order.
  rpgItemClass_t m_aPriced[10];
  Player_c* m_pHero = nullptr;
  TestBar_c* m_pBar = nullptr;
  Keys_c m_Keys;
};

TEST_F(ItemBarTest, ItemsWornAndMoneyNeverTakeASlotAndTheRestAreSorted) {
  Give(0, 100, &m_Sword);
  Give(1, 101, &m_Gold);
  Give(2, 102, &m_Shield);
  Give(3, 103, &m_Sabre);
  Give(4, 104, &m_Dagger, 1);  // worn
  Give(5, 105, &m_Potion, -1, 4);
  Give(6, 106, &m_Dagger);
  m_pBar->Show(true, false);
  ASSERT_TRUE(m_pBar->IsVisible());
  // Class 1 first, then class 2 by price (sabre 10, sword 30), the shield, the potion.
  EXPECT_EQ(Shown(), (std::vector<int32_t>{6, 3, 0, 2, 5}));
  EXPECT_EQ(m_pBar->CountShownItems(), 5);
  EXPECT_STREQ(m_pBar->m_aSlots[4].m_pQuantity->GetText(), "4") << "a stack shows its count";
  EXPECT_STREQ(m_pBar->m_aSlots[0].m_pQuantity->GetText(), "");
  // The 18 slots less the 5 that show an item.
  EXPECT_EQ(m_pBar->m_iHiddenSlots, 13);

  // Filter 1 keeps the weapons of classes 1 and 2, filter 2 the shield and filter 3 the potion,
  // while 4 matches nothing here. Ending with 0 checks that the full list returns after an empty
  // one.
  const struct {
    int32_t filter;
    std::vector<int32_t> shown;
  } filters[] = {{1, {6, 3, 0}}, {2, {2}}, {3, {5}}, {4, {}}, {0, {6, 3, 0, 2, 5}}};
  for (const auto& f : filters) {
    m_pBar->OnCommand(("btn_filt_" + std::to_string(f.filter)).c_str());
    EXPECT_EQ(m_pBar->m_iFilter, f.filter);
    EXPECT_EQ(Shown(), f.shown) << f.filter;
  }

  m_pBar->m_bSelection = true;
  m_pBar->m_bShowSelected = false;
  // Takes an inventory index: 3 is the sabre, shown in the second slot. With selected items not
  // shown, its slot becomes empty and the items after it stay where they were instead of moving
  // up.
  m_pBar->ToggleSelection(3);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{6, -1, 0, 2, 5})) << "a selected item hidden";
}

TEST_F(ItemBarTest, AFilterWithoutItsButtonOrSwitchChangesNothing) {
  auto* lacking = new TestBar_c("itembar_lacking.ui");
  Give(0, 100, &m_Sword);
  lacking->Show(true, false);
  // The second argument forces the choice, yet a filter that lacks a widget is still refused and
  // the current one stays. The same call is repeated after filter 1 was chosen, to show that a
  // refusal does not fall back to 0.
  lacking->SelectFilter(3, true);
  EXPECT_EQ(lacking->m_iFilter, 0);
  lacking->SelectFilter(1, false);
  EXPECT_EQ(lacking->m_iFilter, 1);
  lacking->SelectFilter(3, true);
  EXPECT_EQ(lacking->m_iFilter, 1) << "also when forced";

  m_pBar->Show(true, false);
  m_pBar->OnCommand("btn_filt_2_switch");
  m_pBar->m_bSelection = true;
  m_pBar->ToggleSelection(0);
  // Hiding and showing again is what resets the bar; a filter command and a selection were made
  // just before so that there is something to reset.
  m_pBar->Show(false, false);
  m_pBar->Show(true, false);
  EXPECT_EQ(m_pBar->m_iFilter, 0) << "every showing starts with all items, nothing selected";
  EXPECT_EQ(m_pBar->m_Selection.m_iCount, 0);
  // The switch picture of the chosen filter is visible and the others are hidden.
  EXPECT_FALSE(m_pBar->m_apSwitches[0]->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(m_pBar->m_apSwitches[2]->HasFlag(FRAME_HIDDEN));
}

// A bar without filter buttons keeps filter 0 and still shows its items from the first row with
// nothing selected, on showing and when another character takes it.
TEST_F(ItemBarTest, ABarWithoutFilterButtonsStillFillsItsSlots) {
  auto* plain = new TestBar_c("itembar_plain.ui");
  // Equal class and subclass with prices 0 to 8 make the sorted position the same as the inventory
  // index, so slot 8 must show index 8.
  for (int i = 0; i < 9; ++i) Record(&m_aPriced[i], 0x2, &m_Swords, i);  // sorted as placed
  for (int i = 0; i < 9; ++i) Give(i, 100 + i, &m_aPriced[i]);
  plain->m_bSelection = true;
  plain->Show(true, false);
  EXPECT_EQ(plain->m_iFilter, 0);
  EXPECT_EQ(plain->m_aSlots[0].m_iIndex, 0) << "filled on showing";
  EXPECT_EQ(plain->m_aSlots[8].m_iIndex, 8);
  // Moves the bar away from its first row and selects an item, so that the next showing has both
  // to undo.
  plain->ScrollTo(3);
  plain->ToggleSelection(4);
  ASSERT_EQ(plain->m_Selection.m_iCount, 1);
  plain->Show(false, false);
  // The sword costs 30, more than the prices 0 to 8 already there, so it sorts last and appears in
  // slot 9.
  Give(9, 109, &m_Sword);
  plain->Show(true, false);
  EXPECT_EQ(plain->m_iFirstShown, 0) << "the first row again";
  EXPECT_EQ(plain->m_Selection.m_iCount, 0);
  EXPECT_EQ(plain->m_aSlots[9].m_iIndex, 9) << "the item given while hidden shows";

  auto* other = new Player_c(8, "other");
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 8, other));
  PartyAdd(other);
  // An explicitly empty first entry, with the only item in entry 5: the bar has to pass over the
  // gap and show index 5 in its first slot.
  other->m_aInventory[0] = {-1, nullptr};
  auto* item = new hxItem_c(nullptr);
  item->m_iNetworkId = 200;
  item->m_pClass = &m_Shield;
  other->m_aInventory[5] = {-1, item};
  PartySetActive(other);
  // The bar learns of the new active character during an update, not from PartySetActive.
  plain->Update(0.0);
  EXPECT_EQ(plain->GetPlayer(), other);
  EXPECT_EQ(plain->m_aSlots[0].m_iIndex, 5) << "the new character's items";
  EXPECT_EQ(plain->m_aSlots[1].m_iIndex, -1);
  // The hero is made active again before the other leaves the party. The test cleans up this
  // second player itself because TearDown releases only the hero and his items.
  PartySetActive(m_pHero);
  PartyRemove(other);
  std::exchange(other->m_aInventory[5].m_pItem, nullptr)->Release();
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 8);
  other->Release();
}

TEST_F(ItemBarTest, ScrollingByRowsSliderAndAnEmptyPage) {
  for (int i = 0; i < 10; ++i) Record(&m_aPriced[i], 0x2, &m_Swords, i);  // sorted as placed
  for (int i = 0; i < 10; ++i) Give(i, 100 + i, &m_aPriced[i]);
  m_pBar->Show(true, false);
  m_pBar->ScrollTo(3);
  // With ten items in rows of three, the rows start at 0, 3, 6 and 9. The slider shows the
  // position as a share of the last row's start, here 3 of 9.
  EXPECT_FLOAT_EQ(m_pBar->m_pSlider->GetValue(), 3.0f / 9.0f);
  EXPECT_EQ(m_pBar->m_iFirstShown, 3);
  EXPECT_EQ(m_pBar->PositionFromSlider(0.5f), 3) << "4 lowered to a multiple of 3";
  // The two ends of the range: a value of 1 gives the start of the last row, and one below the
  // slider's minimum is held at 0.
  EXPECT_EQ(m_pBar->PositionFromSlider(1.0f), 9);
  EXPECT_EQ(m_pBar->PositionFromSlider(-2.0f), 0);
  // ScrollTo keeps a position that does not start a row, as the later check for 8 shows; rounding
  // to a multiple of three belongs to the conversion from the slider.
  m_pBar->ScrollTo(8);
  EXPECT_FLOAT_EQ(m_pBar->m_pSlider->GetValue(), 1.0f) << "the last row puts the slider at its end";
  // Ten items have positions 0 to 9, so 10 is the first one refused, and the bar keeps its earlier
  // 8.
  m_pBar->ScrollTo(10);
  EXPECT_EQ(m_pBar->m_iFirstShown, 8) << "beyond the items: nothing";
  m_pBar->m_pSlider->SetValue(0.0f);
  m_pBar->Update(0.0);
  EXPECT_EQ(m_pBar->m_iFirstShown, 0) << "the slider moved the bar";
  // Equal ends leave no range to divide by, and the conversion must answer 0 for it. The normal
  // range is restored afterwards for the rest of the test.
  m_pBar->m_pSlider->m_fMinimum = m_pBar->m_pSlider->m_fMaximum = 0.5f;
  EXPECT_EQ(m_pBar->PositionFromSlider(0.5f), 0) << "an empty range";
  m_pBar->m_pSlider->m_fMinimum = 0.0f;
  m_pBar->m_pSlider->m_fMaximum = 1.0f;

  // Seven items remain, in entries 0 to 6, so the page that starts at 3 holds four of them.
  for (int i = 7; i < 10; ++i) std::exchange(m_pHero->m_aInventory[i].m_pItem, nullptr)->Release();
  m_pBar->ScrollTo(0);
  m_pBar->OnCommand("btn_scroll_down");
  EXPECT_EQ(m_pBar->m_iFirstShown, 3);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 4, 5, 6})) << "the page's last slots are empty";
  // Set directly because ScrollTo refuses a position beyond the items. It imitates a bar whose
  // items went away while it was scrolled down.
  m_pBar->m_iFirstShown = 9;
  m_pBar->Refresh();
  EXPECT_EQ(m_pBar->m_iHiddenSlots, 18);
  // Marks the slider's present value as already seen. Otherwise the update could take it for a
  // movement of the slider, and the return to the first row would not prove that an empty page
  // causes it.
  m_pBar->m_fSliderSeen = m_pBar->m_pSlider->GetValue();
  m_pBar->Update(0.0);
  EXPECT_EQ(m_pBar->m_iFirstShown, 0) << "a page left empty scrolls back";
  EXPECT_EQ(Shown().size(), 7u);
}

TEST_F(ItemBarTest, ShiftClicksToggleAndAPlainClickSelectsOne) {
  Give(0, 100, &m_Sword);
  Give(1, 101, &m_Sabre);
  Give(2, 102, &m_Dagger);  // shown in slots 2, 1 and 0
  m_pBar->m_bSelection = true;
  m_pBar->Show(true, false);
  // 0x2A is the scan code of the left Shift key.
  m_Keys.Hold(0x2A, true);
  m_pBar->OnCommand("clipper_0");
  m_pBar->OnCommand("clipper_1");
  EXPECT_EQ(m_pBar->m_Selection.m_iCount, 2);
  EXPECT_FALSE(m_pBar->m_aSlots[0].m_pBack->HasFlag(FRAME_HIDDEN)) << "a selected slot is highlighted";
  // The mask drops the alpha byte, so only the green of the highlight is compared.
  EXPECT_EQ(m_pBar->m_aSlots[0].m_pBack->GetColor() & 0x00FFFFFFu, 0x0000FF00u);
  EXPECT_FALSE(m_pBar->OnCommand("clipper_1")) << "clipper clicks are never handled";
  EXPECT_FALSE(m_pBar->m_Selection.Contains(1)) << "the second Shift click unselects";
  m_Keys.Hold(0x2A, false);
  // Without Shift the click replaces the selection. Slot 2 shows the sword, the dearest of class
  // 2, so the index selected is 0.
  m_pBar->OnCommand("clipper_2");
  EXPECT_EQ(m_pBar->m_Selection.m_iCount, 1);
  EXPECT_TRUE(m_pBar->m_Selection.Contains(0));
  // Inventory indexes for clicks on slots 0, 1, 1 and 2. The callback comes for selecting and
  // unselecting clicks alike.
  EXPECT_EQ(m_pBar->m_Clicked, (std::vector<int32_t>{2, 1, 1, 0}));
  // Neither an empty slot nor a name without a slot number may reach the callback, so the count
  // stays at four.
  m_pBar->OnCommand("clipper_17");  // an empty slot
  m_pBar->OnCommand("clipper_x");
  EXPECT_EQ(m_pBar->m_Clicked.size(), 4u);
}

TEST_F(ItemBarTest, TheWornItemComparedFollowsTheSlotBits) {
  Give(0, 100, &m_Sword, 4);
  Give(1, 101, &m_Shield, 3);
  Give(2, 102, &m_Sabre, 2);
  Give(3, 103, &m_Dagger, 1);
  // The bits are not the worn values themselves. By these answers bit 1 leads to the item worn at
  // 3, bit 2 to the one at 2 and bit 4 to the one at 4; 3 sets the two low bits and gives the item
  // at 3. The dagger, worn at 1, is never chosen.
  const struct {
    uint32_t bits;
    int32_t compared;
  } cases[] = {{3, 101}, {1, 101}, {2, 102}, {4, 100}, {8, -1}, {0, -1}};
  for (const auto& c : cases) {
    hxItem_c* worn = WornItemToCompare(m_pHero->m_aInventory, c.bits);
    EXPECT_EQ(worn ? worn->m_iNetworkId : -1, c.compared) << c.bits;
  }
  m_pHero->m_aInventory[1].m_iValue = -1;
  std::exchange(m_pHero->m_aInventory[0].m_pItem, nullptr)->Release();
  EXPECT_EQ(WornItemToCompare(m_pHero->m_aInventory, 1), nullptr) << "only the leading occupied entries";
}

TEST_F(ItemBarTest, RightDoubleClicksUseAPotionOrEquipAndAreNeverHandled) {
  Give(0, 100, &m_Potion);
  Give(1, 101, &m_Sword);
  m_pBar->Show(true, false);
  EXPECT_FALSE(m_pBar->OnRightDoubleClick("mesh_1"));
  // Both double clicks are made with the same return value, so the messages sent are what tells
  // whether the flag had an effect.
  EXPECT_TRUE(Sent().empty()) << "without the flag nothing is done";
  m_pBar->m_bUseOnDoubleClick = true;
  EXPECT_FALSE(m_pBar->OnRightDoubleClick("mesh_1"));  // the potion: the sword sorts first
  EXPECT_FALSE(m_pBar->OnRightDoubleClick("mesh_0"));
  // The potion was clicked first, so its use message has to be the first one; it names player 7
  // and item 100.
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], Packed(NetMsgUseItem_t{NET_MSG_USE_ITEM, 7, 100}));
  EXPECT_FALSE(m_pBar->OnRightDoubleClick("mesh_5")) << "an empty slot";
  // The caller owns the object returned and deletes it here, as no drag is started that would take
  // it over.
  mq::DragObject_c* dragged = m_pBar->CreateDragObject("mesh_0");
  ASSERT_NE(dragged, nullptr);
  EXPECT_EQ(dragged->m_iValue, 101);
  delete dragged;
  EXPECT_EQ(m_pBar->CreateDragObject("mesh_7"), nullptr);
  // The slots end at 17, so 18 is the first number out of range. In the next check a valid number
  // followed by another character must be rejected as a whole and not read as slot 1.
  EXPECT_EQ(m_pBar->FindSlotByName("mesh_18"), nullptr);
  EXPECT_EQ(m_pBar->FindSlotByName("mesh_1x"), nullptr);
}

// Exercises the fixed-size table behind the bar's selection on its own, without windows or items.
TEST(ItemBarSelection, ProbesSkipDeletedEntriesAndAFullRunRefuses) {
  ItemBarSelection_t set;
  EXPECT_TRUE(set.Insert(5));
  EXPECT_FALSE(set.Insert(5));
  EXPECT_TRUE(set.Contains(5));
  EXPECT_EQ(set.m_iCount, 1);
  EXPECT_FALSE(set.Remove(6));
  // Two keys on one probe run: removing the first keeps the second found.
  int32_t other = 6;
  while (ItemBarSelection_t::StartSlot(other) != ItemBarSelection_t::StartSlot(5)) ++other;
  // The loop found a second key with the same start slot as 5, so this one has to settle further
  // along the run. Were a removal to leave a plain empty entry, the search for it would stop too
  // early.
  EXPECT_TRUE(set.Insert(other));
  EXPECT_TRUE(set.Remove(5));
  EXPECT_TRUE(set.Contains(other)) << "a removed entry is skipped, not an end";
  EXPECT_FALSE(set.Contains(5));
  EXPECT_EQ(set.m_iCount, 1);
  EXPECT_TRUE(set.Insert(5)) << "the deleted entry is taken again";
  set.Clear();
  int32_t held = 0;
  // More keys are offered than may fit. A key whose whole probe run is taken is refused, and only
  // the accepted ones are counted, which must agree with the table's own count.
  for (int32_t i = 0; i < 400; ++i) held += set.Insert(i) ? 1 : 0;
  EXPECT_EQ(held, set.m_iCount);
  EXPECT_LE(held, ItemBarSelection_t::kSize);
  // A refusal needs kProbes occupied entries in a row of probes, so at least that many keys are
  // held before the first one is turned away.
  EXPECT_GE(held, ItemBarSelection_t::kProbes);
  for (int32_t i = 0; i < 400; ++i) {
    // Asked before the removal, which would change the answer. A key refused earlier must be
    // neither found nor removable, and a held one must be both, even with deleted entries piling
    // up around it.
    const bool present = set.Contains(i);
    EXPECT_EQ(set.Remove(i), present) << i;
  }
  EXPECT_EQ(set.m_iCount, 0);
}

}  // namespace
