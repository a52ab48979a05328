// InventoryWindowTest.cpp -- the inventory window on the game's own layout for a party character:
// the companion switches, closing from the game state, drops from the doll and from other windows,
// a character switched during a drag, and the play screen opening and closing it with its pause.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "core/FileTable.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "gameui/GameControls.h"
#include "gameui/GamePause.h"
#include "gameui/GameWindows.h"
#include "gameui/InventoryWindow.h"
#include "gameui/PerkMenu.h"
#include "gameui/PlayScreen.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {

// Reads the layout from the source tree, so these tests depend on the widget names in the real
// media files: renaming a widget there can break them.
std::string GameLayout(const char* name) {
  return test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + name);
}

// A window of a drag kind only, as the source of a drop.
class Source_c : public mq::UIDragDropCapable_i {
 public:
  explicit Source_c(uint32_t kind) : m_uKind(kind) {}
  uint32_t GetDragDropKind() override { return m_uKind; }
  uint32_t m_uKind;
};

// Sets up two living party members, 7 active and 8 in reserve, and gives items to the first alone.
// The second exists so that a test can switch the active character.
class InventoryWindowTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "inventory_window",
        {{"mq_inventory.ui", GameLayout("mq_inventory.ui")}, {"mq_perks.ui", GameLayout("mq_perks.ui")}}));
    // Looked up first because the global registry may still hold the class from an earlier test.
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_Swords.m_szName = "swords";
    m_Sword.m_uClass = 0x2;
    m_Sword.m_pSubclass = &m_Swords;
    for (int32_t id : {7, 8}) {
      auto* member = new Player_c(id, id == 7 ? "hero" : "friend");
      auto* rules = new rpgCharacterInfo_c;
      // Above zero because the inventory refuses to open for a dead active character, as the
      // cancel test checks by setting it to 0.
      rules->m_fHealth = 10.0f;
      member->m_pRpgData = rules;
      ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, member));
      PartyAdd(member);
      // The list keeps the reference from the creation; TearDown walks it to release each member
      // after its items.
      m_apMembers.push_back(member);
    }
    PartySetActive(m_apMembers[0]);
    Give(0, 300, 1);   // the sword, worn
    Give(1, 301, -1);  // another, in the bag
    // The perk menu is the companion shown in mode 1, so it has to exist before a test presses
    // btn_perk.
    PerkMenuCreate();
    InventoryWindowCreate();
    m_pInventory = GetInventoryWindow();
    ASSERT_NE(m_pInventory, nullptr);
    // Sent hands over the messages collected so far and empties the collection, so the result is
    // dropped here to keep the setup's traffic out of the tests.
    Sent();
  }
  void TearDown() override {
    // A test may end in mid-drag with the inventory as the source, so the drag is ended while that
    // window still exists.
    DragDropCancel(false);
    mq::DragDropSetPending(false);
    // The link is global and would otherwise carry the cancel test's function into the next test.
    g_ControlsLinks.m_pfnCloseOpenPanel = nullptr;
    PlayScreenDestroy();
    GamePauseReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (Player_c* member : m_apMembers) {
      for (CharacterInventoryEntry_t& entry : member->m_aInventory)
        if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, member->m_uNetworkId);
      member->Release();
    }
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // Fills the first member's inventory only. A worn value of -1 means the item lies in the bag;
  // other values mean it is worn.
  void Give(int slot, int32_t id, int32_t worn) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = &m_Sword;
    m_apMembers[0]->m_aInventory[slot] = {worn, item};
  }
  // The result of the lookup is used unchecked, so the name must exist in the layout.
  bool Shown(const char* name) { return m_pInventory->FindObject(name, true)->IsShown(); }

  ItemSubclassRecord_t m_Swords;
  rpgItemClass_t m_Sword;
  std::vector<Player_c*> m_apMembers;
  UIInventory_c* m_pInventory = nullptr;
};

TEST_F(InventoryWindowTest, TheCompanionSwitchesOnlyFromTheOtherModeAndFollowsTheWindow) {
  m_pInventory->Show(true, true);
  UIPerkMenu_c* perks = GetPerkMenu();
  ASSERT_NE(perks, nullptr);
  EXPECT_FALSE(perks->IsVisible());
  // Each command comes twice in a row: the first press changes the mode, the second must leave it
  // alone and not act as a toggle. The modes therefore run 1, 1, 0, 0.
  struct Case {
    const char* m_pszCommand;
    int32_t m_iMode;
    bool m_bPerks;
  } const cases[] = {{"btn_perk", 1, true}, {"btn_perk", 1, true}, {"btn_stats", 0, false}, {"btn_stats", 0, false}};
  for (const Case& c : cases) {
    EXPECT_TRUE(m_pInventory->OnCommand(c.m_pszCommand)) << c.m_pszCommand;
    EXPECT_EQ(m_pInventory->m_iMode, c.m_iMode) << c.m_pszCommand;
    EXPECT_EQ(perks->IsVisible(), c.m_bPerks) << c.m_pszCommand;
    // The mode and the companion are checked straight after the command, but the highlights only
    // after an update.
    m_pInventory->Update(0.0);
    EXPECT_EQ(Shown("btn_perk_highlight"), c.m_iMode == 1);
    EXPECT_EQ(Shown("btn_stat_highlight"), c.m_iMode == 0);
  }
  // The table ended in mode 0, so the perks are chosen again to see whether a mode other than the
  // starting one survives hiding.
  m_pInventory->OnCommand("btn_perk");
  m_pInventory->Show(false, false);
  EXPECT_FALSE(perks->IsVisible()) << "the companion hides with the window";
  m_pInventory->Show(true, true);
  EXPECT_TRUE(perks->IsVisible()) << "and the mode survives";
  EXPECT_EQ(m_pInventory->m_iMode, 1);
}

