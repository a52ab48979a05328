// JournalWindowTest.cpp -- the journal window's lists over the main hero's journal: the quests of
// each tab in their colours (the finished ones latest first, equal times where the halving search
// meets them), quests whose row is gone left out, the local tab's marked places on the current
// map, the remembered selection and the selected quest's description lines; and its frames over
// the game's layout: the tab buttons, a click on empty space, a selection picked in the list, the
// marker beside it, the close button and a window without an active character; the tracked
// quest and the journal button's flag that showing the journal clears.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "characters/ObjectIdTables.h"
#include "core/ConsoleCoreCommands.h"
#include "gameui/Journal.h"
#include "gameui/JournalWindow.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "objects/PlaceTags.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/TestSupport.h"

namespace {
// Gives a hero named victor an empty journal over three small quest tables, then drives the
// journal window's lists against them. Tests add quests through Open, call Show, SwitchTab or
// Rebuild, and read the rows back through Lines. The window finds the hero by the name in the
// global engine settings, so set-up replaces that name and tear-down puts it back. The tracked
// quest, the place tags and the quest tables are global too and are cleared after each test. A
// second fixture derives from this one and adds the real frames on top, so its set-up runs this
// one first.
class JournalWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/journal_window";
    // MainQuest decides the colour of an open quest: lost_ring with 1 is expected in
    // kJournalOpenMainColour, wolf_hunt with 0 in kJournalOpenColour.
    Write(media, "quest_names.csv",
          "@head,MainQuest,Text\n"
          "lost_ring,1,The lost ring\n"
          "old_debt,0,An old debt\n"
          "wolf_hunt,0,Wolves at the mill\n"
          "dark_cave,1,The dark cave\n"
          "old_road,0,The old road\n");
    Write(media, "quest_desc.csv",
          "@head,Text\n"
          "ring_1,Find the ring.\n"
          "ring_2,Ask the smith.\n");
    // One cell may hold several place tags, separated by a space, as wolf_hunt does here. No test
    // of this fixture adds smithy as a place, so it can stand for a place on another map.
    Write(media, "quest_marks.csv",
          "@head,placetags\n"
          "wolf_hunt,old_mill far_field\n"
          "lost_ring,smithy\n");
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    QuestTablesLoad();
    // Kept before the overwrite, as the setting is global and later tests read it too.
    m_sMainCharacter = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_pHero = new NPC_c(1, "victor");
    m_pHero->m_pRpgData = m_pRpg = new rpgCharacterInfo_c;
    // Needed before the local tab's test, which takes the hero's place marks from m_pMarks.
    m_pRpg->AllocLookupTables();
    m_pRpg->m_pJournal = std::make_unique<QuestJournal_c>();
    PartyAdd(m_pHero);
  }
  void TearDown() override {
    // The party lets go of the hero before the reference is dropped, so it is not left with a
    // pointer to a character that may be gone.
    PartyRemove(m_pHero);
    m_pHero->Release();
    // Showing the journal can set the tracked quest, which outlives the window; -1 means none.
    UISetCurrentQuest(-1);
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sMainCharacter.c_str());
    PlaceTagsClear();
    QuestTablesFree();
    FileSystemClear();
  }
  static void Write(const std::string& media, const char* name, const char* text) {
    ASSERT_TRUE(test::WriteFile(media + "/" + name, text));
  }
  // Opens the quest and then sets its state, both at the same time value. State 1 puts it on the
  // open tab, 2 on the finished tab as completed and 3 there as failed. A failed ASSERT returns
  // from this helper alone, so the calling test runs on.
  void Open(const char* quest, int32_t state, double time) {
    QuestJournal_c* journal = m_pRpg->m_pJournal.get();
    ASSERT_GE(QuestJournalOpenQuest(quest, journal, time), 0);
    QuestJournalSetState(quest, state, time, journal);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const UIJournalLine_t& line : m_Window.m_Lines) lines.push_back(line.m_szText.Get());
    return lines;
  }

  std::string m_sMainCharacter;
  NPC_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRpg = nullptr;
  // The lists alone, with no frames behind them. The frames' tests use the play screen's own
  // journal instead.
  UIJournal_c m_Window;
};

