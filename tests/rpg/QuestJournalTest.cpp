// QuestJournalTest.cpp -- the quest journal: opening quests, their descriptions, states and times,
// the joined description text, and the saved form with entries whose indexes no row has.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "rpg/QuestJournal.h"
#include "rpg/QuestTables.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// Tests the journal against a small set of quest and description rows that are filled before each
// test and freed after it. The journal's entries refer to those rows by index, not by pointer, so
// a name is turned into an index on each call and an index may outlive its row. Entry and Text are
// the shortcuts through which the tests look at the result. The last two tests save and read the
// journal as a whole, including a journal that isn't there.
class QuestJournalTest : public testing::Test {
 protected:
  void SetUp() override { CharacterRecordTablesFill(); }
  void TearDown() override { QuestTablesFree(); }

  QuestJournalEntry_t* Entry(const char* quest) {
    const int32_t index = QuestJournalFind(quest, &m_Journal);
    // QuestJournalFind answers the position in the journal, not the quest's own index, and -1 when
    // the quest isn't in it.
    return index < 0 ? nullptr : m_Journal.m_Entries[index];
  }
  std::string Text(const QuestJournalEntry_t* entry) {
    char text[kQuestJournalTextSize];
    // Filling the buffer with 'x' makes a text that was never written or never ended show up in
    // the comparison.
    std::memset(text, 'x', sizeof(text));
    QuestJournalDescText(entry, text);
    return text;
  }

  QuestJournal_c m_Journal;
};

TEST_F(QuestJournalTest, OpeningTwiceKeepsTheEntryAndAnUnknownQuestAddsNothing) {
  // The answer is the entry's position in the journal: 0 for the first quest, 1 for "old_debt"
  // below, -1 for a quest no row names.
  EXPECT_EQ(QuestJournalOpenQuest("lost_ring", &m_Journal, 10.0), 0);
  // A time of 0.0 changes no stored time, here and in the state change below, so the entry keeps
  // the 10.0 of its opening.
  ASSERT_TRUE(QuestJournalAddDesc("lost_ring", "ring_1", 0.0, &m_Journal));
  EXPECT_EQ(QuestJournalSetState("lost_ring", 2, 0.0, &m_Journal), 0);
  // Names are looked up in any case.
  EXPECT_EQ(QuestJournalOpenQuest("Lost_Ring", &m_Journal, 50.0), 0);
  const QuestJournalEntry_t* entry = Entry("lost_ring");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_iState, 2);
  EXPECT_EQ(entry->m_Descriptions.Count(), 1);
  EXPECT_EQ(entry->m_dTime, 10.0);

  EXPECT_EQ(QuestJournalOpenQuest("no_such_quest", &m_Journal, 1.0), -1);
  EXPECT_EQ(QuestJournalOpenQuest(nullptr, &m_Journal, 1.0), -1);
  EXPECT_EQ(m_Journal.m_Entries.Count(), 1);
  // A new entry starts opened, without descriptions, at time 0 for a time that is not positive.
  EXPECT_EQ(QuestJournalOpenQuest("old_debt", &m_Journal, -5.0), 1);
  EXPECT_EQ(Entry("old_debt")->m_iState, 1);
  EXPECT_EQ(Entry("old_debt")->m_Descriptions.Count(), 0);
  EXPECT_EQ(Entry("old_debt")->m_dTime, 0.0);
}

