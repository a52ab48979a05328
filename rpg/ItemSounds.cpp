// ItemSounds.cpp -- the records of sounds_item_subclasses.csv.
#include "rpg/ItemSounds.h"

#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "rpg/rpgItemTable.h"
#include "sound/SoundTables.h"

namespace {
constexpr const char* kFile = "sounds_item_subclasses.csv";
RecordTable_T<ItemSoundRecord_t> g_ItemSounds;
// The same records as in g_ItemSounds, in row order. Only records the table accepted are added.
GrowArray_T<ItemSoundRecord_t*, 32> g_Rows;

// The names of the column that the sound tables know, four at most.
int32_t ReadList(CsvReader_c& reader, const char* column, SoundInfoTable_c** out) {
  // Zeroed, so the list is empty if GetString writes nothing.
  char text[256] = {};
  reader.GetString(column, text, sizeof(text));
  SoundNameList_t names;
  SplitSoundNames(text, &names);
  int32_t count = 0;
  // The limit counts sounds found, not names read: of five names with the second unknown, the
  // first, third, fourth and fifth are kept.
  for (int32_t i = 0; i < names.Count() && count < kItemSoundsPerList; ++i)
    if (SoundInfoTable_c* sound = SoundInfoFind(names[i].Get())) out[count++] = sound;
  return count;
}
}  // namespace

void SplitSoundNames(const char* text, SoundNameList_t* list) {
  if (!text) return;
  while (*text) {
    while (*text == ' ') ++text;
    const char* end = text;
    while (*end && *end != ' ') ++end;
    // Empty only after trailing spaces: "a  b " gives a and b, then end equals text and nothing is
    // added.
    if (end > text) {
      char piece[64];
      const size_t length =
          static_cast<size_t>(end - text) < sizeof(piece) - 1 ? end - text : sizeof(piece) - 1;
      std::memcpy(piece, text, length);
      piece[length] = '\0';
      list->Push(String64_c(piece));
    }
    // Continues after the whole word, so the rest of a name cut to 63 characters does not become a
    // second piece.
    text = end;
  }
}

// Slots past the counts are not written, and after a reload they may still hold earlier pointers,
// so readers must go by m_iSounds and m_iDropSounds.
void ItemSoundsReadRow(ItemSoundRecord_t* record, CsvReader_c& reader) {
  record->m_iSounds = ReadList(reader, "sound", record->m_apSounds);
  record->m_iDropSounds = ReadList(reader, "sound_drop", record->m_apDropSounds);
}

void ItemSoundsLoad() {
  CsvReader_c reader;
  if (!reader.Open(kFile)) return;
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    if (!ItemSubclassFind(key)) continue;
    ItemSoundRecord_t* record = g_ItemSounds.Make();
    record->m_szSubclass = key;
    // The record's position in g_Rows if it is accepted. A dropped duplicate leaves the count as
    // it was: for rows a, a, b the record of b gets 1, and ItemSoundsAt(1) returns it.
    record->m_iRow = g_Rows.Count();
    ItemSoundsReadRow(record, reader);
    if (g_ItemSounds.Insert(record, record->m_szSubclass.Get(), kFile)) g_Rows.Push(record);
  }
  CallbackAddOnce(g_FileReloadCallbacks, ItemSoundsReload);
}

void ItemSoundsReload(const char* fileName) {
  if (!fileName || std::strcmp(fileName, kFile) != 0) return;
  CsvReader_c reader;
  if (!reader.Open(kFile)) return;
  // Records are refilled in place, so pointers handed out stay good. A record whose row is gone
  // keeps its old sounds, and new rows are not added.
  for (ItemSoundRecord_t* record : g_Rows)
    if (reader.FindRow(record->m_szSubclass.Get())) ItemSoundsReadRow(record, reader);
}

void ItemSoundsFree() {
  g_FileReloadCallbacks.Unregister(ItemSoundsReload);
  g_ItemSounds.Free();
  g_Rows.Free();
}

const ItemSoundRecord_t* ItemSoundsFind(const char* subclass) {
  // A null name is looked up as an empty key.
  String32_c key(subclass ? subclass : "");
  key.ToLower();
  return g_ItemSounds.Find(key.Get());
}

int32_t ItemSoundsCount() { return g_Rows.Count(); }
const ItemSoundRecord_t* ItemSoundsAt(int32_t index) {
  return index >= 0 && index < g_Rows.Count() ? g_Rows[index] : nullptr;
}
