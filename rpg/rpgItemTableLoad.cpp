// rpgItemTableLoad.cpp -- reading "item_classes.csv", "item_subclasses.csv" and "items.csv" into
// the item class, subclass and items tables.
#include <cstring>
#include <memory>
#include <vector>

#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"

namespace {
// Records never move once read: the tables keep pointers to them and to their names.
template <typename Record_t, int N>
struct Table_T {
  std::vector<std::unique_ptr<Record_t>> m_Records;
  StringHash_T<N, const Record_t> m_Names;

  void Clear() {
    m_Names.Clear();
    m_Records.clear();
  }
  // Files the record unless its key is taken: the first row of a key wins.
  void Add(std::unique_ptr<Record_t> record) {
    if (m_Names.Insert(record.get(), record->m_szName.Get()) != HASH_INSERTED) return;
    m_Records.push_back(std::move(record));
  }
  // The reader gives its keys in lower case: a name is found in any case.
  const Record_t* Find(const char* name) {
    if (!name || !*name) return nullptr;
    String32_c key(name);
    return m_Names.Get(key.ToLower().Get());
  }
};

Table_T<ItemClassRecord_t, 256> g_Classes;
Table_T<ItemSubclassRecord_t, 512> g_Subclasses;
std::vector<std::unique_ptr<rpgItemClass_t>> g_Items;

template <typename Read_t>
bool Load(const char* fileName, Read_t read) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    CsvReader_c empty;
    read(empty);
    return false;
  }
  return read(reader);
}

// A text cell, empty when the column is absent.
template <int N>
void ReadText(CsvReader_c& reader, const char* column, String_T<N>* out) {
  char text[N] = {};
  if (reader.GetString(column, text, sizeof(text))) *out = text;
}

// The hit sounds: names split at blanks, newlines, tabs and carriage returns.
void ReadHitSounds(CsvReader_c& reader, ItemSubclassRecord_t* record) {
  char text[1024] = {};
  if (!reader.GetString("hit_sound", text, sizeof(text))) return;
  for (char* word = std::strtok(text, " \n\t\r"); word && record->m_iHitSounds < kItemHitSounds;
       word = std::strtok(nullptr, " \n\t\r"))
    record->m_aszHitSounds[record->m_iHitSounds++] = word;
  if (record->m_iHitSounds > 0) reader.GetFloat("hit_sound_chance", &record->m_fHitSoundChance);
}
}  // namespace

bool ItemClassTableRead(CsvReader_c& reader) {
  g_Classes.Clear();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    auto record = std::make_unique<ItemClassRecord_t>();
    char name[256] = {};
    reader.GetFirstField(name, sizeof(name));
    record->m_szName = name;
    record->m_uClass = StrToItemClass(name);
    ReadText(reader, "class_lit_name", &record->m_szLitName);
    g_Classes.Add(std::move(record));
  }
  return !g_Classes.m_Records.empty();
}

bool ItemSubclassTableRead(CsvReader_c& reader) {
  g_Subclasses.Clear();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    auto record = std::make_unique<ItemSubclassRecord_t>();
    char text[256] = {};
    reader.GetFirstField(text, sizeof(text));
    record->m_szName = text;
    text[0] = 0;
    reader.GetString("item_class", text, sizeof(text));
    record->m_pClass = g_Classes.Find(text);
    ReadText(reader, "subclass_lit_name", &record->m_szLitName);
    for (const char* column : {"slot_name_1", "slot_name_2"}) {
      text[0] = 0;
      reader.GetString(column, text, sizeof(text));
      record->m_uSlots |= StrToEquipSlot(text);
    }
    bool pack = false;
    reader.GetBool("pack", &pack);
    record->m_bPack = pack ? 1 : 0;
    ReadHitSounds(reader, record.get());
    g_Subclasses.Add(std::move(record));
  }
  return !g_Subclasses.m_Records.empty();
}

bool ItemTableRead(CsvReader_c& reader) {
  rpgItemClassesClear();
  g_Items.clear();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    auto item = std::make_unique<rpgItemClass_t>();
    item->m_szName = key;
    char text[256] = {};
    reader.GetString("item_subclass", text, sizeof(text));
    const ItemSubclassRecord_t* subclass = g_Subclasses.Find(text);
    if (!subclass) {
      Warning("rpgItemInfo_t::SetupItem : subclass [%s] not found for item [%s]", text, key);
      subclass = g_Subclasses.m_Records.empty() ? nullptr : g_Subclasses.m_Records.front().get();
    }
    if (subclass) {
      item->m_uClass = subclass->m_pClass ? subclass->m_pClass->m_uClass : 0;
      item->m_bStackable = subclass->m_bPack;
      for (int32_t i = 0; i < subclass->m_iHitSounds; ++i)
        item->m_aszHitSounds[i] = subclass->m_aszHitSounds[i];
      item->m_iHitSounds = subclass->m_iHitSounds;
      item->m_fHitSoundChance = subclass->m_fHitSoundChance;
      // An item worn somewhere goes to the first place of its kind.
      item->m_iPlace = subclass->m_uSlots ? 0 : -1;
    }
    ReadText(reader, "item_mesh", &item->m_szMesh);
    ReadText(reader, "item_lit_name", &item->m_szDisplayName);
    bool quest = false;
    reader.GetBool("quest_item", &quest);
    item->m_bNote = quest ? 1 : 0;
    if (rpgItemClassAppend(item.get())) g_Items.push_back(std::move(item));
  }
  return !g_Items.empty();
}

bool ItemClassTableLoad(const char* fileName) { return Load(fileName, ItemClassTableRead); }
bool ItemSubclassTableLoad(const char* fileName) { return Load(fileName, ItemSubclassTableRead); }
bool ItemTableLoad(const char* fileName) { return Load(fileName, ItemTableRead); }

const ItemClassRecord_t* ItemClassFind(const char* name) { return g_Classes.Find(name); }
const ItemSubclassRecord_t* ItemSubclassFind(const char* name) { return g_Subclasses.Find(name); }

void ItemTablesFree() {
  rpgItemClassesClear();
  g_Items.clear();
  g_Subclasses.Clear();
  g_Classes.Clear();
}
