// CharacterMarks.h -- what a party character keeps of the world's quests: the exclamations and
// quest marks of the characters it knows by name, its marked places, and its quest journal; and
// the unique-name table that names characters on the wire.
//
// A character owns its marks record and journal (made by whoever gives it them: the journal by
// the first entry the server opens). Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

// The marks of one character name.
struct CharacterMark_t {
  String_T<32> m_szName;
  int32_t m_iExclamation = -1;  // -1: none
  int32_t m_iMark = 0;          // 0: none
};

struct PlaceMark_t {
  String_T<64> m_szName;
  int32_t m_iValue = 0;
};

class CharacterMarks_c {
 public:
  GrowArray_T<CharacterMark_t, 8> m_Characters;
  GrowArray_T<PlaceMark_t, 8> m_Places;
};

// The record of the name (its first 31 characters), or null.
CharacterMark_t* CharacterMarksFind(CharacterMarks_c* marks, const char* name);
// The record of the name, added when missing.
CharacterMark_t* CharacterMarksAdd(CharacterMarks_c* marks, const char* name);
// The name's exclamation becomes the value (the record added when missing); whether it changed.
bool CharacterMarksSetExclamation(CharacterMarks_c* marks, const char* name, int32_t value);
// The place's record (its first 63 characters), added when missing.
PlaceMark_t* PlaceMarksAdd(CharacterMarks_c* marks, const char* place);
// Whether the place was marked; it is not afterwards.
bool PlaceMarksRemove(CharacterMarks_c* marks, const char* place);

// A quest of a journal: its state, descriptions and the time of its last entry.
struct QuestJournalEntry_t {
  int32_t m_iQuest;
  int32_t m_iState = 0;
  GrowArray_T<String256_c, 4> m_Descriptions;
  double m_dTime = 0.0;
};

class QuestJournal_c {
 public:
  GrowArray_T<QuestJournalEntry_t*, 8> m_Entries;  // owned
  ~QuestJournal_c();
};

// The journal's entry of the quest, or null.
QuestJournalEntry_t* QuestJournalFind(QuestJournal_c* journal, int32_t quest);
// Each makes the quest's entry when missing; a time of 0 or below leaves the entry's time.
void QuestJournalOpenQuest(QuestJournal_c* journal, int32_t quest, double time);
void QuestJournalSetDesc(QuestJournal_c* journal, int32_t quest, const char* text, double time);
void QuestJournalAddDesc(QuestJournal_c* journal, int32_t quest, const char* text, double time);
void QuestJournalSetState(QuestJournal_c* journal, int32_t quest, int32_t state, double time);

// The unique-name table: 4096 entries {id, name} of custom character names.
constexpr int32_t kUniqueNames = 4096;
// False when the table is full or the id is -1.
bool UniqueNameAdd(int32_t id, const char* name);
// The name of the id, or null (-1 and ids not in the table).
const char* UniqueNameFind(int32_t id);
void UniqueNamesClear();
