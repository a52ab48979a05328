// PortalTable.cpp -- the portal table.
#include "characters/PortalTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"

namespace {
RecordTable_T<PortalRecord_t> g_Portals;
// Points to g_szFile between load and free and is null otherwise; OnReload does nothing while it
// is null.
const char* g_pszFile = nullptr;
char g_szFile[256] = "";

void LowerCase(char* text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// An integer column, true when not 0.
uint8_t ReadFlag(CsvReader_c& reader, const char* column) {
  int32_t value = 0;
  reader.GetInt(column, &value);
  return value != 0 ? 1 : 0;
}

// A reload keeps the records it replaces: the current map's portal entries point to them.
void Read() {
  // Retiring comes before the open, so a file that fails to open leaves the table empty while the
  // old records stay alive.
  g_Portals.Retire();
  CsvReader_c reader;
  if (!reader.Open(g_szFile)) return;
  reader.Rewind();
  char key[64];
  // The row number advances for repeated names too: rows a, a, b give b the index 2. Saved portal
  // states refer to this number, so moving rows changes what they mean.
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    PortalRecord_t* record = g_Portals.Make();
    record->m_iIndex = row;
    std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", key);
    reader.GetString("PortalName", record->m_szPortalName, sizeof(record->m_szPortalName));
    reader.GetString("MapName", record->m_szMapName, sizeof(record->m_szMapName));
    record->m_bLocked = ReadFlag(reader, "IsLocked");
    record->m_bPortal = ReadFlag(reader, "IsPortal");
    record->m_bInitial = ReadFlag(reader, "IsInitial");
    // Must happen before Insert, which is given this name as the key; PortalInfoFind lower-cases
    // its argument to match.
    LowerCase(record->m_szName);
    LowerCase(record->m_szPortalName);
    LowerCase(record->m_szMapName);
    g_Portals.Insert(record, record->m_szName, "portals.csv");
  }
}

void OnReload(const char* file) {
  if (file && g_pszFile && std::strcmp(file, g_szFile) == 0) Read();
}
}  // namespace

void PortalTableLoad(const char* fileName) {
  std::snprintf(g_szFile, sizeof(g_szFile), "%s", fileName ? fileName : "");
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  g_pszFile = g_szFile;
  Read();
}

void PortalTableFree() {
  g_FileReloadCallbacks.Unregister(OnReload);
  g_pszFile = nullptr;
  g_Portals.Free();
}

const PortalRecord_t* PortalInfoFind(const char* name) {
  if (!name) return nullptr;
  // As large as m_szName, so an overlong name is cut at the same 63 characters as its record's.
  char key[64];
  std::snprintf(key, sizeof(key), "%s", name);
  LowerCase(key);
  return g_Portals.Find(key);
}

const PortalRecord_t* PortalInfoNext(const PortalRecord_t* previous) {
  // The walk resumes from the previous record and its key, so the record must come from this
  // table.
  return g_Portals.Next(previous, previous ? previous->m_szName : nullptr);
}

const PortalRecord_t* PortalInfoFindById(int32_t index) {
  if (index == -1) return nullptr;
  for (const PortalRecord_t* record = PortalInfoNext(nullptr); record; record = PortalInfoNext(record))
    if (record->m_iIndex == index) return record;
  return nullptr;
}
