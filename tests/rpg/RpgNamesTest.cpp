// RpgNamesTest.cpp -- the rules' name conversions (alignments and genders), the character
// record's gender and alignment by its exact name, the story characters of
// "character_quest.csv" and its test twin, and the health level of a character.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"

// Outer blanks are trimmed, but the rest must match a whole word: "goodness" and "fe male" match
// nothing. Unknown or null text gives alignment 2, the same as "neutral".
TEST(RpgNamesTest, AlignmentsAndGendersAreReadTrimmedInAnyCase) {
  struct Case_t {
    const char* text;
    int32_t alignment;
    bool isGender;
    int32_t gender;  // after a start of 7
  } cases[] = {
      {"GOOD", 0, false, 7},     {" evil\t", 1, false, 7}, {"Neutral", 2, false, 7},
      {"chatter", 3, false, 7},  {"male", 2, true, 0},     {"  FeMale ", 2, true, 1},
      {"undefined", 2, true, 2}, {"", 2, false, 7},        {"goodness", 2, false, 7},
      {"fe male", 2, false, 7},  {nullptr, 2, false, 7},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    EXPECT_EQ(RpgStrToAlignment(c.text), c.alignment);
    // Set again for each case: a failed conversion must leave the caller's value alone, and 7 is
    // no gender the function returns.
    int32_t gender = 7;
    EXPECT_EQ(RpgStrToGender(c.text, &gender), c.isGender);
    EXPECT_EQ(gender, c.gender);
  }
}

// A share above 0.6 is level 0, above 0.2 level 1, above 0 level 2, and the rest level 3. The
// exact limits fall to the worse level, so 60 of 100 is 1 and 20 of 100 is 2.
TEST(RpgNamesTest, TheHealthLevelFollowsTheShareOfTheMaximum) {
  struct Case_t {
    float health, maximum;
    uint32_t level;
  } cases[] = {
      {100.0f, 100.0f, 0}, {61.0f, 100.0f, 0}, {60.0f, 100.0f, 1}, {21.0f, 100.0f, 1}, {20.0f, 100.0f, 2},
      {0.5f, 100.0f, 2},   {0.0f, 100.0f, 3},  {-4.0f, 100.0f, 3}, {5.0f, 0.0f, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.health);
    rpgCharacterInfo_c info;
    info.m_fHealth = c.health;
    // Characteristic 0 serves as the maximum health. With a maximum of 0 there is no share to
    // take, and the level is 0.
    info.m_afCharacteristics[0] = c.maximum;
    EXPECT_EQ(info.GetHealthLevel(), c.level);
  }
}

namespace {
class RpgCharacterTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/rpgnames";
    // "golem" leaves gender and alignment empty and "bird" has words for them that are not known;
    // both must end up with 2 and 2.
    Write("characters.csv",
          "@head,Class,level,Gender,Alignment\n"
          "hero,HERO,1,MALE,good\n"
          "witch,,5,female,EVIL\n"
          "golem,,9,,\n"
          "bird,,2,feathered,sky\n");
    Write("character_quest.csv",
          "@head,CharacterLiteraryName,NonResurrectable,VUP\n"
          "Old_Smith,Brom the Smith,1,0\n"
          "guard,Captain,0,1\n");
    // "OLD_SMITH" repeats a key of the first file in another case, to show which row wins and how
    // the rows are numbered.
    Write("character_quest_test.csv",
          "@head,CharacterLiteraryName,NonResurrectable,VUP\n"
          "OLD_SMITH,Impostor,0,0\n"
          "tester,Test Person,0,0\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  // The tables are reached through free functions and shared by the whole program, so they are
  // emptied here before the next test loads its own.
  void TearDown() override {
    CharacterQuestTableFree();
    RpgCharacterTableFree();
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }

  std::string m_Media;
};
}  // namespace

