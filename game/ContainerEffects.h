// ContainerEffects.h -- the records of container_effects.csv: what a container of an effect name
// plays when it breaks.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ContainerEffect_t {
  String_T<64> m_szName;
  String_T<64> m_szSound;  // the sound record's name; empty for none
};

// Reads the table (the first field of a row is the effect's name, the column "sound" its sound);
// false, the table empty, when the file does not open or holds no row.
bool ContainerEffectsLoad(const char* fileName);
bool ContainerEffectsLoadMemory(const void* data, uint32_t size);
void ContainerEffectsFree();
// The record of the name (case ignored), or null.
const ContainerEffect_t* ContainerEffectFind(const char* name);
