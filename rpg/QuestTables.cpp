// QuestTables.cpp -- the quest notes, names, place tags, descriptions and marks.
#include "rpg/QuestTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "net/MapInfoTable.h"

namespace {
// One table: its records, its file, how a row becomes a record and where the record's key is.
template <typename Record_t>
struct QuestTable_T {
  using Read_t = bool (*)(CsvReader_c& reader, const char* key, int32_t row, Record_t* record);
  using Key_t = const char* (*)(const Record_t* record);
  // Filled from m_pszFile by Read and searched by the finders, which build their key the way the
  // reading functions do.
  RecordTable_T<Record_t> m_Table;
  const char* m_pszFile;
  // Size passed to NextRow for the row key. Read's buffer holds 64 characters, so this must not
  // exceed 64.
  uint32_t m_uKeySize;
  // Fills a new record from the current row. False rejects the row, and Read then releases and
  // frees the record.
  Read_t m_pfnRead;
  // Gives the key a record is filed under, taken from the record itself so that Read, Add and Next
  // agree on it.
  Key_t m_pfnKey;
  // Frees what a record owns besides its own memory; null for the tables whose records need no
  // such step.
  void (*m_pfnRelease)(Record_t* record);
};

// Lower-cases the stored key because the finders lower-case the name they are given. A row key
// "Quest_A" is filed as "quest_a" and found under either spelling.
void CopyKey(String64_c* field, const char* key) {
  *field = key;
  field->ToLower();
}

// A text column cut to the field's size.
template <int N>
void ReadText(CsvReader_c& reader, const char* column, String_T<N>* field) {
  // Starts zeroed, so the field ends up empty if GetString writes nothing.
  char text[N] = {};
  reader.GetString(column, text, N);
  *field = text;
}

int32_t ReadInt(CsvReader_c& reader, const char* column) {
  // A column that GetInt leaves unwritten counts as 0.
  int32_t value = 0;
  reader.GetInt(column, &value);
  return value;
}

bool ReadNote(CsvReader_c& reader, const char* key, int32_t row, QuestNote_t* record) {
  record->m_iIndex = row;
  record->m_szName = key;
  record->m_szName.ToLower();
  ReadText(reader, "Format", &record->m_szText);
  record->m_iPriority = ReadInt(reader, "Priority");
  char color[32] = "";
  reader.GetString("Color", color, sizeof(color));
  // The text is read as hexadecimal and the top byte is then forced to FF: "80FF00" becomes
  // 0xFF80FF00. Text without a leading hexadecimal number gives 0xFF000000.
  record->m_uColor = static_cast<uint32_t>(std::strtoul(color, nullptr, 16)) | 0xFF000000u;
  return true;
}

bool ReadName(CsvReader_c& reader, const char* key, int32_t row, QuestName_t* record) {
  record->m_iIndex = row;
  CopyKey(&record->m_szName, key);
  bool mainQuest = false;
  reader.GetBool("MainQuest", &mainQuest);
  record->m_bMainQuest = mainQuest;
  ReadText(reader, "Text", &record->m_szText);
  return true;
}

// The row key and number go unused: the record is keyed by its "PlaceTagTechName" column, which is
// not lower-cased, and has no index.
bool ReadPlaceTag(CsvReader_c& reader, const char*, int32_t, QuestRecord_t* record) {
  ReadText(reader, "PlaceTagTechName", &record->m_szName);
  ReadText(reader, "LocTechName", &record->m_szLocation);
  ReadText(reader, "PointName", &record->m_szPoint);
  ReadText(reader, "Description", &record->m_szDescription);
  ReadText(reader, "Type", &record->m_szType);
  ReadText(reader, "Effect", &record->m_szEffect);
  return true;
}

bool ReadDesc(CsvReader_c& reader, const char* key, int32_t row, QuestDescription_t* record) {
  record->m_iIndex = row;
  CopyKey(&record->m_szName, key);
  ReadText(reader, "ParentHead", &record->m_szParentHead);
  ReadText(reader, "ConclusionFuncName", &record->m_szConclusionFunc);
  ReadText(reader, "Text", &record->m_szText);
  return true;
}

// Marks only for the quests of "quest_names.csv".
bool ReadMark(CsvReader_c& reader, const char* key, int32_t row, QuestMark_t* record) {
  record->m_iIndex = row;
  CopyKey(&record->m_szName, key);
  // The names table must already be filled, or every mark is rejected. That is why QuestTablesLoad
  // reads the marks last.
  if (!QuestNameFind(record->m_szName.Get())) return false;
  // The whole list of tags is cut to 1023 characters before it is split.
  char text[1024] = "";
  reader.GetString("placetags", text, sizeof(text));
  SplitBlankSeparatedNames(text, &record->m_PlaceTags);
  return true;
}

// The tag array is the one part of a mark that needs its own release, so this has to run before
// the record's memory goes.
void ReleaseMark(QuestMark_t* record) { record->m_PlaceTags.Free(); }

template <typename Record_t>
const char* NameKey(const Record_t* record) {
  return record->m_szName.Get();
}

QuestTable_T<QuestNote_t> g_Notes = {{}, "quest_notes.csv", 32, ReadNote, NameKey<QuestNote_t>, nullptr};
QuestTable_T<QuestName_t> g_Names = {{}, "quest_names.csv", 64, ReadName, NameKey<QuestName_t>, nullptr};
// The size of 64 applies to the row key, which ReadPlaceTag ignores. The filed key is m_szName,
// which holds 31 characters.
QuestTable_T<QuestRecord_t> g_PlaceTags = {{},           "quests.csv",           64,
                                           ReadPlaceTag, NameKey<QuestRecord_t>, nullptr};
QuestTable_T<QuestDescription_t> g_Descs = {
    {}, "quest_desc.csv", 64, ReadDesc, NameKey<QuestDescription_t>, nullptr};
QuestTable_T<QuestMark_t> g_Marks = {{}, "quest_marks.csv", 64, ReadMark, NameKey<QuestMark_t>, ReleaseMark};

template <typename Record_t>
void Read(QuestTable_T<Record_t>& table) {
  table.m_Table.SetRelease(table.m_pfnRelease);
  // The old records are retired before the file is opened, so a reload whose file does not open
  // leaves the table empty instead of keeping the former rows findable.
  table.m_Table.Retire();
  CsvReader_c reader;
  if (!reader.Open(table.m_pszFile)) return;
  reader.Rewind();
  char key[64];
  // The number advances for rejected rows too, so an index is the row's place in the file and not
  // a count of records. If row 1 of three is rejected, the records left have indexes 0 and 2.
  for (int32_t row = 0; reader.NextRow(key, table.m_uKeySize); ++row) {
    Record_t* record = table.m_Table.Make();
    if (!table.m_pfnRead(reader, key, row, record)) {
      // The record was never inserted, so the table will not free it. What it owns goes first,
      // then its memory.
      if (table.m_pfnRelease) table.m_pfnRelease(record);
      MemFree(record);
      continue;
    }
    table.m_Table.Insert(record, table.m_pfnKey(record), table.m_pszFile);
  }
}

// The reload of one table; it only reads (a change of the reload list would end the pass).
template <auto& table>
void OnReload(const char* file) {
  // Each table has its own instance of this function, and every instance compares the reloaded
  // name with its own file, case included. A null name reloads nothing.
  if (file && std::strcmp(file, table.m_pszFile) == 0) Read(table);
}

template <auto& table>
void Load() {
  // Loading again must not register the callback twice, or one file change would read the table
  // twice.
  CallbackAddOnce(g_FileReloadCallbacks, OnReload<table>);
  Read(table);
}

template <auto& table>
void Free() {
  // Taken off the list first, so that no later reload fills a table that has been freed.
  g_FileReloadCallbacks.Unregister(OnReload<table>);
  table.m_Table.Free(table.m_pfnRelease);
}

// The name cut to the size and, unless keepCase, lower-cased.
template <int N>
String_T<N> Key(const char* name, bool keepCase = false) {
  // Null becomes the empty name. The cut to N - 1 characters matches the cut of the stored keys,
  // so an overlong name still finds the record filed under its shortened form.
  String_T<N> key(name ? name : "");
  if (!keepCase) key.ToLower();
  return key;
}

template <typename Record_t>
const Record_t* FindByIndex(QuestTable_T<Record_t>& table, int32_t index) {
  // Answers -1 without walking the table; any other index costs a linear walk.
  if (index == -1) return nullptr;
  for (auto* entry = table.m_Table.FirstEntry(); entry; entry = table.m_Table.NextEntry(entry))
    if (entry->m_pValue->m_iIndex == index) return entry->m_pValue;
  return nullptr;
}

template <typename Record_t>
const Record_t* Next(QuestTable_T<Record_t>& table, const Record_t* previous) {
  // The previous record's key is handed over along with its pointer to find the place to go on
  // from, so a record's name must not change during a walk.
  return table.m_Table.Next(previous, previous ? table.m_pfnKey(previous) : nullptr);
}

template <typename Record_t>
bool Add(QuestTable_T<Record_t>& table, const Record_t& copy) {
  Record_t* record = table.m_Table.Make();
  // Replaces the entire record, its index included. The index is therefore whatever the caller
  // set, and the name is filed as it stands, so for the tables with lower-cased lookups it should
  // already be lower case.
  std::memcpy(static_cast<void*>(record), &copy, sizeof(Record_t));
  return table.m_Table.Insert(record, table.m_pfnKey(record), table.m_pszFile);
}
}  // namespace