TEST_F(InventoryWindowTest, NoticeMeshesFollowThePlayersFlags) {
  m_pInventory->Show(true, true);
  // Bit 0 stands for new perks and bit 1 for new stat points, so the four rounds cover each
  // combination. With flags 2 only the statistics mesh may show, which proves that neither mesh
  // follows the other's flag.
  for (int flags = 0; flags < 4; ++flags) {
    m_apMembers[0]->m_bNewPerks = flags & 1;
    m_apMembers[0]->m_bNewStatPoints = (flags >> 1) & 1;
    m_pInventory->Update(0.0);
    EXPECT_EQ(Shown("btn_perk_mesh_hl"), (flags & 1) != 0);
    EXPECT_EQ(Shown("btn_stat_mesh_hl"), (flags & 2) != 0);
  }
}

TEST_F(InventoryWindowTest, CancelClosesTheInventoryStateAndIsHandledInPlay) {
  UIPlayScreen_c* screen = PlayScreenCreate();
  // Static so that the lambda can reach it without a capture, which it needs to convert to a plain
  // function pointer. It is zeroed separately because a static keeps its value if the test is
  // repeated in one run.
  static int32_t closes = 0;
  closes = 0;
  g_ControlsLinks.m_pfnCloseOpenPanel = [] {
    // Counted before the early return, so a cancel during play is counted although it closes
    // nothing.
    ++closes;
    UIPlayScreen_c* s = GetPlayScreen();
    if (s->m_iWindowState == PLAYSCREEN_GAME) return;
    s->HideWindow(PLAYSCREEN_WINDOW_INVENTORY);
    s->m_iWindowState = PLAYSCREEN_GAME;
  };
  EXPECT_TRUE(m_pInventory->OnCommand("btn_cancel")) << "state 0: handled";
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
  EXPECT_EQ(screen->m_aiClosed[PLAYSCREEN_WINDOW_INVENTORY], 0);
  ASSERT_TRUE(ShowInventory());
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_INVENTORY);
  EXPECT_TRUE(m_pInventory->IsVisible());
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_TRUE(m_pInventory->OnCommand("btn_cancel"));
  // One call from the cancel during play and one from the cancel with the window open.
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(m_pInventory->IsVisible());
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
  EXPECT_EQ(GamePauseCount(), 0) << "the pause goes with the window";
  // A dead active character opens nothing.
  static_cast<rpgCharacterInfo_c*>(m_apMembers[0]->m_pRpgData)->m_fHealth = 0.0f;
  EXPECT_FALSE(ShowInventory());
  EXPECT_FALSE(m_pInventory->IsVisible());
  EXPECT_EQ(GamePauseCount(), 0);
}

TEST_F(InventoryWindowTest, OnlyADropFromTheDollIsTakenAndItTakesTheItemOff) {
  m_pInventory->Show(true, true);
  Sent();
  // Describes the sword that member 7 wears: item 300, in inventory entry 0.
  mq::DragObject_c dragged(7, mq::DRAG_KIND_ITEM, 300, nullptr);
  struct Case {
    uint32_t m_uKind;
    // Of the four source kinds only 4, the doll, is accepted; the refused ones must also send
    // nothing.
    int32_t m_iAnswer;
  } const cases[] = {{4, mq::DROP_ACCEPTED}, {2, mq::DROP_REFUSED}, {3, mq::DROP_REFUSED}, {1, mq::DROP_REFUSED}};
  for (const Case& c : cases) {
    Source_c source(c.m_uKind);
    EXPECT_EQ(m_pInventory->DropOnObject(&source, &dragged, "mesh_0"), c.m_iAnswer) << c.m_uKind;
    // Fetched anew for each case, so a message from the accepted drop cannot be mistaken for one
    // from a refused drop.
    const std::vector<Bytes> sent = Sent();
    if (c.m_uKind == 4) {
      ASSERT_EQ(sent.size(), 1u);
      // The final -1 is the same value that marks an entry as not worn: the drop asks the server
      // to take item 300 off.
      EXPECT_EQ(sent[0], Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 7, 300, -1}));
    } else {
      EXPECT_TRUE(sent.empty()) << c.m_uKind;
    }
  }
}

TEST_F(InventoryWindowTest, ADragFromTheBarEndsWhenTheCharacterChanges) {
  m_pInventory->Show(true, true);
  m_pInventory->Update(0.0);
  // Slots hold inventory indexes, not item ids. Entry 0 is worn and skipped, so the first slot
  // shows entry 1, which is item 301.
  ASSERT_EQ(m_pInventory->m_aSlots[0].m_iIndex, 1) << "the sword in the bag, the worn one not shown";
  ASSERT_TRUE(m_pInventory->StartDrag("mesh_0", nullptr));
  EXPECT_EQ(mq::CurrentDragSource(), m_pInventory);
  EXPECT_EQ(mq::CurrentDragObject()->m_iValue, 301);
  EXPECT_FALSE(m_pInventory->m_bShowSelected);
  // Changing the active member does not itself touch the window; the following update notices the
  // new character, takes it over and ends the drag of the old one's item.
  PartySetActive(m_apMembers[1]);
  m_pInventory->Update(0.0);
  EXPECT_EQ(m_pInventory->GetPlayerId(), 8u);
  EXPECT_EQ(mq::CurrentDragObject(), nullptr) << "the drag is cancelled";
  EXPECT_TRUE(m_pInventory->m_bShowSelected) << "its end restores the selection look";
}

}  // namespace
