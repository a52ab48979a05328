// CharacterRecordFiles.cpp -- the story records' tables, demo character and seed files.
#include "tools/CharacterRecordFiles.h"

#include <memory>

#include "core/Serialize.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"

// Fills a character with story records (journal, portal states, marks and statistics) and writes
// or reads them behind a version word. The demo names quests and descriptions from the small
// tables, so CharacterRecordTablesFill has to run before CharacterRecordsDemo and
// WriteCharacterRecordSeeds, which do not call it. Some records are given indexes that no table
// row has, so a reader also meets stale ones. Writing and reading go through the same
// TransferStoryRecords call, which keeps the order of the records equal on both sides.
const char kCharacterRecordPortals[] =
    "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
    "gate_north,gate_n,loc01,1,1,0\n"
    "gate_south,gate_s,loc02,0,1,0\n"
    "cave,cave_in,loc03,0,1,1\n";
const unsigned kCharacterRecordPortalsSize = sizeof(kCharacterRecordPortals) - 1;

void CharacterRecordTablesFill() {
  QuestNameAdd({0, String64_c("lost_ring"), true, String_T<128>("The lost ring")});
  QuestNameAdd({1, String64_c("old_debt"), false, String_T<128>("An old debt")});
  QuestNameAdd({2, String64_c("wolf_hunt"), false, String_T<128>("Wolves at the mill")});
  // Description indexes start at 10 and quest indexes at 0, so one kind cannot pass for the other.
  QuestDescriptionAdd({10, String64_c("ring_1"), {}, {}, String_T<1024>("Find the ring.")});
  QuestDescriptionAdd({11, String64_c("ring_2"), {}, {}, String_T<1024>("Ask the smith.")});
  QuestDescriptionAdd({12, String64_c("debt_1"), {}, {}, String_T<1024>("Pay the miller.")});
}

void CharacterRecordsDemo(rpgCharacterInfo_c* info) {
  // Has to come first: m_pMarks is used further down without being made in this function.
  info->AllocLookupTables();
  info->m_pJournal = std::make_unique<QuestJournal_c>();
  // A plain pointer for the calls below; the character keeps ownership of the journal.
  QuestJournal_c* journal = info->m_pJournal.get();
  // A quest is opened before descriptions or a state are given to it.
  QuestJournalOpenQuest("lost_ring", journal, 100.0);
  QuestJournalAddDesc("lost_ring", "ring_1", 110.0, journal);
  QuestJournalAddDesc("lost_ring", "ring_2", 120.0, journal);
  QuestJournalOpenQuest("old_debt", journal, 200.0);
  QuestJournalSetDesc("old_debt", "debt_1", 0.0, journal);
  QuestJournalSetState("old_debt", 2, 250.0, journal);
  // A quest and a description the tables no longer have.
  const int32_t stale = QuestJournalOpenQuest("wolf_hunt", journal, 300.0);
  // The quest is opened under a real name and only then given index 77, which no row has. The
  // value returned by the opening is used directly as a position in m_Entries.
  journal->m_Entries[stale]->m_iQuest = 77;
  journal->m_Entries[stale]->m_Descriptions.Push(99);
  // Index 98 is unknown too: the table holds 10, 11 and 12.
  journal->m_Entries[0]->m_Descriptions.Push(98);

  // Rows 0 and 2 exist and 41 lies far past the three rows; row 1 gets no state, so the list has a
  // gap.
  info->m_PortalStates.Push(PortalState_t{0, 1, 0});
  info->m_PortalStates.Push(PortalState_t{2, 1, 1});
  info->m_PortalStates.Push(PortalState_t{41, 0, 1});

  CharacterMarks_c* marks = info->m_pMarks.get();
  CharacterMarksSetExclamation(marks, 1, "smith");
  CharacterMarksAdd("miller", marks)->m_uColour = 0xFFE61818u;
  CharacterMarksAdd("wolf_leader", marks);
  PlaceMarkSet(marks, "old_mill", 0xFF18E618u);
  PlaceMarkSet(marks, "well", 0xFF1818E6u);
  // "well" is taken out again after being set, so the places have been through a removal before
  // they are written.
  PlaceMarksRemove(marks, "well");

  if (!info->m_pStatistics) info->m_pStatistics = new rpgCharacterStatsInfo_c;
  rpgCharacterStatsInfo_c* stats = info->m_pStatistics;
  for (int32_t i = 0; i < kStatsSingles; ++i) stats->SetSingle(i, 10.0f + static_cast<float>(i));
  // Group 2, value 3 becomes (20 + 3) * 0.5 = 11.5; the numbers stay distinct while a group has at
  // most ten values. The sent copy is committed after these loops so that it holds the final
  // values.
  for (int32_t group = 0; group < kStatsGroups; ++group)
    for (int32_t i = 0; i < kStatsGroupValues; ++i)
      stats->SetGroupValue(group, i, static_cast<float>(group * 10 + i) * 0.5f);
  // Its copy of what it sent, as after a replicate.
  stats->m_NetState.Commit(stats, true);
}

bool CharacterRecordsWrite(const std::string& path, rpgCharacterInfo_c* info) {
  Writeable_c stream(path.c_str(), kCharacterRecordsVersion);
  const bool written = stream.Open() && info->TransferStoryRecords(&stream);
  // Closing comes first in the expression, so a failed transfer does not skip it.
  return stream.Close() && written;
}

bool CharacterRecordsRead(File_c* file, rpgCharacterInfo_c* info) {
  Readable_c stream(file, kCharacterRecordsVersion);
  stream.SetRefusesDamage();
  // A transfer that returns true still counts as failed when the stream has recorded an error.
  const bool read = stream.Open() && info->TransferStoryRecords(&stream) && !stream.HasError();
  stream.Close();
  return read;
}

bool WriteCharacterRecordSeeds(const std::string& folder) {
  rpgCharacterInfo_c empty;
  rpgCharacterInfo_c demo;
  CharacterRecordsDemo(&demo);
  rpgCharacterInfo_c journalOnly;
  // Only the journal is made: AllocLookupTables is not called for this character, nor for the
  // empty one.
  journalOnly.m_pJournal = std::make_unique<QuestJournal_c>();
  QuestJournalOpenQuest("wolf_hunt", journalOnly.m_pJournal.get(), 5.0);
  return CharacterRecordsWrite(folder + "/empty.bin", &empty) &&
         CharacterRecordsWrite(folder + "/demo.bin", &demo) &&
         CharacterRecordsWrite(folder + "/journal.bin", &journalOnly);
}
