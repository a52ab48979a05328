// ScatterSounds.h -- the sounds of scattered level meshes ("sounds_scatters.csv"): for a mesh's
// name, the sound played at the object when it is spawned.
//
// The records sit in a 4096-slot string table keyed by the name (the first row of a key winning).
// A change of the file re-reads the sound of the records there are. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class SoundInfoTable_c;

struct ScatterSoundRecord_t {
  String64_c m_szName;         // the key, 63 characters kept
  SoundInfoTable_c* m_pSound;  // "sound", or null
  int32_t m_iRow;              // the count of rows read before it
};

// Reads the table; after a successful open the reload handler goes onto the file-change list
// (once). Without the file nothing is said and the table stays empty.
void ScatterSoundsLoad();
// The file-change handler: for "sounds_scatters.csv" only, a non-empty "sound" replaces a
// stored record's sound.
void ScatterSoundsReload(const char* fileName);
// Frees every record, takes the handler off the list; the count is 0.
void ScatterSoundsFree();
// The record of the name as it stands, or null.
const ScatterSoundRecord_t* ScatterSoundFind(const char* name);
// How many records are stored.
int32_t ScatterSoundsCount();
