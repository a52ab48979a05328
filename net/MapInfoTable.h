// MapInfoTable.h -- the map table ("maps.csv"): one record per row, at most 128, each with the map's
// key (its level script's file name), display name, row index and the settings of the map.
//
// MapInfoTableLoad reads the table and registers its reload once; a reload of "maps.csv" reads the
// rows again into the same slots, so a record pointer stays a record (of the row now in its slot).
// A table that does not open is empty and not reported. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

// The profile keeps one counter per map index: no more maps than that are kept.
constexpr int32_t kMapInfoSlots = 128;

struct MapInfo_t {
  String_T<32> m_szName;      // the row key, case kept: "loc01heightmap.ls"
  String_T<128> m_szLitName;  // "lit_name", localised
  int32_t m_iIndex;           // the row, from 0
  int32_t m_iNumber;          // "number", the map's record number in messages; the index without one
  bool m_bTown;               // "town_flag" not 0
  int32_t m_iMapLevel;        // "map_level", 0 without one
  int32_t m_iMinimapType;     // "minimap_type", 0 without one
  int32_t m_iHazard;          // "hazard"
  int32_t m_iMapParty;        // "map_party", -1 without one
  GrowArray_T<String_T<32>, 8> m_LoadPics;  // "load_pics" split at blanks, each cut to 31 characters
};

// Reads the table ("maps.csv" by default) and puts its reload on the table-reload list once. False,
// the table empty, when the file does not open or holds no row.
bool MapInfoTableLoad(const char* fileName = "maps.csv");
// The same over the bytes of a ".csv" table, without a reload.
bool MapInfoTableLoadMemory(const void* data, uint32_t size);
// Empties the table (the count 0, the picture lists freed) and takes its reload off the list.
void MapInfoTableFree();
int32_t MapInfoCount();
// The record in the slot, or null outside 0..count - 1.
const MapInfo_t* MapInfoAt(int32_t index);
// The first record of the number, or null.
const MapInfo_t* MapInfoByNumber(int32_t number);
// The first record whose name equals the argument exactly, case included; null for null.
const MapInfo_t* FindMapInfo(const char* name);

// Empties the list, then fills it with the words of the text split at spaces, tabs, newlines and
// carriage returns, each cut to 31 characters (the map table's "load_pics", the quest marks'
// "placetags").
void SplitBlankSeparatedNames(const char* text, GrowArray_T<String_T<32>, 8>* names);
