// RpgExpTables.cpp -- the ".rpg" experience tables.
#include "rpg/RpgExpTables.h"

#include <cstdio>
#include <cstring>

#include "core/CsvReader.h"

namespace {
RpgExpTable_t* g_pTables = nullptr;
}  // namespace

RpgExpTable_t* RpgExpTableLoad(const char* name) {
  if (!name) return nullptr;
  char fileName[300];
  std::snprintf(fileName, sizeof(fileName), "%s.rpg", name);
  CsvReader_c reader;
  // A comma-separated table whatever its extension says.
  if (!reader.Open(fileName, kCsvFormatCsv)) return nullptr;
  // Value-initialized, so the levels of a file with fewer than 100 rows stay 0 and m_pNext is
  // null.
  auto* table = new RpgExpTable_t{};
  std::snprintf(table->m_szName, sizeof(table->m_szName), "%s", name);
  reader.Rewind();
  char key[64];
  // The row limit is tested before NextRow, so no row past the array is stored.
  for (int32_t row = 0; row < kRpgLevelTableRows && reader.NextRow(key, sizeof(key)); ++row)
    reader.GetInt("Exp", &table->m_Levels.m_aiExperience[row]);
  return table;
}

// For tables from RpgExpTableLoad only; one kept by RpgExpTableGet is still linked in the list.
void RpgExpTableDelete(RpgExpTable_t* table) { delete table; }

const RpgExpTable_t* RpgExpTableGet(const char* name) {
  if (!name) return nullptr;
  // Compares 255 characters, as many as m_szName can hold, with case significant.
  for (const RpgExpTable_t* table = g_pTables; table; table = table->m_pNext)
    if (std::strncmp(table->m_szName, name, sizeof(table->m_szName) - 1) == 0) return table;
  // A failed load is not remembered, so the next request tries the file again.
  RpgExpTable_t* table = RpgExpTableLoad(name);
  if (!table) return nullptr;
  table->m_pNext = g_pTables;
  g_pTables = table;
  return table;
}

// Pointers handed out by RpgExpTableGet and RpgLevelTableGet are invalid afterwards.
void RpgExpTablesFree() {
  while (g_pTables) {
    RpgExpTable_t* next = g_pTables->m_pNext;
    delete g_pTables;
    g_pTables = next;
  }
}

const rpgLevelTable_t* RpgLevelTableGet(const char* name) {
  const RpgExpTable_t* table = RpgExpTableGet(name);
  return table ? &table->m_Levels : nullptr;
}
