// rpgItemTable.h -- the item tables: item classes, subclasses and item records by name, the money
// of drops, and the random picks of records by class, subclass and level; and the client items
// made from a record.
//
// The tables "item_classes.csv", "item_subclasses.csv", "items.csv" and "drops.csv" are read in
// that order (ItemClassTableLoad, ItemSubclassTableLoad, ItemTableLoad, DropsTableLoad): each row
// of the items table becomes one item record here (an rpgItemClass_t), its kind and stacking
// from its subclass and the subclass's class. The loaded records are the loader's until
// ItemTablesFree and never move, so a reload of a changed file rewrites them in place; classes
// registered by others (tests, fixtures) are theirs and outlive the table's use. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

class CsvReader_c;
class hxItem_c;
struct ItemSubclassRecord_t;

// Class ids of the items table.
constexpr uint32_t IC_LIFE = 0x40000003u;
constexpr uint32_t IC_MANA = 0x40000004u;
constexpr uint32_t IC_MONEY = 0x40000006u;

// The hit sounds a class names.
constexpr int32_t kItemHitSounds = 4;

// The bounds of an item record's lists: its requirements, damage types, skills and magic.
constexpr int32_t kItemRequirements = 8;
constexpr int32_t kItemNamedValues = 8;

// A requirement of using an item: a required stat (RPG_REQUIRED_STAT_*) and its value, stats in
// their quarter-point unit (the table's value times 4), a level as written.
struct rpgItemRequirement_t {
  int32_t m_iStat;
  int32_t m_iValue;
};

struct rpgItemNamedValue_t {
  String64_c m_szName;
  int32_t m_iValue;
};

// The colours of "Color" that decide random lists.
constexpr uint32_t kItemColorWhite = 0xFFFFFFFFu;
constexpr uint32_t kItemColorBlue = 0xFF2720E1u;
constexpr uint32_t kItemColorGreen = 0xFF005400u;
constexpr uint32_t kItemColorDefault = 0xFF000000u;

// An item record: one row of "items.csv" (or a class a test registers). The record's number is
// its place in the table's array, from 0.
struct rpgItemClass_t {
  String64_c m_szName;
  uint32_t m_uClass = 0;
  float m_fHealing = 0.0f;  // what a life potion heals
  float m_fMana = 0.0f;     // what a mana potion restores
  uint8_t m_bStackable = 0;
  uint8_t m_bNote = 0;         // a quest item: its destruction is noted in its owner's journal
  String64_c m_szDisplayName;  // "item_lit_name"
  String64_c m_szMesh;         // "item_mesh": the client item's mesh; empty: none
  String64_c m_aszHitSounds[kItemHitSounds];
  int32_t m_iHitSounds = 0;
  float m_fHitSoundChance = 0.0f;   // 0..1
  int32_t m_iPlace = -1;            // the equipment place a picked item goes to, -1 none
  uint32_t m_uAmmunitionClass = 0;  // the class of the ammunition a weapon fires; 0 none
  uint8_t m_bUsedUpByAttacks = 0;   // a weapon its attacks use up (a spear, a grenade)

  String256_c m_szDescription;  // "item_lit_desc"
  int32_t m_iRow = -1;
  // "item_subclass"; null only for a table without subclasses (then the item does not stack, has
  // no slots and no ammunition, and its variation is -1).
  const ItemSubclassRecord_t* m_pSubclass = nullptr;
  int32_t m_iPrice = 0;
  float m_fWeight = 0.0f;
  rpgItemRequirement_t m_aRequirements[kItemRequirements] = {};
  int32_t m_iRequirements = 0;
  int32_t m_iAvailableFromLevel = 0;
  uint32_t m_uColor = kItemColorDefault;
  int32_t m_iMagicEffect = 0;
  uint8_t m_bQuest = 0;
  uint8_t m_bUnique = 0;
  float m_fAttackSpeed = 0.0f;  // seconds between two weapon attacks with the item
  float m_fEvasion = 0.0f;
  int32_t m_iPhysicalDamageMin = 0;
  int32_t m_iPhysicalDamageMax = 0;
  int32_t m_aiStatBonus[6] = {};                // by base stat (RPG_STAT_*)
  float m_afCharacteristicBonus[23] = {};       // by characteristic (RPG_MAX_HP ...)
  rpgItemRequirement_t m_aDamageTypes[7] = {};  // {damage type, value}
  int32_t m_iDamageTypes = 0;
  rpgItemNamedValue_t m_aSkills[kItemNamedValues] = {};
  int32_t m_iSkills = 0;
  rpgItemNamedValue_t m_aMagic[kItemNamedValues] = {};
  int32_t m_iMagic = 0;
};

// What the record's subclass gives, with the defaults of a record without one.
bool ItemIsStackable(const rpgItemClass_t* item);
uint32_t ItemEquipSlots(const rpgItemClass_t* item);
int32_t ItemVariation(const rpgItemClass_t* item);

// Files the class under its name; false for a taken name, an empty one or a full table.
bool rpgItemClassRegister(const rpgItemClass_t* itemClass);
// The items table's way: the class takes the next record number and, unless the name is taken
// (the first row of a name is the one found), its name; false for an empty name or a full table.
bool rpgItemClassAppend(const rpgItemClass_t* itemClass);
// The class of the name, or null: the items table's ItemTableFind.
const rpgItemClass_t* rpgItemClassFind(const char* name);
inline const rpgItemClass_t* ItemTableFind(const char* name) { return rpgItemClassFind(name); }
// The class of the record number (its place in the order of registration), or null outside the
// table.
const rpgItemClass_t* rpgItemClassAt(int32_t record);
void rpgItemClassesClear();
// The classes registered: the records of the table.
int32_t rpgItemClassCount();

