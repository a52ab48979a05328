// QuestTablesTest.cpp -- the quest tables and the dialogue list read from a media folder: keys
// lower-cased (the place tags' kept), the first row of a key kept, colours with full alpha, marks
// only for named quests, one numbering over the "dialogs_" files, and reloads that read a table
// again while the records handed out before stay alive.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/DialogList.h"
#include "rpg/QuestTables.h"
#include "tests/TestSupport.h"

namespace {
class QuestTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/quests";
    Write("quest_notes.csv",
          "@head,Format,Priority,Color\n"
          "Coins,You found %i coins,2,ff0000\n"
          "plain,Nothing,0,\n"
          "COINS,second row,1,00ff00\n");
    Write("quest_names.csv",
          "@head,MainQuest,Text\n"
          "Lost_Ring,1,The lost ring\n"
          "old_debt,,An old debt\n");
    Write("quests.csv",
          "@head,PlaceTagTechName,LocTechName,PointName,Description,Type,Effect\n"
          "row1,Old_Mill,loc01,mill_door,The mill,building,glow\n"
          "row2,well,loc01,well_top,The well,point,\n");
    Write("quest_desc.csv",
          "@head,ParentHead,ConclusionFuncName,Text\n"
          "ring_start,lost_ring,OnRingFound,Find the ring.\n");
    Write("quest_marks.csv",
          "@head,placetags\n"
          "Lost_Ring,Old_Mill \twell\n"
          "no_such_quest,well\n");
    Write("dialogs_a.csv", "@head,Text\nsmith_greeting,x\nsmith_bye,x\n");
    Write("dialogs_b.csv", "@head,Text\nguard_halt,x\nSMITH_GREETING,x\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    QuestTablesFree();
    DialogListFree();
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }

  std::string m_Media;
};
}  // namespace

TEST_F(QuestTablesTest, RowsAreReadIntoTheirRecordsAndFoundByTheirKeys) {
  QuestTablesLoad();
  const QuestNote_t* coins = QuestNoteFind("cOiNs");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->m_iIndex, 0);
  EXPECT_STREQ(coins->m_szText.Get(), "You found %i coins");  // the first row of the key
  EXPECT_EQ(coins->m_iPriority, 2);
  EXPECT_EQ(coins->m_uColor, 0xFFFF0000u);
  ASSERT_NE(QuestNoteFind("plain"), nullptr);
  EXPECT_EQ(QuestNoteFind("plain")->m_uColor, 0xFF000000u);
  EXPECT_EQ(QuestNoteFindByIndex(2), nullptr);
  EXPECT_EQ(QuestNoteFindByIndex(1), QuestNoteFind("plain"));

  const QuestName_t* ring = QuestNameFind("LOST_RING");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->m_bMainQuest);
  EXPECT_STREQ(ring->m_szText.Get(), "The lost ring");
  ASSERT_NE(QuestNameFindByIndex(1), nullptr);
  EXPECT_FALSE(QuestNameFindByIndex(1)->m_bMainQuest);
  EXPECT_EQ(QuestNameFindByIndex(-1), nullptr);

  // Place tags keep their case: only the name as written finds them.
  struct Case_t {
    const char* name;
    bool found;
  } cases[] = {{"Old_Mill", true}, {"old_mill", false}, {"OLD_MILL", false}, {"well", true}, {"row1", false}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuestRecordFind(c.name) != nullptr, c.found);
    EXPECT_EQ(QuestTableFind(c.name), QuestRecordFind(c.name));
  }
  const QuestRecord_t* mill = QuestRecordFind("Old_Mill");
  EXPECT_STREQ(mill->m_szEffect.Get(), "glow");
  EXPECT_STREQ(mill->m_szLocation.Get(), "loc01");
  EXPECT_STREQ(mill->m_szPoint.Get(), "mill_door");
  EXPECT_STREQ(mill->m_szType.Get(), "building");

  const QuestDescription_t* start = QuestDescFind("Ring_Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(QuestDescFindByIndex(0), start);
  EXPECT_STREQ(start->m_szParentHead.Get(), "lost_ring");
  EXPECT_STREQ(start->m_szConclusionFunc.Get(), "OnRingFound");
  EXPECT_STREQ(start->m_szText.Get(), "Find the ring.");

  // A mark of a quest that "quest_names.csv" does not name is skipped.
  const QuestMark_t* marks = QuestMarkFind("lost_ring");
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(marks->m_PlaceTags.Count(), 2);
  EXPECT_STREQ(marks->m_PlaceTags[0].Get(), "Old_Mill");
  EXPECT_STREQ(marks->m_PlaceTags[1].Get(), "well");
  EXPECT_EQ(QuestMarkFind("no_such_quest"), nullptr);
  int walked = 0;
  for (const QuestMark_t* mark = QuestMarkNext(nullptr); mark; mark = QuestMarkNext(mark)) ++walked;
  EXPECT_EQ(walked, 1);
}

