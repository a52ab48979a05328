// PlayScreenHudTest.cpp -- the play screen's HUD frame built from the game's layout: every widget
// finds its objects, the frame shows only while the play screen shows its HUD outside a map load,
// the panels stand on their zones while anchored, the book's, the inventory's and the journal's
// panels light for what is new behind them, and a layout that lacks a required object stops the
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/Minimap.h"
#include "characters/KeyBindings.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "characters/SenseCache.h"
#include "core/ModuleQrnConfig.h"
#include "objects/hxItem.h"
#include "scene/SceneObjectClass.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "gameui/DragDrop.h"
#include "gameui/SpellSlotWidget.h"
#include "gameui/PlayScreen.h"
#include "gameui/InputBlock.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreenHud.h"
#include "input/ModuleInput.h"
#include "net/handlers/ClientStateHandlers.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {
using namespace mq;

std::string GameLayout() { return test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/play_screen.ui"); }

// Gives each test a media folder holding the layout that Layout() returns. Neither the HUD nor the
// play screen is created in SetUp, because the tests differ in which of the two comes first and
// some need one without the other.
class PlayScreenHudTest : public test::RenderMediaTest {
 protected:
  PlayScreenHudTest() : RenderMediaTest("play_screen_hud", false) {}
  // Layout() is virtual, so a derived fixture changes the layout by overriding it and leaves the
  // writing to this method.
  void FillMedia() override { ASSERT_TRUE(test::WriteFile(m_sMedia + "/play_screen.ui", Layout())); }
  virtual std::string Layout() { return GameLayout(); }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
  }
  void TearDown() override {
    // The screen goes first, while the HUD's frame and its objects still exist. After that the
    // loop deletes the head of the frame list until none is left, which relies on a frame leaving
    // the list when it is deleted. Frames a test creates with new are freed here as well, so a
    // test must not delete them itself.
    PlayScreenDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(GetPlayScreenHud(), nullptr) << "the frame list owns the HUD";
    RenderMediaTest::TearDown();
  }
};

