// rpgCharacterTable.cpp -- the records of characters.csv.
#include "rpg/rpgCharacterTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CsvReader.h"

namespace {
std::vector<RpgCharacterRecord_t> g_Records;

bool ReadRows(CsvReader_c& reader) {
  g_Records.clear();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    RpgCharacterRecord_t record = {};
    char name[64] = {};
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    record.m_szTechName = name;
    reader.GetInt("class", &record.m_iClass);
    record.m_iLevel = 1;
    reader.GetInt("level", &record.m_iLevel);
    // Levels run 1..100 (the replicated range); a table's other value is taken at its nearest end.
    record.m_iLevel = std::clamp(record.m_iLevel, 1, 100);
    reader.GetInt("stat_points_min", &record.m_aiStatPoints[0]);
    reader.GetInt("stat_points_max", &record.m_aiStatPoints[1]);
    g_Records.push_back(record);
  }
  return !g_Records.empty();
}
}  // namespace

bool RpgCharacterTableLoad(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    g_Records.clear();
    return false;
  }
  return ReadRows(reader);
}

bool RpgCharacterTableLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    g_Records.clear();
    return false;
  }
  return ReadRows(reader);
}

void RpgCharacterTableFree() { std::vector<RpgCharacterRecord_t>().swap(g_Records); }

const RpgCharacterRecord_t* RpgCharacterRecordAt(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(g_Records.size()) ? &g_Records[static_cast<size_t>(index)]
                                                                      : nullptr;
}

int32_t RpgCharacterRecordCount() { return static_cast<int32_t>(g_Records.size()); }

int32_t RpgCharacterRecordFind(const char* techName) {
  for (size_t i = 0; i < g_Records.size(); ++i)
    if (std::strcmp(g_Records[i].m_szTechName.Get(), techName) == 0) return static_cast<int32_t>(i);
  return -1;
}

String_T<32> CharacterAppearanceName(int32_t) { return String_T<32>(""); }
