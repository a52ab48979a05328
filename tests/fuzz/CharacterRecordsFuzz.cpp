// CharacterRecordsFuzz.cpp -- fuzz target: a character's story records (its journal, portal
// states, marks and statistics) read in their saved forms with damage refused.
//
// Whatever is read, every find, text and window walk over it stays within its records and its
// text buffers, an entry or state whose index no row has is passed over, and the character frees
// all it holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "core/FileTable.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CharacterRecordFiles.h"

namespace {
void Tables() {
  static FuzzMediaFile_c portals("records_portals.csv", kCharacterRecordPortals, kCharacterRecordPortalsSize);
  static const bool inserted = FileHashInsert(&portals);
  if (!inserted) std::abort();
  PortalTableLoad("records_portals.csv");
  CharacterRecordTablesFill();
}

void CheckName(const char* name) {
  if (!std::memchr(name, 0, kMarkNameSize)) std::abort();
}

void Walk(rpgCharacterInfo_c* info) {
  if (QuestJournal_c* journal = info->m_pJournal.get()) {
    char text[kQuestJournalTextSize];
    for (const QuestJournalEntry_t* entry : journal->m_Entries) {
      QuestJournalDescText(entry, text);
      if (!std::memchr(text, 0, sizeof(text))) std::abort();
      // An entry is found by its quest's name only when a row has its index.
      const QuestName_t* quest = QuestJournalEntryQuest(entry);
      if (quest && QuestJournalFind(quest->m_szName.Get(), journal) < 0) std::abort();
    }
    for (const char* quest : {"lost_ring", "old_debt", "wolf_hunt"})
      QuestJournalSetState(quest, 3, 1.0, journal);
  }
  for (const char* portal : {"gate_north", "gate_south", "cave", "nowhere"}) {
    PortalIsLocked(&info->m_PortalStates, portal);
    PortalIsVisited(portal, &info->m_PortalStates);
  }
  if (CharacterMarks_c* marks = info->m_pMarks.get()) {
    for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry)) {
      CheckName(entry->m_pValue->m_szName);
      if (CharacterMarksFind(marks, entry->m_pValue->m_szName) != entry->m_pValue) std::abort();
    }
    for (PlaceMark_t* place : marks->m_Places) CheckName(place->m_szName);
    PlaceMarksRemove(marks, "old_mill");
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    Tables();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.records", data, size);
  auto* info = new rpgCharacterInfo_c;
  bool read = false;
  // A fatal error a reader is meant to give: what it made would have ended with the process.
  if (!FuzzStreamReadCaught([&] { read = CharacterRecordsRead(file, info); })) info = nullptr;
  delete file;
  if (!info) return 0;
  // A failed read leaves what it took whole: it is walked and freed all the same.
  (void)read;
  Walk(info);
  delete info;
  return 0;
}
