// FillingDialogs.cpp -- the records of the filling_dialogs tables.
#include "net/FillingDialogs.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "core/TableFiles.h"

namespace {
// Reads every table whose name starts with this prefix into one record table keyed by lower-case
// name, and finds records by name or by index. The first load and a reload both go through
// ReadAll, which retires the old records, restarts the shared index counter and reads the files in
// turn.
constexpr const char* kPrefix = "filling_dialogs";
RecordTable_T<FillingDialog_t> g_Dialogs;
int32_t g_iNextIndex = 0;

void Release(FillingDialog_t* record) { MemFree(record->m_pszText); }

void LowerCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(MemAlloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// False when the file does not open: the loading of filling dialogues ends there.
bool ReadFile(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName) || !reader.Rewind()) return false;
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    FillingDialog_t* record = g_Dialogs.Make();
    std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", key);
    LowerCase(record->m_szName);
    char text[1024] = "";
    reader.GetString("Text", text, sizeof(text));
    record->m_pszText = CopyText(text);
    // Taken before Insert, so a row whose name is already filed still uses up a number: rows a, a,
    // b leave b with index 2.
    record->m_iIndex = g_iNextIndex++;
    g_Dialogs.Insert(record, record->m_szName, "filling_dialogs");
  }
  return true;
}

void ReadAll() {
  g_Dialogs.Retire();
  g_iNextIndex = 0;
  for (const std::string& name : TableFilesWithPrefix(kPrefix))
    if (!ReadFile(name.c_str())) break;
}

void OnReload(const char* file) {
  // One changed file reloads all the tables, because the indices run on from file to file.
  if (file && std::strcmp(file, "filling_dialogs.csv") == 0) ReadAll();
}
}  // namespace

void FillingDialogsLoad() {
  g_Dialogs.SetRelease(Release);
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  ReadAll();
}

void FillingDialogsFree() {
  g_FileReloadCallbacks.Unregister(OnReload);
  g_Dialogs.Free(Release);
  g_iNextIndex = 0;
}

const FillingDialog_t* FindFillingDialog(const char* name) { return g_Dialogs.Find(name); }

// The table is keyed by name, so a search by index walks the entries one by one.
const char* FillingDialogFind(int32_t index) {
  for (auto* entry = g_Dialogs.FirstEntry(); entry; entry = g_Dialogs.NextEntry(entry))
    if (entry->m_pValue->m_iIndex == index) return entry->m_pValue->m_szName;
  return nullptr;
}

bool FillingDialogAdd(int32_t index, const char* name) {
  g_Dialogs.SetRelease(Release);
  FillingDialog_t* record = g_Dialogs.Make();
  std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", name ? name : "");
  // Release passes the text to MemFree, so even an empty text needs its own block.
  record->m_pszText = CopyText("");
  record->m_iIndex = index;
  return g_Dialogs.Insert(record, record->m_szName, "filling_dialogs");
}
