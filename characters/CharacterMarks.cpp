// CharacterMarks.cpp -- a character's marks and journal, and the unique-name table.
#include "characters/CharacterMarks.h"

#include <cstring>

namespace {
// Keeps marks, places, quest entries and unique names in growing arrays and finds them by linear
// search from the front. Names are cut to the capacity of the stored string before they are
// compared, so a long name still finds its own record. The quest setters go through MakeEntry,
// which creates a missing entry and updates its time. Marks lie in their arrays by value, while
// journal entries are separate heap objects the journal deletes.
struct UniqueName_t {
  int32_t m_iId;
  String_T<32> m_szName;
};
GrowArray_T<UniqueName_t, 64> g_UniqueNames;

QuestJournalEntry_t* MakeEntry(QuestJournal_c* journal, int32_t quest, double time) {
  QuestJournalEntry_t* entry = QuestJournalFind(journal, quest);
  if (!entry) {
    entry = new QuestJournalEntry_t;
    entry->m_iQuest = quest;
    journal->m_Entries.Push(entry);
  }
  // A positive time overwrites even a later one: 50.0 after 80.0 leaves 50.0.
  if (time > 0.0) entry->m_dTime = time;
  return entry;
}
}  // namespace

CharacterMark_t* CharacterMarksFind(CharacterMarks_c* marks, const char* name) {
  // A null name is looked up as the empty name, the same form CharacterMarksAdd stores it in.
  const String_T<32> key(name ? name : "");
  for (CharacterMark_t& mark : marks->m_Characters)
    if (std::strcmp(mark.m_szName.Get(), key.Get()) == 0) return &mark;
  return nullptr;
}

CharacterMark_t* CharacterMarksAdd(CharacterMarks_c* marks, const char* name) {
  if (CharacterMark_t* mark = CharacterMarksFind(marks, name)) return mark;
  CharacterMark_t mark;
  mark.m_szName = name ? name : "";
  marks->m_Characters.Push(mark);
  // The pointer leads into the array itself, so it must not be kept across later adds.
  return &marks->m_Characters[marks->m_Characters.Count() - 1];
}

bool CharacterMarksSetExclamation(CharacterMarks_c* marks, const char* name, int32_t value) {
  // The record is made before the comparison: setting -1 on an unknown name adds it, yet returns
  // false.
  CharacterMark_t* mark = CharacterMarksAdd(marks, name);
  if (mark->m_iExclamation == value) return false;
  mark->m_iExclamation = value;
  return true;
}

PlaceMark_t* PlaceMarksAdd(CharacterMarks_c* marks, const char* place) {
  const String_T<64> key(place ? place : "");
  for (PlaceMark_t& mark : marks->m_Places)
    if (std::strcmp(mark.m_szName.Get(), key.Get()) == 0) return &mark;
  PlaceMark_t mark;
  mark.m_szName = key;
  marks->m_Places.Push(mark);
  return &marks->m_Places[marks->m_Places.Count() - 1];
}

bool PlaceMarksRemove(CharacterMarks_c* marks, const char* place) {
  const String_T<64> key(place ? place : "");
  for (int32_t i = 0; i < marks->m_Places.Count(); ++i)
    if (std::strcmp(marks->m_Places[i].m_szName.Get(), key.Get()) == 0) {
      // Stopping at the first match is enough because PlaceMarksAdd never stores a name twice.
      marks->m_Places.RemoveAt(i);
      return true;
    }
  return false;
}

QuestJournal_c::~QuestJournal_c() {
  for (QuestJournalEntry_t* entry : m_Entries) delete entry;
}

QuestJournalEntry_t* QuestJournalFind(QuestJournal_c* journal, int32_t quest) {
  for (QuestJournalEntry_t* entry : journal->m_Entries)
    if (entry->m_iQuest == quest) return entry;
  return nullptr;
}

void QuestJournalOpenQuest(QuestJournal_c* journal, int32_t quest, double time) {
  MakeEntry(journal, quest, time);
}

void QuestJournalSetDesc(QuestJournal_c* journal, int32_t quest, const char* text, double time) {
  QuestJournalEntry_t* entry = MakeEntry(journal, quest, time);
  // Replaces the whole list with one text, where QuestJournalAddDesc appends without looking for
  // duplicates.
  entry->m_Descriptions.Empty();
  entry->m_Descriptions.Push(String256_c(text ? text : ""));
}

void QuestJournalAddDesc(QuestJournal_c* journal, int32_t quest, const char* text, double time) {
  MakeEntry(journal, quest, time)->m_Descriptions.Push(String256_c(text ? text : ""));
}

void QuestJournalSetState(QuestJournal_c* journal, int32_t quest, int32_t state, double time) {
  MakeEntry(journal, quest, time)->m_iState = state;
}

bool UniqueNameAdd(int32_t id, const char* name) {
  if (id == -1 || g_UniqueNames.Count() >= kUniqueNames) return false;
  // An id already present is not replaced, and the search returns the earlier entry: after (7, A)
  // and (7, B), id 7 gives A.
  g_UniqueNames.Push({id, String_T<32>(name ? name : "")});
  return true;
}

const char* UniqueNameFind(int32_t id) {
  if (id == -1) return nullptr;
  for (const UniqueName_t& entry : g_UniqueNames)
    if (entry.m_iId == id) return entry.m_szName.Get();
  return nullptr;
}

// Names handed out by UniqueNameFind point into the table and must not be used after this.
void UniqueNamesClear() { g_UniqueNames.Free(); }
