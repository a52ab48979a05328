// FXMaterialNames.cpp -- the material-name hash.
#include "HXRender/FXMaterialNames.h"

// Maps kind names to numbers in one shared table, filled by registration and read by lookup.
FXMaterialNameHash_t g_FXMaterialNames;

void FXMaterialNamesClear() { g_FXMaterialNames.Clear(); }

bool FXMaterialNameRegister(const char* name, int32_t kind) {
  return g_FXMaterialNames.Insert(name, kind) != HASH_TABLE_FULL;
}

int32_t FXMaterialNameFind(const char* name) {
  FXMaterialNameHash_t::Entry_t* entry = g_FXMaterialNames.Lookup(name);
  // 0 is a valid kind, so -1 marks a miss.
  return entry ? entry->m_Value : -1;
}