TEST_F(PlayScreenHudTest, EveryWidgetFindsItsObjectsInTheGamesLayout) {
  ASSERT_FALSE(GameLayout().empty());
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(GetPlayScreenHud(), hud);
  // A new HUD starts hidden; PlayScreenHudSync is what shows it in the tests below.
  EXPECT_FALSE(hud->IsVisible());
  for (const HudBeltSlot_t& slot : hud->m_Belt.m_aSlots) {
    EXPECT_TRUE(slot.m_Widget.m_bValid) << slot.m_iNumber;
    EXPECT_TRUE(slot.m_pDropZone->HasFlag(FRAME_HIDDEN)) << "shown only while something is dragged";
  }
  for (const HudPanel_t& panel : hud->m_aPanels) {
    EXPECT_NE(panel.m_pButton, nullptr) << panel.m_szName.Get();
    EXPECT_NE(panel.m_pZone, nullptr) << panel.m_szName.Get();
  }
  EXPECT_NE(hud->m_Minimap.m_pZone, nullptr);
  EXPECT_TRUE(hud->m_Clock.m_pHighlight->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(hud->m_Navigator.m_pArrow->HasFlag(FRAME_HIDDEN));
}

TEST_F(PlayScreenHudTest, TheHudShowsWithThePlayScreensHudOutsideAMapLoad) {
  // The HUD is created before the play screen, so the first sync runs without a screen and has to
  // cope with that.
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  PlayScreenHudSync();
  EXPECT_FALSE(hud->IsVisible()) << "no play screen";
  UIPlayScreen_c* screen = PlayScreenCreate();
  struct Case {
    bool visible, hudVisible;
    int32_t state;
    bool shown;
  };
  // Both flags must be set and the state must not be loading. An open inventory leaves the HUD
  // shown, so the state does not have to be PLAYSCREEN_GAME.
  const Case cases[] = {{true, true, PLAYSCREEN_GAME, true},     {true, false, PLAYSCREEN_GAME, false},
                        {false, true, PLAYSCREEN_GAME, false},   {true, true, PLAYSCREEN_LOADING, false},
                        {true, true, PLAYSCREEN_INVENTORY, true}};
  for (const Case& c : cases) {
    screen->m_bVisible = c.visible;
    screen->m_bHudVisible = c.hudVisible;
    screen->m_iWindowState = c.state;
    PlayScreenHudSync();
    EXPECT_EQ(hud->IsVisible(), c.shown) << c.visible << c.hudVisible << c.state;
  }
  // Anchored, a panel's button stands on its zone and its background keeps its offset.
  HudPanel_t& map = hud->m_aPanels[5];
  // The panel is taken by its index, so the name is checked to make a changed panel order fail
  // here and not in the position checks.
  ASSERT_STREQ(map.m_szName.Get(), "map");
  // The places before anchoring are kept, because the button has to return to exactly these values
  // when the anchor is released.
  const float homeX = map.m_pButton->m_fX0, homeY = map.m_pButton->m_fY0;
  screen->AnchorHudPanels(true);
  PlayScreenHudSync();
  EXPECT_EQ(map.m_pButton->m_fX0, map.m_pZone->m_fX0);
  EXPECT_EQ(map.m_pButton->m_fY0, map.m_pZone->m_fY0);
  // The offset is recomputed by subtracting two floats, which can round, so it gets a tolerance;
  // the button's own place is compared exactly.
  EXPECT_NEAR(map.m_pBackground->m_fX0 - map.m_pButton->m_fX0, map.m_BackgroundOffset.x, 1e-6f);
  screen->AnchorHudPanels(false);
  PlayScreenHudSync();
  EXPECT_EQ(map.m_pButton->m_fX0, homeX);
  EXPECT_EQ(map.m_pButton->m_fY0, homeY);
}

TEST_F(PlayScreenHudTest, TheHudsDrawRefillsTheMinimapsMarkersOutsideAMapLoad) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  UIPlayScreen_c* screen = PlayScreenCreate();
  const D3DXVECTOR4 at(1.0f, 0.0f, 1.0f, 1.0f);
  for (int32_t state : {PLAYSCREEN_LOADING, PLAYSCREEN_GAME}) {
    screen->m_iWindowState = state;
    MinimapIconsReset();
    // One marker is put in by hand to show whether a refill ran. The refill finds no characters
    // and leaves 0 markers; when it is skipped during a load, the 1 stays.
    ASSERT_TRUE(MinimapAddIcon(0, 0xFFFFFFFFu, false, at));
    // Called directly, so no frame pass has to be drawn to reach the refill.
    hud->OnRenderEnd();
    // No scene holds a character: a refill leaves no marker.
    EXPECT_EQ(MinimapGetIconCount(), state == PLAYSCREEN_LOADING ? 1 : 0) << state;
  }
  MinimapIconsReset();
}

TEST_F(PlayScreenHudTest, AScriptsMarkShowsOnItsButtonUntilItsWindowOpens) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  for (const HudPanel_t& panel : hud->m_aPanels) {
    ASSERT_NE(panel.m_pMark, nullptr) << panel.m_szName.Get();
    EXPECT_TRUE(panel.m_pMark->HasFlag(FRAME_HIDDEN)) << "no mark before a script sets one";
  }
  // The server's word reaches the HUD through the state handlers' link.
  ASSERT_EQ(g_ClientStateHooks.m_pfnSetObjectState, &PlayScreenSetMark);
  // Panel 0 is the one whose mark has the name btn_spellbook_mark.
  FrameMesh_c* mark = hud->m_aPanels[0].m_pMark;
  // With false as its second argument the call shows the mark, and it returns true because the
  // object was found.
  EXPECT_TRUE(PlayScreenSetMark("btn_spellbook_mark", false));
  EXPECT_FALSE(mark->HasFlag(FRAME_HIDDEN));
  // An unknown name and a null name both return false without any effect the caller has to undo.
  EXPECT_FALSE(PlayScreenSetMark("btn_nowhere_mark", false));
  EXPECT_FALSE(PlayScreenSetMark(nullptr, false));
  // Clearing takes the button's name without the _mark ending, whereas setting takes the mark's
  // full name.
  PlayScreenClearMark("btn_spellbook");
  EXPECT_TRUE(mark->HasFlag(FRAME_HIDDEN));
  PlayScreenClearMark(std::string(40, 'b').c_str());  // cut to 31, found nowhere: nothing happens
}