TEST_F(QuestJournalTest, DescriptionsStatesAndTimesChangeOnlyAQuestInTheJournal) {
  QuestJournalOpenQuest("lost_ring", &m_Journal, 10.0);
  // The steps run in order on one journal, so each row's expected count and time include what the
  // rows before it did. The expected values always concern "lost_ring", even where the step names
  // another quest.
  struct Case_t {
    const char* m_pWhat;
    bool (*m_pfnChange)(QuestJournal_c*);
    bool m_bChanged;
    int32_t m_iDescriptions;
    double m_dTime;
  };
  // A positive time replaces the stored one when the change succeeds, so it goes from 10 to 20 and
  // then to 30. The 0.0 and -1.0 leave it alone, and so do the failing steps with 40.0 and 90.0.
  const Case_t cases[] = {
      {"add", [](QuestJournal_c* j) { return QuestJournalAddDesc("lost_ring", "ring_1", 20.0, j); }, true, 1,
       20.0},
      {"add again", [](QuestJournal_c* j) { return QuestJournalAddDesc("lost_ring", "ring_2", 0.0, j); },
       true, 2, 20.0},
      {"set after two adds leaves one",
       [](QuestJournal_c* j) { return QuestJournalSetDesc("lost_ring", "debt_1", 30.0, j); }, true, 1, 30.0},
      {"an unknown description",
       [](QuestJournal_c* j) { return QuestJournalAddDesc("lost_ring", "nope", 40.0, j); }, false, 1, 30.0},
      {"a quest not in the journal",
       [](QuestJournal_c* j) { return QuestJournalAddDesc("old_debt", "debt_1", 40.0, j); }, false, 1, 30.0},
      {"a state at a negative time",
       [](QuestJournal_c* j) { return QuestJournalSetState("lost_ring", 3, -1.0, j) == 0; }, true, 1, 30.0},
      {"a state of a quest not in it",
       [](QuestJournal_c* j) { return QuestJournalSetState("wolf_hunt", 3, 90.0, j) == 0; }, false, 1, 30.0},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pWhat);
    EXPECT_EQ(each.m_pfnChange(&m_Journal), each.m_bChanged);
    EXPECT_EQ(Entry("lost_ring")->m_Descriptions.Count(), each.m_iDescriptions);
    EXPECT_EQ(Entry("lost_ring")->m_dTime, each.m_dTime);
  }
  // The step at a negative time still set the state; just its time was ignored.
  EXPECT_EQ(Entry("lost_ring")->m_iState, 3);
  // Changing a quest that isn't in the journal doesn't open it.
  EXPECT_EQ(m_Journal.m_Entries.Count(), 1);
}

TEST_F(QuestJournalTest, TheTextJoinsTheDescriptionsByNewlinesAndEndsAt2047Characters) {
  QuestJournalOpenQuest("lost_ring", &m_Journal, 1.0);
  QuestJournalEntry_t* entry = Entry("lost_ring");
  EXPECT_EQ(Text(entry), "");
  QuestJournalAddDesc("lost_ring", "ring_1", 1.0, &m_Journal);
  EXPECT_EQ(Text(entry), "Find the ring.");
  // A description no row has any more is passed over, with its newline.
  entry->m_Descriptions.Push(99);
  QuestJournalAddDesc("lost_ring", "ring_2", 1.0, &m_Journal);
  EXPECT_EQ(Text(entry), "Find the ring.\nAsk the smith.");

  // Three descriptions of 1023 characters: the text ends within the second's newline and third.
  const std::string line(1023, 'a');
  QuestDescriptionAdd({20, String64_c("long"), {}, {}, String_T<1024>(line.c_str())});
  QuestJournalSetDesc("lost_ring", "long", 1.0, &m_Journal);
  QuestJournalAddDesc("lost_ring", "long", 1.0, &m_Journal);
  // 1023 + 1 + 1023 = 2047, so two descriptions fill the text exactly and nothing is cut yet.
  EXPECT_EQ(Text(entry), line + "\n" + line);
  QuestJournalAddDesc("lost_ring", "long", 1.0, &m_Journal);
  const std::string cut = Text(entry);
  EXPECT_EQ(cut.size(), 2047u);
  // The third description finds no room, not even for its newline, so the text is the same as
  // before it was added.
  EXPECT_EQ(cut, (line + "\n" + line + "\n").substr(0, 2047));
  EXPECT_EQ(Text(nullptr), "");
}

