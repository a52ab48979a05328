// QuestTables.cpp -- the quest names, descriptions, notes and records.
#include "game/QuestTables.h"

#include <cstring>

#include "core/PointerArray.h"

namespace {
// Holds four independent quest tables, which the Add functions append to and the Find functions
// search from the front. Duplicates are accepted, and the earliest one added is found. The
// pointers returned lead into the tables, so none may be used after QuestTablesClear.
GrowArray_T<QuestName_t, 16> g_Names;
GrowArray_T<QuestDescription_t, 16> g_Descriptions;
GrowArray_T<QuestNote_t, 16> g_Notes;
GrowArray_T<QuestRecord_t, 16> g_Records;

// The index is the record's own field, not its position: a record with index 7 may stand first.
template <typename T, int N>
const T* FindByIndex(const GrowArray_T<T, N>& table, int32_t index) {
  for (const T& record : table)
    if (record.m_iIndex == index) return &record;
  return nullptr;
}
}  // namespace

void QuestNameAdd(const QuestName_t& record) { g_Names.Push(record); }
void QuestDescriptionAdd(const QuestDescription_t& record) { g_Descriptions.Push(record); }
void QuestNoteAdd(const QuestNote_t& record) { g_Notes.Push(record); }
void QuestRecordAdd(const QuestRecord_t& record) { g_Records.Push(record); }

const QuestName_t* QuestNameFindByIndex(int32_t index) { return FindByIndex(g_Names, index); }
const QuestDescription_t* QuestDescriptionFindByIndex(int32_t index) {
  return FindByIndex(g_Descriptions, index);
}
const QuestNote_t* QuestNoteFindByIndex(int32_t index) { return FindByIndex(g_Notes, index); }

const QuestRecord_t* QuestRecordFind(const char* name) {
  // The key passes through the same string type as the stored names, so a longer name is cut alike
  // before the comparison. Case matters.
  const String64_c key(name ? name : "");
  for (const QuestRecord_t& record : g_Records)
    if (std::strcmp(record.m_szName.Get(), key.Get()) == 0) return &record;
  return nullptr;
}

const QuestNote_t* QuestNoteFind(const char* name) {
  const String64_c key(name ? name : "");
  for (const QuestNote_t& note : g_Notes)
    if (std::strcmp(note.m_szName.Get(), key.Get()) == 0) return &note;
  return nullptr;
}

void QuestTablesClear() {
  g_Names.Free();
  g_Descriptions.Free();
  g_Notes.Free();
  g_Records.Free();
}