TEST_F(PlayScreenHudTest, TheBeltsZonesShowWhileTheScreenWouldTakeTheDragAndTakeItsDrops) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  UIPlayScreen_c* screen = PlayScreenCreate();
  ASSERT_TRUE(hud && screen);
  // True comes first because the zones start hidden: the first round has to show them and the
  // second has to hide them again.
  for (bool dragging : {true, false}) {
    screen->m_DragDrop.m_bBeltHighlights = dragging;
    hud->Update(0.0);
    for (const HudBeltSlot_t& slot : hud->m_Belt.m_aSlots)
      EXPECT_EQ(slot.m_pDropZone->HasFlag(FRAME_HIDDEN), !dragging) << slot.m_iNumber;
  }
  // Without a drag running the screen takes nothing, and without a screen neither does the HUD.
  EXPECT_FALSE(hud->OnDrop("icon", "combo_dropzone_3"));
  // The HUD belongs to the frame list and outlives the screen, so its drop handlers have to work
  // when there is no screen to ask.
  PlayScreenDestroy();
  EXPECT_FALSE(hud->OnDrop("icon", "combo_dropzone_3"));
  EXPECT_FALSE(hud->OnDropFallback("icon", "playscreen_drop_zone"));
}

// The game's layout without one of the belt's backgrounds.
// The game's layout with highlights on the book's, the inventory's and the journal's panels.
class PlayScreenHudHighlightTest : public PlayScreenHudTest {
 protected:
  // Adds one mesh object for each of the three panels, named btn_spellbook_hl, btn_inventory_hl
  // and btn_journal_hl. The text goes in before the last frame_end, so the objects still belong to
  // the frame. The frame_object_end lines do not contain frame_end and cannot be mistaken for it.
  // Without a frame_end the layout is returned unchanged.
  std::string Layout() override {
    std::string layout = GameLayout();
    std::string highlights;
    for (const char* name : {"spellbook", "inventory", "journal"})
      highlights += std::string("frame_object_begin mesh\nframe_object_name btn_") + name +
                    "_hl\nframe_object_position 0 0 0.05 0.05\nframe_object_end\n";
    const size_t end = layout.rfind("frame_end");
    return end == std::string::npos ? layout : layout.insert(end, highlights);
  }
  // The journal's changed mark and the party outlive the fixture, so they are reset here. The hero
  // leaves the party before his reference is released, and the pointer is still null if the test
  // stopped before creating him.
  void TearDown() override {
    UISetJournalChanged(false);
    PartyRemoveAll();
    if (m_pHero) m_pHero->Release();
    PlayScreenHudTest::TearDown();
  }
  Player_c* m_pHero = nullptr;
};

TEST_F(PlayScreenHudHighlightTest, TheBookInventoryAndJournalPanelsLightForWhatIsNew) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  // The loops and checks below use the panels by index: 0 is the book, 1 the inventory and 2 the
  // journal.
  for (int i = 0; i < 3; ++i) ASSERT_NE(hud->m_aPanels[i].m_pHighlight, nullptr) << hud->m_aPanels[i].m_szName.Get();
  UIPlayScreen_c* screen = PlayScreenCreate();
  m_pHero = new Player_c(5, "hero");
  PartyAdd(m_pHero);
  PartySetActive(m_pHero);
  screen->SetHudVisible(true);
  const struct {
    bool m_bSpells, m_bItems, m_bJournal;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    // The two marks for spells and items belong to the active member, while the journal's is set
    // through a function of its own.
    m_pHero->m_bNewSpells = c.m_bSpells;
    m_pHero->m_bNewItems = c.m_bItems;
    UISetJournalChanged(c.m_bJournal);
    hud->Update(0.0);
    // The cases light each panel alone and then all together, so a highlight tied to the wrong
    // mark fails in at least one of them.
    EXPECT_EQ(!hud->m_aPanels[0].m_pHighlight->HasFlag(FRAME_HIDDEN), c.m_bSpells);
    EXPECT_EQ(!hud->m_aPanels[1].m_pHighlight->HasFlag(FRAME_HIDDEN), c.m_bItems);
    EXPECT_EQ(!hud->m_aPanels[2].m_pHighlight->HasFlag(FRAME_HIDDEN), c.m_bJournal) << "the new journal entry";
  }
  // While the HUD is switched off the highlights stay as they were.
  screen->SetHudVisible(false);
  UISetJournalChanged(false);
  hud->Update(0.0);
  EXPECT_FALSE(hud->m_aPanels[2].m_pHighlight->HasFlag(FRAME_HIDDEN));
  screen->SetHudVisible(true);
  hud->Update(0.0);
  EXPECT_TRUE(hud->m_aPanels[2].m_pHighlight->HasFlag(FRAME_HIDDEN)) << "the journal was read";
}