TEST_F(QuestTablesTest, TheDialogsFilesShareOneNumberingAndTheFirstRowOfANameWins) {
  DialogListLoad();
  struct Case_t {
    const char* name;
    int32_t index;
  } cases[] = {{"smith_greeting", 0}, {"Smith_Bye", 1}, {"GUARD_HALT", 2}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const DialogListRecord_t* record = DialogListFind(c.name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iIndex, c.index);
    EXPECT_STREQ(DialogNameFind(c.index), record->m_szName);
  }
  // The second "smith_greeting" took number 3 and was dropped.
  EXPECT_EQ(DialogNameFind(3), nullptr);
  EXPECT_EQ(DialogNameFind(-1), nullptr);
}

TEST_F(QuestTablesTest, AReloadReadsOnlyItsTableAgainAndKeepsTheRecordsHandedOut) {
  const int handlers = g_FileReloadCallbacks.Count();
  QuestTablesLoad();
  DialogListLoad();
  QuestTablesLoad();
  DialogListLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 6);

  const QuestNote_t* coins = QuestNoteFind("coins");
  const QuestMark_t* marks = QuestMarkFind("lost_ring");
  const DialogListRecord_t* bye = DialogListFind("smith_bye");
  ASSERT_TRUE(coins && marks && bye);
  Write("quest_notes.csv", "@head,Format,Priority,Color\ncoins,Changed,1,0000ff\n");
  Write("quest_marks.csv", "@head,placetags\nlost_ring,well\n");
  Write("dialogs_a.csv", "@head,Text\nsmith_bye,x\n");
  g_FileReloadCallbacks.Run("quest_names.csv");
  g_FileReloadCallbacks.Run("quest_notes.csv");
  g_FileReloadCallbacks.Run("quest_marks.csv");
  g_FileReloadCallbacks.Run("dialogs_a.csv");

  // The records handed out before read as they were (under ASan, no use after free).
  EXPECT_STREQ(coins->m_szText.Get(), "You found %i coins");
  EXPECT_EQ(marks->m_PlaceTags.Count(), 2);
  EXPECT_STREQ(bye->m_szName, "smith_bye");
  EXPECT_STREQ(QuestNoteFind("coins")->m_szText.Get(), "Changed");
  EXPECT_EQ(QuestNoteFind("coins")->m_uColor, 0xFF0000FFu);
  ASSERT_NE(QuestMarkFind("lost_ring"), nullptr);
  EXPECT_EQ(QuestMarkFind("lost_ring")->m_PlaceTags.Count(), 1);
  // Both "dialogs_" files are read again, renumbered in one sequence.
  EXPECT_EQ(DialogListFind("smith_bye")->m_iIndex, 0);
  EXPECT_EQ(DialogListFind("guard_halt")->m_iIndex, 1);
  EXPECT_EQ(DialogListFind("smith_greeting")->m_iIndex, 2);
  // A file of no table changes nothing.
  const QuestRecord_t* mill = QuestRecordFind("Old_Mill");
  g_FileReloadCallbacks.Run("quest_notes.txt");
  EXPECT_EQ(QuestRecordFind("Old_Mill"), mill);

  QuestTablesFree();
  DialogListFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
}
