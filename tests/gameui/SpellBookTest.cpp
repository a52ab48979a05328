// SpellBookTest.cpp -- the spell book on small layouts for a party character with a spell book:
// slot names, raises sent and counted as pending, taking them back with their dependants (cycles
// included), closing against applying, the start page, the panel's level text, double clicks,
// the mana line, the delay tip's format and the book hiding itself when its character dies.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GameControls.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/SpellBook.h"
#include "gameui/UITables.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {

// Tests the spell book's behaviour without drawing: commands go in by object name, and the results
// are read from the book's state and from the messages it sends. The fixture mounts minimal
// layouts, registers four spells and makes hero 7 the active party member before it creates the
// book. Sent() hands over the messages collected so far and empties the collection, so tests call
// it between steps to look at one step alone. Pending raises, the shown character, the control
// links and the engine settings are global and are put back after each test.
std::string Object(const char* kind, const std::string& name, const char* extra = "") {
  return std::string("frame_object_begin ") + kind + "\nframe_object_name " + name +
         "\nframe_object_position 0.1 0.1 0.2 0.2\n" + extra + "frame_object_end\n";
}

// Every object gets the same rectangle, since these tests find objects by name. Only three pages
// have a tab here: water, fighter and tel.
std::string BookLayout() {
  std::string layout = "frame_begin\n";
  for (const char* text : {"pts_free", "text_spell_name", "text_spell_description", "text_spell_tth"})
    layout += Object("simple_text", text);
  layout += Object("mesh", "mesh_points");
  layout += Object("button", "btn_apply");
  layout += Object("multi_picture", "multipicture_icon_spell_large");
  layout += Object("multi_picture", "mp_player_face");
  for (const char* tab : {"btnpage_mage_water", "btnpage_fighter", "btnpage_tel"}) layout += Object("button", tab);
  return layout + "frame_end\n";
}

// A slot of each spell (1, 0), (1, 1), (1, 3), and objects that name no slot.
std::string WaterPage() {
  std::string layout = "frame_begin\n";
  for (const char* place : {"1_0", "1_1", "1_3"}) {
    layout += Object("button", std::string("lvlbtn_") + place);
    layout += Object("button", std::string("lvlbtnsub_") + place);
    layout += Object("multi_picture", std::string("icon_") + place);
    layout += Object("multi_picture", std::string("slot_") + place);
  }
  // This name is well formed and gets a slot of its own, with an icon but no buttons.
  layout += Object("multi_picture", "icon_12_3");
  // The page "x" is not a number, page 16 is refused by the book, and "lvlbtnsub_" has neither
  // number. None of these three may produce a slot.
  layout += Object("multi_picture", "icon_x_3");
  layout += Object("multi_picture", "icon_16_0");
  layout += Object("button", "lvlbtnsub_");
  return layout + "frame_end\n";
}

std::vector<std::string>& Warnings() {
  // The list is a function static because the warning callback is a plain function and cannot
  // reach a fixture member. It outlives each test, so SetUp clears it.
  static std::vector<std::string> warnings;
  return warnings;
}
void OnWarning(const char* text) { Warnings().push_back(text); }