void QuestTablesLoad() {
  Load<g_Notes>();
  Load<g_Names>();
  Load<g_PlaceTags>();
  Load<g_Descs>();
  Load<g_Marks>();
}

void QuestTablesFree() {
  // Reverse order of loading, so the marks go before the names they were checked against.
  Free<g_Marks>();
  Free<g_Descs>();
  Free<g_PlaceTags>();
  Free<g_Names>();
  Free<g_Notes>();
}

// The temporary key lives until the end of the full expression, which covers the call to Find.
const QuestNote_t* QuestNoteFind(const char* name) { return g_Notes.m_Table.Find(Key<32>(name).Get()); }
const QuestName_t* QuestNameFind(const char* name) { return g_Names.m_Table.Find(Key<64>(name).Get()); }
const QuestRecord_t* QuestRecordFind(const char* name) {
  return g_PlaceTags.m_Table.Find(Key<64>(name, true).Get());
}
// Hands the name straight to Find, without the copy, the cut and the null handling of
// QuestRecordFind.
const QuestRecord_t* QuestTableFind(const char* name) { return g_PlaceTags.m_Table.Find(name); }
const QuestDescription_t* QuestDescFind(const char* name) {
  return g_Descs.m_Table.Find(Key<64>(name).Get());
}
const QuestMark_t* QuestMarkFind(const char* name) { return g_Marks.m_Table.Find(Key<64>(name).Get()); }