TEST_F(JournalWindowTest, EachTabListsItsQuestsInTheirColoursTheFinishedLatestFirst) {
  Open("lost_ring", 1, 10.0);
  Open("old_debt", 2, 30.0);
  Open("wolf_hunt", 1, 20.0);
  Open("dark_cave", 3, 40.0);
  Open("old_road", 2, 35.0);
  // An entry whose quest has no row any more is not listed.
  m_pRpg->m_pJournal->m_Entries.Push(new QuestJournalEntry_t{77, 1, {}, 50.0});

  m_Window.Show(true);
  // The open tab is not sorted latest first: lost_ring from time 10 stands before wolf_hunt from
  // time 20.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The lost ring", "Wolves at the mill"}));
  EXPECT_EQ(m_Window.m_Lines[0].m_uColour, kJournalOpenMainColour);
  EXPECT_EQ(m_Window.m_Lines[1].m_uColour, kJournalOpenColour);
  ASSERT_TRUE(m_Window.SwitchTab(JOURNAL_TAB_FINISHED));
  // The times are 40 for dark_cave, 35 for old_road and 30 for old_debt. The failed quest is
  // sorted among the completed ones and differs just in its colour.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The dark cave", "The old road", "An old debt"}));
  const uint32_t colours[] = {kJournalFailedColour, kJournalCompletedColour, kJournalCompletedColour};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(m_Window.m_Lines[i].m_uColour, colours[i]) << i;
  // Switching to the tab that is already shown reports false.
  EXPECT_FALSE(m_Window.SwitchTab(JOURNAL_TAB_FINISHED));
}

TEST_F(JournalWindowTest, TheLocalTabNeedsAMarkedPlaceOfTheQuestOnTheCurrentMap) {
  Open("lost_ring", 1, 10.0);
  Open("wolf_hunt", 1, 20.0);
  // Of the places named in the quest table, this is the one that exists on the current map.
  ASSERT_TRUE(PlaceTagAdd("old_mill", D3DXVECTOR4(1.0f, 0.0f, 1.0f, 1.0f)));
  CharacterMarks_c* marks = m_pRpg->m_pMarks.get();
  struct Case_t {
    const char* m_pWhat;
    const char* m_pPlace;
    uint32_t m_uColour;
    std::vector<std::string> m_Lines;
  };
  // The cases share one set of marks and so depend on their order. Colour 5 marks old_mill, colour
  // 0 takes that mark away again, and so the last case has smithy as its sole mark, which is not
  // on this map.
  const Case_t cases[] = {
      {"no mark", nullptr, 0, {}},
      {"a mark of the quest on the map", "old_mill", 5, {"Wolves at the mill"}},
      {"unmarked", "old_mill", 0, {}},
      {"a mark of the quest on another map", "smithy", 5, {}},
  };
  ASSERT_TRUE(m_Window.SwitchTab(JOURNAL_TAB_LOCAL));
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pWhat);
    if (each.m_pPlace) PlaceMarkSet(marks, each.m_pPlace, each.m_uColour);
    // The marks change without the window being told, so the list has to be built anew before it
    // is read.
    m_Window.Rebuild();
    EXPECT_EQ(Lines(), each.m_Lines);
  }
}