// Fixture whose hero knows spell (1, 0) at level 1, has three free points on spell page 1, and has
// both the water and the fighter page available.
class SpellBookTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    Warnings().clear();
    // The callback is added before the book is created, since building the pages already gives a
    // warning that one test counts.
    g_WarningCallbacks.Add(OnWarning);
    // A fatal assertion inside a helper only leaves that helper. The wrapper stops SetUp as well,
    // so the book is not created on missing layouts.
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "spell_book", {{"mq_spell_book.ui", BookLayout()},
                       {"mq_spell_book_mage_water.ui", WaterPage()},
                       {"mq_spell_book_fighter.ui", "frame_begin\n" + Object("button", "lvlbtn_11_17") + "frame_end\n"}}));
    // The pages are set up before the first spell is registered in them.
    SpellTableInitPages();
    m_pA = Spell(1, 0, "water_a");
    m_pB = Spell(1, 1, "water_b");
    m_pC = Spell(1, 3, "water_c");
    Spell(11, 17, "fighter_d");
    m_pHero = new Player_c(7, "hero");
    m_pRules = new rpgCharacterInfo_c;
    m_pHero->m_pRpgData = m_pRules;
    m_pRules->m_bHasSpellBook = 1;
    m_pRules->m_iSpecialization = 128 | 2;  // MAGE_WATER and FIGHTER
    m_pRules->m_SpellBook.m_aiPoints[1] = 3;
    // Only (1, 0) is learned. Spells (1, 1) and (1, 3) stay at level 0, which the tests for
    // refused drags and for first raises depend on.
    m_pRules->m_SpellBook.Memorize(1, 0, true);
    m_pRules->m_SpellBook.Change(1, 0, 1.0f);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    // Tests replace a control link and the hero's name in the settings. Both are global, so copies
    // are kept and restored in TearDown.
    m_Saved = g_ControlsLinks;
    std::snprintf(m_szSavedHero, sizeof(m_szSavedHero), "%s", g_EngineSettings.m_szClCharacter);
    SpellBookCreate();
    m_pBook = GetSpellBook();
    ASSERT_NE(m_pBook, nullptr);
    // Drops whatever the set-up sent, so that each test starts with no messages.
    Sent();
  }
  void TearDown() override {
    g_ControlsLinks = m_Saved;
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", m_szSavedHero);
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    SpellBookPending().clear();
    SpellBookShownCharacter() = -1;
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    // The table lets go of the spells before they are deleted; m_Spells is what owns them.
    SpellTableClear();
    for (hxSpell_c* spell : m_Spells) delete spell;
    UILocalizationTableClear();
    LocalizedFormatResetWarnings();
    PlayScreenDestroy();
    g_WarningCallbacks.Unregister(OnWarning);
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // The returned pointer stays owned by m_Spells. The one name fills both name fields, so a
  // prerequisite can be found by it and tooltips can show it.
  hxSpell_c* Spell(int32_t page, int32_t index, const char* name) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page;
    info->m_iIndex = index;
    info->m_uFlags = kSpellInfoCastable;
    info->m_szName = name;
    info->m_Record.m_szLitName = name;
    auto* spell = new hxSpell_c(info);
    EXPECT_TRUE(SpellTableRegister(spell));
    m_Spells.push_back(spell);
    return spell;
  }
  // Names and levels are two parallel arrays, so both must grow together: entry k of one belongs
  // to entry k of the other.
  static void Needs(hxSpell_c* spell, const char* other, int32_t level) {
    spell->m_pInfo->m_Record.m_RequiredSkills.Push(String64_c(other));
    spell->m_pInfo->m_Record.m_RequiredSkillLevels.Push(level);
  }
  // Builds the expected bytes for hero 7. The last field is 1 for a raise and 0 for taking one
  // back.
  static Bytes Memorize(int32_t page, int32_t index, bool raise) {
    return Packed(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 7, page, index, raise ? uint8_t(1) : uint8_t(0)});
  }
  // Index 2 is the book's page number; the spells on that page carry spell page 1.
  SpellPage_c* Water() { return m_pBook->m_apPages[2]; }
  int32_t Pending(int32_t page, int32_t index) {
    // Looks the key up with find, because operator[] would insert a zero entry and spoil the later
    // checks that the map is empty.
    auto it = SpellBookPending().find(SpellBookKey(page, index));
    return it == SpellBookPending().end() ? 0 : it->second;
  }
  // Selects the water page explicitly, whatever start page Show picked, and drops the messages
  // that opening caused.
  void Open() {
    m_pBook->Show(true, true);
    m_pBook->SelectPage(2);
    Sent();
  }

  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIBook_c* m_pBook = nullptr;
  hxSpell_c *m_pA = nullptr, *m_pB = nullptr, *m_pC = nullptr;
  std::vector<hxSpell_c*> m_Spells;
  ControlsLinks_t m_Saved{};
  char m_szSavedHero[256] = "";
};

