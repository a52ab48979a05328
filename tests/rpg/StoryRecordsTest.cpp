// StoryRecordsTest.cpp -- a character's statistics block (its fields and saved form) and its four
// story records saved and read back in order, whole, with stale indexes and cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "characters/PortalTable.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// The block's setters mark what they change: a send carries that alone, and a value written again
// or left alone sends nothing; a received delta and a saved form read count as writes.
TEST(rpgCharacterStatsInfoTest, TheSettersMarkWhatTheyChangeForTheSendCycle) {
  rpgCharacterStatsInfo_c block, receiver;
  auto send = [](rpgCharacterStatsInfo_c& from) {
    uint8_t buffer[4096];
    GameNetBuffer_t out = GameNetWriteBuffer(2, buffer, sizeof(buffer));
    bool changed = false;
    EXPECT_TRUE(from.m_NetState.SendCycle(&from, true, &out, &changed));
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(out.m_iPosition));
  };
  auto receive = [](rpgCharacterStatsInfo_c& into, const std::string& delta) {
    GameNetBuffer_t in = GameNetReadBuffer(1, delta.data(), static_cast<int32_t>(delta.size()));
    GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgCharacterStatsInfo_c>();
    ASSERT_TRUE(scratch.ReadDelta(&in));
    scratch.Apply(&into);
  };
  EXPECT_GT(send(block).size(), 1u);  // every field the first time
  EXPECT_EQ(send(block), std::string(1, '\0'));
  block.SetSingle(3, 0.0f);
  block.SetGroupValue(2, 5, 0.0f);
  EXPECT_EQ(send(block), std::string(1, '\0'));
  block.SetSingle(3, 7.0f);
  block.SetGroupValue(2, 5, -4.0f);
  const std::string delta = send(block);
  // [2] then group 2: one dirty, its marks, the value; then single 3 and its value.
  ASSERT_EQ(delta.size(), 1u + 7 + 5);
  EXPECT_EQ(delta[0], 2);
  EXPECT_EQ(delta[1], 2) << "group 2 first, in table order";
  EXPECT_EQ(delta[3], 1 << 5);
  EXPECT_EQ(delta[8], kStatsGroups + 3);
  // The receiver took both values, and sends them on.
  send(receiver);
  receive(receiver, delta);
  EXPECT_EQ(receiver.GetSingle(3), 7.0f);
  EXPECT_EQ(receiver.GetGroupValue(2, 5), -4.0f);
  EXPECT_EQ(send(receiver).size(), delta.size());
}

TEST(rpgCharacterStatsInfoTest, TheBlockRegistersElevenFieldsAndSavesItsGroupsInterleaved) {
  rpgCharacterStatsInfoRegister();
  rpgCharacterStatsInfoRegister();
  GameNetDataTracker_c* table = &GameNetDataTrackerOf<rpgCharacterStatsInfo_c>();
  ASSERT_EQ(table->GetCount(), kStatsGroups + kStatsSingles);
  for (int32_t i = 0; i < table->GetCount(); ++i) {
    SCOPED_TRACE(i);
    auto* field = static_cast<GameNetDataClassFloat_c*>(table->GetEntry(i).m_pDescriptor);
    EXPECT_EQ(field->GetCount(), i < kStatsGroups ? kStatsGroupValues : 1);
    EXPECT_EQ(field->GetStep(), i == kStatsGroups - 1 ? 0.1f : 0.5f);
    EXPECT_EQ(field->GetMaximum(), 3.4028235e38f);
    EXPECT_EQ(field->GetMinimum(), -3.4028235e38f);
  }
  rpgCharacterStatsInfo_c block;
  EXPECT_EQ(block.GetNetClass(), table);
  for (int32_t group = 0; group < kStatsGroups; ++group)
    for (int32_t i = 0; i < kStatsGroupValues; ++i)
      block.SetGroupValue(group, i, static_cast<float>(group * 10 + i));
  for (int32_t i = 0; i < kStatsSingles; ++i) block.SetSingle(i, 100.0f + static_cast<float>(i));
  rpgCharacterStatsInfo_c* slot = &block;
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return rpgCharacterStatsInfoTransfer(s, &slot); });
  // The label, 35 group values (value i of each group in turn), six singles, a copy of no states.
  ASSERT_EQ(bytes.size(), 4u + 4 + 41 * 4 + 1);
  float values[41];
  std::memcpy(values, bytes.data() + 8, sizeof(values));
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_EQ(values[1], 10.0f);
  EXPECT_EQ(values[4], 40.0f);
  EXPECT_EQ(values[5], 1.0f);
  EXPECT_EQ(values[34], 46.0f);
  EXPECT_EQ(values[35], 100.0f);

  rpgCharacterStatsInfo_c* back = nullptr;
  ASSERT_TRUE(
      test::ReadStory(bytes, [&](Serializeable_c* s) { return rpgCharacterStatsInfoTransfer(s, &back); }));
  ASSERT_NE(back, nullptr);
  for (int32_t group = 0; group < kStatsGroups; ++group)
    EXPECT_EQ(std::memcmp(back->GetGroup(group), block.GetGroup(group), kStatsGroupValues * sizeof(float)), 0);
  for (int32_t i = 0; i < kStatsSingles; ++i) EXPECT_EQ(back->GetSingle(i), block.GetSingle(i));
  rpgCharacterStatsInfoDelete(back);

  // Another label is the stream's error, not the end of the program.
  std::string relabelled = bytes;
  relabelled[4] ^= 1;
  rpgCharacterStatsInfo_c* refused = nullptr;
  EXPECT_FALSE(test::ReadStory(
      relabelled, [&](Serializeable_c* s) { return rpgCharacterStatsInfoTransfer(s, &refused); }));
  EXPECT_EQ(refused, nullptr);
}

class StoryRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/story_records";
    ASSERT_TRUE(test::WriteFile(media + "/story_portals.csv",
                                std::string(kCharacterRecordPortals, kCharacterRecordPortalsSize)));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    PortalTableLoad("story_portals.csv");
    CharacterRecordTablesFill();
  }
  void TearDown() override {
    QuestTablesFree();
    PortalTableFree();
    FileSystemClear();
  }
  static std::string Bytes(rpgCharacterInfo_c* info) {
    return test::StoryBytes([&](Serializeable_c* s) { return info->TransferStoryRecords(s); });
  }
  static bool Read(const std::string& bytes, rpgCharacterInfo_c* info) {
    return test::ReadStory(bytes, [&](Serializeable_c* s) { return info->TransferStoryRecords(s); });
  }
};

TEST_F(StoryRecordsTest, TheFourFormsFollowEachOtherAndReadBackAsTheyWere) {
  rpgCharacterInfo_c hero;
  CharacterRecordsDemo(&hero);
  const std::string bytes = Bytes(&hero);
  ASSERT_FALSE(bytes.empty());
  rpgCharacterInfo_c back;
  ASSERT_TRUE(Read(bytes, &back));
  ASSERT_NE(back.m_pJournal, nullptr);
  ASSERT_EQ(back.m_pJournal->m_Entries.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const QuestJournalEntry_t* was = hero.m_pJournal->m_Entries[i];
    const QuestJournalEntry_t* is = back.m_pJournal->m_Entries[i];
    EXPECT_EQ(is->m_iQuest, was->m_iQuest);
    EXPECT_EQ(is->m_iState, was->m_iState);
    EXPECT_EQ(is->m_dTime, was->m_dTime);
    ASSERT_EQ(is->m_Descriptions.Count(), was->m_Descriptions.Count());
    for (int32_t d = 0; d < is->m_Descriptions.Count(); ++d)
      EXPECT_EQ(is->m_Descriptions[d], was->m_Descriptions[d]);
  }
  ASSERT_EQ(back.m_PortalStates.Count(), 3);
  EXPECT_TRUE(PortalIsVisited("cave", &back.m_PortalStates));
  EXPECT_TRUE(PortalIsLocked(&back.m_PortalStates, "cave"));
  EXPECT_FALSE(PortalIsLocked(&back.m_PortalStates, "gate_north"));
  EXPECT_EQ(CharacterMarksFind(back.m_pMarks.get(), "smith")->m_iExclamation, 1);
  EXPECT_EQ(PlaceMarkFind(back.m_pMarks.get(), "well")->m_uColour, 0u);
  ASSERT_NE(back.m_pStatistics, nullptr);
  EXPECT_EQ(back.m_pStatistics->GetGroupValue(4, 6), 23.0f);
  // What was read is written again byte for byte, the stale quest, description and portal too.
  EXPECT_EQ(Bytes(&back), bytes);
  // The stale entry is passed over by its finds and its text.
  char text[kQuestJournalTextSize];
  QuestJournalDescText(back.m_pJournal->m_Entries[2], text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(QuestJournalFind("wolf_hunt", back.m_pJournal.get()), -1);
  QuestJournalDescText(back.m_pJournal->m_Entries[0], text);
  EXPECT_STREQ(text, "Find the ring.\nAsk the smith.");
}

TEST_F(StoryRecordsTest, ACharacterWithoutRecordsSavesEmptyFormsAndEveryCutIsRefused) {
  rpgCharacterInfo_c plain;
  const std::string empty = Bytes(&plain);
  // No journal, one present byte and no states, two counts of no marks, a block of zeros.
  ASSERT_EQ(empty.size(), 4u + 1 + 5 + 8 + 4 + 41 * 4 + 1);
  rpgCharacterInfo_c read;
  ASSERT_TRUE(Read(empty, &read));
  EXPECT_EQ(read.m_pJournal, nullptr);
  EXPECT_NE(read.m_pMarks, nullptr);

  rpgCharacterInfo_c hero;
  CharacterRecordsDemo(&hero);
  const std::string bytes = Bytes(&hero);
  for (size_t length = 4; length < bytes.size(); ++length) {
    rpgCharacterInfo_c cut;
    EXPECT_FALSE(Read(bytes.substr(0, length), &cut)) << length;
  }
}
}  // namespace