TEST_F(JournalWindowTest, TheRememberedQuestIsSelectedAgainElseTheFirstLineWithItsDescription) {
  Open("lost_ring", 1, 10.0);
  Open("wolf_hunt", 1, 20.0);
  QuestJournalAddDesc("lost_ring", "ring_1", 11.0, m_pRpg->m_pJournal.get());
  QuestJournalAddDesc("lost_ring", "ring_2", 12.0, m_pRpg->m_pJournal.get());
  m_Window.Show(false);
  // Nothing was selected before, so the first line of the open tab is taken.
  EXPECT_EQ(m_Window.m_iSelection, QuestNameFind("lost_ring")->m_iIndex);
  ASSERT_EQ(m_Window.m_Description.Count(), 2);
  EXPECT_STREQ(m_Window.m_Description[1].Get(), "Ask the smith.");
  EXPECT_EQ(UICurrentQuest(), m_Window.m_iSelection) << "the selected open quest is followed";
  // The hero's second quest selected, the window closed and opened again: it is selected again.
  m_Window.m_iSelection = QuestNameFind("wolf_hunt")->m_iIndex;
  m_Window.Hide();
  m_Window.Show(false);
  EXPECT_EQ(m_Window.m_iSelection, QuestNameFind("wolf_hunt")->m_iIndex);
  // wolf_hunt was given no description, so the two lines of lost_ring must have been emptied with
  // the change of selection.
  EXPECT_EQ(m_Window.m_Description.Count(), 0);
  // Once completed it has left the open tab: the first line is selected.
  QuestJournalSetState("wolf_hunt", 2, 30.0, m_pRpg->m_pJournal.get());
  m_Window.Hide();
  m_Window.Show(false);
  EXPECT_EQ(m_Window.m_iSelection, QuestNameFind("lost_ring")->m_iIndex);

  // Without the main hero the lists are empty and nothing is selected.
  std::strcpy(g_EngineSettings.m_szClCharacter, "nobody");
  m_Window.Rebuild();
  EXPECT_EQ(m_Window.m_Lines.Count(), 0);
  EXPECT_EQ(m_Window.m_iSelection, -1);
}

TEST_F(JournalWindowTest, AQuestOfTheTablesIsTrackedAndAnyOtherTracksNone) {
  const int32_t wolves = QuestNameFind("wolf_hunt")->m_iIndex;
  EXPECT_TRUE(UITrackQuest(wolves));
  EXPECT_EQ(UICurrentQuest(), wolves);
  for (int32_t quest : {77, -1}) {
    // Tracks a real quest before each call, so that the -1 found afterwards comes from the refused
    // call and not from the starting state. The tables hold five quests, which leaves 77 without a
    // row.
    UISetCurrentQuest(wolves);
    EXPECT_FALSE(UITrackQuest(quest)) << quest;
    EXPECT_EQ(UICurrentQuest(), -1) << quest;
  }
}

TEST_F(JournalWindowTest, FinishedQuestsOfTheSameTimeGoWhereTheHalvingSearchMeetsThem) {
  struct Case_t {
    std::vector<std::pair<const char*, double>> m_Quests;  // in journal order, all completed
    std::vector<std::string> m_Lines;
  };
  // A new quest takes the row of the equal one that the search meets. In the first case old_debt
  // goes in before lost_ring, then wolf_hunt meets lost_ring at row 2 / 2 = 1 and goes in there:
  // old_debt, wolf_hunt, lost_ring. In the second, dark_cave meets wolf_hunt at row 3 / 2 = 1 of
  // three and lands before it. The third has no equal times and is plainly latest first.
  const Case_t cases[] = {
      {{{"lost_ring", 20.0}, {"old_debt", 20.0}, {"wolf_hunt", 20.0}},
       {"An old debt", "Wolves at the mill", "The lost ring"}},
      {{{"lost_ring", 10.0}, {"old_debt", 30.0}, {"wolf_hunt", 20.0}, {"dark_cave", 20.0}},
       {"An old debt", "The dark cave", "Wolves at the mill", "The lost ring"}},
      {{{"lost_ring", 30.0}, {"old_debt", 10.0}, {"wolf_hunt", 40.0}},
       {"Wolves at the mill", "The lost ring", "An old debt"}},
  };
  ASSERT_TRUE(m_Window.SwitchTab(JOURNAL_TAB_FINISHED));
  for (const Case_t& each : cases) {
    // A fresh journal for each case, since the order of equal times depends on which quests went
    // in before.
    m_pRpg->m_pJournal = std::make_unique<QuestJournal_c>();
    for (const auto& [quest, time] : each.m_Quests) Open(quest, 2, time);
    m_Window.Rebuild();
    EXPECT_EQ(Lines(), each.m_Lines);
  }
}

