// ItemSounds.h -- the sounds of the item subclasses ("sounds_item_subclasses.csv"): for each
// subclass of the item subclass table, up to four sounds of its use and four of its drop.
//
// The records sit in a 4096-slot string table keyed by the subclass's name (the first row of a
// key winning) and in an array in row order. Rows whose key is no item subclass are skipped. A
// change of the file re-reads the rows of the records there are. Names the sound tables lack are
// left out, and names past the fourth are ignored. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

class CsvReader_c;
class SoundInfoTable_c;

constexpr int32_t kItemSoundsPerList = 4;

struct ItemSoundRecord_t {
  String32_c m_szSubclass;                           // the key: the item subclass's name
  int32_t m_iRow;                                    // the count of records made before it, from 0
  SoundInfoTable_c* m_apSounds[kItemSoundsPerList];  // "sound"
  int32_t m_iSounds;
  SoundInfoTable_c* m_apDropSounds[kItemSoundsPerList];  // "sound_drop"
  int32_t m_iDropSounds;
};

// A list of sound names, 63 characters each at most.
using SoundNameList_t = GrowArray_T<String64_c, 8>;
// Cuts the text at every space; each non-empty piece is appended to the list.
void SplitSoundNames(const char* text, SoundNameList_t* list);

// Reads the table; after a successful open the reload handler goes onto the file-change list
// (once). Without the file nothing is said and the table stays empty.
void ItemSoundsLoad();
void ItemSoundsReadRow(ItemSoundRecord_t* record, CsvReader_c& reader);
// The file-change handler: for "sounds_item_subclasses.csv" only.
void ItemSoundsReload(const char* fileName);
// Frees every record and takes the handler off the list.
void ItemSoundsFree();
// The record of the subclass (any case), or null.
const ItemSoundRecord_t* ItemSoundsFind(const char* subclass);
// The records in row order.
int32_t ItemSoundsCount();
const ItemSoundRecord_t* ItemSoundsAt(int32_t index);
