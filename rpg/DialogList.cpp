// DialogList.cpp -- the records of the dialogs_ tables.
#include "rpg/DialogList.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "core/TableFiles.h"

namespace {
constexpr const char* kPrefix = "dialogs_";
// Both ReadAll and DialogNameAdd file records here, keyed by name; the index is not a key, so a
// lookup by index has to walk the table.
RecordTable_T<DialogListRecord_t> g_Dialogs;

void LowerCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void ReadAll() {
  // The old records are put aside first: the first holder of a name wins, so without this the rows
  // read again would lose to their own earlier records.
  g_Dialogs.Retire();
  int32_t index = 0;
  for (const std::string& name : TableFilesWithPrefix(kPrefix)) {
    CsvReader_c reader;
    if (!reader.Open(name.c_str())) continue;
    reader.Rewind();
    char key[64];
    while (reader.NextRow(key, sizeof(key))) {
      DialogListRecord_t* record = g_Dialogs.Make();
      // The number is taken before Insert decides, so a dropped duplicate uses one up: rows a, b,
      // a, c get 0, 1, 2, 3, and c keeps 3 in a list of three.
      record->m_iIndex = index++;
      std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", key);
      LowerCase(record->m_szName);
      g_Dialogs.Insert(record, record->m_szName, "dialogs_");
    }
  }
}

// Any "dialogs_" table: the rows of all of them share one numbering.
void OnReload(const char* file) {
  // One changed file means reading all of them, since a row added to one shifts the indexes of the
  // files read after it.
  if (IsTableFileWithPrefix(file, kPrefix)) ReadAll();
}
}  // namespace

void DialogListLoad() {
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  ReadAll();
}

void DialogListFree() {
  g_FileReloadCallbacks.Unregister(OnReload);
  g_Dialogs.Free();
}

const DialogListRecord_t* DialogListFind(const char* name) {
  if (!name) return nullptr;
  // The same size as m_szName, so a long name is cut at the same place as its stored key and still
  // matches.
  char key[64];
  std::snprintf(key, sizeof(key), "%s", name);
  LowerCase(key);
  return g_Dialogs.Find(key);
}

const DialogListRecord_t* DialogListNext(const DialogListRecord_t* previous) {
  return g_Dialogs.Next(previous, previous ? previous->m_szName : nullptr);
}

bool DialogNameAdd(int32_t index, const char* name) {
  DialogListRecord_t* record = g_Dialogs.Make();
  record->m_iIndex = index;
  std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", name ? name : "");
  return g_Dialogs.Insert(record, record->m_szName, "dialogs_");
}

const char* DialogNameFind(int32_t index) {
  // A record filed with index -1 can therefore not be reached by its index.
  if (index == -1) return nullptr;
  for (auto* entry = g_Dialogs.FirstEntry(); entry; entry = g_Dialogs.NextEntry(entry))
    if (entry->m_pValue->m_iIndex == index) return entry->m_pValue->m_szName;
  return nullptr;
}