// A part that is not a number gives -1, and a number too large for 32 bits gives INT_MAX. With a
// single number, as in "icon_3", that number is the index and the page is -1.
TEST(SpellBookNames, SlotNamesGiveTheirPageAndIndexAndSaturate) {
  const struct {
    const char* m_pszName;
    int32_t m_iPage, m_iIndex;
  } kCases[] = {
      {"icon_12_3", 12, 3},  {"icon_x_3", -1, 3}, {"lvlbtnsub_", -1, -1},         {"slot_16_0", 16, 0},
      {"lvlbtn_1_x", 1, -1}, {"icon_3", -1, 3},   {"icon_99999999999_2", INT_MAX, 2}, {"shadow_2_77777777777", 2, INT_MAX},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SpellObjectPage(c.m_pszName), c.m_iPage) << c.m_pszName;
    EXPECT_EQ(SpellObjectIndex(c.m_pszName), c.m_iIndex) << c.m_pszName;
  }
  EXPECT_STREQ(BookPageLayout(2).Get(), "mq_spell_book_mage_water.ui");
  EXPECT_STREQ(BookPageTab(7).Get(), "btnpage_fighter");
  EXPECT_STREQ(UIPageToStr(8), "TEL");
}

TEST_F(SpellBookTest, APageKeepsOnlySlotsOfTheBookAndWarnsOnceOfTheOthers) {
  SpellPage_c* page = Water();
  std::vector<uint32_t> keys;
  for (const auto& [key, slot] : page->m_Slots) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<uint32_t>{SpellBookKey(1, 0), SpellBookKey(1, 1), SpellBookKey(1, 3), SpellBookKey(12, 3)}));
  SpellPageSlot_t* slot = page->FindSlot(1, 0);
  ASSERT_NE(slot, nullptr);
  // The level-down button is never taken for a level-up button.
  EXPECT_STREQ(slot->m_pLevelUp->GetName(), "lvlbtn_1_0");
  EXPECT_STREQ(slot->m_pLevelDown->GetName(), "lvlbtnsub_1_0");
  // A slot may lack its buttons, so code that walks the slots has to expect null here.
  EXPECT_EQ(page->FindSlot(12, 3)->m_pLevelUp, nullptr);
  int32_t warned = 0;
  // Each match adds 1. Three objects on the page name no slot of the book, yet only one warning is
  // given for the whole page.
  for (const std::string& warning : Warnings()) warned += warning.find("Spell book page 2") != std::string::npos;
  EXPECT_EQ(warned, 1);
}

TEST_F(SpellBookTest, RaisesAreSentAtOnceAndTakenBackOneByOne) {
  Open();
  EXPECT_TRUE(Water()->OnCommand("lvlbtn_1_0"));
  EXPECT_TRUE(Water()->OnCommand("lvlbtn_1_0"));
  // Two presses give two separate messages; raises are not gathered until apply.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Memorize(1, 0, true), Memorize(1, 0, true)}));
  EXPECT_EQ(Pending(1, 0), 2);
  // The button is fetched once and checked again after each refresh, which changes whether it is
  // shown.
  FrameButton_c* down = Water()->FindSlot(1, 0)->m_pLevelDown;
  EXPECT_TRUE(Water()->OnCommand("lvlbtnsub_1_0"));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Memorize(1, 0, false)}));
  EXPECT_EQ(Pending(1, 0), 1);
  Water()->RefreshSlots(false);
  EXPECT_TRUE(down->IsShown());
  EXPECT_TRUE(Water()->OnCommand("lvlbtnsub_1_0"));
  EXPECT_EQ(Sent().size(), 1u);
  // The entry disappears when its count reaches 0. An entry left behind with a zero would still
  // make the map look as if raises were pending.
  EXPECT_TRUE(SpellBookPending().empty());
  Water()->RefreshSlots(false);
  EXPECT_FALSE(down->IsShown());
  // Pressing level-down with nothing pending sends nothing.
  EXPECT_TRUE(Water()->OnCommand("lvlbtnsub_1_0"));
  EXPECT_TRUE(Sent().empty());
}