const QuestNote_t* QuestNoteFindByIndex(int32_t index) { return FindByIndex(g_Notes, index); }
const QuestName_t* QuestNameFindByIndex(int32_t index) { return FindByIndex(g_Names, index); }
const QuestDescription_t* QuestDescFindByIndex(int32_t index) { return FindByIndex(g_Descs, index); }

const QuestNote_t* QuestNoteNext(const QuestNote_t* previous) { return Next(g_Notes, previous); }
const QuestName_t* QuestNameNext(const QuestName_t* previous) { return Next(g_Names, previous); }
const QuestRecord_t* QuestRecordNext(const QuestRecord_t* previous) { return Next(g_PlaceTags, previous); }
const QuestDescription_t* QuestDescNext(const QuestDescription_t* previous) {
  return Next(g_Descs, previous);
}
const QuestMark_t* QuestMarkNext(const QuestMark_t* previous) { return Next(g_Marks, previous); }

bool QuestNoteAdd(const QuestNote_t& record) { return Add(g_Notes, record); }
bool QuestNameAdd(const QuestName_t& record) { return Add(g_Names, record); }
bool QuestRecordAdd(const QuestRecord_t& record) { return Add(g_PlaceTags, record); }
bool QuestDescriptionAdd(const QuestDescription_t& record) { return Add(g_Descs, record); }
