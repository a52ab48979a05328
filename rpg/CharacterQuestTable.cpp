// CharacterQuestTable.cpp -- the records of character_quest.csv and character_quest_test.csv.
#include "rpg/CharacterQuestTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"

namespace {
// Loads quest characters from two CSV files into one table keyed by a shortened, lower-cased name.
// A full load creates the records; a reload of either file goes through OnReload and rewrites the
// columns of existing records in place, so pointers to them stay valid. The order of the files
// matters: for a repeated key the first row wins, so the first file takes precedence over the
// second.
constexpr const char* kFiles[] = {"character_quest.csv", "character_quest_test.csv"};
RecordTable_T<CharacterQuestRecord_t> g_Characters;

// The name cut to 31 characters and lower-cased.
void MakeKey(const char* name, char (&key)[32]) {
  // Stored keys and searches both pass through here, which makes lookups ignore case. The cast to
  // unsigned char is needed because tolower is undefined for negative values.
  size_t length = 0;
  for (; name && name[length] && length < sizeof(key) - 1; ++length)
    key[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[length])));
  key[length] = 0;
}

void ReadColumns(CsvReader_c& reader, CharacterQuestRecord_t* record) {
  record->m_szLiteraryName[0] = 0;
  reader.GetString("CharacterLiteraryName", record->m_szLiteraryName, sizeof(record->m_szLiteraryName));
  bool flag = false;
  reader.GetBool("NonResurrectable", &flag);
  record->m_bNonResurrectable = flag;
  // Reset so that the first flag cannot carry over into the second if GetBool leaves its output
  // untouched.
  flag = false;
  reader.GetBool("VUP", &flag);
  record->m_bVup = flag;
}

// Reads both files; with refresh only the records already there take their columns again.
void ReadFiles(bool refresh) {
  // Runs on across both files and also counts repeated keys: if the first file has 10 rows, the
  // second starts at 10. Row ids are therefore unique but may have gaps.
  int32_t row = 0;
  // A key's first row wins in a refresh too.
  std::vector<const CharacterQuestRecord_t*> refreshed;
  for (const char* file : kFiles) {
    CsvReader_c reader;
    if (!reader.Open(file)) continue;
    reader.Rewind();
    char name[64];
    for (; reader.NextRow(name, sizeof(name)); ++row) {
      char key[32];
      MakeKey(name, key);
      if (refresh) {
        CharacterQuestRecord_t* record = g_Characters.Find(key);
        // The list is needed because in a refresh every known key is already in the table, so
        // presence there cannot show that an earlier row was applied.
        if (record && std::find(refreshed.begin(), refreshed.end(), record) == refreshed.end()) {
          ReadColumns(reader, record);
          refreshed.push_back(record);
        }
        // A refresh neither adds new rows nor removes vanished ones, and it leaves m_iRow as the
        // full load set it.
        continue;
      }
      if (g_Characters.Find(key)) continue;
      CharacterQuestRecord_t* record = g_Characters.Make();
      record->m_iRow = row;
      // Filled in before Insert, which is given the record's own copy of the key.
      std::memcpy(record->m_szKey, key, sizeof(key));
      ReadColumns(reader, record);
      g_Characters.Insert(record, record->m_szKey, file);
    }
  }
}

// Only reads: a change of the reload list would end the pass before the other tables see it.
void OnReload(const char* file) {
  if (!file) return;
  for (const char* own : kFiles)
    if (std::strcmp(file, own) == 0) return ReadFiles(true);
}
}  // namespace

void CharacterQuestTableLoad() {
  // Frees the old records, so pointers from earlier finds end here, unlike in a refresh.
  g_Characters.Free();
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  ReadFiles(false);
}

void CharacterQuestTableFree() {
  // Unregistered first, so no later reload notice reaches OnReload once the table is freed.
  g_FileReloadCallbacks.Unregister(OnReload);
  g_Characters.Free();
}

const CharacterQuestRecord_t* CharacterQuestFind(const char* name) {
  if (!name) return nullptr;
  char key[32];
  MakeKey(name, key);
  return g_Characters.Find(key);
}

const CharacterQuestRecord_t* CharacterQuestFindById(int32_t row) {
  // -1 stands for no character; real rows count from 0. Any other id is searched through the whole
  // table, since the key is the name.
  if (row == -1) return nullptr;
  for (auto* entry = g_Characters.FirstEntry(); entry; entry = g_Characters.NextEntry(entry))
    if (entry->m_pValue->m_iRow == row) return entry->m_pValue;
  return nullptr;
}
