// MapInfoTable.h -- the records of maps.csv: each map's name, its record number and its map index
// (its row in the table), which the journal's seen maps count.
#pragma once
#include <cstdint>

#include "core/String.h"

struct MapInfo_t {
  String_T<32> m_szName;
  int32_t m_iNumber;  // the "number" field; the row's index without one
  int32_t m_iIndex;   // the row
};

// Reads the table; false, the table empty, when the file does not open or holds no row.
bool MapInfoTableLoad(const char* fileName);
bool MapInfoTableLoadMemory(const void* data, uint32_t size);
void MapInfoTableFree();
int32_t MapInfoCount();
// The first record of the number, or null.
const MapInfo_t* MapInfoByNumber(int32_t number);
// The record of the name (case ignored), or null.
const MapInfo_t* FindMapInfo(const char* name);