// Undoing a raise lowers the spell's level. Pending raises of spells whose requirement is then no
// longer met are taken back before it, and a spell being handled already is not entered again.
TEST_F(SpellBookTest, TakingBackARaiseTakesBackItsDependantsFirstAndEndsOnCycles) {
  struct Case_t {
    // The three flags choose which requirements are added. m_Raised lists the pending raises in
    // order, and m_TakenBack the exact order of the messages expected.
    const char* m_pszWhat;
    bool m_bBNeedsA, m_bANeedsB, m_bCNeedsC;
    int32_t m_iUndoPage, m_iUndoIndex;
    std::vector<std::pair<int32_t, int32_t>> m_Raised, m_TakenBack;
  };
  const Case_t kCases[] = {
      {"dependant", true, false, false, 1, 0, {{1, 0}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 0}}},
      {"cycle", true, true, false, 1, 0, {{1, 0}, {1, 1}}, {{1, 1}, {1, 0}}},
      {"itself", false, false, true, 1, 3, {{1, 3}, {1, 3}}, {{1, 3}}},
  };
  for (const Case_t& c : kCases) {
    // All cases share the same three spells, so requirements from the previous case are removed
    // first.
    for (hxSpell_c* spell : {m_pA, m_pB, m_pC}) {
      spell->m_pInfo->m_Record.m_RequiredSkills.Empty();
      spell->m_pInfo->m_Record.m_RequiredSkillLevels.Empty();
    }
    // Spell A stands at level 1 and drops to 0. B needs A at 2, so both of B's raises go back
    // first and A's follows: (1, 1), (1, 1), (1, 0).
    if (c.m_bBNeedsA) Needs(m_pB, "WATER_A", 2);  // above A's lowered level 0
    // Together with B's need this closes a ring. Undoing A undoes B, B would lead back to A, and
    // still exactly one message goes out for each.
    if (c.m_bANeedsB) Needs(m_pA, "water_b", 1);
    // A spell that requires itself loses only the one raise asked for; the second stays pending
    // until the map is cleared below.
    if (c.m_bCNeedsC) Needs(m_pC, "water_c", 5);
    Open();
    // This only counts the raise and sends nothing, so the messages compared afterwards are purely
    // those of the undo.
    for (const auto& [page, index] : c.m_Raised) SpellBookAddPending(page, index);
    SpellBookUndoOne(m_pHero, c.m_iUndoPage, c.m_iUndoIndex);
    std::vector<Bytes> expected;
    for (const auto& [page, index] : c.m_TakenBack) expected.push_back(Memorize(page, index, false));
    EXPECT_EQ(Sent(), expected) << c.m_pszWhat;
    SpellBookPending().clear();
  }
}

TEST_F(SpellBookTest, ClosingTakesPendingRaisesBackButApplyKeepsThem) {
  for (bool apply : {false, true}) {
    Open();
    Water()->OnCommand("lvlbtn_1_1");
    Water()->OnCommand("lvlbtn_1_1");
    // Removes the two raise messages, leaving only what apply and closing send.
    Sent();
    if (apply) {
      EXPECT_TRUE(m_pBook->OnCommand("btn_apply"));
    }
    m_pBook->Show(false, false);
    // Two pending raises of the same spell cost two messages on closing. After apply there are
    // none, because apply has already emptied the pending map.
    const std::vector<Bytes> back = {Memorize(1, 1, false), Memorize(1, 1, false)};
    EXPECT_EQ(Sent(), apply ? std::vector<Bytes>{} : back) << apply;
    EXPECT_TRUE(SpellBookPending().empty());
  }
}

TEST_F(SpellBookTest, TheStartPageIsTheRememberedOneThenFighterForTheHeroThenTheFirst) {
  const struct {
    int32_t m_iRemembered;
    bool m_bHero;
    int32_t m_iSpecialization, m_iStart, m_iRememberedAfter;
  } kCases[] = {
      {2, true, 128 | 2, 2, 2},    // remembered and available
      {-1, true, 128 | 2, 7, 7},   // the "cl_character" hero starts at FIGHTER
      {-1, false, 128 | 2, 2, 2},  // the first available
      {12, false, 128 | 2, 2, 2},  // a remembered page outside the book is unset
      {-1, false, 0, 0, -1},       // nothing available: the page stays
  };
  for (const auto& c : kCases) {
    // Page 0 is set by hand so that the last case can show that nothing moved: with no page
    // available the book must still be at 0.
    m_pBook->m_iCurrentPage = 0;
    m_pHero->m_iUiBookPage = c.m_iRemembered;
    m_pRules->m_iSpecialization = c.m_iSpecialization;
    // The name decides whether this character counts as the hero. Any name other than "hero" will
    // do for the opposite case.
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s",
                  c.m_bHero ? "hero" : "victor");
    m_pBook->Show(true, true);
    EXPECT_EQ(m_pBook->m_iCurrentPage, c.m_iStart) << c.m_iRemembered;
    EXPECT_EQ(m_pHero->m_iUiBookPage, c.m_iRememberedAfter) << c.m_iRemembered;
    EXPECT_EQ(m_pBook->FindObject("btnpage_tel", true)->IsShown(), false);
    EXPECT_EQ(m_pBook->FindObject("btnpage_fighter", true)->IsShown(), c.m_iSpecialization != 0);
    // The book is closed before the next case, so each Show is a real opening that chooses the
    // start page again.
    m_pBook->Show(false, false);
  }
}

