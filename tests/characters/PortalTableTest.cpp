// PortalTableTest.cpp -- the portal table: rows keyed by their lower-cased names, found in any
// case, numbered by their rows and walked in the table's order; the first row of a name kept; a
// missing file leaves the table empty, a reload of the file reads it again and keeps the records
// handed out before it, and the reload is registered once however often the table is loaded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "characters/PortalTable.h"
#include "tests/TestSupport.h"

namespace {
class PortalTableTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/portals";
    Write(
        "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
        "Loc01_Gate,Gate01,LOC02,1,1,0\n"
        "# a comment\n"
        "loc01_cave,cave,loc03,0,1,7\n"
        "LOC01_GATE,other,loc09,0,0,0\n"
        "loc02_back,back,loc01\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    PortalTableFree();
    FileSystemClear();
  }
  void Write(const std::string& text) const { ASSERT_TRUE(test::WriteFile(m_Media + "/portals.csv", text)); }

  std::string m_Media;
};
}  // namespace

TEST_F(PortalTableTest, RowsAreFoundByNameInAnyCaseAndByTheirIds) {
  PortalTableLoad();
  struct Case {
    const char* name;
    int32_t index;
    const char* portal;
    const char* map;
    uint8_t locked, isPortal, initial;
  } cases[] = {
      {"loc01_gate", 0, "gate01", "loc02", 1, 1, 0},
      {"LOC01_Gate", 0, "gate01", "loc02", 1, 1, 0},
      {"Loc01_Cave", 1, "cave", "loc03", 0, 1, 1},
      // A row too short for the flags has them clear.
      {"loc02_back", 3, "back", "loc01", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PortalRecord_t* record = PortalInfoFind(c.name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iIndex, c.index);
    EXPECT_STREQ(record->m_szPortalName, c.portal);
    EXPECT_STREQ(record->m_szMapName, c.map);
    EXPECT_EQ(record->m_bLocked, c.locked);
    EXPECT_EQ(record->m_bPortal, c.isPortal);
    EXPECT_EQ(record->m_bInitial, c.initial);
    EXPECT_EQ(PortalInfoFindById(c.index), record);
  }
  EXPECT_EQ(PortalInfoFind("loc09_none"), nullptr);
  EXPECT_EQ(PortalInfoFind(nullptr), nullptr);
  // The second row of a name is dropped; its id names nothing.
  EXPECT_EQ(PortalInfoFindById(2), nullptr);
  EXPECT_EQ(PortalInfoFindById(-1), nullptr);

  std::set<int32_t> walked;
  for (const PortalRecord_t* record = PortalInfoNext(nullptr); record; record = PortalInfoNext(record))
    EXPECT_TRUE(walked.insert(record->m_iIndex).second);
  EXPECT_EQ(walked, (std::set<int32_t>{0, 1, 3}));
}

TEST_F(PortalTableTest, AMissingFileLeavesTheTableEmptyAndAReloadReadsItAgain) {
  PortalTableLoad("missing.csv");
  EXPECT_EQ(PortalInfoNext(nullptr), nullptr);

  PortalTableLoad();
  ASSERT_NE(PortalInfoFind("loc01_cave"), nullptr);
  Write("@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\nloc05_door,door,loc06,1,0,0\n");
  g_FileReloadCallbacks.Run("other.csv");
  EXPECT_NE(PortalInfoFind("loc01_cave"), nullptr);
  g_FileReloadCallbacks.Run("portals.csv");
  EXPECT_EQ(PortalInfoFind("loc01_cave"), nullptr);
  const PortalRecord_t* door = PortalInfoFind("loc05_door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->m_iIndex, 0);
  EXPECT_EQ(PortalInfoNext(door), nullptr);
}

TEST_F(PortalTableTest, ARecordHandedOutBeforeAReloadStaysAliveUntilTheTableIsFreed) {
  const int handlers = g_FileReloadCallbacks.Count();
  PortalTableLoad();
  PortalTableLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  const PortalRecord_t* gate = PortalInfoFind("loc01_gate");
  ASSERT_NE(gate, nullptr);
  Write("@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\nloc01_gate,moved,loc07,0,0,0\n");
  g_FileReloadCallbacks.Run("portals.csv");
  // The old record is no longer the table's, but reading it is no use after free (under ASan).
  EXPECT_STREQ(gate->m_szMapName, "loc02");
  const PortalRecord_t* fresh = PortalInfoFind("loc01_gate");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, gate);
  EXPECT_STREQ(fresh->m_szMapName, "loc07");
  EXPECT_EQ(PortalInfoNext(gate), nullptr);
  PortalTableFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
}