class PlayScreenHudBrokenTest : public PlayScreenHudTest {
 protected:
  // Renames one object, so the layout still reads as a whole but belt_main3 is nowhere in it. The
  // search text ends in a line break, which keeps a longer name that merely starts the same from
  // matching.
  std::string Layout() override {
    std::string layout = GameLayout();
    const std::string name = "frame_object_name belt_main3\n";
    const size_t at = layout.find(name);
    if (at != std::string::npos) layout.replace(at, name.size(), "frame_object_name belt_other\n");
    return layout;
  }
};

TEST_F(PlayScreenHudBrokenTest, ALayoutWithoutARequiredObjectStopsTheProgram) {
  // The statement runs in a child process, so this process has no HUD afterwards. The second
  // argument is matched against the child's error output, which means the message has to name the
  // absent object.
  EXPECT_DEATH(PlayScreenHudCreate(), "belt_main3");
}

TEST_F(PlayScreenHudTest, EscapeOnTheKeyboardReachesThePlayScreenAndGoesOnToTheFramesBelow) {
  // Static, because the links are plain function pointers: a lambda turned into one cannot
  // capture, yet it can reach a static variable.
  static std::vector<std::string> s_Calls;
  const UIPlayScreenLinks_s saved = g_PlayScreenLinks;
  // Every link is emptied first, so the two set below are the only ones a key press can reach.
  g_PlayScreenLinks = {};
  g_PlayScreenLinks.m_pfnShowExitGame = [] { s_Calls.push_back("show exit"); };
  g_PlayScreenLinks.m_pfnHideExitGame = [] { s_Calls.push_back("hide exit"); };
  auto joined = [] {
    std::string all;
    for (const std::string& call : s_Calls) all += (all.empty() ? "" : ", ") + call;
    return all;
  };
  UIPlayScreen_c* screen = PlayScreenCreate();
  test::FrameTestMouse mouse;
  test::FrameTestKeyboard keyboard;
  g_pMouse = &mouse;
  g_pKeyboard = &keyboard;
  // Declared after the mouse and the keyboard, so it is destroyed before them: the global pointers
  // are null again by the time the two objects go. Being a destructor, it also runs when an ASSERT
  // leaves the test early.
  struct Restore_t {
    UIPlayScreenLinks_s m_Links;
    ~Restore_t() {
      g_pKeyboard = nullptr;
      g_pMouse = nullptr;
      g_PlayScreenLinks = m_Links;
      InputBlockReset();
    }
  } restore{saved};
  FramesSetScreenSize(1000, 1000);
  auto* below = new test::RecordingFrame();  // the HUD links over it
  below->Show(true, false);
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  screen->m_bVisible = true;
  screen->m_bHudVisible = true;
  PlayScreenHudSync();
  ASSERT_TRUE(hud->IsVisible());
  FramesUpdate(0.0);  // frames just shown take input from their next pass
  // One press is one pass of the frames. The lower frame's log is emptied just before the pass, so
  // it holds what this key caused, and the keyboard is cleared afterwards so that the key does not
  // count again in the next pass.
  auto press = [&](uint16_t key) {
    keyboard.Presses({key});
    below->m_Log.clear();
    FramesUpdate(0.01);
    keyboard.Clear();
  };
  const struct Step_t {
    int32_t state;
    bool blocked;
    uint16_t key;
    int32_t after;
    const char* calls;
  } kSteps[] = {
      {PLAYSCREEN_GAME, false, 1, PLAYSCREEN_EXIT_GAME, "show exit"},
      {PLAYSCREEN_EXIT_GAME, false, 1, PLAYSCREEN_GAME, "hide exit"},
      {PLAYSCREEN_GAME, false, 28, PLAYSCREEN_GAME, ""},  // Enter is not the screen's
      {PLAYSCREEN_GAME, true, 1, PLAYSCREEN_GAME, ""},    // blocked input
      {PLAYSCREEN_SAVE, false, 1, PLAYSCREEN_SAVE, ""},
      {PLAYSCREEN_LOADING, false, 1, PLAYSCREEN_GAME, ""},
  };
  // The state is written directly for each step, so no step depends on how the one before it
  // ended. Key 1 is Escape: in play it opens the exit window, and there it closes it. From loading
  // it leads back to play without calling a link, and in the save window it changes nothing.
  for (const Step_t& s : kSteps) {
    SCOPED_TRACE(std::to_string(s.state) + " key " + std::to_string(s.key));
    screen->m_iWindowState = s.state;
    // Set before the key is pressed and lifted at the end of the step, since a block left standing
    // would swallow the Escape of the next steps.
    if (s.blocked) SetInputBlock(true);
    s_Calls.clear();
    press(s.key);
    EXPECT_EQ(screen->m_iWindowState, s.after);
    EXPECT_EQ(joined(), s.calls);
    // The log must hold exactly one entry, in the steps where the screen acted on the key as well
    // as in the others: the HUD does not consume it.
    EXPECT_EQ(below->m_Log, std::vector<std::string>{"Key:" + std::to_string(s.key)}) << "the key goes on";
    InputBlockReset();
  }
}

