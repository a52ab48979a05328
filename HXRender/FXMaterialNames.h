// FXMaterialNames.h -- the material-name hash: each material kind's lower-case name with its kind
// number, entered by the kinds' variant-table builders and read wherever a material is made by
// the name of its kind. The names are not copied: they are the kinds' own constant texts.
#pragma once
#include <cstdint>

#include "core/HashTable.h"

using FXMaterialNameHash_t = FlaggedStringHash_T<4096, int32_t>;
extern FXMaterialNameHash_t g_FXMaterialNames;

// Every slot empty, the counters 0.
void FXMaterialNamesClear();
// Enters the name with its kind number when it is not there yet; a name already entered keeps
// its number. False when the hash has no room.
bool FXMaterialNameRegister(const char* name, int32_t kind);
// The kind number of a name (exact case), or -1.
int32_t FXMaterialNameFind(const char* name);
