// ContainerEffects.h -- the container effects ("container_effects.csv"): for each effect name of a
// container, the scene effect and the sound it plays when it opens or breaks.
//
// The records sit in a 4096-slot string table, the first row of a key winning. A change of the
// file reported on the table-reload list reads it again; the records it replaces stay alive until
// ContainerEffectsFree. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ContainerEffect_t {
  int32_t m_iRow;               // from 0
  String_T<64> m_szName;        // the key: the first field, lower case, at most 63 characters
  String_T<64> m_szGameEffect;  // "GameEffectName": the scene effect
  String_T<256> m_szSound;  // "SoundTechName": the sound record's name, looked up when played; empty for none
};

// Reads "container_effects.csv" into the table (the records read before are kept until the free).
void ContainerEffectLoad();
// ContainerEffectLoad, then the reload handler onto the table-reload list (once, however often
// this runs).
void ContainerEffectsRegisterReload();
// The reload handler: for "container_effects.csv" only, the table is read again.
void ContainerEffectReload(const char* fileName);
// Frees every record, clears every slot and takes the reload handler off the list.
void ContainerEffectsFree();
// Reads the table from a file or from the bytes of a ".csv" table; false, the table empty, when
// it does not open or holds no row.
bool ContainerEffectsLoad(const char* fileName);
bool ContainerEffectsLoadMemory(const void* data, uint32_t size);
// The record of the name (cut to 63 characters, lower-cased), or null.
const ContainerEffect_t* ContainerEffectFind(const char* name);
