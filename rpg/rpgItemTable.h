// rpgItemTable.h -- the items table: item classes by name, with what the item messages use of a
// class (its class id, stacking, its note, its display name, its hit sounds and the values of
// potions), and the client items made from a class.
//
// The tables "item_classes.csv", "item_subclasses.csv" and "items.csv" are read in that order
// (ItemClassTableLoad, ItemSubclassTableLoad, ItemTableLoad): each row of the items table becomes
// one item class here, its kind and stacking from its subclass and the subclass's class. The
// loaded records are the loader's until ItemTablesFree; classes registered by others (tests,
// fixtures) are theirs and outlive the table's use. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class CsvReader_c;
class hxItem_c;

// Class ids of the items table.
constexpr uint32_t IC_LIFE = 0x40000003u;
constexpr uint32_t IC_MANA = 0x40000004u;
constexpr uint32_t IC_MONEY = 0x40000006u;

// The hit sounds a class names.
constexpr int32_t kItemHitSounds = 4;

struct rpgItemClass_t {
  String64_c m_szName;
  uint32_t m_uClass = 0;
  float m_fHealing = 0.0f;  // what a life potion heals
  float m_fMana = 0.0f;     // what a mana potion restores
  uint8_t m_bStackable = 0;
  uint8_t m_bNote = 0;  // its destruction is noted in its owner's journal
  String64_c m_szDisplayName;
  String64_c m_szMesh;  // the client item's mesh; empty: none
  String64_c m_aszHitSounds[kItemHitSounds];
  int32_t m_iHitSounds = 0;
  float m_fHitSoundChance = 0.0f;   // 0..1
  int32_t m_iPlace = -1;            // the equipment place a picked item goes to, -1 none
  uint32_t m_uAmmunitionClass = 0;  // the class of the ammunition a weapon fires; 0 none
  uint8_t m_bUsedUpByAttacks = 0;   // a weapon its attacks use up (a spear, a grenade)
};

// Files the class under its name; false for a taken name, an empty one or a full table.
bool rpgItemClassRegister(const rpgItemClass_t* itemClass);
// The items table's way: the class takes the next record number and, unless the name is taken
// (the first row of a name is the one found), its name; false for an empty name or a full table.
bool rpgItemClassAppend(const rpgItemClass_t* itemClass);
// The class of the name, or null.
const rpgItemClass_t* rpgItemClassFind(const char* name);
// The class of the record number (its place in the order of registration), or null outside the
// table.
const rpgItemClass_t* rpgItemClassAt(int32_t record);
void rpgItemClassesClear();
// The classes registered: the records of the table.
int32_t rpgItemClassCount();

// A kind of item of "item_classes.csv": its class value from the row's key.
struct ItemClassRecord_t {
  String32_c m_szName;
  String32_c m_szLitName;  // "class_lit_name"
  uint32_t m_uClass = 0;
};

// A finer kind of "item_subclasses.csv": its class, equipment slots, stacking and hit sounds.
struct ItemSubclassRecord_t {
  String32_c m_szName;
  String32_c m_szLitName;                       // "subclass_lit_name"
  const ItemClassRecord_t* m_pClass = nullptr;  // "item_class"; null when absent
  uint32_t m_uSlots = 0;                        // "slot_name_1" | "slot_name_2"
  uint8_t m_bPack = 0;                          // "pack": its items stack
  String64_c m_aszHitSounds[kItemHitSounds];    // "hit_sound", split at blanks
  int32_t m_iHitSounds = 0;
  float m_fHitSoundChance = 0.0f;  // "hit_sound_chance", read only with a hit sound
};

// Each reads its table (a file of the file table, or an open reader) into a table emptied first;
// a table that cannot be opened stays empty and gives false. The first row of a key is the one
// found; an unknown item class key is fatal ("StrToItemClass : invalid class [%s]"), as is an
// unknown slot name. Items read their subclass by "item_subclass"; one not found is warned of
// and the first subclass is taken. An item also reads "item_mesh", "item_lit_name" (its display
// name) and "quest_item" (its destruction is noted in its owner's journal).
bool ItemClassTableLoad(const char* fileName);
bool ItemClassTableRead(CsvReader_c& reader);
bool ItemSubclassTableLoad(const char* fileName);
bool ItemSubclassTableRead(CsvReader_c& reader);
bool ItemTableLoad(const char* fileName);
bool ItemTableRead(CsvReader_c& reader);
// The record of the name in any case (the table's keys are in lower case), or null.
const ItemClassRecord_t* ItemClassFind(const char* name);
const ItemSubclassRecord_t* ItemSubclassFind(const char* name);
// Empties the three tables: the items table's classes too.
void ItemTablesFree();

// A client item of the named class with the count (1 for a class that does not stack, at least 1
// for one that does), with the class's mesh when it has one; null for an unknown class.
hxItem_c* CreateClientItem(const char* name, int32_t count);
