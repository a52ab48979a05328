// MapMusic.cpp -- the records of map_music.csv.
#include "game/MapMusic.h"

#include <cmath>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "core/Report.h"
#include "sound/SoundTables.h"

namespace {
// Loading makes a record for each row, gives it default volumes and a zero rate, then reads the
// row over them; the reload handler runs the same row reader over the records already in the
// table. The reader leaves a number alone when its column gives no usable value, so the defaults
// must be set before the first read, and a reload keeps the earlier number. Sounds have no such
// fallback: they are looked up again on each read.
constexpr const char* kFile = "map_music.csv";
RecordTable_T<MapMusicRecord_t> g_MapMusic;

const char* const kAmbientColumns[kDayParts] = {"ambient_night", "ambient_dawn",   "ambient_morning",
                                                "ambient_day",   "ambient_sunset", "ambient_evening"};
const char* const kPeaceColumns[kDayParts] = {"peace_night", "peace_dawn",   "peace_morning",
                                              "peace_day",   "peace_sunset", "peace_evening"};

SoundInfoTable_c* ReadSound(CsvReader_c& reader, const char* column) {
  char name[256] = {};
  reader.GetString(column, name, sizeof(name));
  // An empty name gives null without a lookup.
  return name[0] ? SoundInfoFind(name) : nullptr;
}

bool ReadFloat(CsvReader_c& reader, const char* column, float* field) {
  float value = 0.0f;
  // Infinity and NaN count as no value, so the field is written only with a finite number.
  if (!reader.GetFloat(column, &value) || !std::isfinite(value)) return false;
  *field = value;
  return true;
}
}  // namespace

void MapMusicReadRow(MapMusicRecord_t* record, CsvReader_c& reader) {
  for (int32_t i = 0; i < kDayParts; ++i) {
    record->m_apAmbient[i] = ReadSound(reader, kAmbientColumns[i]);
    record->m_apPeace[i] = ReadSound(reader, kPeaceColumns[i]);
  }
  record->m_pWar = ReadSound(reader, "war");
  record->m_pWater = ReadSound(reader, "water");
  // Volumes are the mixer's 0..1.
  ReadFloat(reader, "min_volume", &record->m_fMinVolume);
  ReadFloat(reader, "max_volume", &record->m_fMaxVolume);
  record->m_fMinVolume = std::fmin(1.0f, std::fmax(0.0f, record->m_fMinVolume));
  record->m_fMaxVolume = std::fmin(1.0f, std::fmax(0.0f, record->m_fMaxVolume));
  // Only a time read now is divided: a row without the column keeps the rate it had.
  if (!ReadFloat(reader, "change_speed", &record->m_fChangeTime)) return;
  // Nothing orders the two volumes, hence the absolute value. With volumes 0.25 and 0.75 and a
  // change_speed of 10, the range is 0.5 and the rate becomes 20 seconds per unit; equal volumes
  // skip the division and keep 10.
  const float range = std::fabs(record->m_fMaxVolume - record->m_fMinVolume);
  if (range != 0.0f) record->m_fChangeTime /= range;
  // A rate past the float range wanders not at all rather than by an endless fade.
  if (!std::isfinite(record->m_fChangeTime)) record->m_fChangeTime = 0.0f;
}

void MapMusicLoad() {
  CallbackAddOnce(g_FileReloadCallbacks, MapMusicReload);
  CsvReader_c reader;
  if (!reader.Open(kFile)) {
    Warning("Unable to open [%s] !", kFile);
    return;
  }
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    MapMusicRecord_t* record = g_MapMusic.Make();
    record->m_szMapName = key;
    record->m_fMaxVolume = 1.0f;
    record->m_fMinVolume = 1.0f;
    record->m_fChangeTime = 0.0f;
    MapMusicReadRow(record, reader);
    g_MapMusic.Insert(record, record->m_szMapName.Get(), kFile);
  }
}

void MapMusicReload(const char* fileName) {
  // The comparison is exact: a name in other case or with a folder in front is ignored.
  if (!fileName || std::strcmp(fileName, kFile) != 0) return;
  CsvReader_c reader;
  if (!reader.Open(kFile)) {
    Warning("Unable to open [%s] !", kFile);
    return;
  }
  // The first row of a key is the one its record was made from.
  for (auto* entry = g_MapMusic.FirstEntry(); entry; entry = g_MapMusic.NextEntry(entry)) {
    MapMusicRecord_t* record = entry->m_pValue;
    // The record is refilled in place, so pointers handed out by MapMusicFind stay valid over a
    // reload. A record whose row is gone keeps its old values.
    if (reader.FindRow(record->m_szMapName.Get())) MapMusicReadRow(record, reader);
  }
}

void MapMusicFree() {
  g_FileReloadCallbacks.Unregister(MapMusicReload);
  g_MapMusic.Free();
}

const MapMusicRecord_t* MapMusicFind(const char* mapName) {
  String256_c key(mapName ? mapName : "");
  key.ToLower();
  return g_MapMusic.Find(key.Get());
}
