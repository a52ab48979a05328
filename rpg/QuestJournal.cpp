// QuestJournal.cpp -- the quest journal's entries, their texts and their saved form.
#include "rpg/QuestJournal.h"

#include <cstring>

#include "core/Serialize.h"
#include "rpg/QuestTables.h"

namespace {
// The least bytes of one saved entry: quest, state, description count and time.
constexpr uint32_t kEntryBytes = 4 + 4 + 4 + 8;

// The entry stays owned by the journal; null covers an unknown quest, one not opened and a null
// journal alike.
QuestJournalEntry_t* EntryOf(const char* quest, QuestJournal_c* journal) {
  const int32_t index = QuestJournalFind(quest, journal);
  return index < 0 ? nullptr : journal->m_Entries[index];
}

void TakeTime(QuestJournalEntry_t* entry, double time) {
  // Zero, a negative time or one that is no number leaves the earlier time standing.
  if (time > 0.0) entry->m_dTime = time;
}

bool ChangeDescriptions(const char* quest, const char* description, double time, QuestJournal_c* journal,
                        bool replace) {
  QuestJournalEntry_t* entry = EntryOf(quest, journal);
  const QuestDescription_t* record = QuestDescFind(description);
  // Both lookups come before any change, so an unknown description cannot empty the entry's list
  // when replacing.
  if (!entry || !record) return false;
  if (replace) entry->m_Descriptions.Empty();
  // Nothing looks for duplicates: a description added twice is listed, saved and shown twice.
  entry->m_Descriptions.Push(record->m_iIndex);
  TakeTime(entry, time);
  return true;
}

// One routine for both directions, so the order of the fields here is the saved layout.
bool TransferEntry(Serializeable_c* stream, QuestJournalEntry_t* entry) {
  // The index crosses as unsigned and is cast back on reading, so -1 is stored as 4294967295 and
  // returns as -1.
  uint32_t quest = static_cast<uint32_t>(entry->m_iQuest);
  uint32_t count = static_cast<uint32_t>(entry->m_Descriptions.Count());
  if (!stream->TransferValue(quest) || !stream->TransferValue(entry->m_iState) ||
      !stream->TransferValue(count))
    return false;
  // The check below multiplies in 64 bits: in 32 bits a count of 1073741824 times 4 would wrap to
  // 0 and pass.
  if (stream->IsReading()) {
    // Each description takes four bytes, and the time follows them.
    if (uint64_t{count} * 4 + 8 > stream->BytesLeft()) {
      stream->SetError();
      return false;
    }
    entry->m_iQuest = static_cast<int32_t>(quest);
    // Sized before the loop, which then fills the elements on a read just as it sends them on a
    // write.
    entry->m_Descriptions.Resize(static_cast<int>(count));
  }
  for (int32_t& description : entry->m_Descriptions)
    if (!stream->TransferValue(description)) return false;
  return stream->TransferValue(entry->m_dTime);
}
}  // namespace

QuestJournal_c::~QuestJournal_c() { QuestJournalClear(this); }

const QuestName_t* QuestJournalEntryQuest(const QuestJournalEntry_t* entry) {
  // A negative index is answered without a lookup.
  return entry && entry->m_iQuest >= 0 ? QuestNameFindByIndex(entry->m_iQuest) : nullptr;
}

int32_t QuestJournalFind(const char* quest, QuestJournal_c* journal) {
  const QuestName_t* record = quest ? QuestNameFind(quest) : nullptr;
  if (!journal || !record) return -1;
  // Entries are compared by the index of the quest's record, so the name must have a row even if
  // the quest is already in the journal.
  for (int32_t i = 0; i < journal->m_Entries.Count(); ++i)
    if (journal->m_Entries[i]->m_iQuest == record->m_iIndex) return i;
  return -1;
}