TEST_F(SpellBookTest, TheLevelTextShowsTheLevelsThereAreAndWhatTheNextNeeds) {
  test::KeyTexts_c texts({"cur_spell_level", "next_spell_level", "need", "stat_level", "stat_int"});
  ASSERT_TRUE(texts.Loaded());
  rpgSpellTable_c& record = m_pB->m_pInfo->m_Record;
  record.m_iAccessLevel = 5;
  record.m_aiRequiredStats[1] = 40;
  // Spell A is at level 1, so the required level 3 is not reached and the line appears in the
  // colour of unmet needs.
  Needs(m_pB, "water_a", 3);
  m_pRules->m_fLevel = 2.0f;
  // One below the 40 required. The text names the full value 40, not the missing 1.
  m_pRules->m_aiStats[1] = 39;
  // At level 0 there is no current level to describe, so only the next one, 1, is shown.
  const std::string none = FormatSpellLevelText(m_pRules, m_pB->m_pInfo, 0.0f, -1).Get();
  EXPECT_EQ(none.find("cur_spell_level"), std::string::npos);
  EXPECT_NE(none.find("^226next_spell_level (1):"), std::string::npos);
  EXPECT_NE(none.find("need: ^900stat_level: 3^000\n^900stat_int 40^000\n^900water_a (3)^000"), std::string::npos)
      << none;
  // Level 20 is the highest, so there is no next level to show.
  const std::string top = FormatSpellLevelText(m_pRules, m_pB->m_pInfo, 20.0f, -1).Get();
  EXPECT_NE(top.find("^226cur_spell_level (20):"), std::string::npos);
  EXPECT_EQ(top.find("next_spell_level"), std::string::npos);
  // Level 19 still shows the next level, 20.
  const std::string last = FormatSpellLevelText(m_pRules, m_pB->m_pInfo, 19.0f, -1).Get();
  EXPECT_NE(last.find("next_spell_level (20)"), std::string::npos);
}

TEST_F(SpellBookTest, ASecondPressWithinThreeTenthsPutsTheSpellOnTheBeltElseADragBegins) {
  Open();
  m_pRules->m_iCurrentSpellSlot = 4;
  // The belt slot comes from the hero's current slot, 4, and is followed by the spell's page 1 and
  // index 0.
  const Bytes combo = Packed(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 7, 4, 1, 0, -1, 0});
  // The two gaps lie on either side of the 0.3 second limit. The clock is real, so 0.29 leaves
  // about 10 ms for the calls in between.
  for (double gap : {0.29, 0.31}) {
    // Forgets the previous click, so the first press of each round cannot count as a second one.
    Water()->m_iLastClickIndex = -1;
    EXPECT_TRUE(Water()->OnDragStart("icon_1_0"));
    // Moving the remembered time back takes the place of waiting, which keeps the test quick.
    Water()->m_dLastClickTime = TimeGetSeconds() - gap;
    EXPECT_TRUE(Water()->OnDragStart("icon_1_0"));
    EXPECT_EQ(Sent(), gap < 0.3 ? std::vector<Bytes>{combo} : std::vector<Bytes>{}) << gap;
  }
  // Another icon, or another button, is no double click.
  Water()->OnRightCommand("icon_1_0");
  EXPECT_FALSE(Water()->OnRightCommand("icon_1_1"));
  Water()->m_dLastClickTime = TimeGetSeconds() - 0.1;
  // The second right press on the same icon is recognised as a double click, but the spell is not
  // learned, so nothing is sent; the check of Sent() below covers this.
  EXPECT_TRUE(Water()->OnRightCommand("icon_1_1"));
  Water()->m_dLastClickTime = TimeGetSeconds() - 0.1;
  EXPECT_TRUE(Water()->OnDragStart("icon_1_1") == false);
  // Pretends that the last click was a right one on the same icon. The left press that follows
  // begins a drag instead of completing a double click.
  Water()->m_iLastClickIndex = 0;
  Water()->m_bLastClickRight = true;
  Water()->m_dLastClickTime = TimeGetSeconds() - 0.1;
  EXPECT_TRUE(Water()->OnDragStart("icon_1_0"));
  EXPECT_TRUE(Sent().empty());
  // A spell not learned starts no drag.
  EXPECT_FALSE(Water()->OnDragStart("icon_1_1"));
  EXPECT_FALSE(Water()->OnDragStart("label_1_0"));
  // After the refused presses no click is remembered, so a later press cannot pair up with one of
  // them.
  EXPECT_EQ(Water()->m_iLastClickIndex, -1);
}