TEST_F(QuestJournalTest, TheSavedJournalKeepsItsOrderAndWritesStaleIndexesBackUnchanged) {
  // The transfer works on the owning pointer, because whether there is a journal at all is part of
  // the saved form.
  auto journal = std::make_unique<QuestJournal_c>();
  QuestJournalOpenQuest("wolf_hunt", journal.get(), 5.0);
  QuestJournalOpenQuest("lost_ring", journal.get(), 7.0);
  // Added against the order of their rows, so that sorting by index would show when the journal is
  // read back.
  QuestJournalAddDesc("lost_ring", "ring_2", 8.0, journal.get());
  QuestJournalAddDesc("lost_ring", "ring_1", 9.0, journal.get());
  QuestJournalSetState("lost_ring", 2, 0.0, journal.get());
  QuestJournalOpenQuest("old_debt", journal.get(), 0.0);
  // The form: present, count, then each entry's quest, state, descriptions and time.
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return QuestJournalTransfer(s, &journal); });
  // 4 + 1 + 4 + 60 + 8 = 77 bytes. An entry takes 20 without its descriptions: quest, state and
  // description count at 4 each and the time at 8. Each description adds a 4-byte index.
  ASSERT_EQ(bytes.size(), 4u + 1 + 4 + 3 * 20 + 2 * 4);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes.substr(5, 4), test::U32Bytes(3));
  EXPECT_EQ(bytes.substr(9, 4), test::U32Bytes(2));  // wolf_hunt's index

  std::unique_ptr<QuestJournal_c> back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return QuestJournalTransfer(s, &back); }));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->m_Entries.Count(), 3);
  // The quests' row indexes in the order of opening: "wolf_hunt", "lost_ring", "old_debt".
  const int32_t quests[] = {2, 0, 1};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back->m_Entries[i]->m_iQuest, quests[i]);
    EXPECT_EQ(back->m_Entries[i]->m_iState, journal->m_Entries[i]->m_iState);
    EXPECT_EQ(back->m_Entries[i]->m_dTime, journal->m_Entries[i]->m_dTime);
  }
  ASSERT_EQ(back->m_Entries[1]->m_Descriptions.Count(), 2);
  // 11 is the row of "ring_2" and 10 that of "ring_1".
  EXPECT_EQ(back->m_Entries[1]->m_Descriptions[0], 11);
  EXPECT_EQ(back->m_Entries[1]->m_Descriptions[1], 10);

  // The tables lose "wolf_hunt" and "ring_2": the entry stays, is not found and shows no line,
  // and the journal is written back byte for byte.
  QuestTablesFree();
  // The rows that remain get their old indexes back, 0, 1 and 10. Indexes 2 and 11 now lead
  // nowhere.
  QuestNameAdd({0, String64_c("lost_ring"), true, {}});
  QuestNameAdd({1, String64_c("old_debt"), false, {}});
  QuestDescriptionAdd({10, String64_c("ring_1"), {}, {}, String_T<1024>("Find the ring.")});
  std::unique_ptr<QuestJournal_c> stale;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return QuestJournalTransfer(s, &stale); }));
  // A search by name needs the row, so the stale entry can't be found, yet it still takes position
  // 0. That is why "lost_ring" is found at 1.
  EXPECT_EQ(QuestJournalFind("wolf_hunt", stale.get()), -1);
  EXPECT_EQ(QuestJournalEntryQuest(stale->m_Entries[0]), nullptr);
  EXPECT_EQ(QuestJournalFind("lost_ring", stale.get()), 1);
  // Index 11 comes first in the list but yields no line, so the text begins with "ring_1" and has
  // no leading newline.
  EXPECT_EQ(Text(stale->m_Entries[1]), "Find the ring.");
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return QuestJournalTransfer(s, &stale); }), bytes);
}

TEST_F(QuestJournalTest, AnAbsentJournalStaysAbsentAndDamagedFormsAreRefused) {
  std::unique_ptr<QuestJournal_c> none;
  const std::string absent =
      test::StoryBytes([&](Serializeable_c* s) { return QuestJournalTransfer(s, &none); });
  // After the version, a missing journal is a single zero byte.
  EXPECT_EQ(absent.substr(4), std::string(1, '\0'));
  ASSERT_TRUE(test::ReadStory(absent, [&](Serializeable_c* s) { return QuestJournalTransfer(s, &none); }));
  EXPECT_EQ(none, nullptr);

  auto journal = std::make_unique<QuestJournal_c>();
  QuestJournalOpenQuest("lost_ring", journal.get(), 7.0);
  QuestJournalAddDesc("lost_ring", "ring_1", 8.0, journal.get());
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return QuestJournalTransfer(s, &journal); });
  const std::string version = bytes.substr(0, 4);
  struct Case_t {
    const char* m_pWhat;
    // Held as a std::string because the forms contain zero bytes, at which a plain C string would
    // end.
    std::string m_Bytes;
  };
  // Bytes 5 to 8 hold the entry count. Bytes 17 to 20 hold the first entry's description count:
  // version 4, presence 1, count 4, quest 4 and state 4 come before it.
  const Case_t cases[] = {
      {"an entry count past the bytes left", version + '\1' + test::U32Bytes(0x10000000) + bytes.substr(9)},
      {"a description count past the bytes left",
       bytes.substr(0, 17) + test::U32Bytes(0xFFFFFFFF) + bytes.substr(21)},
      {"no count", version + '\1'},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pWhat);
    std::unique_ptr<QuestJournal_c> back;
    EXPECT_FALSE(
        test::ReadStory(each.m_Bytes, [&](Serializeable_c* s) { return QuestJournalTransfer(s, &back); }));
    // A refused form may leave a journal behind, but then it must have no entries.
    if (back) {
      EXPECT_EQ(back->m_Entries.Count(), 0);
    }
  }
  // Every cut of the form fails, and what it read so far is freed with the journal.
  for (size_t length = 5; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    std::unique_ptr<QuestJournal_c> back;
    EXPECT_FALSE(test::ReadStory(bytes.substr(0, length),
                                 [&](Serializeable_c* s) { return QuestJournalTransfer(s, &back); }));
  }
}
}  // namespace