int32_t QuestJournalOpenQuest(const char* quest, QuestJournal_c* journal, double time) {
  const QuestName_t* record = quest ? QuestNameFind(quest) : nullptr;
  if (!journal || !record) return -1;
  const int32_t index = QuestJournalFind(quest, journal);
  // A quest opened again keeps its state, descriptions and time. This also keeps openings from
  // giving one quest two entries.
  if (index >= 0) return index;
  auto* entry = new QuestJournalEntry_t;
  entry->m_iQuest = record->m_iIndex;
  TakeTime(entry, time);
  return journal->m_Entries.Push(entry);
}

bool QuestJournalSetDesc(const char* quest, const char* description, double time, QuestJournal_c* journal) {
  return ChangeDescriptions(quest, description, time, journal, true);
}

bool QuestJournalAddDesc(const char* quest, const char* description, double time, QuestJournal_c* journal) {
  return ChangeDescriptions(quest, description, time, journal, false);
}

int32_t QuestJournalSetState(const char* quest, int32_t state, double time, QuestJournal_c* journal) {
  const int32_t index = QuestJournalFind(quest, journal);
  if (index < 0) return -1;
  QuestJournalEntry_t* entry = journal->m_Entries[index];
  entry->m_iState = state;
  TakeTime(entry, time);
  return index;
}

// The variable used counts the characters written and never passes 2047, which leaves the last
// byte for the terminator.
void QuestJournalDescText(const QuestJournalEntry_t* entry, char* text) {
  size_t used = 0;
  text[0] = 0;
  if (!entry) return;
  for (int32_t index : entry->m_Descriptions) {
    const QuestDescription_t* record = QuestDescFindByIndex(index);
    if (!record) continue;
    // The separator depends on text already written, not on the position in the list, so skipped
    // records leave no blank line. "Go" and "Find" give "Go\nFind", with used going 0, 2, 3, 7.
    const char* parts[2] = {used ? "\n" : "", record->m_szText.Get()};
    for (const char* part : parts) {
      // Bounded by the room left: a long part is cut, and once the buffer is full the length is 0.
      const size_t length = strnlen(part, kQuestJournalTextSize - 1 - used);
      std::memcpy(text + used, part, length);
      used += length;
    }
    text[used] = 0;
    if (used == kQuestJournalTextSize - 1) return;
  }
}

void QuestJournalClear(QuestJournal_c* journal) {
  if (!journal) return;
  // The array holds plain pointers, so the entries are deleted before it is freed. The journal
  // itself remains and can be filled again.
  for (QuestJournalEntry_t* entry : journal->m_Entries) delete entry;
  journal->m_Entries.Free();
}

bool QuestJournalTransfer(Serializeable_c* stream, std::unique_ptr<QuestJournal_c>* journal) {
  uint8_t present = *journal ? 1 : 0;
  if (!stream->TransferValue(present)) return false;
  // On a read this leaves a journal that already exists as it was.
  if (!present) return true;
  if (!stream->IsReading()) {
    uint32_t count = static_cast<uint32_t>((*journal)->m_Entries.Count());
    if (!stream->TransferValue(count)) return false;
    for (QuestJournalEntry_t* entry : (*journal)->m_Entries)
      if (!TransferEntry(stream, entry)) return false;
    return true;
  }
  uint32_t count = 0;
  // An entry takes at least 4 + 4 + 4 + 8 = 20 bytes, so 100 entries need 2000. The check comes
  // before the journal is made, so a refused count creates none.
  if (!stream->TransferValue(count) || !stream->CheckCount(count, kEntryBytes)) return false;
  if (!*journal) *journal = std::make_unique<QuestJournal_c>();
  for (uint32_t i = 0; i < count; ++i) {
    auto* entry = new QuestJournalEntry_t;
    // An entry joins the journal only when complete. On a failure this one is deleted, while those
    // read before it stay in the journal.
    if (!TransferEntry(stream, entry)) {
      delete entry;
      return false;
    }
    (*journal)->m_Entries.Push(entry);
  }
  return true;
}