// A kind of item of "item_classes.csv": its class value from the row's key.
struct ItemClassRecord_t {
  String32_c m_szName;
  String32_c m_szLitName;      // "class_lit_name"
  int32_t m_iOrientation = 0;  // "inventory_orientation": 0 vertical, 1 horizontal
  uint32_t m_uClass = 0;
  uint32_t m_uAnimationTag = 0;  // "animation_tag", a four-character code; 0 none
  uint32_t m_uEquipClass = 0;    // the class value, 0 for the IC_ classes
};

// A finer kind of "item_subclasses.csv": its class, equipment slots, stacking and hit sounds.
struct ItemSubclassRecord_t {
  String32_c m_szName;
  String32_c m_szLitName;                       // "subclass_lit_name"
  const ItemClassRecord_t* m_pClass = nullptr;  // "item_class"; null when absent
  uint32_t m_uSlots = 0;                        // "slot_name_1" | "slot_name_2"
  uint8_t m_bPack = 0;                          // "pack": its items stack
  uint32_t m_uAmmunitionClass = 0;              // "ammo_type"; 0 none
  int32_t m_iVariation = -1;                    // "variation"
  String64_c m_aszHitSounds[kItemHitSounds];    // "hit_sound", split at blanks
  int32_t m_iHitSounds = 0;
  float m_fHitSoundChance = 0.0f;  // "hit_sound_chance", read only with a hit sound
};

// Each reads its table (a file of the file table, or an open reader) into a table emptied first;
// a table that cannot be opened stays empty and gives false. Loading a file also hooks its
// reload: when the file is reported changed (g_FileReloadCallbacks) the existing records are read
// again in place from the rows of their keys (classes their literary name, subclasses every
// column, items every column, drops the whole table); rows added since are not added.
//
// The first row of a key is the one found (a later item row of the same name stays in the array
// and in the random picks); an unknown item class key, required-stat name or slot name, and an
// empty or unknown inventory orientation are fatal (the vocabulary's messages). An item whose
// subclass is not found is warned of and takes the table's first subclass.
bool ItemClassTableLoad(const char* fileName);
bool ItemClassTableRead(CsvReader_c& reader);
bool ItemSubclassTableLoad(const char* fileName);
bool ItemSubclassTableRead(CsvReader_c& reader);
bool ItemTableLoad(const char* fileName);
bool ItemTableRead(CsvReader_c& reader);
// "drops.csv": entry i from row i ("money_min", "money_max"), the first 100 rows; entries without
// a row are 0.
bool DropsTableLoad(const char* fileName);
bool DropsTableRead(CsvReader_c& reader);
// The records of the open reader's rows read again: what a reload of the file does.
void ItemClassTableReread(CsvReader_c& reader);
void ItemSubclassTableReread(CsvReader_c& reader);
void ItemTableReread(CsvReader_c& reader);
// The record of the name in any case (the table's keys are in lower case), or null.
const ItemClassRecord_t* ItemClassFind(const char* name);
const ItemSubclassRecord_t* ItemSubclassFind(const char* name);
// Empties the four tables (the items table's classes too) and unhooks their reloads.
void ItemTablesFree();
void DropsTableFree();

constexpr int32_t kDropRows = 100;
// The money of a drop of the row: min when the row's bounds are equal, else min + a draw of the
// drops generator ("DropTableRandom") modulo (max - min), max itself never drawn. A row outside
// 0..99 is clamped into it; a row whose max is below its min gives min, with a warning naming it.
int32_t DropMoney(int32_t row);
// The row's bounds; false outside 0..99.
bool DropRow(int32_t row, int32_t* min, int32_t* max);

// What a pick chooses among: kind 0 the record of the name, 1 the records of the item class of
// the name, 2 those of the subclass of the name, 3 every record; any other kind none.
enum ItemPickKind_t : int32_t {
  ITEM_PICK_BY_NAME = 0,
  ITEM_PICK_BY_CLASS = 1,
  ITEM_PICK_BY_SUBCLASS = 2,
  ITEM_PICK_ANY = 3,
};
// One record at random (the "ItemTableRandom" generator, index = x mod candidates): kind 0 the
// named record whatever it is; else, in table order, the records available within
// level - range .. level (available from level <= level <= it + range), neither unique nor quest
// items, of the class or subclass, and of the variation (the magic effect) unless it is -1. Null
// without candidates.
const rpgItemClass_t* ItemPickRandom(const char* name, int32_t level, int32_t kind, int32_t range,
                                     int32_t variation);
// The same choice among the records available from a level within low..high (neither unique
// nor quest items, of the class or subclass, and of the variation unless it is -1); kind 0 is
// the named record.
const rpgItemClass_t* ItemPickRandomAvailable(const char* name, int32_t kind, int64_t low, int64_t high,
                                              int32_t variation);
// The candidates of ItemPickRandom without the variation, and by colour: white and blue records
// always, green ones with chance 0.5, others never; while more than maximum remain a drawn one is
// removed. Kind 0 gives the named record alone. The result is in table order.
void ItemPickList(const char* name, int32_t level, int32_t kind, int32_t range, int32_t maximum,
                  GrowArray_T<const rpgItemClass_t*, 16>* out);

// A client item of the named class with the count (at least 1), with the class's mesh when it has
// one; null for an unknown class or a count above 1 of a class that does not stack.
hxItem_c* CreateClientItem(const char* name, int32_t count);
