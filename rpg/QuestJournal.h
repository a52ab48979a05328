// QuestJournal.h -- a player character's quest journal: the quests it has opened, each with its
// state, the description lines it was given and the game time of its last change; and its saved
// form.
//
// An entry names its quest and descriptions by their records' indexes in "quest_names.csv" and
// "quest_desc.csv", so the journal holds no pointer into a table a reload may replace. An index
// that no row has (the tables changed since the journal was saved) stays as it was: the entry is
// kept and saved again unchanged, but finds, texts and windows pass it over. The journal belongs
// to the character's role-playing data, which makes it on first use. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "core/PointerArray.h"

class Serializeable_c;
struct QuestName_t;

// The size of the buffer QuestJournalDescText fills.
constexpr uint32_t kQuestJournalTextSize = 2048;

struct QuestJournalEntry_t {
  int32_t m_iQuest = -1;  // the quest-name record's index
  int32_t m_iState = 1;   // 1 when opened, then what the scripts set (2 completed, 3 failed)
  GrowArray_T<int32_t, 32> m_Descriptions;  // the description records' indexes, in order
  double m_dTime = 0.0;  // game seconds of the last change; 0 until a positive time is given
};

class QuestJournal_c {
 public:
  QuestJournal_c() = default;
  QuestJournal_c(const QuestJournal_c&) = delete;
  QuestJournal_c& operator=(const QuestJournal_c&) = delete;
  ~QuestJournal_c();

  GrowArray_T<QuestJournalEntry_t*, 8> m_Entries;  // owned
};

// The quest record of an entry, or null when no row has its index.
const QuestName_t* QuestJournalEntryQuest(const QuestJournalEntry_t* entry);

// The index of the entry of the quest of that name (looked up in "quest_names.csv"), or -1.
int32_t QuestJournalFind(const char* quest, QuestJournal_c* journal);
// The entry of the quest, appended {state 1, no descriptions, the time when positive} when
// missing; its index, or -1 for a quest not in "quest_names.csv" (nothing added).
int32_t QuestJournalOpenQuest(const char* quest, QuestJournal_c* journal, double time);
// For a quest in the journal and a description of "quest_desc.csv": its descriptions become that
// one (Set) or gain it (Add), the time taken when positive. False, nothing changed, otherwise.
bool QuestJournalSetDesc(const char* quest, const char* description, double time, QuestJournal_c* journal);
bool QuestJournalAddDesc(const char* quest, const char* description, double time, QuestJournal_c* journal);
// For a quest in the journal: the state set, the time taken when positive; the entry's index,
// or -1 when the quest is not in it.
int32_t QuestJournalSetState(const char* quest, int32_t state, double time, QuestJournal_c* journal);
// The text of every description of the entry that has a row, joined by newlines and cut at
// 2047 characters, into a buffer of kQuestJournalTextSize bytes.
void QuestJournalDescText(const QuestJournalEntry_t* entry, char* text);
// Frees every entry and empties the journal.
void QuestJournalClear(QuestJournal_c* journal);

// The saved form: u8 present (a journal exists); when present u32 entry count, then per entry
// u32 quest index, i32 state, u32 description count, a u32 index per description and f64 time.
// Reading makes the journal when missing and appends the entries; counts the bytes left cannot
// hold are the stream's error.
bool QuestJournalTransfer(Serializeable_c* stream, std::unique_ptr<QuestJournal_c>* journal);
