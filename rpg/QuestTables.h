// QuestTables.h -- the quest tables: notes for the player ("quest_notes.csv"), the quests' names
// ("quest_names.csv"), the place tags the quests mark ("quests.csv"), the quests' descriptions
// ("quest_desc.csv") and the place tags marked for each quest ("quest_marks.csv").
//
// Each table holds one record per key in a 4096-slot string table, the first row of a key
// winning; keys are the lower-cased row key (place tags keep the case of their
// "PlaceTagTechName"), indexes the row from 0. QuestTablesLoad reads them (a file that does not
// open leaves its table empty, unreported) and registers each table's reload once; a reload of a
// table's file reads it again and keeps the records it replaces alive until QuestTablesFree, since
// the journal and the map's marks hold them. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

// A note: "%i" in its format stands for an integer, "%n" for the display name of an item class by
// its record number; its priority (0, 1 or 2) decides how long it shows.
struct QuestNote_t {
  int32_t m_iIndex;
  String_T<32> m_szName;
  String_T<64> m_szText;  // "Format"
  int32_t m_iPriority;
  uint32_t m_uColor;  // "Color" in hexadecimal, with full alpha
};

struct QuestName_t {
  int32_t m_iIndex;
  String64_c m_szName;
  bool m_bMainQuest;
  String_T<128> m_szText;
};

// A place tag a quest can mark; keyed by its "PlaceTagTechName", case kept.
struct QuestRecord_t {
  String_T<32> m_szName;      // "PlaceTagTechName"
  String_T<128> m_szEffect;   // "Effect" played on the marked place; empty: none
  String_T<32> m_szLocation;  // "LocTechName"
  String_T<32> m_szPoint;     // "PointName"
  String256_c m_szDescription;
  String_T<32> m_szType;
};

struct QuestDescription_t {
  int32_t m_iIndex;
  String64_c m_szName;
  String64_c m_szParentHead;
  String256_c m_szConclusionFunc;  // "ConclusionFuncName"
  String_T<1024> m_szText;
};

// The place tags to mark for a quest of "quest_names.csv".
struct QuestMark_t {
  int32_t m_iIndex;
  String64_c m_szName;
  GrowArray_T<String_T<32>, 8> m_PlaceTags;  // "placetags" split at blanks, each cut to 31 characters
};

// Reads the five tables in the order above (marks after names, which they are checked against).
void QuestTablesLoad();
// Frees every record, the replaced ones too, and takes the reloads off the list.
void QuestTablesFree();
// The same (the name the tests and tools use).
inline void QuestTablesClear() { QuestTablesFree(); }

// Lookups: the name is cut (notes 31 characters, the others 63) and lower-cased first, except for
// the place tags. Null when missing.
const QuestNote_t* QuestNoteFind(const char* name);
const QuestName_t* QuestNameFind(const char* name);
const QuestRecord_t* QuestRecordFind(const char* name);  // cut to 63, case kept
const QuestRecord_t* QuestTableFind(const char* name);   // as given
const QuestDescription_t* QuestDescFind(const char* name);
const QuestMark_t* QuestMarkFind(const char* name);
// The record of the index, found by walking the table; null for -1 or when none has it.
const QuestNote_t* QuestNoteFindByIndex(int32_t index);
const QuestName_t* QuestNameFindByIndex(int32_t index);
const QuestDescription_t* QuestDescFindByIndex(int32_t index);
// The records in slot order: the first for null, else the one after the given record (null at
// the end or for a record no longer in the table).
const QuestNote_t* QuestNoteNext(const QuestNote_t* previous);
const QuestName_t* QuestNameNext(const QuestName_t* previous);
const QuestRecord_t* QuestRecordNext(const QuestRecord_t* previous);
const QuestDescription_t* QuestDescNext(const QuestDescription_t* previous);
const QuestMark_t* QuestMarkNext(const QuestMark_t* previous);

// Files a copy of the record as a row would; false when its key is taken. The client's tests and
// tools fill the tables through these.
bool QuestNoteAdd(const QuestNote_t& record);
bool QuestNameAdd(const QuestName_t& record);
bool QuestRecordAdd(const QuestRecord_t& record);
bool QuestDescriptionAdd(const QuestDescription_t& record);
