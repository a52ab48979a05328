// CharacterMarksTest.cpp -- a party character's marks: exclamations and colours of characters by
// tech name, marked places whose records outlive their unmarking, the script's marking of story
// characters, a full table, and the saved form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/CharacterMarks.h"
#include "rpg/CharacterQuestTable.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// Exercises the two kinds of record in CharacterMarks_c, characters and places, each found by tech
// name. Setting a mark creates the record when it is missing; taking a mark away resets a field
// and leaves the record, so counts don't fall until the marks are cleared. The saved form goes
// through CharacterMarksTransfer for both directions, wrapped by the StoryBytes and ReadStory
// helpers. g_Warnings collects the warning texts while CollectWarning is registered.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Walks the table entry by entry, so the count reflects what can really be reached.
int32_t CountCharacters(CharacterMarks_c* marks) {
  int32_t count = 0;
  for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry)) ++count;
  return count;
}

TEST(CharacterMarksTest, ExclamationsAndColoursOfACharacterAnswerWhetherTheyChanged) {
  CharacterMarks_c marks;
  // Resetting a character without a record adds nothing and counts as done.
  EXPECT_TRUE(CharacterMarksResetExclamation("smith", &marks));
  // Unmarking answers false where the reset above answers true: without a record there is no
  // colour to take away.
  EXPECT_FALSE(CharacterMarkUnmark("smith", &marks));
  EXPECT_EQ(CountCharacters(&marks), 0);
  EXPECT_TRUE(CharacterMarksSetExclamation(&marks, 2, "smith"));
  EXPECT_FALSE(CharacterMarksSetExclamation(&marks, 2, "smith"));  // already 2
  EXPECT_EQ(CharacterMarksFind(&marks, "smith")->m_iExclamation, 2);
  EXPECT_TRUE(CharacterMarksResetExclamation("smith", &marks));
  EXPECT_FALSE(CharacterMarksResetExclamation("smith", &marks));  // already -1
  // -1 stands for no exclamation, and the record stays.
  EXPECT_EQ(CharacterMarksFind(&marks, "smith")->m_iExclamation, -1);
  // The name is already filed, so adding it returns the existing record. That is why the test ends
  // with two characters, "smith" and the cut name.
  CharacterMarksAdd("smith", &marks)->m_uColour = 0xFFE61818u;
  EXPECT_TRUE(CharacterMarkUnmark("smith", &marks));
  EXPECT_EQ(CharacterMarksFind(&marks, "smith")->m_uColour, 0u);
  // Tech names keep their case and are cut to 31 characters.
  EXPECT_EQ(CharacterMarksFind(&marks, "Smith"), nullptr);
  const std::string longName(40, 'n');
  CharacterMark_t* cut = CharacterMarksAdd(longName.c_str(), &marks);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut->m_szName), longName.substr(0, 31));
  // The cut name is the key under which the record is filed: the first 31 of the 40 letters.
  EXPECT_EQ(CharacterMarksFind(&marks, longName.substr(0, 31).c_str()), cut);
  EXPECT_EQ(CountCharacters(&marks), 2);
}

TEST(CharacterMarksTest, AnUnmarkedPlaceKeepsItsRecordAtColourZero) {
  CharacterMarks_c marks;
  EXPECT_FALSE(PlaceMarksRemove(&marks, "old_mill"));
  EXPECT_TRUE(PlaceMarkSet(&marks, "old_mill", 3));
  EXPECT_TRUE(PlaceMarkSet(&marks, "well", 4));
  // Marking a place again overwrites its colour in the same record, so the count stays at 2.
  EXPECT_TRUE(PlaceMarkSet(&marks, "old_mill", 5));
  ASSERT_EQ(marks.m_Places.Count(), 2);
  EXPECT_EQ(PlaceMarkFind(&marks, "old_mill")->m_uColour, 5u);
  EXPECT_TRUE(PlaceMarksRemove(&marks, "old_mill"));
  ASSERT_NE(PlaceMarkFind(&marks, "old_mill"), nullptr);
  EXPECT_EQ(PlaceMarkFind(&marks, "old_mill")->m_uColour, 0u);
  EXPECT_EQ(marks.m_Places.Count(), 2);
  EXPECT_EQ(PlaceMarkFind(&marks, "nowhere"), nullptr);
  EXPECT_EQ(PlaceMarkFind(nullptr, "well"), nullptr);
  CharacterMarksClear(&marks);
  EXPECT_EQ(marks.m_Places.Count(), 0);
  EXPECT_EQ(CountCharacters(&marks), 0);
}

TEST(CharacterMarksTest, AFullTableDropsTheRecordItCannotFile) {
  CharacterMarks_c marks;
  // The table gives up after 2 * 4096 / 3 probes; names are added until one is refused.
  int32_t added = 0;
  char name[32];
  for (; added < 4096; ++added) {
    // Zero padding gives names of equal length that all differ, such as "c00042".
    std::snprintf(name, sizeof(name), "c%05d", added);
    if (!CharacterMarksAdd(name, &marks)) break;
  }
  // 4096 merely bounds the loop. The probe limit is 2 * 4096 / 3 = 2730, so a name can be refused
  // while the table still has free slots.
  ASSERT_LT(added, 4096);
  // After the break, name still holds the one that was refused.
  EXPECT_EQ(CharacterMarksFind(&marks, name), nullptr);
  // Setting an exclamation needs a record, so it fails for the same reason the add did.
  EXPECT_FALSE(CharacterMarksSetExclamation(&marks, 1, name));
  EXPECT_EQ(CountCharacters(&marks), added);
  // The saved form of a full table reads back into a fresh one whole, or drops what it cannot
  // file: nothing leaks either way (the sanitizers watch).
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return CharacterMarksTransfer(s, &marks); });
  CharacterMarks_c twice;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return CharacterMarksTransfer(s, &twice); }));
  // The second read goes into marks that the first has already filled. The count below must not
  // exceed the original, so the records may not pile up.
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return CharacterMarksTransfer(s, &twice); }));
  EXPECT_LE(CountCharacters(&twice), added);
}