// The journal's frames over the game's own layout, the play screen's journal shown in them.
class JournalFramesTest : public JournalWindowTest {
 protected:
  // The layout file and the console commands that read layouts must be in place before
  // JournalWindowCreate builds the frame. The play screen comes before the window as well, because
  // its journal is the one the frame shows.
  void SetUp() override {
    JournalWindowTest::SetUp();
    const std::string media = test::ScratchDir() + "/journal_frames";
    ASSERT_TRUE(test::WriteFile(media + "/mqjournal.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqjournal.ui")));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    // The same id as in the registration below, so a lookup of 41 and the hero's own id agree.
    m_pHero->m_uNetworkId = 41;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 41, m_pHero));
    PartySetActive(m_pHero);
    m_pScreen = PlayScreenCreate();
    JournalWindowCreate();
    // The assertion also assigns m_pFrame, and stops the set-up if no window was built.
    ASSERT_NE(m_pFrame = GetJournalWindow(), nullptr);
    m_pfnSavedClose = g_pfnPlayScreenClosePanel;
    // Counts the closes in place of the real panel. A lambda without captures is needed to fit the
    // plain function pointer, which is why the counter is static.
    g_pfnPlayScreenClosePanel = [] { ++s_iCloses; };
    s_iCloses = 0;
  }
  // Puts the close function back, then deletes the head of the frame list until the list is empty,
  // which works because a deleted frame leaves the list. Id 41 is taken out before the base
  // tear-down releases the hero it points to.
  void TearDown() override {
    g_pfnPlayScreenClosePanel = m_pfnSavedClose;
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    PlayScreenDestroy();
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 41);
    JournalWindowTest::TearDown();
  }
  // Reads the rows from the list widget, where Lines reads the journal's data, so these tests also
  // cover the way from one to the other.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32_t row = 0; row < m_pFrame->m_pNames->GetLineCount(); ++row)
      names.push_back(m_pFrame->m_pNames->GetLineText(row));
    return names;
  }
  bool Highlighted(int32_t tab) const { return m_pFrame->m_apTabHighlights[tab]->IsShown(); }

  static inline int s_iCloses = 0;
  UIPlayScreen_c* m_pScreen = nullptr;
  UIJournalWindow_c* m_pFrame = nullptr;
  void (*m_pfnSavedClose)() = nullptr;
};

TEST_F(JournalFramesTest, TheTabButtonsShowEachTabsQuestsInTheirColours) {
  Open("lost_ring", 1, 10.0);
  Open("old_debt", 2, 30.0);
  Open("wolf_hunt", 1, 20.0);
  // Raised before the journal is shown, so that finding it false afterwards proves that showing
  // cleared it.
  UISetJournalChanged(true);
  m_pScreen->m_Journal.Show(true);
  ASSERT_TRUE(m_pFrame->IsVisible());
  EXPECT_FALSE(UIJournalChanged()) << "the new quests are seen";
  EXPECT_EQ(Names(), (std::vector<std::string>{"The lost ring", "Wolves at the mill"}));
  EXPECT_EQ(m_pFrame->m_pNames->GetSelected(), 0);
  EXPECT_TRUE(Highlighted(JOURNAL_TAB_OPEN));
  EXPECT_FALSE(Highlighted(JOURNAL_TAB_FINISHED));

  EXPECT_FALSE(m_pFrame->OnCommand("btn_open")) << "the tab already shown";
  EXPECT_TRUE(m_pFrame->OnCommand("btn_done"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"An old debt"}));
  EXPECT_TRUE(Highlighted(JOURNAL_TAB_FINISHED));
  EXPECT_FALSE(Highlighted(JOURNAL_TAB_OPEN));
  // The switch succeeds although the tab turns out empty.
  EXPECT_TRUE(m_pFrame->OnCommand("btn_local"));
  EXPECT_TRUE(Names().empty()) << "no marked place on this map";
  EXPECT_EQ(m_pFrame->m_pNames->GetSelected(), -1);
  // The marker is placed by Update, so one has to run before it is looked at.
  m_pFrame->Update(0.0);
  EXPECT_FALSE(m_pFrame->m_pMarker->IsShown()) << "no line to stand beside";

  EXPECT_TRUE(m_pFrame->OnCommand("btn_close"));
  EXPECT_TRUE(m_pFrame->OnCommand("btn_cancel"));
  EXPECT_EQ(s_iCloses, 2) << "both close the play screen's panel";
}