TEST_F(PlayScreenHudTest, TheButtonsLeftOfTheBeltShowTheirTextWithTheKeyOfTheirAction) {
  // The commands have to be known before the text of default.pad is executed, because that text is
  // run as console commands.
  GamePadRegisterCommands();
  const std::string pad = test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/default.pad");
  ASSERT_TRUE(ExtConExecuteBlock(pad.c_str(), pad.size()));
  // The bindings and the console module are global, so they are taken down even when an ASSERT
  // ends the test early.
  struct Unload_t {
    ~Unload_t() {
      GamePadUnload();
      GetModuleExtCon()->Shutdown();
    }
  } unload;
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  FrameTooltip_t record;
  // This comes before any button is made active, so false here shows that the HUD has no tooltip
  // of its own to offer.
  EXPECT_FALSE(hud->GetTooltip(&record)) << "nothing hovered";
  const struct {
    FrameObject_c* button;
    int32_t action;
  } buttons[] = {{hud->m_pPickItems, GA_COLLECT}, {hud->m_pPause, GA_GAME_PAUSE}, {hud->m_pSelectAll, GA_SELECT_ALL}};
  for (const auto& b : buttons) {
    ASSERT_NE(b.button, nullptr);
    // The expected key comes from the loaded bindings and is not written out here, so a changed
    // default.pad does not break the test. It must not be empty, or the comparison below would
    // prove nothing.
    const std::string key = HudActionKeyName(b.action).Get();
    ASSERT_FALSE(key.empty()) << b.action;
    // Setting the state by hand stands in for the pointer resting on the button.
    b.button->m_uState = FRAME_STATE_ACTIVE;
    ASSERT_TRUE(hud->GetTooltip(&record)) << b.button->GetName();
    // The text in front of the key is empty here, so the result starts with the space that
    // separates the two.
    EXPECT_EQ(std::string(record.m_szText), " [" + key + "]") << "no text table: the key alone";
    EXPECT_EQ(record.m_iStyle, 3);
    // Puts the button back, so that the next round finds its own button as the active one.
    b.button->Reset();
  }
  // Without a binding the text stands alone.
  GamePadUnload();
  hud->m_pPause->m_uState = FRAME_STATE_ACTIVE;
  ASSERT_TRUE(hud->GetTooltip(&record));
  EXPECT_STREQ(record.m_szText, "");
  // A hidden button has no tooltip.
  hud->m_pPause->SetFlag(FRAME_HIDDEN, true);
  // The button is still in its active state, so it is the hidden flag alone that takes the tooltip
  // away.
  EXPECT_FALSE(hud->GetTooltip(&record));
}

