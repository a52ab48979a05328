// MapMusic.h -- the map music table ("map_music.csv"): for each map, the ambient loop and the peace
// music of each of the six parts of the day, the war music, the water sound and the range and
// speed of the music's wandering volume.
//
// The records sit in a 4096-slot string table keyed by the map's name as the game's map loading
// receives it (lower-cased), the first row of a key winning. A change of the file re-reads the
// rows of the records that exist; it adds and removes none. Sound names that the sound tables
// lack give no record: that layer is silent. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class CsvReader_c;
class SoundInfoTable_c;

constexpr int32_t kDayParts = 6;

struct MapMusicRecord_t {
  String256_c m_szMapName;
  SoundInfoTable_c* m_apAmbient[kDayParts];  // "ambient_night" .. "ambient_evening"
  SoundInfoTable_c* m_apPeace[kDayParts];    // "peace_night" .. "peace_evening"
  SoundInfoTable_c* m_pWar;
  SoundInfoTable_c* m_pWater;
  float m_fMaxVolume;  // 1.0
  float m_fMinVolume;  // 1.0
  // Seconds per unit of volume: "change_speed" (seconds from min to max) over the range, or as it
  // stands for an empty range.
  float m_fChangeTime;
};

// The reload handler onto the file-change list (once), then the table read; without the file a
// warning, and the table stays empty.
void MapMusicLoad();
// Reads the row's fourteen sound columns and its volumes into the record; a missing volume column
// leaves the field as it was.
void MapMusicReadRow(MapMusicRecord_t* record, CsvReader_c& reader);
// The file-change handler: for "map_music.csv" only, the rows of the existing records are read
// again into them.
void MapMusicReload(const char* fileName);
// Frees every record and takes the handler off the list.
void MapMusicFree();
// The record of the map, or null.
const MapMusicRecord_t* MapMusicFind(const char* mapName);
