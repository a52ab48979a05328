// rpgItemTable.h -- the items table: item classes by name, with what the item messages use of a
// class (its class id, stacking, its note, its display name, its hit sounds and the values of
// potions), and the client items made from a class.
//
// The loader of the items table is still to come: classes are registered by whoever makes them
// (tests, fixtures) and outlive the table's use. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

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
  float m_fHitSoundChance = 0.0f;  // 0..1
  int32_t m_iPlace = -1;           // the equipment place a picked item goes to, -1 none
};

// Files the class under its name; false for a taken name, an empty one or a full table.
bool rpgItemClassRegister(const rpgItemClass_t* itemClass);
// The class of the name, or null.
const rpgItemClass_t* rpgItemClassFind(const char* name);
// The class of the record number (its place in the order of registration), or null outside the
// table.
const rpgItemClass_t* rpgItemClassAt(int32_t record);
void rpgItemClassesClear();
// The classes registered: the records of the table.
int32_t rpgItemClassCount();

// A client item of the named class with the count (1 for a class that does not stack, at least 1
// for one that does), with the class's mesh when it has one; null for an unknown class.
hxItem_c* CreateClientItem(const char* name, int32_t count);
