// MapInfoTable.cpp -- the records of maps.csv.
#include "game/MapInfoTable.h"

#include <vector>

#include "core/CsvReader.h"
#include "core/StrNoCase.h"

namespace {
// Both loaders pass an opened reader to one row loop, which refills a single vector in file order,
// and both lookups scan it from the front. The pointers they return point into that vector, so
// they must not be kept across a load or a free.
std::vector<MapInfo_t> g_Maps;

bool ReadRows(CsvReader_c& reader) {
  g_Maps.clear();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    char name[64] = {};
    // A skipped row uses up no index: if the second of three rows is skipped, the third gets index
    // 1.
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    MapInfo_t map;
    map.m_szName = name;
    map.m_iIndex = static_cast<int32_t>(g_Maps.size());
    map.m_iNumber = map.m_iIndex;
    reader.GetInt("number", &map.m_iNumber);
    g_Maps.push_back(map);
  }
  return !g_Maps.empty();
}
}  // namespace

bool MapInfoTableLoad(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    g_Maps.clear();
    return false;
  }
  return ReadRows(reader);
}

bool MapInfoTableLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    g_Maps.clear();
    return false;
  }
  return ReadRows(reader);
}

// Swapping with an empty temporary releases the storage too, which clear() would keep.
void MapInfoTableFree() { std::vector<MapInfo_t>().swap(g_Maps); }

int32_t MapInfoCount() { return static_cast<int32_t>(g_Maps.size()); }

const MapInfo_t* MapInfoByNumber(int32_t number) {
  for (const MapInfo_t& map : g_Maps)
    if (map.m_iNumber == number) return &map;
  return nullptr;
}

const MapInfo_t* FindMapInfo(const char* name) {
  for (const MapInfo_t& map : g_Maps)
    if (StrEqualNoCase(map.m_szName.Get(), name)) return &map;
  return nullptr;
}