TEST_F(SpellBookTest, TheBeltsDropZonesShowWhileALearnedCastableSpellIsDragged) {
  ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
      "spell_book_hud", {{"play_screen.ui", test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/play_screen.ui")}}));
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  // Counts the belt slots whose drop zone exists and is not hidden. The pointer is tested first
  // because a slot may have no zone.
  const auto zones = [&] {
    int32_t shown = 0;
    for (const HudBeltSlot_t& slot : hud->m_Belt.m_aSlots) shown += slot.m_pDropZone && !slot.m_pDropZone->HasFlag(FRAME_HIDDEN);
    return shown;
  };
  Open();
  ASSERT_EQ(zones(), 0);
  EXPECT_FALSE(Water()->OnDragStart("icon_1_1")) << "a spell not learned";
  EXPECT_EQ(zones(), 0);
  EXPECT_TRUE(Water()->OnDragStart("icon_1_0"));
  EXPECT_EQ(zones(), kQuickSlots);
  // The HUD works out the zones' visibility in its own update as well, so a drag must survive that
  // and not merely the moment it starts.
  hud->Update(0.0);
  EXPECT_EQ(zones(), kQuickSlots) << "the HUD keeps them while the book asks";
  Water()->OnDragCancel("icon_1_0");
  EXPECT_EQ(zones(), 0);
  // Closing the book hides them too.
  Water()->m_iLastClickIndex = -1;
  EXPECT_TRUE(Water()->OnDragStart("icon_1_0"));
  EXPECT_EQ(zones(), kQuickSlots);
  m_pBook->Show(false, false);
  EXPECT_EQ(zones(), 0);
  hud->Update(0.0);
  EXPECT_EQ(zones(), 0);
}

// Mana equal to the cost is enough: 30 against 30 keeps the normal colour, and 29.5 turns the line
// red. A cost of 0 gives an empty line instead of a zero.
TEST_F(SpellBookTest, TheManaLineIsEmptyWithoutACostAndRedOnlyAboveTheMana) {
  test::KeyTexts_c texts({"mana_cost"});
  ASSERT_TRUE(texts.Loaded());
  const struct {
    float m_fCost, m_fMana;
    const char* m_pszLine;
  } kCases[] = {{0.0f, 10.0f, ""}, {30.0f, 30.0f, "^009mana_cost 30^000"}, {30.0f, 29.5f, "^900mana_cost 30^000"}};
  for (const auto& c : kCases) {
    m_pA->m_pInfo->m_Record.m_ManaCost = {c.m_fCost, c.m_fCost};
    m_pRules->m_fMana = c.m_fMana;
    EXPECT_STREQ(FormatSpellManaCost(m_pRules, m_pA->m_pInfo, 1.0f, -1), c.m_pszLine) << c.m_fMana;
  }
}

// The tip comes from the localization table and is used as a printf format. A tip that asks for
// anything but one number, such as "%s %n", would make printf read or write through arguments that
// are not there, so it is shown as plain text.
TEST_F(SpellBookTest, TheDelayTipIsFormattedOnlyWhenItTakesOneNumber) {
  const struct {
    const char* m_pszTip;
    const char* m_pszShown;
    int32_t m_iWarnings;
  } kCases[] = {{"Ready in %.1f s", "Ready in 2.5 s", 0}, {"Ready in %s %n", "Ready in %s %n", 1}};
  for (const auto& c : kCases) {
    const std::string table = std::string("@head,message\nspell_delay_tip,") + c.m_pszTip + "\n";
    ASSERT_TRUE(UILocalizationTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    m_pRules->m_SpellDelays.Set(1, 0, 2.5f);
    Warnings().clear();
    // Formatting twice shows that the warning is given once per tip, not once per tooltip.
    for (int i = 0; i < 2; ++i) {
      const std::string tip = FormatSpellTooltip(m_pHero, 1, 0);
      EXPECT_NE(tip.find(c.m_pszShown), std::string::npos) << tip;
    }
    EXPECT_EQ(static_cast<int32_t>(Warnings().size()), c.m_iWarnings) << c.m_pszTip;
  }
  EXPECT_STREQ(FormatSpellTooltip(m_pHero, -1, 0), "");
  // Page 1 is valid but no spell is registered at index 2, which gives an empty tooltip just as
  // page -1 does.
  EXPECT_STREQ(FormatSpellTooltip(m_pHero, 1, 2), "");
}

TEST_F(SpellBookTest, TheBookClosesThroughThePlayScreenWhenItsCharacterDies) {
  UIPlayScreen_c* screen = PlayScreenCreate();
  // The counter is static because the link is a plain function pointer, so the lambda can capture
  // nothing. It is set to 0 separately, as the initializer runs only once even when the test is
  // repeated.
  static int32_t closes = 0;
  closes = 0;
  // Stands in for the control code: it hides the book's window and returns the play screen to the
  // game, which is what the checks below look for.
  g_ControlsLinks.m_pfnCloseOpenPanel = [] {
    ++closes;
    GetPlayScreen()->HideWindow(PLAYSCREEN_WINDOW_BOOK);
    GetPlayScreen()->m_iWindowState = PLAYSCREEN_GAME;
  };
  ShowBook();
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_BOOK);
  EXPECT_TRUE(m_pBook->IsVisible());
  m_pBook->SelectPage(2);
  Water()->OnCommand("lvlbtn_1_0");
  Sent();
  // With the character alive an update must leave the book open; this separates the effect of
  // death from that of updating.
  m_pBook->Update(0.1);
  EXPECT_TRUE(m_pBook->IsVisible());
  m_pRules->m_fHealth = 0.0f;
  m_pBook->Update(0.1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(m_pBook->IsVisible());
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
  // The raise goes back before the pause ends.
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // Only the first message is fixed. Others may follow it, but the raise has to be taken back
  // before them.
  EXPECT_EQ(sent[0], Memorize(1, 0, false));
}

TEST_F(SpellBookTest, TheBookShowsThePointsAndTheApplyButtonOnlyWithRaisesPending) {
  test::KeyTexts_c texts({"spellbook_nospell_deck"});
  ASSERT_TRUE(texts.Loaded());
  Open();
  m_pBook->Update(0.1);
  EXPECT_STREQ(m_pBook->m_pFreePoints->GetText(), "3");
  EXPECT_FALSE(m_pBook->m_pApply->IsShown());
  Water()->OnCommand("lvlbtn_1_0");
  m_pBook->Update(0.1);
  EXPECT_TRUE(m_pBook->m_pApply->IsShown());
  // The marker for free points depends on the points alone: it hides at 0 although a raise is
  // still pending.
  m_pRules->m_SpellBook.m_aiPoints[1] = 0;
  m_pBook->Update(0.1);
  EXPECT_FALSE(m_pBook->FindObject("mesh_points", true)->IsShown());
  // Without a shown spell the panel says so.
  EXPECT_STREQ(m_pBook->m_pSpellDescription->GetText(), "spellbook_nospell_deck");
}

}  // namespace