TEST_F(PlayScreenHudTest, APortraitDraggedByItsPictureOntoAnotherMovesAfterItInTheRow) {
  std::vector<Player_c*> members;
  for (uint32_t id : {31u, 32u, 33u}) {
    auto* member = new Player_c(id, ("member" + std::to_string(id)).c_str());
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, member));
    members.push_back(member);
  }
  UIPlayScreen_c* screen = PlayScreenCreate();
  for (Player_c* member : members) PartyAdd(member);
  PartySetActive(members[0]);
  test::FrameTestMouse mouse;
  g_pMouse = &mouse;
  // Runs before the fixture's TearDown and undoes things in order: the drag is cancelled while the
  // row and the members still exist, then the screen goes, then the party, and last each member's
  // id and reference.
  struct Restore_t {
    std::vector<Player_c*>* m_pMembers;
    ~Restore_t() {
      DragDropCancel(false);
      g_pMouse = nullptr;
      PlayScreenDestroy();
      while (PartyCount() > 0) PartyRemove(PartyMember(0));
      for (Player_c* member : *m_pMembers) {
        ObjectIdUnregister(OBJECT_IDS_CHARACTERS, member->m_uNetworkId);
        member->Release();
      }
    }
  } restore{&members};
  FramesSetScreenSize(1000, 1000);
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  screen->m_bVisible = screen->m_bHudVisible = true;
  PlayScreenHudSync();
  // An empty pass, because frames that were just shown do not take input until the pass after it.
  FramesUpdate(0.0);
  UIPlayersIcons_c& row = screen->m_PlayersIcons;
  // AddPlayer is not called in this test, so the row has to have filled from the party by now.
  ASSERT_EQ(row.Count(), 3);
  ASSERT_NE(row.IconAt(0)->m_pDragPicture, nullptr);
  EXPECT_FALSE(row.IconAt(0)->m_pDragPicture->HasFlag(FRAME_HIDDEN)) << "shown with its portrait";
  // Puts the pointer on the middle of an object and runs one pass. Frame coordinates are fractions
  // of the screen, which is 1000 by 1000 here: an object at 0.5 with a width of 0.25 has its
  // middle at 0.625, which is pixel 625. The events are cleared after the pass so that they are
  // not delivered twice.
  auto at = [&](FrameObject_c* object, std::initializer_list<uint32_t> events) {
    mouse.At(static_cast<int>((object->m_fX0 + object->m_fW * 0.5f) * 1000.0f),
             static_cast<int>((object->m_fY0 + object->m_fH * 0.5f) * 1000.0f));
    mouse.Events(events);
    FramesUpdate(0.01);
    mouse.Events({});
  };
  FrameObject_c* drop3 = hud->FindObject("player_drop3", true);
  // Event 1 presses on the picture and starts the drag; event 9 further down lets go.
  at(row.IconAt(0)->m_pDragPicture, {1});
  ASSERT_NE(CurrentDragObject(), nullptr);
  EXPECT_EQ(CurrentDragObject()->m_uKindBits, DRAG_KIND_PORTRAIT);
  EXPECT_TRUE(row.IconAt(0)->m_bDragged);
  EXPECT_TRUE(row.AnyDragged());
  at(drop3, {9});
  EXPECT_EQ(CurrentDragObject(), nullptr);
  // The first portrait was let go on the third one's zone, so the row 31, 32, 33 becomes 32, 33,
  // 31.
  EXPECT_EQ(row.At(0), members[1]);
  EXPECT_EQ(row.At(1), members[2]);
  EXPECT_EQ(row.At(2), members[0]);
  EXPECT_FALSE(row.AnyDragged()) << "the mark goes with the drop";
  // Let go over nothing of the screen's: the drag is cancelled and the row stays.
  at(row.IconAt(1)->m_pDragPicture, {1});
  ASSERT_NE(CurrentDragObject(), nullptr);
  // A point away from the portraits, where no zone of the screen takes the drop.
  mouse.At(600, 500);
  mouse.Events({9});
  FramesUpdate(0.01);
  mouse.Events({});
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_FALSE(row.AnyDragged());
  // The portrait dragged this time is member 33, which stands second since the first drop and has
  // to be there still.
  EXPECT_EQ(row.At(1), members[2]);
}

