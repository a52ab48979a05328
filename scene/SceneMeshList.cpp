// SceneMeshList.cpp -- the "meshes.sub" list.
#include "scene/SceneMeshList.h"

#include <cstring>

#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "core/String.h"

namespace {

// Holds the listed mesh names in a fixed hash table whose keys are hashed and compared by their
// characters.
struct MeshNameTraits_s {
  static constexpr uint32_t kProbeStep = NameKeyTraits_s::kProbeStep;
  static uint32_t StartSlot(const String64_c& key) { return NameKeyTraits_s::StartSlot(key.Get()); }
  static bool Equal(const String64_c& a, const String64_c& b) { return std::strcmp(a.Get(), b.Get()) == 0; }
};

// Each entry: a used byte and the name, with the table's deleted and empty bytes.
FlaggedHash_T<4096, uint8_t, String64_c, MeshNameTraits_s> g_MeshList;

}  // namespace

void SceneMeshListRead() {
  CsvReader_c table;
  if (!table.Open("meshes.sub", 0, "name")) return;
  char key[64];
  while (table.NextRow(key, sizeof(key))) {
    // Rows add to what the table already holds, so a second read without SceneMeshListClear would
    // report the same names as duplicates. The value 1 only marks the name as present.
    const int result = g_MeshList.Insert(String64_c(key), 1);
    if (result == HASH_KEY_PRESENT) Warning("[meshes.sub] Duplicated records (%s)", key);
  }
  table.Close();
}

void SceneMeshListClear() { g_MeshList.Clear(); }

bool SceneMeshListHas(const char* meshName) {
  // Null is tested first, before a key is built from it.
  return meshName && g_MeshList.Lookup(String64_c(meshName)) != nullptr;
}

int SceneMeshListCount() { return g_MeshList.Count(); }
