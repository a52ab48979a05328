// RpgExpTables.h -- the experience tables of the ".rpg" files: for a kind of character the
// experience each of 100 levels takes, loaded the first time a name is asked for and kept until
// the role-playing module's shutdown. Main thread only.
#pragma once
#include <cstdint>

#include "rpg/rpgCharacterInfo.h"

struct RpgExpTable_t {
  char m_szName[256];        // as asked
  rpgLevelTable_t m_Levels;  // the "Exp" column of the first 100 rows, the rest 0
  RpgExpTable_t* m_pNext;    // the list, newest first
};

// The table of the name: the one loaded before, else "<name>.rpg" read now and kept; null when
// the file does not open (or for null).
const RpgExpTable_t* RpgExpTableGet(const char* name);
// Reads "<name>.rpg" into a new table the caller owns (RpgExpTableDelete), or null.
RpgExpTable_t* RpgExpTableLoad(const char* name);
void RpgExpTableDelete(RpgExpTable_t* table);
// Frees every kept table.
void RpgExpTablesFree();

// The level table of a kind of character: RpgExpTableGet's levels, null when there is none.
const rpgLevelTable_t* RpgLevelTableGet(const char* name);
// The table of the kill-experience rule for victims off their record's base level.
constexpr const char* kRpgDefaultLevelTable = "defaulttable";