// A member's control logic standing in one state.
class StateCerebellum_c : public PlayerCerebellum_i {
 public:
  void Run() override {}
  void Update(double) override {}
  int32_t GetStateKind() const override { return m_iKind; }
  String_T<256> GetStateName() const override { return String_T<256>(""); }
  void OnAttackHit() override {}
  void OnActionAnimationOver() override {}
  void RestorePartyMark() override {}
  int32_t m_iKind = PLAYER_STATE_IDLE;
};

TEST_F(PlayScreenHudTest, ThePickUpButtonShowsWithAnItemInReachUnlessTheMemberPicksUpAlready) {
  auto* hero = new Player_c(41, "hero");
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 41, hero));
  auto* cerebellum = new StateCerebellum_c;
  // The player comes with a control logic of its own. It is deleted before the pointer is
  // replaced, since nothing else would free it.
  delete hero->m_pCerebellum;
  hero->m_pCerebellum = cerebellum;
  UIPlayScreen_c* screen = PlayScreenCreate();
  PartyAdd(hero);
  PartySetActive(hero);
  // The items' class, as the game's start registers it.
  if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  auto* item = new hxItem_c(nullptr);
  struct Restore_t {
    Player_c* m_pHero;
    hxItem_c* m_pItem;
    ~Restore_t() {
      PlayScreenDestroy();
      while (PartyCount() > 0) PartyRemove(PartyMember(0));
      // The cache points at the item, so it is emptied before the hero and the item are released.
      m_pHero->m_AIContext.SenseReset();
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 41);
      m_pHero->Release();
      m_pItem->Release();
    }
  } restore{hero, item};
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_TRUE(hud && hud->m_pPickItems);
  // The setting's default, whatever another test left in it.
  const float range = 7.0f;
  struct Setting_t {
    // The initialiser saves the setting when the guard is created, so the guard has to stand
    // before the line that overwrites the setting.
    float m_fSaved = g_EngineSettings.m_fClNpcItemSearchRange;
    ~Setting_t() { g_EngineSettings.m_fClNpcItemSearchRange = m_fSaved; }
  } setting;
  g_EngineSettings.m_fClNpcItemSearchRange = range;
  // The sense cache as a scan of the world would leave it: the one free item, at the distance.
  auto lying = [&](float distance) {
    hero->m_AIContext.SenseReset();
    item->PlaceAt(D3DXVECTOR4(distance, 0.0f, 0.0f, 1.0f));
    item->AddRef();
    hero->m_AIContext.m_apItems[0] = item;
    hero->m_AIContext.m_iItemCount = 1;
    // The cached range is 14 while the search range is 7. An item at 7.5 is thus inside what the
    // cache covers, and it is the setting that must rule it out.
    hero->m_AIContext.m_fItemRange = 2.0f * range;
    // Marks the items as computed, so the cache is used as filled here and not replaced by a new
    // scan that would find no item.
    hero->m_AIContext.m_Computed |= SENSE_ITEMS;
  };
  const struct {
    float distance;
    int32_t kind, state;
    bool before, shown;
  } cases[] = {
      {range - 0.5f, PLAYER_STATE_IDLE, PLAYSCREEN_GAME, false, true},
      {range + 0.5f, PLAYER_STATE_IDLE, PLAYSCREEN_GAME, true, false},
      {range - 0.5f, PLAYER_STATE_PICK_ITEMS, PLAYSCREEN_GAME, true, false},
      {range - 0.5f, PLAYER_STATE_WALK, PLAYSCREEN_INVENTORY, false, true},
      {range + 0.5f, PLAYER_STATE_IDLE, PLAYSCREEN_LOADING, true, true},  // left as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.kind) + " " + std::to_string(c.state));
    lying(c.distance);
    cerebellum->m_iKind = c.kind;
    screen->m_iWindowState = c.state;
    // In the first four cases the button starts opposite to what is expected, so Update has to
    // change it. The last case starts shown with the item at 7.5, which would hide the button in
    // play; it staying shown proves that a map load skips the check.
    hud->m_pPickItems->SetFlag(FRAME_HIDDEN, !c.before);
    hud->Update(0.0);
    EXPECT_EQ(!hud->m_pPickItems->HasFlag(FRAME_HIDDEN), c.shown);
  }
}

}  // namespace