TEST_F(JournalFramesTest, APickedQuestIsRememberedAndAClickOnEmptySpaceKeepsIt) {
  Open("lost_ring", 1, 10.0);
  Open("wolf_hunt", 1, 20.0);
  QuestJournalAddDesc("lost_ring", "ring_1", 11.0, m_pRpg->m_pJournal.get());
  m_pScreen->m_Journal.Show(true);
  m_pFrame->Update(0.0);
  EXPECT_EQ(m_pFrame->m_pDescription->GetLineCount(), 1);
  EXPECT_TRUE(m_pFrame->m_pMarker->IsShown()) << "beside the selected line";

  // Row 1 is wolf_hunt, the second quest opened. The journal's selection is read after an Update.
  m_pFrame->m_pNames->SetSelected(1, true);  // a click on the second quest
  m_pFrame->Update(0.0);
  const int32_t wolves = QuestNameFind("wolf_hunt")->m_iIndex;
  EXPECT_EQ(m_pScreen->m_Journal.m_iSelection, wolves);
  EXPECT_EQ(m_pFrame->m_pDescription->GetLineCount(), 0);

  m_pFrame->m_pNames->SetSelected(-1, false);  // a click below the last line
  // The list stands at -1 while the journal still remembers wolf_hunt, and the command puts the
  // list back on that quest's row.
  EXPECT_TRUE(m_pFrame->OnCommand("names"));
  EXPECT_EQ(m_pFrame->m_pNames->GetSelected(), 1);
  m_pFrame->m_pNames->SetSelected(-1, false);  // and one that only the update sees
  m_pFrame->Update(0.0);
  EXPECT_EQ(m_pFrame->m_pNames->GetSelected(), 1);
  EXPECT_EQ(m_pScreen->m_Journal.m_iSelection, wolves);

  // Closed through the play screen and opened again: the same quest.
  m_pScreen->HideWindow(PLAYSCREEN_WINDOW_JOURNAL);
  EXPECT_FALSE(m_pFrame->IsVisible());
  EXPECT_FALSE(m_pScreen->m_Journal.m_bShown);
  m_pScreen->m_Journal.Show(true);
  EXPECT_EQ(m_pFrame->m_pNames->GetSelected(), 1);
}

TEST_F(JournalFramesTest, WithoutAnActiveCharacterTheWindowHidesAtOnce) {
  Open("lost_ring", 1, 10.0);
  // Clears just the active bit. The hero stays in the party with an open quest, so an empty
  // journal cannot be what hides the window.
  m_pHero->m_uPartyFlags &= ~NPC_PARTY_ACTIVE;
  UISetJournalChanged(true);
  m_pScreen->m_Journal.Show(true);
  EXPECT_FALSE(m_pFrame->IsVisible());
  EXPECT_FALSE(m_pScreen->m_Journal.m_bShown);
  EXPECT_TRUE(UIJournalChanged()) << "nothing was seen";
  // The flag is global and was left raised on purpose, so it is lowered here for the next test.
  UISetJournalChanged(false);
}
}  // namespace