TEST(CharacterMarksTest, TheScriptMarksOnlyACharacterOfTheStoryTable) {
  // The search paths, the quest table and the warning callbacks are global. They are set up here
  // and undone at the end, so that other tests don't see them.
  FileSystemClear();
  const std::string media = test::ScratchDir() + "/marks";
  ASSERT_TRUE(
      test::WriteFile(media + "/character_quest.csv", "@head,CharacterLiteraryName\nold_smith,Brom\n"));
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
  // Reads character_quest.csv through the search path just added, so the path has to come first.
  CharacterQuestTableLoad();
  g_Warnings.clear();
  g_WarningCallbacks.Add(CollectWarning);
  CharacterMarks_c marks;
  EXPECT_TRUE(CharacterMarksMarkCharacter(&marks, "old_smith", 0xFF00FF00u));
  EXPECT_EQ(CharacterMarksFind(&marks, "old_smith")->m_uColour, 0xFF00FF00u);
  EXPECT_TRUE(g_Warnings.empty());
  EXPECT_FALSE(CharacterMarksMarkCharacter(&marks, "stranger", 0xFF00FF00u));
  // The name is checked against the story table before a record is made, so a refusal leaves
  // nothing behind.
  EXPECT_EQ(CharacterMarksFind(&marks, "stranger"), nullptr);
  EXPECT_EQ(g_Warnings,
            std::vector<std::string>{"Lua MarkCharacter: no character with techname 'stranger' was "
                                     "found in 'character_quest.csv'"});
  g_WarningCallbacks.Unregister(CollectWarning);
  CharacterQuestTableFree();
  FileSystemClear();
}

TEST(CharacterMarksTest, TheSavedMarksRoundTripWithNamesEndedAt31) {
  CharacterMarks_c marks;
  CharacterMarksSetExclamation(&marks, 1, "smith");
  CharacterMarksAdd("miller", &marks)->m_uColour = 0xFFE61818u;
  PlaceMarkSet(&marks, "old_mill", 7);
  PlaceMarkSet(&marks, "well", 8);
  // The unmarked "well" keeps its record at colour 0 and is therefore saved too, which makes two
  // places.
  PlaceMarksRemove(&marks, "well");
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return CharacterMarksTransfer(s, &marks); });
  // Both counts, then 40 bytes per character and 36 per place.
  ASSERT_EQ(bytes.size(), 4u + 8 + 2 * 40 + 2 * 36);
  EXPECT_EQ(bytes.substr(4, 8), test::U32Bytes(2) + test::U32Bytes(2));
  CharacterMarks_c back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return CharacterMarksTransfer(s, &back); }));
  EXPECT_EQ(CharacterMarksFind(&back, "smith")->m_iExclamation, 1);
  EXPECT_EQ(CharacterMarksFind(&back, "miller")->m_uColour, 0xFFE61818u);
  ASSERT_EQ(back.m_Places.Count(), 2);
  // Places come back in the order in which they were marked.
  EXPECT_STREQ(back.m_Places[0]->m_szName, "old_mill");
  EXPECT_EQ(back.m_Places[1]->m_uColour, 0u);

  // A stored name of 32 characters without its end is ended at 31; counts past the bytes left
  // and cut forms are refused.
  std::string unended = bytes;
  // 92, the start of the first place record, whose name comes first. Overwriting all 32 bytes
  // removes its terminator.
  const size_t place = 4 + 8 + 2 * 40;
  std::memset(&unended[place], 'p', 32);
  CharacterMarks_c ended;
  ASSERT_TRUE(
      test::ReadStory(unended, [&](Serializeable_c* s) { return CharacterMarksTransfer(s, &ended); }));
  EXPECT_EQ(std::string(ended.m_Places[0]->m_szName), std::string(31, 'p'));
  const std::string version = bytes.substr(0, 4);
  // The first form claims three characters and two places, 192 bytes, with 152 left. The second
  // claims a huge number of places with nothing behind the counts.
  for (const std::string& damaged : {version + test::U32Bytes(3) + test::U32Bytes(2) + bytes.substr(12),
                                     version + test::U32Bytes(0) + test::U32Bytes(0x7FFFFFFF)}) {
    CharacterMarks_c refused;
    EXPECT_FALSE(
        test::ReadStory(damaged, [&](Serializeable_c* s) { return CharacterMarksTransfer(s, &refused); }));
    EXPECT_EQ(CountCharacters(&refused), 0);
  }
  // Starts at 4 so that the version is whole and the transfer itself has to notice the missing
  // bytes.
  for (size_t length = 4; length < bytes.size(); ++length) {
    CharacterMarks_c cut;
    EXPECT_FALSE(test::ReadStory(bytes.substr(0, length), [&](Serializeable_c* s) {
      return CharacterMarksTransfer(s, &cut);
    })) << length;
  }
}
}  // namespace
