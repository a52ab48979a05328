// FillingDialogsTest.cpp -- the filling dialogues of every "filling_dialogs" table: the first row
// of a name kept, the text in its own block, one numbering over the files, found by name and by
// index, and the reload of "filling_dialogs.csv" keeping the records handed out.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/FillingDialogs.h"
#include "tests/TestSupport.h"

namespace {
class FillingDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/filling";
    Write("filling_dialogs.csv", "@head,Text\nWeather,Nice day.\nweather,Second row.\ngreet,Hello.\n");
    Write("filling_dialogs_extra.csv", "@head,Text\nfarewell,Bye.\n");
    Write("other_dialogs.csv", "@head,Text\nnot_filling,No.\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    FillingDialogsFree();
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }

  std::string m_Media;
};
}  // namespace

TEST_F(FillingDialogsTest, TheFirstRowOfANameIsKeptAndEveryFileSharesOneNumbering) {
  FillingDialogsLoad();
  struct Case_t {
    const char* name;
    int32_t index;  // -1: none
    const char* text;
  } cases[] = {
      {"weather", 0, "Nice day."}, {"greet", 2, "Hello."},  // the dropped second "weather" took number 1
      {"farewell", 3, "Bye."},     {"Weather", -1, ""},     // the caller lower-cases
      {"not_filling", -1, ""},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const FillingDialog_t* record = FindFillingDialog(c.name);
    if (c.index < 0) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iIndex, c.index);
    EXPECT_STREQ(record->m_pszText, c.text);
    EXPECT_STREQ(FillingDialogFind(c.index), c.name);
  }
  EXPECT_EQ(FillingDialogFind(1), nullptr);
  EXPECT_EQ(FindFillingDialog(nullptr), nullptr);
}

TEST_F(FillingDialogsTest, AReloadOfTheMainFileReadsThemAllAgainAndKeepsTheOldRecords) {
  const int handlers = g_FileReloadCallbacks.Count();
  FillingDialogsLoad();
  FillingDialogsLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  const FillingDialog_t* weather = FindFillingDialog("weather");
  ASSERT_NE(weather, nullptr);
  Write("filling_dialogs.csv", "@head,Text\nweather,Rain again.\n");
  g_FileReloadCallbacks.Run("filling_dialogs_extra.csv");
  EXPECT_EQ(FindFillingDialog("weather"), weather);
  g_FileReloadCallbacks.Run("filling_dialogs.csv");
  EXPECT_STREQ(weather->m_pszText, "Nice day.");
  ASSERT_NE(FindFillingDialog("weather"), nullptr);
  EXPECT_STREQ(FindFillingDialog("weather")->m_pszText, "Rain again.");
  EXPECT_EQ(FindFillingDialog("greet"), nullptr);
  EXPECT_EQ(FindFillingDialog("farewell")->m_iIndex, 1);
}
