// PerkMenuTest.cpp -- the perk menu on a small layout for a party character: the offered perks
// then the owned ones, the rows' buttons by the points left, choosing and taking back, the
// rows following the list's scroll, the confirmation's messages and the rebuild once the
// server's points come down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/PerkMenu.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {

// Every object gets the same rectangle, because these tests work through commands and shown states
// and never through positions.
std::string Object(const char* kind, const std::string& name, const char* extra = "") {
  return std::string("frame_object_begin ") + kind + "\nframe_object_name " + name +
         "\nframe_object_position 0.1 0.1 0.2 0.2\n" + extra + "frame_object_end\n";
}

// The list shows four lines, one for each row of buttons and icon. The button names double as the
// commands the tests send, such as per_add_0.
std::string PerkLayout() {
  std::string layout = "frame_begin\n";
  layout += Object("list_text", "perk_list", "frame_object_textlist_visible 4\n");
  layout += Object("slider", "slider");
  for (const char* button : {"btn_scroll_up", "btn_scroll_down", "btn_ok"}) layout += Object("button", button);
  layout += Object("simple_text", "perk_point");
  layout += Object("simple_text", "perk_desc");
  layout += Object("mesh", "mesh_points");
  for (int row = 0; row < kPerkRows; ++row) {
    layout += Object("button", "dex_sub_" + std::to_string(row));
    layout += Object("button", "per_add_" + std::to_string(row));
    layout += Object("multi_picture", "icon_" + std::to_string(row));
  }
  return layout + "frame_end\n";
}

class PerkMenuTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia("perk_menu", {{"mq_perks.ui", PerkLayout()}}));
    SpellTableInitPages();
    for (int32_t perk : {0, 2, 5, 7, 9, 11}) {
      auto* info = new rpgSpellInfo_c;
      info->m_iPage = SPELL_PAGE_PERK;
      info->m_iIndex = perk;
      info->m_Record.m_szLitName = ("perk " + std::to_string(perk)).c_str();
      m_Spells.push_back(new hxSpell_c(info));
      ASSERT_TRUE(SpellTableRegister(m_Spells.back()));
    }
    m_pHero = new Player_c(7, "hero");
    m_pRules = new rpgCharacterInfo_c;
    m_pHero->m_pRpgData = m_pRules;
    m_pRules->m_bHasSpellBook = 1;
    // Two points against four learnable perks, so a third choice has to be refused.
    m_pRules->m_SpellBook.m_aiPoints[2] = 2;
    // Open to learning: 0, 2, 5, 9 (and 4, which has no spell record); owned: 7 and 11.
    for (int32_t perk : {0, 2, 4, 5, 9}) m_pRules->m_SpellBook.Memorize(SPELL_PAGE_PERK, perk, true);
    for (int32_t perk : {7, 11}) m_pRules->m_SpellBook.Change(SPELL_PAGE_PERK, perk, 1.0f);
    // Raised on purpose, so that the first test can see it lowered once the menu has been shown.
    m_pHero->m_bNewPerks = 1;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    PerkMenuCreate();
    m_pMenu = GetPerkMenu();
    ASSERT_NE(m_pMenu, nullptr);
    m_pMenu->Show(true, true);
    // Drops whatever was sent during set-up, so that a test's own call to Sent sees only its own
    // messages.
    Sent();
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // The id and the table of spells are cleared before the player and the spells are freed, so
    // neither is left pointing at a deleted object.
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    SpellTableClear();
    for (hxSpell_c* spell : m_Spells) delete spell;
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // Per row: "+" when its add button shows, "-" its remove button, "." neither, " " no entry.
  std::string Rows() {
    // The buttons and icons follow a scroll, a choice or a change of points only at an update, so
    // one is run before they are read. Tests also call Rows just for this effect.
    m_pMenu->Update(0.0);
    std::string rows;
    for (int row = 0; row < kPerkRows; ++row) {
      const bool add = m_pMenu->m_apAdd[row]->IsShown(), remove = m_pMenu->m_apRemove[row]->IsShown();
      // The icon is tested first, because a row past the end of the list shows none, and a blank
      // must differ from an owned perk, which has an icon but no buttons.
      rows += !m_pMenu->m_apIcons[row]->IsShown() ? ' ' : add ? '+' : remove ? '-' : '.';
    }
    return rows;
  }
  std::vector<int32_t> Perks() {
    std::vector<int32_t> perks;
    for (int32_t i = 0; i < m_pMenu->m_Entries.Count(); ++i) perks.push_back(m_pMenu->m_Entries[i].m_iPerk);
    return perks;
  }
  // The message expected for one confirmed perk: character 7, the perk page, and the flag set to
  // 1.
  static Bytes Learn(int32_t perk) {
    return Packed(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 7, SPELL_PAGE_PERK, perk, 1});
  }

  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIPerkMenu_c* m_pMenu = nullptr;
  std::vector<hxSpell_c*> m_Spells;
};

