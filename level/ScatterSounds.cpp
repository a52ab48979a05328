// ScatterSounds.cpp -- the records of sounds_scatters.csv.
#include "level/ScatterSounds.h"

#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "sound/SoundTables.h"

namespace {
// Loads the rows of a CSV file into records keyed by name and refreshes their sounds when that
// file changes. Loading registers the reload handler; the handler walks the stored records and
// looks each one up in the file, so rows added later make no new record. Freeing takes the handler
// off before the records go.
constexpr const char* kFile = "sounds_scatters.csv";
RecordTable_T<ScatterSoundRecord_t> g_ScatterSounds;
int32_t g_iStored = 0;

// The row's sound when its column names one; the sound stays otherwise.
void ReadSound(CsvReader_c& reader, ScatterSoundRecord_t* record) {
  char name[256] = {};
  reader.GetString("sound", name, sizeof(name));
  if (name[0]) record->m_pSound = SoundInfoFind(name);
}
}  // namespace

void ScatterSoundsLoad() {
  CsvReader_c reader;
  if (!reader.Open(kFile)) return;
  char key[256];
  // The row number advances even when an insert is refused, so m_iRow can run ahead of g_iStored:
  // if the second of three rows is refused, the third still gets row 2.
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    ScatterSoundRecord_t* record = g_ScatterSounds.Make();
    record->m_szName = key;
    record->m_iRow = row;
    ReadSound(reader, record);
    if (g_ScatterSounds.Insert(record, record->m_szName.Get(), kFile)) ++g_iStored;
  }
  CallbackAddOnce(g_FileReloadCallbacks, ScatterSoundsReload);
}

void ScatterSoundsReload(const char* fileName) {
  if (!fileName || std::strcmp(fileName, kFile) != 0) return;
  CsvReader_c reader;
  if (!reader.Open(kFile)) return;
  for (auto* entry = g_ScatterSounds.FirstEntry(); entry; entry = g_ScatterSounds.NextEntry(entry))
    if (reader.FindRow(entry->m_pValue->m_szName.Get())) ReadSound(reader, entry->m_pValue);
}

void ScatterSoundsFree() {
  g_FileReloadCallbacks.Unregister(ScatterSoundsReload);
  g_ScatterSounds.Free();
  g_iStored = 0;
}

const ScatterSoundRecord_t* ScatterSoundFind(const char* name) { return g_ScatterSounds.Find(name); }

int32_t ScatterSoundsCount() { return g_iStored; }
