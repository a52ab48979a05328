// ContainerEffects.h -- the records of container_effects.csv: the scene effect and the sound of
// a container of an effect name when it breaks.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ContainerEffect_t {
  int32_t m_iRow = 0;           // from 0
  String_T<64> m_szName;        // the key: the first field, lower case, at most 63 characters
  String_T<64> m_szGameEffect;  // "GameEffectName": the scene effect
  String_T<256> m_szSound;      // "SoundTechName": the sound record's name; empty for none
};

// Reads the table; a key already read drops its later rows. False, the table empty, when the
// file does not open or holds no row.
bool ContainerEffectsLoad(const char* fileName);
bool ContainerEffectsLoadMemory(const void* data, uint32_t size);
void ContainerEffectsFree();
// The record of the name (cut to 63 characters, case ignored), or null.
const ContainerEffect_t* ContainerEffectFind(const char* name);