TEST_F(PerkMenuTest, LearnablePerksComeFirstThenTheOwnedOnesWithoutButtons) {
  // Perk 4 is open to learning too, but with no spell record it gets no entry. Each of the two
  // groups runs in ascending order.
  EXPECT_EQ(Perks(), (std::vector<int32_t>{0, 2, 5, 9, 7, 11}));
  EXPECT_EQ(m_pMenu->m_pList->GetLineCount(), 6);
  EXPECT_EQ(m_pHero->m_bNewPerks, 0);
  EXPECT_EQ(Rows(), "++++");
  m_pMenu->m_pList->SetFirstVisible(2);
  EXPECT_EQ(Rows(), "++..") << "the rows follow the list's scroll";
  m_pMenu->m_pList->SetFirstVisible(4);
  EXPECT_EQ(Rows(), "..  ");
}

TEST_F(PerkMenuTest, ChoicesSpendTheLocalPointsAndTakingOneBackReturnsIt) {
  // The steps build on one another. The first add leaves 1 point and turns row 0 to "-"; the
  // second leaves 0, so rows 2 and 3 lose their add buttons as well. Taking row 0 back returns a
  // point, and rows 0, 2 and 3 offer their add buttons again.
  const struct {
    const char* m_pszCommand;
    const char* m_pszRows;
    int32_t m_iLeft;
  } kSteps[] = {
      {"per_add_0", "-+++", 1}, {"per_add_1", "--..", 0}, {"per_add_2", "--..", 0},  // no third pick
      {"dex_sub_0", "+-++", 1}, {"dex_sub_0", "+-++", 1},                            // nothing to take back
      {"per_add_7", "+-++", 1}, {"per_add_", "+-++", 1}, {"dex_sub_x", "+-++", 1},   // rows outside 0..3
  };
  for (const auto& step : kSteps) {
    m_pMenu->OnCommand(step.m_pszCommand);
    EXPECT_EQ(Rows(), step.m_pszRows) << step.m_pszCommand;
    EXPECT_EQ(m_pMenu->m_iPointsLeft, step.m_iLeft) << step.m_pszCommand;
  }
  EXPECT_TRUE(Sent().empty()) << "choosing is local";
}

TEST_F(PerkMenuTest, ConfirmingSendsEachChoiceAndTheListRebuildsOnceThePointsCameDown) {
  Rows();
  EXPECT_FALSE(m_pMenu->m_pOk->IsShown()) << "nothing chosen";
  m_pMenu->OnCommand("per_add_1");
  m_pMenu->OnCommand("per_add_3");
  Rows();
  EXPECT_TRUE(m_pMenu->m_pOk->IsShown());
  EXPECT_TRUE(m_pMenu->OnCommand("btn_ok"));
  // Rows 1 and 3 held perks 2 and 9, and each gets a message of its own, in list order.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Learn(2), Learn(9)}));
  // Perks 0 and 5 are still learnable but have no point to spend, so they look the same as the
  // owned ones.
  EXPECT_EQ(Rows(), "....") << "the confirmed perks show as owned at once, and no point is left";
  // The server's answer: the perks learned, their marks gone, the points down to the menu's count.
  m_pRules->m_SpellBook.Change(SPELL_PAGE_PERK, 2, 1.0f);
  m_pRules->m_SpellBook.Change(SPELL_PAGE_PERK, 9, 1.0f);
  m_pRules->m_SpellBook.Memorize(SPELL_PAGE_PERK, 2, false);
  m_pRules->m_SpellBook.Memorize(SPELL_PAGE_PERK, 9, false);
  Rows();
  // The book already counts 2 and 9 as learned, but its points are still 2 while the menu's count
  // is 0, so the old order stays.
  EXPECT_EQ(Perks(), (std::vector<int32_t>{0, 2, 5, 9, 7, 11})) << "not rebuilt before the points come down";
  // Now the book's points match the menu's count, and the next update rebuilds the list: 0 and 5
  // remain learnable, and 2 and 9 move in among the owned perks.
  m_pRules->m_SpellBook.m_aiPoints[2] = 0;
  Rows();
  EXPECT_EQ(Perks(), (std::vector<int32_t>{0, 5, 2, 7, 9, 11}));
  EXPECT_FALSE(m_pMenu->m_bSent);
}

}  // namespace
