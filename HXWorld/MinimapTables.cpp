// MinimapTables.cpp -- "minimap.sub": the meshes the minimap draws although they are small, and
// those it leaves out although they are large.

#include <cstdio>

#include "HXWorld/Minimap.h"
#include "core/CsvReader.h"
#include "core/PointerArray.h"
#include "core/StrNoCase.h"

namespace {

// Loads mesh names from a table into two lists, one for rows whose is_draw is true and one for the
// rest, and answers case-insensitive lookups against them.
struct MeshName_t {
  char m_szName[256];
};

GrowArray_T<MeshName_t, 16> g_DrawnSmall;
GrowArray_T<MeshName_t, 16> g_SkippedLarge;

bool Holds(const GrowArray_T<MeshName_t, 16>& list, const char* name) {
  if (!name) return false;
  for (const MeshName_t& entry : list)
    if (StrEqualNoCase(entry.m_szName, name)) return true;
  return false;
}

}  // namespace

bool MinimapTablesLoad() {
  // Clearing first means a reload does not add duplicates, and a failed open leaves both lists
  // empty.
  MinimapTablesFree();
  CsvReader_c table;
  if (!table.Open("minimap.sub", 2)) return false;
  MeshName_t entry;
  while (table.NextRow(entry.m_szName, sizeof(entry.m_szName))) {
    bool drawn = false;
    // Rows without a readable is_draw join neither list, so both lookups can return false for
    // them.
    if (!table.GetBool("is_draw", &drawn)) continue;
    (drawn ? g_DrawnSmall : g_SkippedLarge).Push(entry);
  }
  return true;
}

void MinimapTablesFree() {
  g_DrawnSmall.Free();
  g_SkippedLarge.Free();
}

bool MinimapDrawsSmall(const char* meshName) { return Holds(g_DrawnSmall, meshName); }
bool MinimapSkipsLarge(const char* meshName) { return Holds(g_SkippedLarge, meshName); }