TEST_F(RpgCharacterTablesTest, ACharacterRecordIsFoundByItsExactNameWithItsGenderAndAlignment) {
  ASSERT_TRUE(RpgCharacterTableLoad("characters.csv"));
  struct Case_t {
    const char* name;
    bool found;
    int32_t gender, alignment;
  } cases[] = {
      {"hero", true, 0, 0}, {"witch", true, 1, 1}, {"golem", true, 2, 2},
      {"bird", true, 2, 2}, {"Hero", false, 0, 0}, {"WITCH", false, 0, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const RpgCharacterRecord_t* record = CharacterTableFind(c.name);
    // Stops the test on a mismatch, so past the next line the record is known to exist. For names
    // that are not found, the gender and alignment in the case are not checked.
    ASSERT_EQ(record != nullptr, c.found);
    if (!record) continue;
    EXPECT_EQ(record->m_iGender, c.gender);
    EXPECT_EQ(record->m_iAlignment, c.alignment);
  }
  EXPECT_EQ(CharacterTableFind(nullptr), nullptr);
}

TEST_F(RpgCharacterTablesTest, StoryCharactersComeFromBothFilesTheFirstRowOfAKeyWinning) {
  // Other code may have handlers registered already, so only the difference is tested. One handler
  // serves both files, and a second load adds none.
  const int handlers = g_FileReloadCallbacks.Count();
  CharacterQuestTableLoad();
  CharacterQuestTableLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  // Story characters are found in any case, unlike the records CharacterTableFind looks up by
  // exact name.
  const CharacterQuestRecord_t* smith = CharacterQuestIdByName("old_SMITH");
  ASSERT_NE(smith, nullptr);
  EXPECT_EQ(smith->m_iRow, 0);
  EXPECT_STREQ(smith->m_szLiteraryName, "Brom the Smith");
  EXPECT_TRUE(smith->m_bNonResurrectable);
  EXPECT_FALSE(smith->m_bVup);
  ASSERT_NE(CharacterQuestFind("guard"), nullptr);
  EXPECT_TRUE(CharacterQuestFind("guard")->m_bVup);
  // The test file's "OLD_SMITH" is dropped but still takes row 2.
  ASSERT_NE(CharacterQuestFind("tester"), nullptr);
  // Rows are numbered through both files: Old_Smith 0, guard 1, the dropped OLD_SMITH 2, tester 3.
  EXPECT_EQ(CharacterQuestFind("tester")->m_iRow, 3);
  EXPECT_EQ(CharacterQuestFindById(3), CharacterQuestFind("tester"));
  // The dropped row's number stays a gap; ids are not closed up, so code walking them must expect
  // null in between.
  EXPECT_EQ(CharacterQuestFindById(2), nullptr);
  EXPECT_EQ(CharacterQuestFindById(-1), nullptr);
  EXPECT_EQ(CharacterQuestIdByName("nobody"), nullptr);
  EXPECT_EQ(CharacterQuestIdByName(nullptr), nullptr);
  // A name is cut to 31 characters before the lookup.
  EXPECT_EQ(CharacterQuestFind(("tester" + std::string(40, 'x')).c_str()), nullptr);

  // A reload reads the columns of the records there again, in place; new rows are not added.
  Write("character_quest.csv",
        "@head,CharacterLiteraryName,NonResurrectable,VUP\nold_smith,Brom the Old,0,1\nnewcomer,New,0,0\n");
  g_FileReloadCallbacks.Run("character_quest.csv");
  // The address must not change, because callers keep these pointers across a reload. It also
  // means that text read through an old pointer changes: smith now shows the new name.
  EXPECT_EQ(CharacterQuestFind("old_smith"), smith);
  EXPECT_STREQ(smith->m_szLiteraryName, "Brom the Old");
  EXPECT_TRUE(smith->m_bVup);
  // The reload looks up each row's key among the records already there, so a row with a new key is
  // passed over.
  EXPECT_EQ(CharacterQuestFind("newcomer"), nullptr);
}
