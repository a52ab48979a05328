// UniqueNames.cpp -- the unique-name table.
#include "characters/UniqueNames.h"

#include "core/PointerArray.h"
#include "core/String.h"

namespace {
// Keeps id and name pairs in one array, filled by appending and searched linearly. Adding does not
// look for an equal id, so the first match found answers; a null name is stored as empty text.
struct UniqueName_t {
  int32_t m_iId;
  String_T<32> m_szName;
};
GrowArray_T<UniqueName_t, 64> g_UniqueNames;
}  // namespace

bool UniqueNameAdd(int32_t id, const char* name) {
  if (id == -1 || g_UniqueNames.Count() >= kUniqueNames) return false;
  g_UniqueNames.Push({id, String_T<32>(name ? name : "")});
  return true;
}

const char* UniqueNameFind(int32_t id) {
  if (id == -1) return nullptr;
  for (const UniqueName_t& entry : g_UniqueNames)
    if (entry.m_iId == id) return entry.m_szName.Get();
  return nullptr;
}

void UniqueNamesClear() { g_UniqueNames.Free(); }
