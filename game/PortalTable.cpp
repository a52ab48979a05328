// PortalTable.cpp -- the portal table and the characters' portal states.
#include "game/PortalTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Memory.h"

namespace {
// Keeps the portal records read from a CSV file, hashed by lower-case name, and answers questions
// about a character's portals from them. PortalTableLoad remembers the file's name and reads it,
// and the reload callback reads it again when that file changes. A character's states name a
// portal by its row number and not by pointer, so they outlive a reload, while record pointers do
// not. A lock or visit is looked up first in the states; without one the table's own lock counts.
StringHash_T<4096, PortalRecord_t, NameSlots_e::NAME_HASH> g_Portals;
// Null until a load and again after PortalTableFree, else g_szFile; it also tells whether OnReload
// is registered.
const char* g_pszFile = nullptr;
char g_szFile[256] = "";

void LowerCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// An integer column, true when not 0.
uint8_t ReadFlag(CsvReader_c& reader, const char* column) {
  int32_t value = 0;
  reader.GetInt(column, &value);
  return value != 0 ? 1 : 0;
}

void Empty() {
  // The entries point at freed records until Clear runs, so nothing may look a portal up in
  // between.
  for (auto* entry = g_Portals.First(); entry; entry = g_Portals.Next(entry)) MemFree(entry->m_pValue);
  g_Portals.Clear();
}

void Read() {
  // Emptied before the file is opened: when the open fails the table stays empty.
  Empty();
  CsvReader_c reader;
  if (!reader.Open(g_szFile)) return;
  reader.Rewind();
  char key[64];
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    auto* record = static_cast<PortalRecord_t*>(MemAlloc(sizeof(PortalRecord_t)));
    std::memset(record, 0, sizeof(*record));
    // Rows are counted even when their insert is refused: if row 3 is dropped, the next record
    // still gets 4. Moving rows in the file changes which portal an existing state means.
    record->m_iIndex = row;
    std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", key);
    reader.GetString("PortalName", record->m_szPortalName, sizeof(record->m_szPortalName));
    reader.GetString("MapName", record->m_szMapName, sizeof(record->m_szMapName));
    record->m_bLocked = ReadFlag(reader, "IsLocked");
    record->m_bPortal = ReadFlag(reader, "IsPortal");
    record->m_bInitial = ReadFlag(reader, "IsInitial");
    // The name is the hash key, so it must be lower case before the insert; PortalInfoFind lowers
    // its key the same way.
    LowerCase(record->m_szName);
    LowerCase(record->m_szPortalName);
    LowerCase(record->m_szMapName);
    // The table holds the record only when the insert succeeds; otherwise it is still ours to
    // free.
    if (g_Portals.Insert(record, record->m_szName) != HASH_INSERTED) MemFree(record);
  }
}

void OnReload(const char* file) {
  if (file && g_pszFile && std::strcmp(file, g_szFile) == 0) Read();
}
}  // namespace

void PortalTableLoad(const char* fileName) {
  std::snprintf(g_szFile, sizeof(g_szFile), "%s", fileName ? fileName : "");
  // Tested before g_pszFile is set, so a second load does not register the callback twice.
  if (!g_pszFile) g_FileReloadCallbacks.Add(OnReload);
  g_pszFile = g_szFile;
  Read();
}

void PortalTableFree() {
  if (g_pszFile) g_FileReloadCallbacks.Unregister(OnReload);
  g_pszFile = nullptr;
  Empty();
}

const PortalRecord_t* PortalInfoFind(const char* name) {
  if (!name) return nullptr;
  char key[64];
  std::snprintf(key, sizeof(key), "%s", name);
  LowerCase(key);
  return g_Portals.Get(key);
}

// Null starts the walk. It ends early when the table holds another record under the previous one's
// name.
const PortalRecord_t* PortalInfoNext(const PortalRecord_t* previous) {
  auto* entry = previous ? g_Portals.Find(previous->m_szName) : nullptr;
  if (previous && (!entry || entry->m_pValue != previous)) return nullptr;
  entry = entry ? g_Portals.Next(entry) : g_Portals.First();
  return entry ? entry->m_pValue : nullptr;
}

const PortalRecord_t* PortalInfoFindById(int32_t index) {
  if (index == -1) return nullptr;
  for (const PortalRecord_t* record = PortalInfoNext(nullptr); record; record = PortalInfoNext(record))
    if (record->m_iIndex == index) return record;
  return nullptr;
}

// The first request adds a state, unvisited and with the table's lock; from then on the state's
// lock overrides the table's.
PortalState_t* PortalStateGet(PortalStates_t* states, const PortalRecord_t* portal) {
  if (!states || !portal) return nullptr;
  for (PortalState_t& state : *states)
    if (state.m_iPortal == portal->m_iIndex) return &state;
  const int index = states->Push(PortalState_t{portal->m_iIndex, 0, portal->m_bLocked});
  return &(*states)[index];
}

// An unknown portal counts as locked. Unlike PortalStateGet, asking adds no state.
bool PortalIsLocked(PortalStates_t* states, const char* name) {
  const PortalRecord_t* portal = PortalInfoFind(name);
  if (!portal) return true;
  if (states)
    for (const PortalState_t& state : *states)
      if (state.m_iPortal == portal->m_iIndex) return state.m_bLocked != 0;
  return portal->m_bLocked != 0;
}

bool PortalIsVisited(PortalStates_t* states, const char* name) {
  const PortalRecord_t* portal = PortalInfoFind(name);
  if (!portal || !states) return false;
  for (const PortalState_t& state : *states)
    if (state.m_iPortal == portal->m_iIndex) return state.m_bVisited != 0;
  return false;
}

void PortalStatesClear(PortalStates_t* states) {
  if (states) states->Free();
}
